/*
 * Answers questions about a widget's place in the parent chain and changes its stacking order
 * among siblings. The functions keep no state and accept null widgets.
 */
#include "gui/core/ViewHierarchy.h"

#include <QSplitter>
#include <QTabWidget>
#include <QWidget>

namespace {

// Starts at the parent, so a splitter passed in finds the next one outside it. The walk also
// crosses window borders, unlike isAncestorOf below.
template <typename Enclosing> Enclosing* enclosing(const QWidget* view)
{
    for (QWidget* widget = view ? view->parentWidget() : nullptr; widget;
         widget = widget->parentWidget()) {
        if (auto* found = qobject_cast<Enclosing*>(widget))
            return found;
    }
    return nullptr;
}

} // namespace

QSplitter* enclosingSplitView(const QWidget* view)
{
    return enclosing<QSplitter>(view);
}

QTabWidget* enclosingTabView(const QWidget* view)
{
    return enclosing<QTabWidget>(view);
}

bool isSubviewOf(const QObject* receiver, const QWidget* view)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && view && view->isAncestorOf(widget);
}

bool isViewOrInside(const QWidget* widget, const QWidget* view)
{
    return widget && view && (widget == view || view->isAncestorOf(widget));
}

void sendToBack(QWidget* view)
{
    // A widget without a parent is a top-level window, which lower would move among the windows of
    // the desktop.
    if (view && view->parentWidget())
        view->lower();
}

void bringToFront(QWidget* view)
{
    if (view && view->parentWidget())
        view->raise();
}
