#pragma once

// Gestures and layout tweaks of the tab bar, the downloads list and the text views: a
// click-and-hold that opens a context menu, the nearest splitter, fitting a view to its scroll
// area, and stacking order among siblings. Main thread only.

class QMouseEvent;
class QSplitter;
class QWidget;

// Called at a left button press in the view. While the preference "web:oneClickNavigation" is
// on, waits up to 0.3 s for the button to come up or the mouse to leave the 3 x 3 square around
// the press (x - 1 to x + 2, y - 1 to y + 2): when neither happens, the view gets a context
// menu event at the press and the answer is true. Otherwise the event that ended the wait is
// delivered to the view afterwards, as if not intercepted, and the answer is false (the caller
// goes on with an ordinary click or drag). Moves inside the square are swallowed.
bool trackClickAndHold(QWidget* view, const QMouseEvent* press);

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
