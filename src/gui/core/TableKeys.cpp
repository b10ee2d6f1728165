/*
 * Turns a key event into a key code and acts on the view's model or scroll position, leaving the
 * selection to deleteSelectedRows.
 */
#include "gui/core/TableKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "gui/core/UserInputFilter.h"

namespace {

void scrollToRow(QAbstractItemView* view, int row)
{
    view->scrollTo(view->model()->index(row, 0));
}

} // namespace

void keyDownExtra(QAbstractItemView* view, const QKeyEvent& event)
{
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return;
    switch (keyCodeOfQtKey(event.key(), event.modifiers())) {
    case kKeyCodeDelete:
        // RowDeletingModel is not a QAbstractItemModel, so a cross cast looks for it in the
        // model's actual class; other models ignore the key.
        if (auto* rows = dynamic_cast<RowDeletingModel*>(model))
            rows->deleteSelectedRows(*view);
        break;
    case kKeyCodeHome:
        scrollToRow(view, 0);
        break;
    case kKeyCodeEnd:
        scrollToRow(view, model->rowCount() - 1);
        break;
    default:
        break;
    }
}
