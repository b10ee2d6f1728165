#include "handwriting/CostMatrix.h"

#include <algorithm>
#include <array>

CostMatrix::CostMatrix(const CostMatrix& other)
    : mRows(other.mRows)
    , mColumns(other.mColumns)
{
    std::copy_n(other.mCells.begin(), mRows * mColumns, mCells.begin());
}

CostMatrix& CostMatrix::operator=(const CostMatrix& other)
{
    if (this != &other) {
        mRows = other.mRows;
        mColumns = other.mColumns;
        std::copy_n(other.mCells.begin(), mRows * mColumns, mCells.begin());
    }
    return *this;
}

void CostMatrix::Fill(int rows, int columns, int64_t value)
{
    mRows = std::clamp(rows, 0, kCostMatrixSide);
    mColumns = std::clamp(columns, 0, kCostMatrixSide);
    std::fill_n(mCells.begin(), mRows * mColumns, value);
}

namespace {

// The cheapest cell of a row among the columns not taken, the first at equal costs; a row
// without one has kRetiredCell.
struct RowMinimum {
    int64_t cost = kRetiredCell;
    int column = -1;
};

RowMinimum rowMinimum(
    const CostMatrix& matrix, int row, const std::array<bool, kCostMatrixSide>& columnTaken)
{
    RowMinimum minimum;
    for (int j = 0; j < matrix.columns(); ++j) {
        const int64_t cell = matrix.at(row, j);
        // Chosen without a branch: which cell is cheaper cannot be foreseen.
        const bool cheaper = !columnTaken[static_cast<size_t>(j)] & (cell != kRetiredCell)
            & (cell < minimum.cost);
        minimum.cost = cheaper ? cell : minimum.cost;
        minimum.column = cheaper ? j : minimum.column;
    }
    return minimum;
}

} // namespace

int64_t greedyAssign(const CostMatrix& matrix, MatchMap* matchOut, int64_t limit)
{
    MatchMap map {};
    int64_t sum = 0;
    const int rows = matrix.rows();
    std::array<bool, kCostMatrixSide> rowTaken {};
    std::array<bool, kCostMatrixSide> columnTaken {};
    // The cheapest cell left is the cheapest of the rows' cheapest; a row's is looked for
    // again only when its column is taken.
    std::array<RowMinimum, kCostMatrixSide> minima;
    for (int i = 0; i < rows; ++i)
        minima[static_cast<size_t>(i)] = rowMinimum(matrix, i, columnTaken);
    for (int pass = std::min(rows, matrix.columns()); pass > 0; --pass) {
        int bestRow = -1;
        int64_t best = kRetiredCell;
        for (int i = 0; i < rows; ++i) {
            if (!rowTaken[static_cast<size_t>(i)] && minima[static_cast<size_t>(i)].cost < best) {
                best = minima[static_cast<size_t>(i)].cost;
                bestRow = i;
            }
        }
        if (bestRow < 0)
            continue;
        const int bestColumn = minima[static_cast<size_t>(bestRow)].column;
        map[static_cast<size_t>(bestRow)] = static_cast<uint8_t>(bestColumn);
        sum += best;
        // Each later pass takes a cell at least as dear as this one.
        if (sum + (pass - 1) * best >= limit)
            return sum + (pass - 1) * best;
        rowTaken[static_cast<size_t>(bestRow)] = true;
        columnTaken[static_cast<size_t>(bestColumn)] = true;
        for (int i = 0; i < rows; ++i) {
            if (!rowTaken[static_cast<size_t>(i)] && minima[static_cast<size_t>(i)].column == bestColumn)
                minima[static_cast<size_t>(i)] = rowMinimum(matrix, i, columnTaken);
        }
    }
    if (matchOut)
        *matchOut = map;
    return sum;
}
