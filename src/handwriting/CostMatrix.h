#pragma once

// The table of pairing costs between the strokes (or segments) of two figures, and the greedy
// assignment that pairs them: each pass takes the cheapest cell left, in row-major order at
// equal costs, and retires its row and column.
//
//   CostMatrix costs;
//   costs.Fill(2, 2, 0);
//   costs.Set(0, 0, 5); costs.Set(0, 1, 1); costs.Set(1, 0, 2); costs.Set(1, 1, 7);
//   MatchMap map;
//   greedyAssign(costs, &map);   // -> 3: row 0 to column 1, then row 1 to column 0

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kCostMatrixSide = 80;
// A cell the assignment has retired, or never takes.
inline constexpr int64_t kRetiredCell = 2147483647;

// Entry i: the column paired with row i (0 for rows left unpaired).
using MatchMap = std::array<uint8_t, kCostMatrixSide>;

// At most 80 x 80 cells. Only the rows x columns block in use is stored and copied.
class CostMatrix {
public:
    CostMatrix() = default;
    CostMatrix(const CostMatrix& other);
    CostMatrix& operator=(const CostMatrix& other);

    // Sets the size (each count cut to 0..80) and every cell to the value.
    void Fill(int rows, int columns, int64_t value);
    // A cell outside the size is ignored.
    void Set(int i, int j, int64_t value)
    {
        if (i >= 0 && i < mRows && j >= 0 && j < mColumns)
            mCells[static_cast<size_t>(i * mColumns + j)] = value;
    }

    int rows() const { return mRows; }
    int columns() const { return mColumns; }
    int64_t at(int i, int j) const { return mCells[static_cast<size_t>(i * mColumns + j)]; }

private:
    int32_t mRows = 0;
    int32_t mColumns = 0;
    // Row-major with mColumns cells a row; cells past rows x columns are never read.
    std::array<int64_t, kCostMatrixSide * kCostMatrixSide> mCells;
};

// Pairs min(rows, columns) rows with columns, the cheapest cell first; a pass that finds no
// cell below kRetiredCell pairs nothing. Writes the match map when asked; returns the sum of
// the cells taken. With a limit, for matrices whose cells are all below kRetiredCell: as soon
// as the sum is certain to reach the limit, returns a lower bound of it that does (no map).
int64_t greedyAssign(
    const CostMatrix& matrix, MatchMap* matchOut = nullptr, int64_t limit = INT64_MAX);
