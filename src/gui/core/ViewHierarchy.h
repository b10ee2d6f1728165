#pragma once

// Where a view sits among its parents and siblings: the nearest splitter, being inside a
// view, and stacking order. Main thread only.

class QObject;
class QSplitter;
class QTabWidget;
class QWidget;

// The nearest splitter (tab widget) among the view's parents, or null.
QSplitter* enclosingSplitView(const QWidget* view);
QTabWidget* enclosingTabView(const QWidget* view);

// False when the receiver is not a widget; otherwise whether the view is the receiver or one
// of its parents within the same window.
bool isSubviewOf(const QObject* receiver, const QWidget* view);
// Whether the widget is the view itself or inside it; false when either is null.
bool isViewOrInside(const QWidget* widget, const QWidget* view);

// Puts the view below (above) all its siblings; nothing for a window.
void sendToBack(QWidget* view);
void bringToFront(QWidget* view);
