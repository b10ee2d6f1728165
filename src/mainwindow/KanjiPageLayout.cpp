// The kanji page's layout: a vertical split whose divider stops at whole rows of the kanji
// matrix. Above it the matrices and the controls that choose what they list; below it the
// handwriting pad, the stroke order and the kanji's texts.

#include "mainwindow/KanjiPage.h"
#include "mainwindow/YomiraDocument.h"

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "engine/names/DictKinds.h"
#include "gui/core/PreferenceButtons.h"
#include "kanji/gui/KvgView.h"
#include "mainwindow/PageControls.h"
#include "mainwindow/WindowSizing.h"
#include "util/text/YomiraText.h"
#include "widgets/SegmentedControl.h"
#include "widgets/SplitView.h"

namespace {

// The kanji matrix's orders, as DragMatrix::sortKanjiList numbers them.
constexpr std::array kKanjiOrders = {
    QT_TRANSLATE_NOOP("Yomira", "Strokes"),
    QT_TRANSLATE_NOOP("Yomira", "Radical"),
    QT_TRANSLATE_NOOP("Yomira", "Number"),
    QT_TRANSLATE_NOOP("Yomira", "Grade"),
    QT_TRANSLATE_NOOP("Yomira", "Frequency"),
    QT_TRANSLATE_NOOP("Yomira", "Gakken"),
    QT_TRANSLATE_NOOP("Yomira", "Halpern"),
    QT_TRANSLATE_NOOP("Yomira", "Nelson"),
    QT_TRANSLATE_NOOP("Yomira", "Heisig"),
};

// "kanji:scanMode" 0 to 2.
constexpr std::array kScanModes = {
    QT_TRANSLATE_NOOP("Yomira", "Scan by kanji number"),
    QT_TRANSLATE_NOOP("Yomira", "Scan the kanji list"),
    QT_TRANSLATE_NOOP("Yomira", "Scan the recent kanji"),
};

// "search:monitorClipboard" 0 to 3.
constexpr std::array kClipboardModes = {
    QT_TRANSLATE_NOOP("Yomira", "Clipboard off"),
    QT_TRANSLATE_NOOP("Yomira", "Copy to the search field"),
    QT_TRANSLATE_NOOP("Yomira", "Search copied words"),
    QT_TRANSLATE_NOOP("Yomira", "Search and bring to front"),
};

// Segments of the component stroke counts: 1 to 10, the or-more count and any count.
constexpr int kStrokeSegments = 12;
// The kanji stroke counts offered; "all" first, which a new list selects.
constexpr int kListedStrokeCounts = 24;
// The or-more items run from "10+" to "20+", both ends included, and so overlap the plain counts
// 10 to 20.
constexpr int kOrMoreFrom = 10;
constexpr int kOrMoreTo = 20;

constexpr int32_t kFirstGradeList = fourcc('G', 'R', 'D', '1');
// The component list of 10 strokes, and the grapheme filter's six free cells.
constexpr int kFirstComponentList = 10;
constexpr int kFilterCells = 19;
// Cell side of both the component matrix and the grapheme filter, so a component has the same size
// in either.
constexpr qreal kSmallCell = 25;

// A matrix in a scroll area that decides its columns.
QScrollArea* inScrollArea(QWidget& parent, DragMatrix& matrix)
{
    // The area keeps the matrix at the matrix's own size, because widget resizing is left off;
    // only vertical scrolling is offered.
    auto* area = new QScrollArea(&parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area becomes the matrix's parent and deletes it, which is why its callers may create the
    // matrix without a parent.
    area->setWidget(&matrix);
    return area;
}

// The tool tip arrives as the untranslated English text, marked for translation at the call, and
// is translated here. The object name is plain Latin-1.
QToolButton* makeScanButton(
    QWidget& parent, const char* name, QStyle::StandardPixmap icon, const char* toolTip)
{
    auto* button = new QToolButton(&parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent.style()->standardIcon(icon));
    button->setToolTip(yomiraText(toolTip));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Builds the upper pane, then the lower one, and only then fills and connects them. The order
// matters: fillKanjiMatrices uses the matrices, the order pop-up and the stroke selector without
// null checks, so the rows and columns that make them must come first.
void KanjiPage::setUp(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(4, 4, 4, 4);
    fKanjiSplit = new SplitView(Qt::Vertical, &page);
    fKanjiSplit->setObjectName(QStringLiteral("fKanjiSplit"));
    // Dragging the divider stops at a pane's minimum size and cannot hide the pane.
    fKanjiSplit->setChildrenCollapsible(false);
    layout->addWidget(fKanjiSplit);

    auto* upper = new QWidget(fKanjiSplit);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addLayout(makeKanjiSearchRow(*upper));
    upperLayout->addLayout(makeKanjiListRow(*upper));
    auto* matrices = new QHBoxLayout;
    fKanjiList = new DragMatrix;
    fKanjiList->setObjectName(QStringLiteral("fKanjiList"));
    // The stretches 3 and 1 share the width between the kanji matrix and the component column,
    // about 600 to 200 pixels in a pane of 800.
    matrices->addWidget(inScrollArea(*upper, *fKanjiList), 3);
    matrices->addLayout(makeComponentColumn(*upper), 1);
    // Only the matrices have a stretch in this column, so they take the height that the two
    // control rows leave.
    upperLayout->addLayout(matrices, 1);
    fKanjiSplit->addWidget(upper);
    fKanjiSplit->addWidget(makeKanjiInfoPane(*fKanjiSplit));
    // The upper pane takes the extra height when the window grows, which shows more rows of kanji.
    fKanjiSplit->setStretchFactor(0, 1);
    // The divider stops at whole rows of the kanji matrix as wide as it is.
    WindowSizing::applyKanjiSplitRules(*fKanjiSplit, [matrix = fKanjiList](const QSizeF& pane) {
        // The lambda holds its own QPointer, which turns null when the matrix is deleted; the row
        // height is then 0 rather than a read through a dead pointer.
        if (!matrix)
            return 0.0;
        // The row height is asked for the matrix's present width but the pane's height, since the
        // cell size is worked out from a whole frame.
        const QSizeF frame(matrix->getFrameSize().width(), pane.height());
        return matrix->cellSizeForFrameSize(frame, nullptr).height();
    });
    fillKanjiMatrices();
    // Joined after the filling, so that setting up the first lists does not run the handlers
    // connected here.
    connectKanjiControls();
}

QBoxLayout* KanjiPage::makeKanjiSearchRow(QWidget& parent)
{
    auto* row = new QHBoxLayout;
    fStrokeSelector = new SegmentedControl(&parent);
    fStrokeSelector->setObjectName(QStringLiteral("fStrokeSelector"));
    // Ten segments, "1" to "10", at indexes 0 to 9, so a plain count sits at its number minus one.
    // Then follow "11+" at index 10 and "*" for any count at index 11, twelve in all.
    for (int strokes = 1; strokes < kStrokeSegments - 1; ++strokes)
        fStrokeSelector->addSegment(QString::number(strokes));
    fStrokeSelector->addSegment(QStringLiteral("%1+").arg(kStrokeSegments - 1));
    fStrokeSelector->addSegment(QStringLiteral("*"));
    // The first component list, which the set-up's filter run keeps.
    fStrokeSelector->setSelectedSegment(kFirstComponentList - 1);
    fStrokeSelector->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Component strokes")));
    row->addWidget(fStrokeSelector);
    // The stretch puts the spare width between the selector and the search field;
    // fitStrokeSelector measures from the positions of the two.
    row->addStretch(1);

    fKanjiSearchField = new SearchField(&parent);
    fKanjiSearchField->setObjectName(QStringLiteral("fKanjiSearchField"));
    fKanjiSearchField->setMinimumWidth(160);
    fKanjiSearchField->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira",
        "Kanji, reading, s12 (strokes), j3 (JLPT), SKIP or index code, mnn… (list file)")));
    row->addWidget(fKanjiSearchField);
    fScanPrevButton = makeScanButton(parent, "fScanPrevButton", QStyle::SP_ArrowLeft,
        QT_TRANSLATE_NOOP("Yomira", "Previous kanji"));
    fScanNextButton = makeScanButton(parent, "fScanNextButton", QStyle::SP_ArrowRight,
        QT_TRANSLATE_NOOP("Yomira", "Next kanji"));
    row->addWidget(fScanPrevButton);
    row->addWidget(fScanNextButton);
    fLastKanjiMenu = new QComboBox(&parent);
    fLastKanjiMenu->setObjectName(QStringLiteral("fLastKanjiMenu"));
    fLastKanjiMenu->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Recent kanji")));
    row->addWidget(fLastKanjiMenu);
    return row;
}

QBoxLayout* KanjiPage::makeKanjiListRow(QWidget& parent)
{
    auto* row = new QHBoxLayout;
    fKanjiListPopup = new QComboBox(&parent);
    fKanjiListPopup->setObjectName(QStringLiteral("fKanjiListPopup"));
    // Wide enough for the list names it shows as its title.
    fKanjiListPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(fKanjiListPopup);
    fKanjiListOrder = makePopUp(parent, "fKanjiListOrder", kKanjiOrders);
    fKanjiListOrder->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Sort order")));
    // Restored already here because fillKanjiMatrices sorts the first list by this pop-up's index;
    // setPrefsControls reads the same key again later.
    initPopUpFromDefaults(fKanjiListOrder, QStringLiteral("kanji:kanjiListOrder"), 0);
    row->addWidget(fKanjiListOrder);
    fStrokePopup = new QComboBox(&parent);
    fStrokePopup->setObjectName(QStringLiteral("fStrokePopup"));
    // Editable, so that a count that is not offered can be typed; with NoInsert the typed text
    // does not become a new item.
    fStrokePopup->setEditable(true);
    fStrokePopup->setInsertPolicy(QComboBox::NoInsert);
    fStrokePopup->addItem(yomiraText(QT_TRANSLATE_NOOP("Yomira", "all")));
    // With "all" as item 0, item n is the count n: item 12 reads "12". The or-more items follow
    // from item 25, "10+", to item 35, "20+".
    for (int strokes = 1; strokes <= kListedStrokeCounts; ++strokes)
        fStrokePopup->addItem(QString::number(strokes));
    for (int strokes = kOrMoreFrom; strokes <= kOrMoreTo; ++strokes)
        fStrokePopup->addItem(QStringLiteral("%1+").arg(strokes));
    fStrokePopup->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Kanji strokes")));
    row->addWidget(fStrokePopup);
    fKanjiListInfo = new QLabel(&parent);
    fKanjiListInfo->setObjectName(QStringLiteral("fKanjiListInfo"));
    // The label alone has a stretch in this row, so it takes the spare width and pushes the two
    // pop-ups after it to the right edge.
    row->addWidget(fKanjiListInfo, 1);
    // The items stand in the order of the stored values, so an item's index is the scan mode
    // itself; reordering the array would change what a stored choice means.
    fScanModePopup = makePopUp(parent, "fScanModePopup", kScanModes);
    row->addWidget(fScanModePopup);
    fMonitorClipboard = makePopUp(parent, "fMonitorClipboard", kClipboardModes);
    row->addWidget(fMonitorClipboard);
    return row;
}

QBoxLayout* KanjiPage::makeComponentColumn(QWidget& parent)
{
    auto* column = new QVBoxLayout;
    auto* filterRow = new QHBoxLayout;
    fGraphFilter = new DragMatrix(&parent);
    fGraphFilter->setObjectName(QStringLiteral("fGraphFilter"));
    fGraphFilter->setTag(DragMatrix::kDropTargetTag);
    fGraphFilter->setCellSize({ kSmallCell, kSmallCell });
    // Room for at least six cells in one row, 6 * 25 = 150 pixels wide and 25 high.
    fGraphFilter->setMinimumSize(static_cast<int>(6 * kSmallCell), static_cast<int>(kSmallCell));
    filterRow->addWidget(fGraphFilter, 1);
    fGraphControl = new SegmentedControl(&parent);
    fGraphControl->setObjectName(QStringLiteral("fGraphControl"));
    // The position in this array is the segment number that graphFilterAction acts on, so the
    // order must stay remove, clear, apply.
    const std::array<std::pair<const char*, const char*>, 3> actions = { {
        { "⌫", QT_TRANSLATE_NOOP("Yomira", "Remove the last component") },
        { "✕", QT_TRANSLATE_NOOP("Yomira", "Clear the filter") },
        { "✓", QT_TRANSLATE_NOOP("Yomira", "Apply the filter") },
    } };
    for (const auto& [label, toolTip] : actions) {
        // The labels are not ASCII and are therefore decoded as UTF-8, unlike the object names.
        const int index = fGraphControl->addSegment(QString::fromUtf8(label));
        // Each click acts; no segment stays selected.
        fGraphControl->segment(index)->setCheckable(false);
        fGraphControl->segment(index)->setToolTip(yomiraText(toolTip));
    }
    filterRow->addWidget(fGraphControl);
    column->addLayout(filterRow);

    auto* checkRow = new QHBoxLayout;
    // Both boxes start unchecked; setPrefsControls later gives them their stored states and takes
    // over the filter and fuzzy-match flags from them.
    fFilterOnButton = new QCheckBox(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Filter")), &parent);
    fFilterOnButton->setObjectName(QStringLiteral("fFilterOnButton"));
    fFuzzyMatchButton = new QCheckBox(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Fuzzy")), &parent);
    fFuzzyMatchButton->setObjectName(QStringLiteral("fFuzzyMatchButton"));
    checkRow->addWidget(fFilterOnButton);
    checkRow->addWidget(fFuzzyMatchButton);
    checkRow->addStretch(1);
    column->addLayout(checkRow);

    fRadicalList = new DragMatrix;
    fRadicalList->setObjectName(QStringLiteral("fRadicalList"));
    fRadicalList->setCellSize({ kSmallCell, kSmallCell });
    // The stretch gives the component matrix the height left below the filter and the check boxes;
    // longer lists scroll.
    column->addWidget(inScrollArea(parent, *fRadicalList), 1);
    return column;
}

// Puts four widgets side by side, in this order: handwriting pad, stroke order, component text and
// kanji text. The stretch factors below address them by position, so inserting a widget shifts the
// numbers.
QWidget* KanjiPage::makeKanjiInfoPane(QWidget& parent)
{
    auto* pane = new QSplitter(Qt::Horizontal, &parent);
    pane->setObjectName(QStringLiteral("kanjiInfoPane"));
    pane->addWidget(makeHandwritingPad(*pane));
    fKvgView = new KvgView(pane);
    fKvgView->setObjectName(QStringLiteral("fKvgView"));
    fKvgView->setMinimumSize(160, 160);
    // Its colour, numbers, animate, << and >> buttons and their stored states.
    fKvgView->awakeFromNib();
    // No kanji until the page shows one.
    fKvgView->setKanjiNum(-1);
    pane->addWidget(fKvgView);
    fRadicalInfo = makeTextView(*pane, -2, true);
    fRadicalInfo->setObjectName(QStringLiteral("fRadicalInfo"));
    fKanjiInfo = makeTextView(*pane, 2, true);
    fKanjiInfo->setObjectName(QStringLiteral("fKanjiInfo"));
    pane->addWidget(fRadicalInfo);
    pane->addWidget(fKanjiInfo);
    // Indexes 2 and 3 are the two text views, which share the extra width equally, while the pad
    // and the stroke order have no stretch set.
    pane->setStretchFactor(2, 1);
    pane->setStretchFactor(3, 1);
    return pane;
}

// Gives the matrices their first contents before any stored kanji is restored. It needs every
// widget it touches to exist already.
void KanjiPage::fillKanjiMatrices()
{
    enableAllStrokeSegments();
    // The same count as the segment selected in makeKanjiSearchRow, index 9 or "10"; if only one
    // of them changed, the selector and the list would disagree.
    fRadicalList->setRadicalList(kFirstComponentList);
    fKanjiList->setKanjiList(kFirstGradeList);
    // The pop-up's index is passed on as the sort order, so kKanjiOrders must keep the numbering
    // of sortKanjiList.
    fKanjiList->sortKanjiList(fKanjiListOrder->currentIndex());
    fGraphFilter->awakeFromNib();
    fGraphFilter->setRadicalList(kFilterCells);
    // Cleared after the list is set, so the filter starts without picked components.
    fGraphFilter->clear();
}

QWidget* KanjiPage::makeHandwritingPad(QWidget& parent)
{
    auto* column = new QWidget(&parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    fHandWriter = new HandWriter(column);
    fHandWriter->setMinimumSize(220, 240);
    auto* candidates = new QLineEdit(column);
    candidates->setObjectName(QStringLiteral("handwritingCandidates"));
    candidates->setReadOnly(true);
    // The pad is handed the field to put its candidates in, so the field must exist first; the
    // user can read and copy them but not edit them.
    fHandWriter->setResultTextField(candidates);
    // The pad takes the extra height, and the field below keeps its own.
    layout->addWidget(fHandWriter, 1);
    layout->addWidget(candidates);
    return column;
}
