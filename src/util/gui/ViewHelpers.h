#pragma once

// Layout tweaks of the tab bar, the downloads list and the text views: the nearest splitter,
// fitting a view to its scroll area, and stacking order among siblings. Main thread only.
// (Click and hold is ClickHoldTracker.)

class QSplitter;
class QWidget;

// The nearest splitter among the view's parents, or null.
QSplitter* enclosingSplitView(const QWidget* view);

// The scroll area around the view (a scroll area serves as its own) loses its horizontal
// scroll bar and the view becomes as wide as the area's viewport. Nothing without one.
void fitViewToScrollView(QWidget* view);

// Turns off the overshoot of kinetic scrolling in that direction for the scroll area around
// the view, where kinetic scrolling is on; nothing otherwise.
void disableHorizontalElasticity(QWidget* view);
void disableVerticalElasticity(QWidget* view);

// Puts the view below (above) all its siblings; nothing for a window.
void sendToBack(QWidget* view);
void bringToFront(QWidget* view);
