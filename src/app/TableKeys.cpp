/*
 * Adds Delete, Home and End to item views, working through the view's model. Deleting is left to
 * the model, whose method is looked up by signature at run time, so a model without one ignores
 * the key.
 */
#include "app/TableKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaObject>

#include "gui/core/UserInputFilter.h"

namespace {

// Invokes the model's method of that signature when it has one.
void invokeIfPresent(QAbstractItemModel* model, const char* signature, auto... arguments)
{
    // The lookup finds only signals, slots and invokable methods, and needs the signature in Qt's
    // normalized form.
    const QMetaObject* meta = model->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature));
    if (index >= 0)
        meta->method(index).invoke(model, Qt::DirectConnection, arguments...);
}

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
        invokeIfPresent(model, "deleteSelectedRows()");
        invokeIfPresent(
            model, "deleteSelectedRows(QAbstractItemView*)", Q_ARG(QAbstractItemView*, view));
        break;
    case kKeyCodeHome:
        scrollToRow(view, 0);
        break;
    case kKeyCodeEnd:
        // With 5 rows this is row 4; an empty table gives -1, for which Qt's own models return an
        // invalid index.
        scrollToRow(view, model->rowCount() - 1);
        break;
    default:
        break;
    }
}
