/*
 * Fits table columns in two passes. Each column is first measured on its own, cell by cell, and
 * its widest and average widths decide what it asks for; then one factor, worked out from the
 * total, scales the widths. Text is measured through the caller's function, so nothing here
 * depends on a font or a view.
 */
#include "study/WordListColumnWidths.h"

#include <algorithm>

#include <QAbstractItemModel>

namespace {

constexpr float kNarrowest = 20;
constexpr float kCellPadding = 18;
constexpr float kWidestInWideTable = 300;
constexpr float kWidest = 600;
constexpr int kWideTableColumns = 8;
constexpr float kSmallestReadable = 24;
constexpr int kScreenMargin = 20;
constexpr int kNarrowestTable = 400;
constexpr int kTableMargin = 16;

} // namespace

ColumnWidthFit fitColumnWidths(const QAbstractItemModel& model,
    const std::function<double(int column, const QString& text)>& measure,
    const QList<int>& currentWidths, int availableWidth)
{
    const int columns = model.columnCount();
    const int rows = std::min(model.rowCount(), kMeasuredRows);
    const bool wideTable = columns > kWideTableColumns;
    QList<int> widths;
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        const int current = currentWidths.value(column, static_cast<int>(kNarrowest));
        float widest = kNarrowest;
        float sum = 0;
        for (int row = 0; row < rows; ++row) {
            const QVariant value = model.data(model.index(row, column));
            if (!value.isValid()) {
                sum += static_cast<float>(current);
                widest = static_cast<float>(current);
                continue;
            }
            // The padding goes in before the caps, so 300 and 600 include it.
            float width = static_cast<float>(measure(column, value.toString())) + kCellPadding;
            if (wideTable)
                width = std::min(width, kWidestInWideTable);
            width = std::min(width, kWidest);
            widest = std::max(widest, width);
            sum += width;
        }
        if (column < kMaxFittedColumns) {
            // Without rows there is no average to work out, and the columns stay at the narrowest
            // width.
            if (rows > 0) {
                const float average = sum / static_cast<float>(rows);
                // In a wide table a widest cell of 300 with an average of 60 is cut to 150, as 300
                // / 4 = 75 exceeds 60.
                if (wideTable && widest / 4 > average)
                    widest /= 2;
                if (widest < kSmallestReadable && average > 5)
                    widest = kSmallestReadable;
            }
            widths.append(static_cast<int>(widest));
        }
        // Columns past the fitted ones still count here, so that the scale allows for them.
        total += static_cast<int>(widest);
    }

    const int available = availableWidth - kScreenMargin;
    double scale = 1;
    if (total > available && total > 0) {
        scale = static_cast<double>(available) / total;
        total = available;
    }
    if (total > 0 && total < kNarrowestTable)
        scale = static_cast<double>(kNarrowestTable) / total;
    ColumnWidthFit fit;
    // Each width is rounded down after scaling, so the table width is summed from the results, not
    // taken from total.
    for (int& width : widths) {
        width = static_cast<int>(width * scale);
        fit.tableWidth += width;
    }
    fit.tableWidth += kTableMargin;
    fit.widths = std::move(widths);
    return fit;
}
