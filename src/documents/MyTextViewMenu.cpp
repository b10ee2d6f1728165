// The result view's context menu: look-up, user-dictionary and word-list commands and the
// display switches of the main window's selected dictionary.

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "documents/TextTranslation.h"
#include "engine/names/DictKinds.h"
#include "engine/prefs/EngineDisplayGlobals.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/dict/ZDict.h"
#include "gui/core/AttributedTextDocument.h"
#include "gui/core/Pasteboard.h"
#include "gui/core/StyleAttributes.h"
#include "util/process/Defaults.h"
#include "util/process/LogFile.h"
#include "util/text/UniChars.h"

namespace {

// The trailing space is part of the key; without it another setting would be read.
const QString kFirstCommandKey = QStringLiteral("plugin:firstCommand ");
// Colour of a reading put after the selection.
constexpr RGBColor kReadingColor { 0, 0, 0xAAAA };

QString localized(const char* title)
{
    return QCoreApplication::translate("Yomira", title);
}

// The line the menu's line commands take: the selected lines when the click fell on the
// selection or the caret, else the line clicked (a right click leaves the caret where it was).
QString lineForMenuAt(const ExtTextView& view, const QPoint& position)
{
    const QTextCursor selection = view.textCursor();
    const int clicked = view.cursorForPosition(position).position();
    // Both ends count as inside. With no selection they are equal, so a caret at 12 matches only a
    // click that resolves to 12.
    if (clicked >= selection.selectionStart() && clicked <= selection.selectionEnd())
        return view.getSelectedLine().value_or(QString());
    return view.document()->findBlock(clicked).text();
}

// Inserts the items in order before a fixed action (null: at the end).
class MenuItems {
public:
    MenuItems(QMenu& menu, QAction* before)
        : mMenu(menu)
        , mBefore(before)
    {
    }

    template <typename Slot> void add(const QString& title, Slot slot, const QVariant& object = {})
    {
        // The menu owns the action, and the action is also the context of its own connection, so
        // the slot goes away together with it.
        auto* action = new QAction(title, &mMenu);
        // The text travels in the action's data and is read back on triggering, so a slot gets
        // what was selected when the menu was built.
        action->setData(object);
        QObject::connect(
            action, &QAction::triggered, action, [slot, action]() { slot(action->data()); });
        insert(action);
    }

    void addSeparator()
    {
        auto* separator = new QAction(&mMenu);
        separator->setSeparator(true);
        insert(separator);
    }

    int count() const { return mCount; }

private:
    void insert(QAction* action)
    {
        // Each item goes directly before the same fixed action, hence after the items added
        // earlier, which keeps the order of the calls.
        mMenu.insertAction(mBefore, action);
        ++mCount;
    }

    QMenu& mMenu;
    QAction* mBefore;
    // Counts separators as well as commands.
    int mCount = 0;
};

} // namespace

std::unique_ptr<QMenu> MyTextView::menuForEvent(const QPoint& position)
{
    std::unique_ptr<QMenu> menu = ExtTextView::menuForEvent(position);
    // Taken before anything is added, so it tells whether the base menu had entries that need a
    // separator.
    const auto n = menu->actions().size();
    const QString paragraph = lineForMenuAt(*this, position);
    const QString selected = textSelection();
    // A short selection is used as it stands; an empty one, or one longer than kLongestMenuWord,
    // falls back to selectedWord().
    std::optional<QString> word
        = selected.size() >= 1 && selected.size() <= kLongestMenuWord ? selected : selectedWord();
    if (word)
        word = lookupWordFromText(*word);
    const bool itemsFirst = defaultsBoolForKey(kFirstCommandKey);
    // value(0) is null for an empty base menu, and the items are then simply appended.
    MenuItems items(*menu, itemsFirst ? menu->actions().value(0) : nullptr);

    // An empty line or a single character gets no line commands.
    if (paragraph.size() > 1) {
        if (!itemsFirst && n > 0)
            items.addSeparator();
        items.add(
            localized(QT_TRANSLATE_NOOP("Yomira", "Add line to UserDict")),
            [this](const QVariant& line) { sendToUserDictSilently(line); }, paragraph);
        items.add(
            localized(QT_TRANSLATE_NOOP("Yomira", "Add line and go to UserDict page")),
            [this](const QVariant& line) { sendToUserDict(line); }, paragraph);
        items.add(
            localized(QT_TRANSLATE_NOOP("Yomira", "Add line to word list")),
            [this](const QVariant& line) { sendToWordList(line); }, paragraph);
    }
    // Checked again because lookupWordFromText may have changed the word since the first length
    // test.
    if (word && !word->isEmpty() && word->size() <= kLongestMenuWord) {
        const QString title
            = localized(QT_TRANSLATE_NOOP("Yomira", "Search in Yomira: %1")).arg(*word);
        // Drops an entry of the base menu with the same title, so that the search is not offered
        // twice. actions() returns a list of its own, so removing from the menu does not disturb
        // the loop.
        for (QAction* action : menu->actions())
            if (action->text() == title)
                menu->removeAction(action);
        items.add(
            title, [this](const QVariant& text) { searchSelection(text); }, *word);
        if (containsKanji(*word))
            items.add(
                localized(QT_TRANSLATE_NOOP("Yomira", "Kanji info for '%1'")).arg(*word),
                [this](const QVariant& text) { searchKanji(text); }, *word);
    }
    // Works on the full selection, not on the word, so longer passages can be transliterated too.
    if (containsKanji(selected))
        items.add(
            localized(QT_TRANSLATE_NOOP("Yomira", "Transliterate to Hiragana")),
            [this](const QVariant& text) { transliterate(text); }, selected);
    const MainWindowDocument* main = fDocument();
    const CZDict* dict = main ? main->selectedDict() : nullptr;
    // Without a main window document or a selected dictionary the kind is Unknown, and none of the
    // display switches below appear.
    const DictKindCode kind = dict ? dict->GetKind() : DictKind::Unknown;
    // The title names what the click will do, not the present state: while the line is shown it
    // reads "Hide B-Line". The two switches below follow the same rule.
    if (kind == DictKind::Examples)
        items.add(localized(gShowBLine ? QT_TRANSLATE_NOOP("Yomira", "Hide B-Line")
                                       : QT_TRANSLATE_NOOP("Yomira", "Show B-Line")),
            [this](const QVariant&) { toggleBLine(); });
    if (kind == DictKind::Eiji) {
        items.addSeparator();
        items.add(localized(defaultsBoolForKey(QStringLiteral("HideFurigana"))
                          ? QT_TRANSLATE_NOOP("Yomira", "Show furigana")
                          : QT_TRANSLATE_NOOP("Yomira", "Hide furigana")),
            [this](const QVariant&) { toggleFurigana(); });
    }
    if (kind == DictKind::Epwing) {
        items.addSeparator();
        items.add(localized(gGaijiReplaceImage ? QT_TRANSLATE_NOOP("Yomira", "Gaiji as Image")
                                               : QT_TRANSLATE_NOOP("Yomira", "Gaiji as Text")),
            [this](const QVariant&) { gaijiAction(); });
    }

    logPrintf("NSTextView: context menu click.");
    if (word)
        logPrintf(" selected text = <%s>\n", word->toUtf8().constData());
    // With the items on top, the separator comes after them and before the first base entry; a
    // single item goes without one.
    if (itemsFirst && n > 0 && items.count() > 1)
        items.addSeparator();
    return menu;
}

void MyTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() blocks until the menu closes, and the chosen command runs before it returns, so the
    // menu can be destroyed at the end of this function.
    const std::unique_ptr<QMenu> menu = menuForEvent(event->pos());
    menu->exec(event->globalPos());
}

// --- Menu actions ---

namespace {

// The document's handler with the item's text; nothing without either.
template <typename Handler>
void passToDocument(MainWindowDocument* document, const QVariant& object, Handler handler)
{
    if (document && object.isValid() && !object.isNull())
        handler(*document, object.toString());
}

} // namespace

void MyTextView::searchSelection(const QVariant& word)
{
    passToDocument(fDocument(), word,
        [](MainWindowDocument& document, const QString& text) { document.searchSelection(text); });
}

void MyTextView::searchKanji(const QVariant& word)
{
    passToDocument(fDocument(), word,
        [](MainWindowDocument& document, const QString& text) { document.doKanjiSearch(text); });
}

void MyTextView::sendToUserDict(const QVariant& line)
{
    passToDocument(fDocument(), line, [](MainWindowDocument& document, const QString& text) {
        // The flag is all that differs between this command and the silent one below.
        document.stringToUserDict(text, false);
    });
}

void MyTextView::sendToUserDictSilently(const QVariant& line)
{
    passToDocument(fDocument(), line, [](MainWindowDocument& document, const QString& text) {
        document.stringToUserDict(text, true);
    });
}

void MyTextView::sendToWordList(const QVariant& line)
{
    passToDocument(fDocument(), line,
        [](MainWindowDocument& document, const QString& text) { document.stringToWordList(text); });
}

void MyTextView::transliterate(const QVariant& text)
{
    if (!text.isValid() || text.isNull())
        return;
    const QString source = text.toString();
    // textCursor() returns a copy, so moving it to the end of the selection leaves the user's
    // selection alone. The cursor also follows later edits, which matters because the translation
    // may finish after the text has changed.
    QTextCursor place = textCursor();
    place.setPosition(place.selectionEnd());
    if (source.isEmpty()) {
        // No translation for no text: an editable view takes the reading.
        if (isReadOnly())
            return;
        if (const std::optional<QString> reading =
                DictSetInUse::current()->center().transliterate(source))
            place.insertText(u' ' + *reading + u' ', textAttributesWithColor(kReadingColor));
        return;
    }
    // A newer translation replaces the running one, which ends on its own.
    if (mTranslation) {
        mTranslation->cancel();
        // Ownership must leave the unique_ptr first: the assignment below would otherwise delete
        // an object that may still be running.
        TextTranslation* older = mTranslation.release();
        // A running translation is deleted once it reports finished; one that has already ended
        // may not send that signal again, so its deletion is scheduled directly.
        if (older->isRunning())
            connect(older, &TextTranslation::finished, older, &QObject::deleteLater);
        else
            older->deleteLater();
    }
    // The set is captured now, so the translation keeps using the one current at the click even if
    // another is chosen meanwhile.
    mTranslation = std::make_unique<TextTranslation>(*this, source, place,
        [set = DictSetInUse::current()](
            const QString& words, int frameWidth, const LayoutProgress& progressed) {
            return set->center().translate(words, frameWidth, progressed);
        });
    mTranslation->start();
}

void MyTextView::toggleFurigana()
{
    const QString key = QStringLiteral("HideFurigana");
    // Stored before the reload so that the redisplayed text can pick it up; menuForEvent reads the
    // same key for its title.
    defaultsSetBoolForKey(!defaultsBoolForKey(key), key);
    reloadMainWindowText();
}

void MyTextView::toggleBLine()
{
    // The global changes first, then the stored setting, and the reload comes last so that it
    // works with the new value.
    gShowBLine = !gShowBLine;
    defaultsSetIntegerForKey(gShowBLine, QStringLiteral("ShowBLine"));
    reloadMainWindowText();
}

void MyTextView::gaijiAction()
{
    // Same order as toggleBLine: global, stored setting, reload.
    gGaijiReplaceImage = !gGaijiReplaceImage;
    defaultsSetIntegerForKey(gGaijiReplaceImage, QStringLiteral("gaijiReplaceImage"));
    reloadMainWindowText();
}
