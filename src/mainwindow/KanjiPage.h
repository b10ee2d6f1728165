#pragma once

// The main window's kanji page: the kanji matrix with its named lists, orders and stroke counts,
// the component matrix and its grapheme filter, the kanji search field and the scan buttons
// above; the handwriting pad, the stroke order and the kanji's texts below. It owns those
// widgets, the kanji shown and the filter's state, and asks the window only to switch pages,
// show a status and search words. Main thread only.
//
//   KanjiPage page(window, dictionaries, kanjiDict);   // null: the set's "kanjidic"
//   page.setUp(*widget);                                // when the window is made
//   page.showKanji(kanjiIndexOfUnicode(u'日'));

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QToolButton>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "handwriting/gui/HandWriter.h"
#include "kanji/gui/DragMatrix.h"
#include "kanji/gui/KvgView.h"
#include "mainwindow/MainWindowPage.h"
#include "widgets/SegmentedControl.h"
#include "widgets/SplitView.h"

class CStyleTextHandler;
class DictCenter;
class QBoxLayout;
class SearchService;
class QTextDocument;
class TKanjiDict;
class YomiraDocument;

class KanjiPage final : public QObject, public MainWindowPage {
    Q_OBJECT

public:
    // The kanji dictionary handed in, else (null) the set's "kanjidic".
    KanjiPage(YomiraDocument& window, DictCenter& dictionaries, TKanjiDict* kanjiDict);
    ~KanjiPage() override;

    QString name() const override;
    Finding finding() const override { return Finding::SearchesFieldWord; }
    // Dropped text is looked up as kanji.
    bool takeDroppedText(const QString& text) override;

    // Fills the window's page.
    void setUp(QWidget& page);
    // The dictionary the page shows kanji of; null without one.
    TKanjiDict* kanjiDict() const;

    // --- The kanji shown (KanjiPageShow.cpp) ---
    // Shows the kanji's entry with its components picture, its example words and its stroke
    // order, selects it in the matrix and puts it last in the last-kanji menu (at most 21
    // kanji, each once). A number outside the kanji only becomes the selected number.
    void showKanji(int kanji);
    // The kanji of the last-kanji menu's item; nothing for an item that is no kanji.
    void doLastKanji(int item);
    // Once at set-up: shows the newest kanji of the last-kanji menu, fits the text views.
    void updateKanjiInfoView();
    // The kanji's summary line and its user-dictionary rows: 1; 0 without output.
    int getKanjiInfo(int16_t kanji, CStyleTextHandler* output) const;
    // The kanji's entry for the width of the bounds, with its components picture; null outside
    // the kanji or without a kanji dictionary.
    std::unique_ptr<QTextDocument> getKanjiInfo(int kanji, const QRectF& bounds) const;
    // The kanji selected in the matrix shown again.
    void refreshView();
    int selectedKanjiNumber() const { return fSelKanjiNum; }
    QStringList lastKanjiTitles() const;
    QComboBox* lastKanjiMenu() const { return fLastKanjiMenu; }
    // The kanji number of a title that is one kanji, else -1.
    static int kanjiOfTitle(const QString& title);
    MyTextView* kanjiInfoView() const { return fKanjiInfo; }
    MyTextView* radicalInfoView() const { return fRadicalInfo; }
    HandWriter* handWriter() const { return fHandWriter; }

    // --- The named lists (KanjiPageLists.cpp) ---
    // The pop-up's items, told apart by their English titles (item data).
    void createKanjiListMenu(QComboBox& popUp);
    // Builds and shows the list of the pop-up's item; an empty list changes nothing but the
    // status line, and without the reading table no list is made.
    void showKanjiList(int item);
    // "n kanji sorted by <order>" (or "in list order") under the matrix; the pop-up names no
    // list unless one was just chosen from it.
    void showKanjiListInfo();
    // The line under the matrix alone: its count and the order it is in.
    void showKanjiListCount();
    // The matrix shows the kanji, sorted by the order pop-up or as given; a single one is shown.
    void initKanjiList(std::span<const int32_t> kanji);
    void initKanjiListNoSorting(std::span<const int32_t> kanji);
    // The Kanji menu's commands by tag (1401 to 1438); each ends by sorting the matrix.
    void displayMenuActions(int tag);
    DragMatrix* kanjiMatrix() const { return fKanjiList; }
    QComboBox* kanjiListPopUp() const { return fKanjiListPopup; }
    QLabel* kanjiListInfo() const { return fKanjiListInfo; }
    // The kanji page's search field.
    SearchField* kanjiSearchField() const { return fKanjiSearchField; }

    // --- Kanji search, matrices, filter and scanning (KanjiPageSearch.cpp) ---
    // The kanji of the text (a reading, kanji, a code, "s12", a developer query or an "mnn"
    // list file) listed in the matrix, the page shown; nothing found changes nothing. The
    // dictionary set's search runs on a worker and its kanji are listed when they come; a
    // later search's answer wins.
    void doKanjiSearch(const QString& text);
    bool isKanjiSearchRunning() const;
    // The stroke segments that the filter leaves possible; only the first 30 count.
    struct StrokeMask {
        static constexpr int kUsed = 30;
        std::array<uint8_t, 39> mask {};
        void enable(int segment)
        {
            if (segment >= 0 && segment < kUsed)
                mask[static_cast<size_t>(segment)] = 1;
        }
        bool isEnabled(int segment) const
        {
            return segment >= 0 && segment < kUsed && mask[static_cast<size_t>(segment)] != 0;
        }
    };
    // The component matrix's stroke count: 1 to 10, the or-more count 11, 0 for any.
    int selectedStrokeCount() const;
    // Runs the grapheme filter: the kanji that hold every picked component, and (with the
    // filter on) the components still found with them of the selected stroke count, the
    // segments of the other counts that have some left enabled.
    void applyFilter();
    // Segment i of the stroke selector is enabled as mask byte i says.
    void enableSegments();
    // Enables the filter's segments and reports a filter without kanji on the status line:
    // whether the filter is valid.
    bool updateControls();
    bool isValidKanjiComponents() const;
    // The components found with the picked ones; with the filter on and a stroke count above 0
    // (-1: the selected one) only those of that count. None when the filter is full.
    std::vector<int32_t> getFreeGraphemes(int strokes = -1) const;
    // A component code (10000 + component) into the filter; false for a kanji number.
    bool addItem(int32_t code);
    void clearFilter();
    void clearFilterLast();
    // Segment 0 removes the last picked component, 1 clears the filter, 2 applies it.
    void graphFilterAction(int segment);
    // Stored under "kanji:filterOn" and "kanji:fuzzyMatch"; the filter follows.
    void setFilterOn(bool on);
    void setFuzzyMatch(bool on);
    // The matrices' single and double clicks.
    void clickKanji();
    void doubleClickKanji();
    void clickRadical();
    void doubleClickRadical();
    // The kanji of the stroke combo box's count ("12"), at least that count ("12+") or all.
    void clickKanjiStrokeCount();
    // The component matrix lists the selected stroke count's components.
    void clickStroke();
    // The order pop-up's choice, stored under "kanji:kanjiListOrder", sorts the kanji matrix.
    void doSortList();
    // The kanji matrix redraws in the kanji font and colours.
    void refreshKanjiList();
    // The next or previous kanji by "kanji:scanMode": 0 by kanji number, 1 in the kanji
    // matrix, 2 among the recent kanji; kanji numbers wrap at both ends.
    void scanNext();
    void scanPrev();
    // The scan-mode and clipboard pop-ups store their choice.
    void doPrefsPopup(const QComboBox* sender);
    const StrokeMask& strokeMask() const { return mStrokeMask; }

    // --- The window's set-up, saved state and sizing ---
    // The kanji shown at the last close, read before the page is shown; the controls that show
    // kanji joined.
    void restoreShownKanji();
    // The search field takes its newest recent search; the recent-kanji pop-up the stored
    // titles, and the matrix the kanji shown at the last close alone.
    void initCombos();
    // The filter, fuzzy-match, scan-mode, clipboard and order controls as stored.
    void setPrefsControls();
    // What the next window starts from: the kanji shown and the recent-kanji titles.
    void storeState() const;
    // The matrices (kanji, then components), whose containers take the kanji background colour.
    std::vector<QWidget*> kanjiMatrices() const { return { fKanjiList, fRadicalList }; }
    // The list's information hides in narrow windows.
    void windowWillResize(QSize size);
    // The stroke selector fits the room beside the search field.
    void fitStrokeSelector();

private:
    // Tests reach the page's controls and state.
    friend class KanjiPageProbe;

    // The page's parts (KanjiPageLayout.cpp): the row of the component strokes, the search
    // field and the scan buttons; the row of the list, order and stroke pop-ups; the grapheme
    // filter over the component matrix; the lower pane.
    QBoxLayout* makeKanjiSearchRow(QWidget& parent);
    QBoxLayout* makeKanjiListRow(QWidget& parent);
    QBoxLayout* makeComponentColumn(QWidget& parent);
    QWidget* makeKanjiInfoPane(QWidget& parent);
    // The handwriting pad with its candidates field below it.
    QWidget* makeHandwritingPad(QWidget& parent);
    // The first lists: the components of 10 strokes, the first-grade kanji, an empty filter.
    void fillKanjiMatrices();

    bool isOrMoreStrokeCount(int strokes) const;
    // Any count (0) takes every component; the or-more count those of at least its strokes.
    bool strokesMatch(int32_t component, int strokes) const;
    // At most eight components of the filter.
    std::vector<int32_t> pickedComponents() const;
    // Fewer components than the filter has cells.
    bool filterHasRoom(const std::vector<int32_t>& picked) const;
    // All kanji filtered by the components: the kanji left and the components found with them;
    // the number of kanji.
    int32_t filterKanji(const std::vector<int32_t>& picked, std::vector<int32_t>& kanji,
        std::vector<int32_t>& freeGraphemes) const;
    void enableAllStrokeSegments();
    // With the filter on it is applied again, else only its controls follow.
    void reapplyFilter();
    // The kanji list code of the stroke combo box's text.
    int64_t kanjiStrokeListCode(const QString& text) const;
    void scan(int step);
    // Mode 2: the recent kanji to show next; false when there is none.
    bool stepRecentKanji(int step);
    void connectKanjiControls();
    // The last-kanji menu, the stroke-order view and the list pop-up, joined at set-up.
    void connectKanjiShowControls();
    void rememberLastKanji(const QString& character);
    void showListInMatrix(std::span<const int32_t> kanji, bool sorted);
    void sortKanjiMatrix();
    void showKanaTable();
    void showVerbConjugationTable();
    void showReferenceTable(const CStyleTextHandler& table);

    YomiraDocument& mWindow;
    DictCenter& mDictionaries;
    // Made with the first search that needs it.
    std::unique_ptr<SearchService> mKanjiSearch;
    // Handed in, else null and the set's.
    TKanjiDict* mKanjiDict;

    int fSelKanjiNum = -1;
    int fSelRadNum = -1;
    bool fFilterOn = false;
    StrokeMask mStrokeMask;
    // The pop-up item chosen last, while its list is built; 0 otherwise.
    int mKanjiListPopupTag = 0;
    // The item the pop-up showed after the last list, put back when a list is empty.
    int mKanjiListShown = 0;

    // The upper pane holds the matrices and the controls that choose what they list; the
    // lower one the handwriting pad, the stroke order and the kanji's texts.
    QPointer<SplitView> fKanjiSplit;
    // The kanji matrix, the component matrix and the grapheme filter (the picked components).
    QPointer<DragMatrix> fKanjiList;
    QPointer<DragMatrix> fRadicalList;
    QPointer<DragMatrix> fGraphFilter;
    // Segment 0 removes the last picked component, 1 clears the filter, 2 applies it.
    QPointer<SegmentedControl> fGraphControl;
    // Components by stroke count: 1 to 10, 11 or more, any.
    QPointer<SegmentedControl> fStrokeSelector;
    // The kanji of a stroke count: "12", "12+" (or more), "all".
    QPointer<QComboBox> fStrokePopup;
    QPointer<QComboBox> fKanjiListOrder;
    QPointer<QComboBox> fScanModePopup;
    QPointer<QComboBox> fMonitorClipboard;
    QPointer<QCheckBox> fFilterOnButton;
    QPointer<QCheckBox> fFuzzyMatchButton;
    QPointer<QToolButton> fScanPrevButton;
    QPointer<QToolButton> fScanNextButton;
    QPointer<SearchField> fKanjiSearchField;
    // The named kanji lists, the line under the matrix about the list shown, the recently
    // shown kanji and the stroke order of the kanji shown.
    QPointer<QComboBox> fKanjiListPopup;
    QPointer<QLabel> fKanjiListInfo;
    QPointer<QComboBox> fLastKanjiMenu;
    QPointer<KvgView> fKvgView;
    QPointer<MyTextView> fKanjiInfo;
    QPointer<MyTextView> fRadicalInfo;
    QPointer<HandWriter> fHandWriter;
};
