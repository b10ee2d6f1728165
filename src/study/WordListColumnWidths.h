#pragma once

// Column widths of the word-list table, fitted to the text of its first rows: each column as
// wide as its widest value (20 at least, 300 at most in a table of more than 8 columns, 600 in
// any case), halved when a wide table's column is mostly much narrower, and the whole scaled
// to fit the screen but not below 400.
//
//   ColumnWidthFit fit = fitColumnWidths(model, measure, currentWidths, screenWidth);
//   for (int c = 0; c < fit.widths.size(); ++c) view.setColumnWidth(c, fit.widths[c]);

#include <functional>

#include <QList>
#include <QString>

class QAbstractItemModel;

struct ColumnWidthFit {
    QList<int> widths; // of the first columns, at most kMaxFittedColumns
    int tableWidth = 0; // the widths' sum plus the margin of the table
};

// Rows whose text is measured; the rest of a long list does not change the widths.
inline constexpr int kMeasuredRows = 1000;
// Columns whose width is set; later ones keep theirs.
inline constexpr int kMaxFittedColumns = 20;

// The widths of the model's columns: measure(column, text) gives the width of a cell's text in
// its column's font; a value that is not text (nothing, the delete column) counts as the
// column's current width. availableWidth is the screen's width.
ColumnWidthFit fitColumnWidths(const QAbstractItemModel& model,
    const std::function<double(int column, const QString& text)>& measure,
    const QList<int>& currentWidths, int availableWidth);
