/*
 * Finds a widget's place in its parent chain and changes its stacking among siblings; null
 * pointers yield null, false or no action.
 */
#include "util/gui/ViewHierarchy.h"

#include <QSplitter>
#include <QWidget>

QSplitter* enclosingSplitView(const QWidget* view)
{
    // Starting at the parent means a splitter passed in gets the one around it, never itself.
    for (QWidget* widget = view ? view->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto* splitter = qobject_cast<QSplitter*>(widget))
            return splitter;
    }
    return nullptr;
}

bool isSubviewOf(const QObject* receiver, const QWidget* view)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && view && view->isAncestorOf(widget);
}

void sendToBack(QWidget* view)
{
    if (view && view->parentWidget())
        view->lower();
}

void bringToFront(QWidget* view)
{
    if (view && view->parentWidget())
        view->raise();
}
