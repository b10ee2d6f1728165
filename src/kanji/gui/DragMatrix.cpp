/*
 * Keeps a list of item codes and a matrix of button cells in step, and lays out, paints, sorts and
 * edits them. The init and set loaders fill mList and end in apply, which rebuilds the text
 * attributes shared by the grids and runs updateCells: updateGeometry picks columns and rows and
 * may replace mCells, then refreshAll derives the cells from their items. Edits write through the
 * span from mList.items() and refresh cells without a new layout. The selection is a row and
 * column pair, which updateCell turns back into the cell's on flag.
 */
#include "kanji/gui/DragMatrix.h"

#include "engine/names/DictKinds.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "kanji/gui/ComponentPictures.h"
#include "kanji/gui/KanjiTextAttributes.h"
#include "util/containers/LArray.h"
#include "util/containers/LComparator.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QEvent>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// updateCell reads codes above this one, up to kLastLabelCode, as stroke-count labels.
constexpr int32_t kLastComponentCode = kComponentItemBase + 430;
constexpr int32_t kLastLabelCode = kStrokeLabelItemBase + 30;
// addGrapheme takes this code for a free cell just like kEmptyCellItem, while addItem and
// countNonEmpty treat it as filled.
constexpr int32_t kRawEmptyCell = 500;
constexpr int kLastComponentPicture = 439;
constexpr int32_t kMaxListedKanji = kMaxKanji;
constexpr qreal kSmallCellWidth = 35;
constexpr qreal kSmallCellBase = 25;
constexpr qreal kMaxSizeDeviation = 0.25;
constexpr qreal kShortestCell = 30;
constexpr int kLabelPointSize = 12;
constexpr int32_t kNoValueKeyOffset = 11111;

// A sort record: the key first, as the comparator reads it.
struct SortRecord {
    int32_t key;
    int16_t kanji;
    int16_t unused;
};
// The filler field brings the record to 4 + 2 + 2 = 8 bytes without padding, so the array copies
// fully defined bytes.
static_assert(sizeof(SortRecord) == 8);

class ShComparator : public LComparator {
public:
    int Compare(const void* item1, const void* item2, uint32_t, uint32_t) const override
    {
        // Items arrive as untyped bytes, so memcpy avoids relying on their alignment. The sign of
        // the difference gives the order, which holds as long as the keys stay far from the
        // int32_t limits.
        int32_t first = 0;
        int32_t second = 0;
        std::memcpy(&first, item1, sizeof first);
        std::memcpy(&second, item2, sizeof second);
        return first - second;
    }
    std::unique_ptr<LComparator> Clone() const override { return std::make_unique<ShComparator>(); }
};

// The key of the kanji in a sort order, before the offset for missing values.
int32_t sortKey(int order, int32_t kanji)
{
    switch (order) {
    case 0:
        return kStrokes[kanji];
    case 1:
        return kRadical[kanji];
    case 2:
        // The + 1 gives kanji 0 the key 1; with key 0 sortKanjiList would take it for a missing
        // value and move it to the end.
        return kanji + 1;
    case 3:
        return kGrade[kanji];
    case 4:
        return kFrequency[kanji];
    case 5:
        return kGakken[kanji];
    case 6:
        return kHalpern[kanji];
    case 7:
        return kNelson[kanji];
    default:
        return kHeisig[kanji];
    }
}

bool isComponentCode(int32_t item)
{
    return item >= kComponentItemBase && item <= kLastComponentCode;
}

bool isPatternIndex(int64_t component)
{
    // Tests both the declared count and the vector's real size, so no index passes while the table
    // is empty.
    return component >= 0 && component < patternCount
        && component < static_cast<int64_t>(patternList.size());
}

} // namespace

DragMatrix::DragMatrix(QWidget* parent)
    : QWidget(parent)
{
}

DragMatrix::~DragMatrix() = default;

void DragMatrix::awakeFromNib()
{
    graphemeMap();
    // The tag is read at this moment, so setTag has to come before awakeFromNib for a grid that
    // takes drops.
    setAcceptDrops(mTag == kDropTargetTag);
    clear();
}

int32_t DragMatrix::initKanjiList(const QString& text)
{
    std::vector<int32_t> kanji;
    // The lookup goes by UTF-16 unit, so a character outside the basic plane is seen as two
    // surrogates. Repeated kanji are kept; those beyond kMaxListedKanji are dropped.
    for (const QChar unit : text) {
        const int32_t k = kanjiIndexOfUnicode(unit.unicode());
        if (k >= 0 && static_cast<int32_t>(kanji.size()) < kMaxListedKanji)
            kanji.push_back(k);
    }
    mList.Load(kanji.data(), static_cast<int32_t>(kanji.size()), 0);
    mSortOrder.reset();
    return apply();
}

int32_t DragMatrix::initKanjiList(const int32_t* kanji, int32_t n)
{
    mList.Load(kanji, n, 0);
    mSortOrder.reset();
    apply();
    return n;
}

int32_t DragMatrix::initRadicalList(const int32_t* components, int32_t n)
{
    mList.Load(components, n, kComponentItemBase);
    mSortOrder.reset();
    apply();
    return n;
}

int32_t DragMatrix::setKanjiList(int64_t code)
{
    // Read before loading, because the load replaces the list selectedItem looks in. selectedItem
    // falls back to the first item, so 'SELK' without a selection narrows the list to that item if
    // it is a kanji.
    const int32_t selected = selectedItem();
    if (code == fourcc('S', 'E', 'L', 'K') && isValidKanjiIndex(selected))
        mList.Load(&selected, 1, 0);
    else
        mList.LoadKanjiList(code);
    mSortOrder.reset();
    return apply();
}

int32_t DragMatrix::setRadicalList(int64_t number)
{
    mList.LoadComponentList(static_cast<int16_t>(number));
    mSortOrder.reset();
    return apply();
}

void DragMatrix::sortKanjiList(int order)
{
    if (order < 0 || order >= kSortOrders)
        return;
    // The list is rewritten in place: kanji pass through the sorted array, other items wait in a
    // side vector, and together they fill the same number of places again.
    const std::span<int32_t> items = mList.items();
    LArray sorted(static_cast<int32_t>(items.size()), sizeof(SortRecord),
        std::make_unique<ShComparator>(), true);
    std::vector<int32_t> others;
    for (const int32_t item : items) {
        if (!isValidKanjiIndex(item)) {
            others.push_back(item);
            continue;
        }
        SortRecord record { sortKey(order, item), static_cast<int16_t>(item), 0 };
        // A key below 1 means no value: 0 becomes 11111 and -1 becomes 11110, which puts the kanji
        // behind those whose real keys are smaller than that.
        if (record.key < 1)
            record.key += kNoValueKeyOffset;
        sorted.AddItem(&record, sizeof record);
    }
    const int32_t kanjiCount = sorted.GetCount();
    for (int32_t p = 0; p < kanjiCount; ++p) {
        SortRecord record {};
        // LArray numbers its items from 1, hence p + 1.
        sorted.GetItem(p + 1, &record);
        items[static_cast<size_t>(p)] = record.kanji;
    }
    std::copy(others.begin(), others.end(), items.begin() + kanjiCount);
    mSortOrder = order;
    apply();
}

int32_t DragMatrix::expandGrapheme(int32_t component)
{
    // Accepts a code or an index: 10005 becomes 5, while 5 stays 5. The descriptor lists store
    // component numbers from 1, so index 5 is looked up as 6 below.
    if (component > kComponentItemBase - 1)
        component -= kComponentItemBase;
    if (!isPatternIndex(component))
        return 0;
    const PatternRecord& pattern = patternList[static_cast<size_t>(component)];
    const bool label = (pattern.flags & kStrokeLabelFlag) != 0;
    std::vector<int32_t> found;
    // Walking kByStrokes instead of counting kanji numbers yields the result in stroke order
    // without a sort.
    for (int32_t i = 0; i < kKanjiCount; ++i) {
        const int32_t k = kByStrokes[static_cast<size_t>(i)];
        if (!isValidKanjiIndex(k) || k >= static_cast<int32_t>(descriptorList.size()))
            continue;
        const auto& listed = descriptorList[static_cast<size_t>(k)].components;
        if (std::find(listed.begin(), listed.end(), component + 1) != listed.end()
            || (label && kStrokes[k] == pattern.strokes))
            found.push_back(k);
    }
    // A load would also drop the sort state and the selection, so an empty result skips it and
    // leaves the grid as it was.
    if (!found.empty())
        initKanjiList(found.data(), static_cast<int32_t>(found.size()));
    return static_cast<int32_t>(found.size());
}

void DragMatrix::loadKanjiComponents(int64_t kanji)
{
    if (!isValidKanjiIndex(kanji) || mColumns == 0
        || kanji >= static_cast<int64_t>(descriptorList.size()))
        return;
    const KanjiComponents& record = descriptorList[static_cast<size_t>(kanji)];
    const std::span<int32_t> items = mList.items();
    const auto listed = static_cast<size_t>(std::clamp<int>(record.count, 0, kComponentsPerKanji));
    // Works in the places already there, without a new layout: 3 components in a list of 8 give 3
    // codes and 5 empty cells, and components beyond the last place are left out.
    for (size_t p = 0; p < items.size(); ++p) {
        items[p] = p < listed ? kComponentItemBase + record.components[p] - 1 : kEmptyCellItem;
        updateItem(static_cast<int>(p));
    }
    update();
}

// On success the selection is removed as well, so a following clearLast empties the last filled
// cell instead of a selected one.
bool DragMatrix::addItem(int32_t code)
{
    const int32_t selected = selectedIndex();
    if (selected >= 0 && mList.ItemAt(selected) == kEmptyCellItem)
        deselectAllCells();
    const std::span<int32_t> items = mList.items();
    const auto empty = std::find(items.begin(), items.end(), kEmptyCellItem);
    if (empty == items.end())
        return false;
    *empty = code;
    updateItem(static_cast<int>(empty - items.begin()));
    deselectAllCells();
    return true;
}

bool DragMatrix::addGrapheme(int32_t component)
{
    // Takes an index, not a code as addItem does; the upper bound keeps to components that have a
    // picture.
    if (!isPatternIndex(component) || component > kLastComponentPicture)
        return false;
    const int32_t selected = selectedIndex();
    if (selected >= 0 && mList.ItemAt(selected) == kEmptyCellItem)
        deselectAllCells();
    const std::span<int32_t> items = mList.items();
    const auto free = std::find_if(items.begin(), items.end(),
        [](int32_t item) { return item == kEmptyCellItem || item == kRawEmptyCell; });
    if (free == items.end())
        return false;
    auto place = free;
    // The place just before the free cell may hold a label. If that label is base + 5 and the
    // component has 5 strokes, the component replaces it and the free cell stays free; otherwise
    // the component goes into the free cell.
    if (place != items.begin()) {
        const int32_t before = *(place - 1);
        const int32_t strokes = before - kStrokeLabelItemBase;
        if (strokes >= 1 && strokes <= kStrokeLabels
            && strokes == patternList[static_cast<size_t>(component)].strokes)
            --place;
    }
    *place = kComponentItemBase + component;
    updateItem(static_cast<int>(place - items.begin()));
    return true;
}

void DragMatrix::clear()
{
    // Empties the contents but keeps the list's length, so addItem and addGrapheme find places to
    // fill afterwards.
    std::ranges::fill(mList.items(), kEmptyCellItem);
    refreshAll();
    deselectAllCells();
    update();
}

void DragMatrix::clearLast()
{
    const std::span<int32_t> items = mList.items();
    const int32_t selected = selectedIndex();
    if (selected < 0 || items[static_cast<size_t>(selected)] == kEmptyCellItem) {
        const auto last = std::find_if(
            items.rbegin(), items.rend(), [](int32_t item) { return item != kEmptyCellItem; });
        if (last != items.rend()) {
            *last = kEmptyCellItem;
            // Turns the reverse iterator into a forward position: with 5 items and the last filled
            // one at position 2, rend - last is 3, minus 1 gives 2.
            updateItem(static_cast<int>(items.rend() - last - 1));
        }
    } else {
        items[static_cast<size_t>(selected)] = kEmptyCellItem;
        // Moves filled items forward in their old order: A, empty, C becomes A, C, empty. Later
        // cells shift too, so the whole grid is refreshed rather than one cell.
        std::stable_partition(
            items.begin(), items.end(), [](int32_t item) { return item != kEmptyCellItem; });
        refreshAll();
    }
    deselectAllCells();
    update();
}

int32_t DragMatrix::countNonEmpty() const
{
    // The span comes from a non-const items(), hence the cast; it is only read here.
    const std::span<int32_t> items = const_cast<CTable&>(mList).items();
    return static_cast<int32_t>(
        std::ranges::count_if(items, [](int32_t item) { return item != kEmptyCellItem; }));
}

int32_t DragMatrix::componentList(int32_t* components, int32_t max) const
{
    int32_t written = 0;
    for (int32_t p = 0; p < count() && written < max; ++p) {
        // The bound is 439, not 430, so codes just past kLastComponentCode are written out too, as
        // the same difference from the base.
        const int32_t component = mList.ItemAt(p) - kComponentItemBase;
        if (component >= 0 && component <= kLastComponentPicture)
            components[written++] = component;
    }
    return written;
}

int32_t DragMatrix::kanjiAtIndex(int64_t position) const
{
    if (position < 0 || position >= count())
        return 0;
    return mList.ItemAt(static_cast<int32_t>(position));
}

int32_t DragMatrix::selectedIndex() const
{
    if (mSelectedRow < 0 || mSelectedColumn < 0)
        return -1;
    // The last row can reach past the list: with 10 items in 4 columns, row 2, column 3 is
    // position 11, which counts as nothing selected.
    const int64_t position = indexOfRow(mSelectedRow, mSelectedColumn);
    return position < count() ? static_cast<int32_t>(position) : -1;
}

int32_t DragMatrix::selectedItem() const
{
    if (count() == 0)
        return -1;
    return mList.ItemAt(std::max(selectedIndex(), 0));
}

QString DragMatrix::makeString(int32_t code)
{
    if (code >= 0 && code <= kKanjiCount)
        return kanjiStringForIndex(code);
    // This test comes before the label test, so the label for one stroke gets its text from
    // componentKanjiString, and numbers start at 2.
    if (code >= kComponentItemBase && code <= kStrokeLabelItemBase + 1)
        return componentKanjiString(code - kComponentItemBase).value_or(QString());
    const int32_t strokes = code - kStrokeLabelItemBase;
    if (strokes >= 2 && strokes <= 19)
        return QString::number(strokes);
    return {};
}

int32_t DragMatrix::pickNext(int64_t code, int step) const
{
    const int32_t n = count();
    if (n == 0)
        return -1;
    int64_t position = 0;
    for (int32_t p = 0; p < n; ++p) {
        if (mList.ItemAt(p) == code) {
            position = p;
            break;
        }
    }
    // An overshoot goes to the opposite end and is not carried on: with 5 items, 3 steps from
    // position 3 lead to 0, not to 1.
    position += step;
    if (position < 0)
        position = n - 1;
    else if (position >= n)
        position = 0;
    return mList.ItemAt(static_cast<int32_t>(position));
}

int64_t DragMatrix::indexOfRow(int row, int column) const
{
    return static_cast<int64_t>(row) * mColumns + column;
}

const ButtonCell* DragMatrix::cellAt(int row, int column) const
{
    if (row < 0 || row >= mRows || column < 0 || column >= mColumns)
        return nullptr;
    return &mCells[static_cast<size_t>(indexOfRow(row, column))];
}

ButtonCell* DragMatrix::mutableCell(int row, int column)
{
    return const_cast<ButtonCell*>(std::as_const(*this).cellAt(row, column));
}

void DragMatrix::selectCellAtRow(int row, int column)
{
    // A place outside the grid acts as a deselection and emits no signal. A valid one emits
    // cellSelected even when that cell was selected already.
    if (!cellAt(row, column)) {
        deselectAllCells();
        return;
    }
    // mutableCell returns null for the -1, -1 of an empty selection, so no separate test is
    // needed.
    if (ButtonCell* old = mutableCell(mSelectedRow, mSelectedColumn))
        old->on = false;
    mSelectedRow = row;
    mSelectedColumn = column;
    mutableCell(row, column)->on = true;
    update();
    emit cellSelected(this);
}

void DragMatrix::deselectAllCells()
{
    if (ButtonCell* old = mutableCell(mSelectedRow, mSelectedColumn))
        old->on = false;
    mSelectedRow = -1;
    mSelectedColumn = -1;
    update();
}

bool DragMatrix::selectKanji(int64_t code)
{
    const std::span<int32_t> items = mList.items();
    const auto found = std::find(items.begin(), items.end(), code);
    if (found != items.end())
        selectKanjiAtIndex(found - items.begin());
    return false;
}

void DragMatrix::selectKanjiAtIndex(int64_t position)
{
    if (position < 0 || mColumns == 0)
        return;
    // With 7 columns, position 16 is row 2, column 2. The mColumns test above also prevents a
    // division by zero before the first layout.
    const int row = static_cast<int>(position / mColumns);
    const int column = static_cast<int>(position % mColumns);
    selectCellAtRow(row, column);
    if (auto* area = qobject_cast<QScrollArea*>(scrollerView())) {
        const QRectF frame = cellFrame(row, column);
        // Half the cell's size as margin around its centre makes the scroll area show the whole
        // cell, not just its middle.
        area->ensureVisible(static_cast<int>(frame.center().x()),
            static_cast<int>(frame.center().y()), static_cast<int>(frame.width() / 2),
            static_cast<int>(frame.height() / 2));
    }
}

int32_t DragMatrix::apply()
{
    const QFont font = kanjiFont();
    const int kanjiSize = gKanjiSize;
    // The stroke count grows more slowly than the kanji: up to 28 points it gets 9, up to 36 it
    // gets 10, up to 48 it gets 11, and 12 beyond.
    const int countSize = kanjiSize <= 28 ? 9 : kanjiSize <= 36 ? 10 : kanjiSize <= 48 ? 11 : 12;
    gStrokeCountAttributes = textAttributesWithRGBColor(font.family(), countSize, 0.5, 0, 0);
    // Opaque black by default: a faint default would draw common kanji lighter than the
    // dimmed rare ones, which set their own alpha of 0.5.
    QColor color = unarchivedDefaultsObject(QStringLiteral("kanji:kanjiColor")).value<QColor>();
    if (!color.isValid())
        color = Qt::black;
    gKanjiAttributes = textAttributesWithFontName(font.family(), kanjiSize, color, Qt::AlignCenter);
    QColor dim = color;
    dim.setAlphaF(0.5F);
    gDimKanjiAttributes
        = textAttributesWithFontName(font.family(), kanjiSize, dim, Qt::AlignCenter);
    updateCells();
    // Refreshing keeps a selection that still lies in the grid, so it has to be removed
    // explicitly; otherwise it would point at an unrelated item of a newly loaded list.
    deselectAllCells();
    return count();
}

void DragMatrix::updateItem(int position)
{
    if (mColumns == 0 || position < 0)
        return;
    updateCell(position / mColumns, position % mColumns);
    update();
}

void DragMatrix::updateCell(int row, int column)
{
    ButtonCell* cell = mutableCell(row, column);
    // Without a component table the cell keeps its previous content, as the return comes before
    // reset.
    if (patternList.empty() || !cell)
        return;
    const bool selected = row == mSelectedRow && column == mSelectedColumn;
    cell->reset();
    // reset switches the cell off, so the flag is restored from the stored row and column.
    cell->on = selected;
    if (indexOfRow(row, column) >= count()) {
        cell->tag = kInvisibleCellTag;
        return;
    }
    const int32_t item = mList.ItemAtCell(row, column, mColumns);
    // An item that fits none of the branches, such as an empty one, keeps the bare bordered cell
    // that reset left.
    if (isValidKanjiIndex(item)) {
        cell->tag = item + 1;
    } else if (isComponentCode(item)) {
        const int32_t component = item - kComponentItemBase;
        cell->image = graphemeImage(component);
        if (isPatternIndex(component))
            cell->tag = patternList[static_cast<size_t>(component)].ownKanji + 1;
    } else if (item > kLastComponentCode && item <= kLastLabelCode) {
        cell->title = QString::number(item - kStrokeLabelItemBase);
        cell->titleFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        cell->titleFont.setPointSize(kLabelPointSize);
        cell->titleFont.setBold(true);
        cell->titleColor = QColor::fromRgbF(0.6F, 0, 0);
    }
}

void DragMatrix::updateCells()
{
    // Has to come first: a changed grid shape replaces mCells with blank cells, which refreshAll
    // then fills.
    updateGeometry();
    refreshAll();
    update();
}

void DragMatrix::refreshAll()
{
    for (int column = 0; column < mColumns; ++column) {
        for (int row = 0; row < mRows; ++row)
            updateCell(row, column);
    }
}

QAbstractScrollArea* DragMatrix::scrollerView() const
{
    QWidget* superview = parentWidget();
    if (!superview)
        return nullptr;
    // A QScrollArea makes its widget a child of the viewport, so the area is usually the
    // grandparent; a direct parent is tried first.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(superview))
        return area;
    return qobject_cast<QAbstractScrollArea*>(superview->parentWidget());
}

QSizeF DragMatrix::getFrameSize() const
{
    if (const QAbstractScrollArea* area = scrollerView())
        return area->viewport()->size();
    return size();
}

QSizeF DragMatrix::cellSizeForFrameSize(const QSizeF& frame, int32_t* columns)
{
    if (count() == 0)
        return mCellSize;
    // The current cell width chooses the mode, so setCellSize decides it beforehand. A small grid
    // stays small, since a width at most 25 % above 25 is 31.25, still under 35. For large cells,
    // 30 points give 50 + 1.5 * 6 = 59.
    qreal base = kSmallCellBase;
    if (mCellSize.width() >= kSmallCellWidth)
        base = gKanjiSize < 24 ? 46 : std::trunc(50 + 1.5 * (gKanjiSize - 24));
    // Adding 0.5 rounds to the nearest count: 730 wide at base 50 is 14.6, so 15 columns of about
    // 48.7.
    const int c = static_cast<int>(frame.width() / base + 0.5);
    const int r = static_cast<int>(frame.height() / base + 0.5);
    qreal width = c > 0 ? static_cast<float>(frame.width() / c) : 0;
    qreal height = r > 0 ? static_cast<float>(frame.height() / r) : 0;
    // A frame 70 wide at base 50 would make one column of 70, which is 40 % off, so the current
    // width stays. The count reported to the caller is still the one computed above.
    if (c == 0 || std::abs(width - base) / base > kMaxSizeDeviation)
        width = mCellSize.width();
    if (r == 0 || std::abs(height - base) / base > kMaxSizeDeviation)
        height = mCellSize.height();
    if (height < kShortestCell)
        height = kSmallCellBase;
    // Together with the minimum below this keeps the height between 0.8 and 1 times the width: for
    // width 50, a height of 38 becomes 50, 45 stays, and 60 is cut to 50.
    if (height < 0.8 * width)
        height = width;
    height = std::min(height, width);
    if (columns)
        *columns = c;
    return { width, height };
}

void DragMatrix::updateGeometry()
{
    if (count() == 0 || !mSizable)
        return;
    int32_t c = 0;
    const QSizeF size = cellSizeForFrameSize(getFrameSize(), &c);
    // A very narrow frame can give 0 columns, and the row count below divides by c.
    c = std::max(c, 1);
    if (QAbstractScrollArea* area = scrollerView()) {
        area->verticalScrollBar()->setSingleStep(static_cast<int>(size.height()));
        // Qt moves a filter that is installed again instead of adding it twice, so repeating this
        // at each layout does no harm.
        area->viewport()->installEventFilter(this);
    }
    mCellSize = size;
    // Rounds up so that a partial last row counts: 100 items in 14 columns need (100 + 13) / 14 =
    // 8 rows. Afterwards c is cut to the item count, so a short list gets no surplus columns.
    const int rowCount = (count() + c - 1) / c;
    c = std::min(c, count());
    if (rowCount != mRows || c != mColumns) {
        mRows = rowCount;
        mColumns = c;
        // Happens only when the shape changes; the new cells are blank until refreshAll runs. A
        // selection whose row and column still exist is kept.
        mCells.assign(static_cast<size_t>(mRows) * static_cast<size_t>(mColumns), ButtonCell());
        if (!cellAt(mSelectedRow, mSelectedColumn)) {
            mSelectedRow = -1;
            mSelectedColumn = -1;
        }
    }
    mList.SetGeometry(mColumns, mRows);
    // resize can call resizeEvent at once; the flag stops that call from starting another layout
    // inside this one.
    mSizingToCells = true;
    resize(static_cast<int>(std::ceil(mColumns * size.width())),
        static_cast<int>(std::ceil(mRows * size.height())));
    mSizingToCells = false;
    update();
}

// The proposed height is ignored: the answer follows from the frame alone, and the null pointer
// skips the column count.
qreal DragMatrix::cellHeightForProposedHeight(qreal /*proposed*/)
{
    return cellSizeForFrameSize(getFrameSize(), nullptr).height();
}

QRectF DragMatrix::cellFrame(int row, int column) const
{
    return { column * mCellSize.width(), row * mCellSize.height(), mCellSize.width(),
        mCellSize.height() };
}

bool DragMatrix::cellAtPoint(const QPointF& point, int& row, int& column) const
{
    // Negative coordinates are rejected first, because the casts truncate towards zero and would
    // put -3 into row 0. The size test prevents a division by zero.
    if (mCellSize.isEmpty() || point.x() < 0 || point.y() < 0)
        return false;
    row = static_cast<int>(point.y() / mCellSize.height());
    column = static_cast<int>(point.x() / mCellSize.width());
    return cellAt(row, column) != nullptr;
}

void DragMatrix::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Read once per paint, so the cells of one pass agree and the preference isn't looked up for
    // each of them.
    const bool dimRare = defaultsBoolForKey(QStringLiteral("kanji:dimRare"));
    for (int row = 0; row < mRows; ++row) {
        for (int column = 0; column < mColumns; ++column) {
            const QRectF frame = cellFrame(row, column);
            if (frame.intersects(event->rect()))
                cellAt(row, column)->draw(painter, frame, *this, dimRare);
        }
    }
}

void DragMatrix::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Covers a grid outside a scroll area, whose own size is the frame. Inside one, eventFilter
    // reacts to the viewport instead, because the grid's own size is then a result of the layout.
    if (!mSizingToCells && !scrollerView() && count() > 0)
        updateCells();
}

bool DragMatrix::eventFilter(QObject* watched, QEvent* event)
{
    const QAbstractScrollArea* area = scrollerView();
    if (event->type() == QEvent::Resize && area && watched == area->viewport() && count() > 0)
        updateCells();
    // The event is passed on rather than swallowed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
