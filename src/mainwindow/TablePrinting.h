#pragma once

// A table printed on its own: every row, not only those scrolled into view, laid out to the
// page's width with margins of 72 points left, 32 right, 72 top, 24 bottom. Main thread only.
//
//   printTable(*userDictView, window);   // the print panel, beside the window

class QPrinter;
class QTableView;
class QWidget;

// After the print panel, opened beside the window.
void printTable(QTableView& view, QWidget* window);
// Onto a printer already chosen.
void printTable(const QTableView& view, QPrinter& printer);
