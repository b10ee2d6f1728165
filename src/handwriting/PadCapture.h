#pragma once

// What the handwriting pad does with one mouse gesture, without the view: a pen-down, drags
// that stay in the drawing area (a drag outside repeats the last position inside, which the
// point filter then merges away), and a pen-up that erases an accidental touch. The
// pad, the generator of the handwriting data and the tests feed their pen events through it.
//
//   StrokeContext drawing {};
//   PadCapture pad(drawing, 200, 220);
//   pad.penDown({10, 50}); pad.penDragged({60, 50}); pad.penUp({90, 50});  // one stroke

#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"
#include "util/containers/Rect.h"

#include <QRectF>

// The drawing area of a pad of w x h view units: the view less a 20-unit strip at the bottom,
// inset by 1: x 1, y 21, width w - 2, height h - 22.
QRectF padDrawingArea(double width, double height);

// Whether a dragged point is left of, below, or within 2 units of the right or top edge of the
// bounds: the pad then repeats its last dragged position instead.
bool dragPointOutside(HwPoint point, const Rect& bounds);

class PadCapture {
public:
    PadCapture(StrokeContext& context, double width, double height);

    void penDown(HwPoint point);
    // A point outside (dragPointOutside) is replaced by the last dragged position.
    void penDragged(HwPoint point);
    // Ends the stroke, held for heldMilliseconds since its pen-down; false when it was an
    // accidental touch (strokeIsKept) and has been erased.
    bool penUp(HwPoint point, int heldMilliseconds = 0);

    const Rect& bounds() const { return mBounds; }

private:
    StrokeContext& mContext;
    Rect mBounds;
    HwPoint mLastPoint;
};
