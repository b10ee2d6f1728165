/*
 * Forwards the pad's mouse gestures as pen events to a stroke context the caller owns, and after
 * pen-up takes the finished stroke off again if it is not kept.
 */
#include "handwriting/PadCapture.h"

#include "handwriting/StrokeCapture.h"

QRectF padDrawingArea(double width, double height)
{
    return QRectF(1, 21, width - 2, height - 22);
}

bool dragPointOutside(HwPoint point, const Rect& bounds)
{
    // With bounds.right at 199, x 197 is still inside and 198 is outside.
    return point.x < bounds.left || point.x > bounds.right - 2 || point.y < bounds.top
        || point.y > bounds.bottom - 2;
}

PadCapture::PadCapture(StrokeContext& context, double width, double height)
    : mContext(context)
    , mBounds(boundsFromRect(padDrawingArea(width, height)))
{
}

void PadCapture::penDown(HwPoint point)
{
    handlePenEvent(PenEvent::DownOrMoved, point, mContext, mBounds);
}

void PadCapture::penDragged(HwPoint point)
{
    if (dragPointOutside(point, mBounds))
        point = mLastPoint;
    handlePenEvent(PenEvent::DownOrMoved, point, mContext, mBounds);
    // Stores the replaced position, so a run of drags outside keeps repeating one point.
    mLastPoint = point;
}

bool PadCapture::penUp(HwPoint point, int heldMilliseconds)
{
    handlePenEvent(PenEvent::Up, point, mContext, mBounds);
    if (strokeIsKept(mContext, heldMilliseconds))
        return true;
    strokeContextEraseLastStroke(mContext);
    return false;
}
