#pragma once

// Keys that every table and list of the windows handles the same way, before their own key
// handling: Backspace deletes the selected rows, Home and End scroll to the first and the
// last row. Main thread only.

class QAbstractItemView;
class QKeyEvent;

// A model whose rows the Backspace key deletes.
class RowDeletingModel {
public:
    virtual ~RowDeletingModel() = default;
    // The rows selected in the view.
    virtual void deleteSelectedRows(QAbstractItemView& view) = 0;
};

// By the key's code (keyCodeOfQtKey): 51 (Backspace) deletes the selected rows when the model
// is a RowDeletingModel; 115 (Home) scrolls row 0 into view, 119 (End) the last row; any other
// key, or a view without a model, does nothing.
void keyDownExtra(QAbstractItemView* view, const QKeyEvent& event);
