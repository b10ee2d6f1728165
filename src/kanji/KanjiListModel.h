#pragma once

// The list behind the kanji and component grids of the kanji page: one flat list of item codes
// laid out row by row in cells of a fixed column count. Item codes: kanji numbers 0..6354,
// component codes 10000 + component index, stroke-count labels 10430 + strokes, the empty cell
// 10500, and -2 for the row filler of Append.
//
//   CTable table;
//   table.LoadKanjiList(fourcc('G', 'R', 'D', '1'));   // the grade 1 kanji in Gakken order
//   table.LoadComponentList(3);   // 10433, then the used components of 3 strokes
//
// Main thread only.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr int32_t kComponentItemBase = 10000;
inline constexpr int32_t kStrokeLabelItemBase = 10430;
inline constexpr int32_t kEmptyCellItem = 10500;
inline constexpr int32_t kRowFillerItem = -2;

class CTable {
public:
    // An empty list.
    CTable() = default;
    // An empty list, then Init with the arguments.
    CTable(int32_t capacity, const int32_t* values, int32_t count);

    // Room for capacity entries, the first min(count, capacity) of them the values (0 each
    // without values). A capacity below 1 empties the list. The new capacity.
    int32_t Init(int32_t capacity, const int32_t* values, int32_t count);
    // Exactly count entries, each value plus the offset (0 without values); a count below 1
    // empties the list. The new count.
    int32_t Load(const int32_t* values, int32_t count, int32_t offset);
    // Appends n values; with newRow a row of fillers first, up to the start of the next row (a
    // whole row when the count is a multiple of the column count). The new count.
    int32_t Append(const int32_t* values, int32_t n, bool newRow);
    int32_t Count() const { return static_cast<int32_t>(mCount); }
    // The entry at the position, -1 outside the capacity.
    int32_t ItemAt(int32_t position) const;
    // Sets the column count when columns is positive, then ItemAt(row * columns + column).
    int32_t ItemAtCell(int32_t row, int32_t column, int32_t columns);
    // Onto an empty cell the two entries change places; otherwise the item is taken out and
    // put in at `to`, the entries between moving one place towards `from`. Positions outside
    // the capacity are ignored. 0.
    int32_t MoveItem(int32_t from, int32_t to);
    // Writes the value into the first empty cell before the cell's position, else at the
    // position: the position written, -1 when the cell is outside the capacity.
    int32_t PlaceItem(int32_t row, int32_t column, int32_t value);
    // Builds a standard kanji list of the kanji page from its code ('ALLK', 'MOST', 'GRD1' ..
    // 'GRD9', 'ST01' .. 'ST24', 1 .. 29, 101 .. 129, 'STOK', 'BRAD', 'BGRA', 'BNUM'): its length;
    // 0, with the list unchanged, when the code builds nothing.
    int32_t LoadKanjiList(int64_t code);
    // Builds a component list with stroke-count labels: 0 (and 12) all components by stroke
    // count, 11 those of 11 strokes and more, 19 six empty cells, -1 nothing (the list empties),
    // n the used components of n strokes. Its length; 0, with the list unchanged, when nothing
    // was collected.
    int32_t LoadComponentList(int16_t number);
    // Sets the column count and the row count, each when positive.
    void SetGeometry(int32_t columns, int32_t rows);
    bool IsValidIndex(int32_t position) const;
    // No storage, count 0, one column and one row.
    void Reset();

    int32_t columns() const { return mColumns; }
    int32_t rows() const { return mRows; }
    int32_t capacity() const { return static_cast<int32_t>(mItems.size()); }
    // The items, for the grids that write codes into their cells.
    std::span<int32_t> items() { return std::span<int32_t>(mItems).first(mCount); }

private:
    // The item codes; its size is the capacity.
    std::vector<int32_t> mItems;
    size_t mCount = 0;
    int32_t mRows = 1;
    int32_t mColumns = 1;
};
