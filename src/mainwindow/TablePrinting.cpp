/*
 * Prints a table view by copying its visible cells into a text document, which is then laid out
 * for the printer and printed. The overload with a window opens a dialog and returns; accepting
 * the dialog leads to the other overload, which does the printing. The cells are read only then,
 * so the printout shows the table as it stands at that moment.
 */
#include "mainwindow/TablePrinting.h"

#include <memory>

#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "documents/TextPane.h"

namespace {

// The table's shown columns and rows as a text table under its column titles, in the view's
// font, so that every row prints, not only those scrolled into view.
std::unique_ptr<QTextDocument> tableAsText(const QTableView& view)
{
    auto text = std::make_unique<QTextDocument>();
    text->setDefaultFont(view.font());
    const QAbstractItemModel* model = view.model();
    if (!model)
        return text;
    // Model indexes of what is shown: with column 1 of three hidden this holds 0 and 2, and text
    // column 1 is filled from model column 2.
    QList<int> columns;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (!view.isColumnHidden(column))
            columns << column;
    }
    QList<int> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!view.isRowHidden(row))
            rows << row;
    }
    // insertTable gives null for zero columns. Having no rows is fine, as the title row is always
    // counted.
    if (columns.isEmpty())
        return text;
    QTextCursor cursor(text.get());
    QTextTableFormat format;
    // A header row is repeated at the top of each page the table runs on to.
    format.setHeaderRowCount(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(
        static_cast<int>(rows.size()) + 1, static_cast<int>(columns.size()), format);
    for (int at = 0; at < columns.size(); ++at) {
        table->cellAt(0, at).firstCursorPosition().insertText(
            model->headerData(columns[at], Qt::Horizontal).toString());
        for (int row = 0; row < rows.size(); ++row) {
            QTextCursor cell = table->cellAt(row + 1, at).firstCursorPosition();
            cell.insertText(model->index(rows[row], columns[at]).data().toString());
        }
    }
    return text;
}

// Fixed margins, whatever the printer had.
void applyAnyViewLayout(QPrinter& printer)
{
    // QMarginsF runs left, top, right, bottom.
    printer.setPageMargins(QMarginsF(72, 72, 32, 24), QPageLayout::Point);
}

} // namespace

void printTable(const QTableView& view, QPrinter& printer)
{
    // Set again here because the dialog may have changed the page layout.
    applyAnyViewLayout(printer);
    TextPane::layoutForPrinting(*tableAsText(view), printer)->print(&printer);
}

void printTable(QTableView& view, QWidget* window)
{
    // Shared with the lambda below, since open() returns at once and the printer must outlive this
    // function.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    applyAnyViewLayout(*printer);
    auto* dialog = new QPrintDialog(printer.get(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A table gone meanwhile prints nothing.
    QObject::connect(
        dialog, &QDialog::accepted, &view, [printer, &view] { printTable(view, *printer); });
    dialog->open();
}
