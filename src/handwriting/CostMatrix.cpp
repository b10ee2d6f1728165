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
    // With no more rows than columns every row is paired, each at least at its cheapest cell
    // left: their sum bounds what is still to come.
    const bool everyRowPaired = rows <= matrix.columns();
    int64_t rest = 0;
    for (int i = 0; i < rows; ++i) {
        minima[static_cast<size_t>(i)] = rowMinimum(matrix, i, columnTaken);
        rest += minima[static_cast<size_t>(i)].cost;
    }
    if (everyRowPaired && rest >= limit)
        return rest;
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
        rest -= best;
        rowTaken[static_cast<size_t>(bestRow)] = true;
        columnTaken[static_cast<size_t>(bestColumn)] = true;
        for (int i = 0; i < rows; ++i) {
            RowMinimum& minimum = minima[static_cast<size_t>(i)];
            if (!rowTaken[static_cast<size_t>(i)] && minimum.column == bestColumn) {
                rest -= minimum.cost;
                minimum = rowMinimum(matrix, i, columnTaken);
                rest += minimum.cost;
            }
        }
        // Otherwise each later pass takes a cell at least as dear as this one.
        const int64_t certain = sum + (everyRowPaired ? rest : (pass - 1) * best);
        if (certain >= limit)
            return certain;
    }
    if (matchOut)
        *matchOut = map;
    return sum;
}
