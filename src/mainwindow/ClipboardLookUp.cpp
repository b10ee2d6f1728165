#include "mainwindow/ClipboardLookUp.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "browser/SearchField.h"
#include "japanese/ReadingCompare.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/WordSearchPage.h"
#include "mainwindow/YomiraDocument.h"
#include "util/process/Defaults.h"
#include "util/process/LogFile.h"

namespace {

constexpr qsizetype kLongestText = 63;
const QString kMonitorItemTitle = QStringLiteral("search:monitorClipboard");
constexpr qreal kSearchFieldPointSize = 12;

// Typing in the word field of the active program: a copy the user makes meanwhile is not
// meant as a look-up, unless part of the field is selected (about to be replaced). A field
// that merely keeps the focus after a search or a pause takes the copy.
bool userIsTyping(const WordSearchPage& page, const SearchField& field)
{
    return page.isTypingInSearchField()
        && QGuiApplication::applicationState() == Qt::ApplicationActive
        && !field.hasSelectedText();
}

void putSelected(SearchField& field, const QString& word)
{
    field.setText(word);
    field.selectAll();
}

// The first item of the field's search menu, or null.
QAction* firstMenuItem(const SearchField* field)
{
    const QMenu* menu = field ? field->searchMenuTemplate() : nullptr;
    return menu && !menu->actions().isEmpty() ? menu->actions().first() : nullptr;
}

// The item's check mark switches (on becomes off, anything else on); the first item of the
// field's search menu takes the same state and is enabled.
void switchMonitoring(QAction& item, const SearchField* field)
{
    const bool on = !item.isChecked();
    item.setCheckable(true);
    item.setChecked(on);
    if (QAction* first = firstMenuItem(field)) {
        first->setCheckable(true);
        first->setChecked(on);
        first->setEnabled(true);
    }
}

} // namespace

ClipboardMonitoring clipboardMonitoring()
{
    const QVariant stored = defaultsObjectForKey(QStringLiteral("search:monitorClipboard"));
    if (!stored.isValid())
        return ClipboardMonitoring::FillField;
    const int64_t mode = defaultsIntegerForKey(QStringLiteral("search:monitorClipboard"));
    if (mode <= 0)
        return ClipboardMonitoring::Off;
    return mode >= 3 ? ClipboardMonitoring::SearchAndFront
                     : static_cast<ClipboardMonitoring>(mode);
}

void takeCopiedText(YomiraDocument& window, const QString& text)
{
    // The copied text may be a password: only its length goes into the log.
    logPrintf("clipboardDidChanged: new clipboard content is detected <%lld characters>\n",
        static_cast<long long>(text.size()));
    const ClipboardMonitoring mode = clipboardMonitoring();
    SearchField* field = window.wordSearchPage().searchField();
    if (!field || !text.isValidUtf16() || text.size() > kLongestText
        || mode == ClipboardMonitoring::Off)
        return;
    const QString word = trimDelimiters(text);
    if (word.isEmpty() || !wordFieldMonitored(window.wordSearchPage())
        || userIsTyping(window.wordSearchPage(), *field))
        return;
    if (field->hasSelectedText() && (field->selectedText() == text || field->selectedText() == word))
        return;
    putSelected(*field, word);
    if (QToolButton* speaker = window.wordSearchPage().speakerButton())
        speaker->hide();
    if (mode != ClipboardMonitoring::FillField) {
        if (mode == ClipboardMonitoring::SearchAndFront) {
            // Only a word the dictionaries know brings the window forward; a window manager
            // may still refuse to activate it.
            QObject::connect(
                window.wordSearchPage().wordSearch(), &WordSearch::searchDone, field,
                [&window](uint64_t, int entries) {
                    if (entries > 0)
                        window.showWindows();
                },
                Qt::SingleShotConnection);
        }
        window.searchWord(word);
    }
    if (SearchField* kanjiField = window.kanjiPage().kanjiSearchField())
        putSelected(*kanjiField, word);
    // Ready for the user to paste the word into the address too.
    if (const QComboBox* address = window.browserPane().urlField();
        address && address->lineEdit() && window.page() == YomiraDocument::kWebPage)
        address->lineEdit()->selectAll();
    logPrintf("clipboardDidChanged: clipboard is handled\n ");
}

bool wordFieldMonitored(const WordSearchPage& page)
{
    if (const QAction* first = firstMenuItem(page.searchField());
        first && first->text() == kMonitorItemTitle)
        return first->isChecked();
    return clipboardMonitoring() != ClipboardMonitoring::Off;
}

void setMonitoring(const YomiraDocument& window, QAction& item)
{
    switchMonitoring(item,
        item.data().toInt() != 0 ? window.wordSearchPage().searchField()
                                 : window.kanjiPage().kanjiSearchField());
}

void setMonitorForText(const YomiraDocument& window, QAction& item)
{
    switchMonitoring(item, window.wordSearchPage().searchField());
}

void setMonitorForKanji(const YomiraDocument& window, QAction& item)
{
    switchMonitoring(item, window.kanjiPage().kanjiSearchField());
}

void updateSearchFieldMenu(SearchField* field)
{
    if (!field)
        return;
    field->setSearchMenuTemplate(SearchField::makeRecentsMenuTemplate(false));
    QFont font = field->font();
    font.setPointSizeF(kSearchFieldPointSize);
    field->setFont(font);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void updateSearchFieldMenus(const YomiraDocument& window)
{
    for (SearchField* field : { window.wordSearchPage().searchField(),
             window.kanjiPage().kanjiSearchField(), window.searchFieldOutlet() })
        updateSearchFieldMenu(field);
}
