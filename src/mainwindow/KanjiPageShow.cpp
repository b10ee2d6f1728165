// The kanji page's shown kanji: its entry with the components picture, its example words, its
// stroke order and the menu of the kanji shown last; also going back on the word page and
// speaking a word.

#include "mainwindow/KanjiPage.h"
#include "mainwindow/YomiraDocument.h"

#include <QLoggingCategory>
#include <QTextDocument>
#include <QWebEngineView>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "documents/StyleConverter.h"
#include "engine/prefs/KanjiIndexService.h"
#include "engine/styled/StyleTextHandler.h"
#include "handwriting/gui/HandWriter.h"
#include "japanese/SjisConversions.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiExamples.h"
#include "kanji/KanjiTables.h"
#include "kanji/gui/DragMatrix.h"
#include "kanji/gui/KvgView.h"
#include "mainwindow/KanjiEntryPicture.h"
#include "mainwindow/KanjiReferenceTables.h"
#include "study/UserDictModel.h"

// Shows one kanji across the page and keeps the menu of recent kanji in step with it. showKanji is
// the centre: the menu, the stroke order view and refreshView all lead to it, and it fills the
// entry, the examples, the matrix selection and the stroke order in turn. Each kanji shown is
// moved to the end of the menu, so the menu's order is the history that the recent-kanji scan and
// the recent list rely on. The two getKanjiInfo methods build texts for a caller without changing
// which kanji is shown.
Q_LOGGING_CATEGORY(lcKanjiShow, "yomira.mainwindow.kanji")

namespace {

// The index lines are never wrapped on the page.
constexpr int32_t kIndexLinesWidth = 2000;
// The last-kanji menu keeps the newest of these many kanji.
constexpr int kLastKanjiItems = 21;
// Limit for the summary line in getKanjiInfo, which keeps at most 1023 bytes of it.
constexpr int kSummaryLineBytes = 1024;

} // namespace

int KanjiPage::kanjiOfTitle(const QString& title)
{
    // Returns -1 for a title that names no kanji. Only the first character is compared, after the
    // Shift JIS code has been looked up.
    const uint16_t code = sjisCodeOfString(title);
    const int kanji = code == 0 ? -1 : kanjiIndexOfSjisCode(code);
    // The two bytes may be two single-byte characters: only a title that is the kanji counts.
    return isValidKanjiIndex(kanji) && DragMatrix::makeString(kanji) == title.left(1) ? kanji
                                                                                      : -1;
}

// Wires only the controls that exist. It belongs to the set-up and should run once, because
// createKanjiListMenu connects the pop-up too.
void KanjiPage::connectKanjiShowControls()
{
    if (fLastKanjiMenu)
        connect(fLastKanjiMenu, &QComboBox::activated, this, &KanjiPage::doLastKanji);
    if (fKvgView)
        connect(fKvgView, &KvgView::showKanji, this, &KanjiPage::showKanji);
    if (fKanjiListPopup)
        createKanjiListMenu(*fKanjiListPopup);
}

void KanjiPage::showKanji(int kanji)
{
    if (fLastKanjiMenu)
        fLastKanjiMenu->setCurrentIndex(-1);
    TKanjiDict* const dictionary = kanjiDict();
    if (!dictionary) {
        qCWarning(lcKanjiShow) << "showKanji not kanjiDict";
        return;
    }
    // Stored even if the dictionary has no such kanji. In that case the analyser is given an empty
    // character and the rest of the page stays as it is.
    fSelKanjiNum = kanji;
    const bool valid = isValidKanjiIndex(kanji) && kanji < dictionary->kanjiCount();
    const QString character = valid ? DragMatrix::makeString(kanji) : QString();
    if (valid)
        fSelRadNum = kRadical[static_cast<size_t>(kanji)];
    if (const auto analyser = HandwritingAnalyserView::current())
        analyser->drawKanjiInRect(QRectF(), character);
    if (character.isEmpty())
        return;

    CStyleTextHandler text(kKanjiPageTextBytes, kKanjiPageTextRuns);
    dictionary->AppendEntry(kanji, &text);
    dictionary->AppendIndexBlock(kanji, text, kIndexLinesWidth);
    if (fRadicalInfo) {
        fRadicalInfo->setScrap(text);
        // The picture goes in after setScrap, since it is placed in the document that setScrap has
        // just filled.
        placeComponentsPicture(*fRadicalInfo->document(), componentsPictureOf(kanji));
    }
    // The same handler is used for the example words, so the entry must be cleared out first.
    text.Reset();
    if (fKanjiInfo) {
        const std::optional<QFont> font = fKanjiInfo->defaultFont();
        // The examples follow the view's own font size, cut to whole points.
        if (font)
            text.SetDefaultStyles(RGBColor {}, static_cast<int16_t>(font->pointSizeF()));
        appendKanjiExamples(kanji, text);
        fKanjiInfo->setScrap(text);
    }
    if (fKanjiList)
        fKanjiList->selectKanji(kanji);
    rememberLastKanji(character);
    if (fKvgView)
        fKvgView->setKanjiNum(kanji);
}

// Keeps each kanji once, oldest first. An earlier copy is removed before the limit is checked, so
// showing a kanji again pushes no other out. A new kanji in a menu of 21 drops item 0, which
// leaves 20, and then becomes the 21st.
void KanjiPage::rememberLastKanji(const QString& character)
{
    if (!fLastKanjiMenu)
        return;
    const int present = fLastKanjiMenu->findText(character);
    if (present >= 0)
        fLastKanjiMenu->removeItem(present);
    while (fLastKanjiMenu->count() >= kLastKanjiItems)
        fLastKanjiMenu->removeItem(0);
    fLastKanjiMenu->addItem(character);
    // The menu names no kanji: the page shows which one it is.
    fLastKanjiMenu->setCurrentIndex(-1);
}

QStringList KanjiPage::lastKanjiTitles() const
{
    QStringList titles;
    for (int item = 0; fLastKanjiMenu && item < fLastKanjiMenu->count(); ++item)
        titles.append(fLastKanjiMenu->itemText(item));
    return titles;
}

void KanjiPage::doLastKanji(int item)
{
    // The lower bound also covers an empty menu, for which updateKanjiInfoView passes -1.
    if (!fLastKanjiMenu || item < 0 || item >= fLastKanjiMenu->count())
        return;
    const int kanji = kanjiOfTitle(fLastKanjiMenu->itemText(item));
    if (kanji >= 0)
        showKanji(kanji);
}

void KanjiPage::updateKanjiInfoView()
{
    // The kanji the set-up left chosen is the newest of the menu.
    if (fLastKanjiMenu)
        doLastKanji(fLastKanjiMenu->count() - 1);
    for (MyTextView* view : { fRadicalInfo.data(), fKanjiInfo.data() }) {
        if (view) {
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setLineWrapMode(QTextEdit::WidgetWidth);
        }
    }
}

// Writes a summary line, a record holding a carriage return and then the user dictionary's matches
// to the caller's handler. The result is 0 only for a null output; an unknown kanji gives 1 with
// nothing written.
int KanjiPage::getKanjiInfo(int16_t kanji, CStyleTextHandler* output) const
{
    if (!output)
        return 0;
    TKanjiDict* const dictionary = kanjiDict();
    if (!dictionary || !isValidKanjiIndex(kanji))
        return 1;
    std::string line;
    dictionary->FormatLine(kanji, line, false);
    if (line.size() >= kSummaryLineBytes)
        line.resize(kSummaryLineBytes - 1);
    output->AddRecord(line.data(), static_cast<int64_t>(line.size()), 1);
    output->AddRecord("\r", 1, 18);
    UserDictModel::sharedInstance()->findWord(
        DragMatrix::makeString(kanji), output, SearchMode::AnyMatch);
    return 1;
}

// Builds the entry as a separate document that the caller owns. The index lines take the width of
// bounds, where the page uses one wide enough not to wrap. The result is null when the kanji is
// out of range or the dictionary or fKanjiInfo is missing, as the conversion needs that view.
std::unique_ptr<QTextDocument> KanjiPage::getKanjiInfo(int kanji, const QRectF& bounds) const
{
    TKanjiDict* const dictionary = kanjiDict();
    if (!dictionary || !isValidKanjiIndex(kanji) || kanji >= dictionary->kanjiCount()
        || !fKanjiInfo)
        return nullptr;
    CStyleTextHandler text(kKanjiPageTextBytes, kKanjiPageTextRuns);
    dictionary->AppendEntry(kanji, &text);
    dictionary->AppendIndexBlock(kanji, text, static_cast<int32_t>(bounds.width()));
    std::unique_ptr<QTextDocument> entry = StyleConverter::convertScrap(fKanjiInfo, text);
    if (entry)
        insertComponentsLine(*entry, componentsPictureOf(kanji));
    return entry;
}

void KanjiPage::refreshView()
{
    // Shows the matrix's selected kanji again so that its texts are rebuilt; without a selection
    // the page stays unchanged.
    const int32_t selected = fKanjiList ? fKanjiList->selectedIndex() : -1;
    if (selected >= 0)
        showKanji(fKanjiList->kanjiAtIndex(selected));
}
