/*
 * Builds the item lists behind the kanji page's grids and edits them as a flat array seen as rows
 * and columns. The free functions select kanji or component indices from the shared tables; CTable
 * then copies the result into its own storage through Load, adding the base that marks the kind of
 * item. Kanji lists need gKanjiDict and component lists need patternList; without them the table
 * stays as it was. Count, capacity and column count are separate state: cell access goes by
 * capacity, while Append continues from the count.
 */
#include "kanji/KanjiListModel.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "engine/names/DictKinds.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "kanji/StrokeInfo.h"

namespace {

constexpr int kMaxListStrokes = 29;
constexpr int kMaxListStrokeCode = 24; // 'ST01' .. 'ST24'
// Codes above this ask for a minimum: 105 selects kanji of 5 strokes or more, while 5 selects
// exactly 5.
constexpr int kAtLeastStrokesBase = 100;
// Collected component entries below this are component indices; 500 is an empty cell.
constexpr int32_t kCollectedEmpty = 500;
constexpr int kEmptyCellsOfList19 = 6;

using KanjiTest = std::function<bool(size_t)>;

// The kanji of the sorted table (its first n entries) that pass the test, in its order.
std::vector<int32_t> kanjiOf(const KanjiTable<int32_t>& sorted, int32_t n, const KanjiTest& test)
{
    // Entries outside 0..n-1 are dropped before the test runs, so a test can index the per-kanji
    // tables without checking again.
    std::vector<int32_t> list;
    for (int32_t p = 0; p < n; ++p) {
        const int32_t kanji = sorted[static_cast<size_t>(p)];
        if (kanji >= 0 && kanji < n && test(static_cast<size_t>(kanji)))
            list.push_back(kanji);
    }
    return list;
}

// Compares with the last entry only, so a value that returns after a different one is listed
// again: 7, 7, 9, 7 becomes 7, 9, 7.
void appendUnlessRepeated(std::vector<int32_t>& list, int32_t value)
{
    if (list.empty() || list.back() != value)
        list.push_back(value);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of a 'GRDd' or 'STnn' code, -1 for any other code.
int codeNumber(int64_t code, char first, char second, int digits)
{
    if (code < 0 || code > 0xFFFFFFFF)
        return -1;
    // Byte 0 is the most significant one, the first letter of the four-character code.
    const auto byte = [code](int i) { return static_cast<char>((code >> (24 - 8 * i)) & 0xFF); };
    if (byte(0) != first || byte(1) != second)
        return -1;
    int number = 0;
    // The digits sit at the end of the code: for 'ST07' i runs over 2 and 3 and the number is 7;
    // for 'GRD3' only over 3.
    for (int i = 4 - digits; i < 4; ++i) {
        if (!isDigit(byte(i)))
            return -1;
        number = number * 10 + (byte(i) - '0');
    }
    // With one digit the third letter has not been looked at yet, so it is checked here; with two
    // digits that place was read as a digit.
    return digits == 1 && byte(2) != 'D' ? -1 : number;
}

std::vector<int32_t> buildKanjiList(int64_t code, const TKanjiDict& dict)
{
    // Bounds every index below by both the loaded dictionary and kMaxKanji.
    const int32_t n = std::min(dict.kanjiCount(), kMaxKanji);
    const auto all = [](size_t) { return true; };
    if (code == 0 || code == fourcc('A', 'L', 'L', 'K'))
        return kanjiOf(kByStrokes, n, all);
    if (code == fourcc('M', 'O', 'S', 'T'))
        return kanjiOf(kByStrokes, n, [](size_t k) { return kGrade[k] > 0; });
    if (code == fourcc('S', 'T', 'O', 'K'))
        return kanjiOf(kByStrokes, n, [](size_t k) { return gHasStrokeOrder[k] != 0; });
    if (code == fourcc('B', 'N', 'U', 'M')) {
        std::vector<int32_t> list(static_cast<size_t>(n));
        std::iota(list.begin(), list.end(), 0);
        return list;
    }
    if (code == fourcc('B', 'R', 'A', 'D')) {
        std::vector<int32_t> list;
        // Radicals count from 1 but firstOfRadical from 0, hence r - 1.
        for (int r = 1; r <= std::min(dict.radicalCount(), kMaxRadicals); ++r)
            appendUnlessRepeated(list, firstOfRadical[static_cast<size_t>(r - 1)]);
        return list;
    }
    if (code == fourcc('B', 'G', 'R', 'A')) {
        std::vector<int32_t> list;
        const int ordered = std::min(patternCount, kPatternOrderSize);
        for (int p = 0; p < ordered; ++p) {
            // patternOrder holds component numbers counted from 1; a number outside
            // 1..patternCount is passed over, and the others are reduced by one to index
            // patternList.
            const int number = patternOrder[static_cast<size_t>(p)];
            if (number >= 1 && number <= patternCount)
                appendUnlessRepeated(list, patternList[static_cast<size_t>(number - 1)].ownKanji);
        }
        return list;
    }
    // codeNumber gives -1 for a foreign code, so each test falls through to the next. The
    // four-letter codes are far above 129 and cannot meet the plain number ranges further down.
    if (const int grade = codeNumber(code, 'G', 'R', 1); grade >= 1)
        return kanjiOf(kByGakken, n, [grade](size_t k) { return kGrade[k] == grade; });
    if (const int strokes = codeNumber(code, 'S', 'T', 2);
        strokes >= 1 && strokes <= kMaxListStrokeCode)
        return kanjiOf(kByGakken, n, [strokes](size_t k) { return kStrokes[k] == strokes; });
    if (code >= 1 && code <= kMaxListStrokes)
        return kanjiOf(kByGakken, n, [code](size_t k) { return kStrokes[k] == code; });
    if (code > kAtLeastStrokesBase && code <= kAtLeastStrokesBase + kMaxListStrokes) {
        const int64_t least = code - kAtLeastStrokesBase;
        return kanjiOf(kByGakken, n, [least](size_t k) { return kStrokes[k] >= least; });
    }
    return {};
}

// The component indices in display order that pass the test.
std::vector<int32_t> componentsInOrder(const std::function<bool(const PatternRecord&)>& test)
{
    std::vector<int32_t> list;
    const int ordered = std::min(patternCount, kPatternOrderSize);
    for (int p = 0; p < ordered; ++p) {
        const int number = patternOrder[static_cast<size_t>(p)];
        if (number >= 1 && number <= patternCount
            && test(patternList[static_cast<size_t>(number - 1)]))
            list.push_back(number - 1);
    }
    return list;
}

// Goes through the display order once per stroke count, so components with equal strokes keep
// their display order and the counts ascend. withStrokeLabels relies on this grouping to set one
// label per count.
std::vector<int32_t> componentsByStrokes(int from)
{
    std::vector<int32_t> list;
    for (int strokes = from; strokes <= kMaxPatternStrokes; ++strokes) {
        const auto group = componentsInOrder(
            [strokes](const PatternRecord& record) { return record.strokes == strokes; });
        list.insert(list.end(), group.begin(), group.end());
    }
    return list;
}

std::vector<int32_t> collectComponents(int16_t number)
{
    switch (number) {
    case 0:
        return componentsByStrokes(1);
    case 11:
        return componentsByStrokes(11);
    case 19:
        // Load adds kComponentItemBase later, which turns each 500 into 10500, the empty cell
        // item.
        return std::vector<int32_t>(kEmptyCellsOfList19, kCollectedEmpty);
    default:
        return componentsInOrder([number](const PatternRecord& record) {
            // A component without usage is still listed when its kStrokeLabelFlag is set; the
            // lists for 0 and 11 apply no such filter.
            return record.strokes == number
                && (record.usage > 0 || (record.flags & kStrokeLabelFlag) != 0);
        });
    }
}

// The entries with a label before each change of stroke count (the first component included).
std::vector<int32_t> withStrokeLabels(const std::vector<int32_t>& collected)
{
    std::vector<int32_t> labelled;
    int remembered = 0;
    for (const int32_t entry : collected) {
        if (entry >= 0 && entry < kCollectedEmpty) {
            const int strokes = patternList[static_cast<size_t>(entry)].strokes;
            if (strokes != remembered) {
                // Entries are still without the base that Load adds, so it is subtracted here: 3
                // strokes give 10430 - 10000 + 3 = 433, which ends up as 10433. Empty cells pass
                // through without a label.
                labelled.push_back(kStrokeLabelItemBase - kComponentItemBase + strokes);
                remembered = strokes;
            }
        }
        labelled.push_back(entry);
    }
    return labelled;
}

int32_t sizeOf(const std::vector<int32_t>& list)
{
    return static_cast<int32_t>(list.size());
}

} // namespace

CTable::CTable(int32_t capacity, const int32_t* values, int32_t count)
{
    Init(capacity, values, count);
}

int32_t CTable::Init(int32_t capacity, const int32_t* values, int32_t count)
{
    mItems.clear();
    mCount = 0;
    if (capacity < 1) {
        mItems.shrink_to_fit();
        return 0;
    }
    mItems.assign(static_cast<size_t>(capacity), 0);
    // The count may be lower than the capacity; the entries past it are 0 and can be read and
    // moved, but Append writes over them.
    mCount = static_cast<size_t>(std::clamp(count, 0, capacity));
    if (values)
        std::copy_n(values, mCount, mItems.begin());
    return capacity;
}

int32_t CTable::Load(const int32_t* values, int32_t count, int32_t offset)
{
    mItems.clear();
    mCount = 0;
    if (count < 1) {
        mItems.shrink_to_fit();
        return 0;
    }
    mItems.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i] = (values ? values[i] : 0) + offset;
    mCount = mItems.size();
    return count;
}

// The values must not point into this table, because growing the storage can move it.
int32_t CTable::Append(const int32_t* values, int32_t n, bool newRow)
{
    const auto columns = static_cast<size_t>(mColumns);
    // With 4 columns, 6 entries get 2 fillers to reach 8, and 8 entries get 4, which leaves a full
    // row blank. The division needs mColumns to be at least 1; it starts at 1 and its setters
    // ignore anything lower.
    const size_t pad = newRow ? (mCount / columns + 1) * columns - mCount : 0;
    const size_t added = values && n > 0 ? static_cast<size_t>(n) : 0;
    const size_t needed = mCount + pad + added;
    // Spare capacity is used up first, and the storage never shrinks here.
    if (needed > mItems.size())
        mItems.resize(needed);
    std::fill_n(mItems.begin() + static_cast<std::ptrdiff_t>(mCount), pad, kRowFillerItem);
    std::copy_n(values, added, mItems.begin() + static_cast<std::ptrdiff_t>(mCount + pad));
    mCount = needed;
    return Count();
}

int32_t CTable::ItemAt(int32_t position) const
{
    return IsValidIndex(position) ? mItems[static_cast<size_t>(position)] : -1;
}

// A positive column count stays in force after the call, so later PlaceItem and Append calls use
// it too.
int32_t CTable::ItemAtCell(int32_t row, int32_t column, int32_t columns)
{
    if (columns > 0)
        mColumns = columns;
    return ItemAt(row * mColumns + column);
}

int32_t CTable::MoveItem(int32_t from, int32_t to)
{
    if (!IsValidIndex(from) || !IsValidIndex(to))
        return 0;
    const auto at = [this](int32_t p) { return mItems.begin() + p; };
    // Moving within A B C D: from 0 to 2 gives B C A D, from 2 to 0 gives C A B D. The rotated
    // range ends at the two positions, so entries outside it stay put.
    if (*at(to) == kEmptyCellItem)
        std::iter_swap(at(from), at(to));
    else if (from < to)
        std::rotate(at(from), at(from) + 1, at(to) + 1);
    else
        std::rotate(at(to), at(from), at(from) + 1);
    return 0;
}

int32_t CTable::PlaceItem(int32_t row, int32_t column, int32_t value)
{
    const int32_t position = row * mColumns + column;
    if (!IsValidIndex(position))
        return -1;
    const auto end = mItems.begin() + position;
    // The search stops short of the position itself. When no empty cell is found the iterator
    // equals end, which is the requested position, and the value overwrites what is there.
    const auto empty = std::find(mItems.begin(), end, kEmptyCellItem);
    *empty = value;
    return static_cast<int32_t>(empty - mItems.begin());
}

int32_t CTable::LoadKanjiList(int64_t code)
{
    if (!gKanjiDict)
        return 0;
    // The list is built completely before Load clears the old items, so a code that yields nothing
    // leaves the table intact.
    const std::vector<int32_t> list = buildKanjiList(code, *gKanjiDict);
    return list.empty() ? 0 : Load(list.data(), sizeOf(list), 0);
}

int32_t CTable::LoadComponentList(int16_t number)
{
    if (patternList.empty() || patternCount < 1)
        return 0;
    // Tested apart from the other numbers because it empties the table, whereas a number that
    // collects nothing keeps the old list.
    if (number == -1) {
        Load(nullptr, 0, 0);
        return 0;
    }
    const std::vector<int32_t> collected = collectComponents(number == 12 ? 0 : number);
    if (collected.empty())
        return 0;
    const std::vector<int32_t> list = withStrokeLabels(collected);
    return Load(list.data(), sizeOf(list), kComponentItemBase);
}

void CTable::SetGeometry(int32_t columns, int32_t rows)
{
    if (columns > 0)
        mColumns = columns;
    if (rows > 0)
        mRows = rows;
}

bool CTable::IsValidIndex(int32_t position) const
{
    return position >= 0 && static_cast<size_t>(position) < mItems.size();
}

void CTable::Reset()
{
    mItems = {};
    mCount = 0;
    mColumns = 1;
    mRows = 1;
}
