// The kanji page's named lists: the list pop-up, the information line under the matrix, the
// ways a list reaches the matrix, and the Kanji menu's commands, which also show the kana and
// verb tables on the word page.

#include "mainwindow/KanjiPage.h"
#include "mainwindow/YomiraDocument.h"

#include <optional>

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>

#include "dictset/DictCenter.h"
#include "documents/MyTextView.h"
#include "engine/names/DictKinds.h"
#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiResources.h"
#include "kanji/gui/DragMatrix.h"
#include "mainwindow/KanjiLists.h"
#include "mainwindow/KanjiReadingInfo.h"
#include "mainwindow/KanjiReferenceTables.h"
#include "util/text/YomiraText.h"

// Turns menu tags and pop-up titles into kanji lists and puts them in the kanji matrix. A pop-up
// choice becomes either a menu tag, handled by displayMenuActions, or an explicit list of kanji,
// handled by showListInMatrix. Both paths end in showKanjiListInfo, which reads mKanjiListPopupTag
// to decide whether the pop-up keeps its title. The tag must therefore be set before the list is
// shown, and it is spent by the first call that reads it. The reference tables go to the word page
// as styled text instead.
Q_LOGGING_CATEGORY(lcKanjiLists, "yomira.mainwindow.kanjilists")

namespace {

constexpr int kFirstPageTag = 1431;
constexpr int kLastPageTag = 1438;
constexpr int kGradeTagBase = 1410;

// Each list of the matrix's own, by its menu tag.
int64_t matrixListOfTag(int tag)
{
    // Grade tags become codes by their distance from kGradeTagBase: 1413 gives the code GRD0 plus
    // 3. Tag 1417 has no case and yields 0, which displayMenuActions takes as "no matrix list"
    // before trying its other branches.
    switch (tag) {
    case 1402:
        return fourcc('A', 'L', 'L', 'K');
    case 1403:
        return fourcc('M', 'O', 'S', 'T');
    case 1404:
        return fourcc('B', 'R', 'A', 'D');
    case 1407:
        return fourcc('B', 'G', 'R', 'A');
    case 1408:
        return fourcc('S', 'T', 'O', 'K');
    case 1411:
    case 1412:
    case 1413:
    case 1414:
    case 1415:
    case 1416:
    case 1418:
    case 1419:
        return fourcc('G', 'R', 'D', '0') + (tag - kGradeTagBase);
    default:
        return 0;
    }
}

} // namespace

void KanjiPage::createKanjiListMenu(QComboBox& popUp)
{
    popUp.clear();
    for (const char* title : kKanjiListTitles) {
        // An empty title marks a separator. It carries no item data, which is how showKanjiList
        // knows to ignore it.
        if (*title == '\0') {
            popUp.insertSeparator(popUp.count());
            continue;
        }
        // The lists are told apart by their English titles.
        popUp.addItem(yomiraText(title), QString::fromLatin1(title));
    }
    // QComboBox::activated follows a choice by the user and not setCurrentIndex, so moving the
    // pop-up in code, here or in showKanjiListInfo, does not start showKanjiList.
    popUp.setCurrentIndex(0);
    connect(&popUp, &QComboBox::activated, this, &KanjiPage::showKanjiList);
}

void KanjiPage::showKanjiList(int item)
{
    // Item 0 stands for a matrix list that was not chosen here, so it loads nothing.
    if (!fKanjiListPopup || item <= 0 || item >= fKanjiListPopup->count())
        return;
    const QString title = fKanjiListPopup->itemData(item).toString();
    if (title.isEmpty())
        return;
    if (!loadKanjiReadingInfo()) {
        mWindow.setStatus(yomiraText(QT_TRANSLATE_NOOP("Yomira",
            "The kanji lists need the resource \"kanji-reading-info\", which is missing or "
            "damaged")));
        // The user's choice has already moved the pop-up, so it goes back to the item recorded
        // when a list was last shown.
        fKanjiListPopup->setCurrentIndex(mKanjiListShown);
        return;
    }
    const int before = mKanjiListShown;
    // Must precede the loading of the list: showKanjiListInfo would otherwise move the pop-up back
    // to item 0.
    mKanjiListPopupTag = item;
    fKanjiListPopup->setCurrentIndex(item);
    const KanjiListChoice choice = kanjiListForTitle(title);
    if (choice.menuTag != 0) {
        displayMenuActions(choice.menuTag);
        return;
    }
    if (choice.kanji.empty()) {
        // The matrix keeps its list, and the pop-up the list's name.
        mKanjiListPopupTag = 0;
        fKanjiListPopup->setCurrentIndex(before);
        mWindow.setStatus(yomiraText(QT_TRANSLATE_NOOP("Yomira", "The list \"%1\" holds no kanji"))
                      .arg(fKanjiListPopup->itemText(item)));
        return;
    }
    // A named list follows the order chosen beside it, as every other list does.
    initKanjiList(choice.kanji);
    mWindow.setPage(YomiraDocument::kKanjiPage);
}

void KanjiPage::showKanjiListInfo()
{
    if (mKanjiListPopupTag == 0 && fKanjiListPopup)
        fKanjiListPopup->setCurrentIndex(0);
    // Remembered so that showKanjiList can restore the pop-up when a later choice fails.
    if (fKanjiListPopup)
        mKanjiListShown = fKanjiListPopup->currentIndex();
    // The tag counts for one list only. The next list, from a search or the component filter for
    // example, returns the pop-up to item 0.
    mKanjiListPopupTag = 0;
    showKanjiListCount();
}

// Asks the matrix, not the order control, which order holds. The text falls back to "list order"
// when the matrix reports none or when the control has no item for it.
void KanjiPage::showKanjiListCount()
{
    if (!fKanjiListInfo)
        return;
    const int32_t count = fKanjiList ? fKanjiList->count() : 0;
    const std::optional<int> order = fKanjiList ? fKanjiList->sortOrder() : std::nullopt;
    if (count == 0)
        fKanjiListInfo->clear();
    else if (order && fKanjiListOrder && *order < fKanjiListOrder->count())
        fKanjiListInfo->setText(yomiraText(QT_TRANSLATE_NOOP("Yomira", "%1 kanji sorted by %2"))
                                    .arg(count)
                                    .arg(fKanjiListOrder->itemText(*order)));
    else
        fKanjiListInfo->setText(
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "%1 kanji in list order")).arg(count));
}

void KanjiPage::initKanjiList(std::span<const int32_t> kanji)
{
    showListInMatrix(kanji, true);
}

void KanjiPage::initKanjiListNoSorting(std::span<const int32_t> kanji)
{
    showListInMatrix(kanji, false);
}

// Fills the matrix, then sorts it, then describes it, because the information line reads count and
// order from the matrix. A list of a single kanji is also shown at once; that waits until the
// matrix is filled, since showKanji selects the kanji there.
void KanjiPage::showListInMatrix(std::span<const int32_t> kanji, bool sorted)
{
    if (!fKanjiList)
        return;
    fKanjiList->initKanjiList(kanji.data(), static_cast<int32_t>(kanji.size()));
    if (!kanji.empty() && sorted)
        sortKanjiMatrix();
    // An emptied matrix also empties its information line.
    showKanjiListInfo();
    if (kanji.size() == 1)
        showKanji(kanji.front());
    // A stroke count chosen earlier no longer describes the matrix, so its combo box returns to
    // the first item.
    if (fStrokePopup)
        fStrokePopup->setCurrentIndex(0);
}

void KanjiPage::sortKanjiMatrix()
{
    if (fKanjiList)
        fKanjiList->sortKanjiList(fKanjiListOrder ? fKanjiListOrder->currentIndex() : 0);
}

void KanjiPage::displayMenuActions(int tag)
{
    if (tag == 1401) {
        std::vector<int32_t> kanji;
        // Titles run from the oldest kanji to the newest, and those that kanjiOfTitle cannot match
        // are left out.
        for (const QString& title : lastKanjiTitles()) {
            if (const int k = kanjiOfTitle(title); k >= 0)
                kanji.push_back(k);
        }
        initKanjiList(kanji);
        mWindow.setPage(YomiraDocument::kKanjiPage);
    } else if (const int64_t list = matrixListOfTag(tag); list != 0) {
        if (fKanjiList)
            fKanjiList->setKanjiList(list);
        mWindow.setPage(YomiraDocument::kKanjiPage);
    } else if (tag == 1405) {
        showKanaTable();
    } else if (tag == 1406) {
        showVerbConjugationTable();
    } else if (tag >= kFirstPageTag && tag <= kLastPageTag) {
        // Pages count from 0, so tag 1431 opens page 0 and tag 1438 page 7.
        mWindow.setPage(tag - kFirstPageTag);
    }
    sortKanjiMatrix();
    showKanjiListInfo();
}

void KanjiPage::showKanaTable()
{
    QFile file(QString::fromStdString(kanjiResourcePath("hiragana.txt")));
    // An unreadable file becomes an empty chart and is left to the same check as a chart that is
    // too short; on failure the word page stays as it was.
    const QByteArray chart = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    CStyleTextHandler table(kKanjiPageTextBytes, kKanjiPageTextRuns);
    if (!appendKanaTable(chart.toStdString(), table)) {
        qCWarning(lcKanjiLists).noquote()
            << "the kana chart" << file.fileName() << "is missing or too short";
        return;
    }
    showReferenceTable(table);
}

void KanjiPage::showVerbConjugationTable()
{
    CStyleTextHandler table(kKanjiPageTextBytes, kKanjiPageTextRuns);
    // Without the "edict" dictionary nothing is appended, and the word page is shown with an empty
    // table.
    if (mDictionaries.getDictByShortName("edict"))
        appendVerbConjugationTable(table);
    showReferenceTable(table);
}

void KanjiPage::showReferenceTable(const CStyleTextHandler& table)
{
    mWindow.dictViewerPage().hideDictViewer();
    if (MyTextView* article = mWindow.wordSearchPage().articlePane().textView())
        article->setScrap(table);
    mWindow.setPage(YomiraDocument::kWordPage);
}
