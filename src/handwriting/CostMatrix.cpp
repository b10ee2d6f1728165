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


int64_t greedyAssign(CostMatrix matrix, MatchMap* matchOut, int64_t limit)
{
    MatchMap map {};
    int64_t sum = 0;
    const int rows = matrix.rows();
    const int columns = matrix.columns();
    std::array<bool, kCostMatrixSide> rowTaken {};
    for (int pass = std::min(rows, columns); pass > 0; --pass) {
        int64_t best = kRetiredCell;
        int bestRow = -1;
        int bestColumn = -1;
        for (int i = 0; i < rows; ++i) {
            if (rowTaken[static_cast<size_t>(i)])
                continue;
            for (int j = 0; j < columns; ++j) {
                const int64_t cell = matrix.at(i, j);
                if (cell != kRetiredCell && cell < best) {
                    best = cell;
                    bestRow = i;
                    bestColumn = j;
                }
            }
        }
        if (bestRow < 0)
            continue;
        map[static_cast<size_t>(bestRow)] = static_cast<uint8_t>(bestColumn);
        sum += best;
        // Each later pass takes a cell at least as dear as this one.
        if (sum + (pass - 1) * best >= limit)
            return sum + (pass - 1) * best;
        rowTaken[static_cast<size_t>(bestRow)] = true;
        for (int i = 0; i < rows; ++i)
            matrix.Set(i, bestColumn, kRetiredCell);
    }
    if (matchOut)
        *matchOut = map;
    return sum;
}
