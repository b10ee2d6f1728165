#pragma once

// Fitting a view to the scroll area around it, and the overshoot of kinetic scrolling.
// Main thread only.

class QWidget;

// The scroll area around the view (a scroll area serves as its own) loses its horizontal
// scroll bar and the view becomes as wide as the area's viewport. Nothing without one.
void fitViewToScrollView(QWidget* view);

// Turns off the overshoot of kinetic scrolling in that direction for the scroll area around
// the view, where kinetic scrolling is on; nothing otherwise.
void disableHorizontalElasticity(QWidget* view);
void disableVerticalElasticity(QWidget* view);
