/*
 * Follows a mouse press on one tab and reports its outcome to mKeeper as a TabBarAction. pressAt
 * stores the frame, then either starts tracking, for a press on the close button, or leaves the
 * rest of the press to the bar. moveTo and releaseAt act only while tracking, and measure against
 * that stored frame. The closeButtonRect given here is empty and contains no point.
 */
#include "widgets/tabs/TabBarItemCell.h"

#include "widgets/tabs/TabCanvas.h"

TabBarItemCell::TabBarItemCell(TabBarCellKeeper* keeper)
    : mKeeper(keeper)
{
}

void TabBarItemCell::setColor(const QColor& color)
{
    // An invalid colour leaves the previous one in force.
    if (color.isValid())
        mColor = color;
}

QRectF TabBarItemCell::closeButtonRect(const QRectF&) const
{
    return {};
}

QRectF TabBarItemCell::indicatorRect(const QRectF&) const
{
    return {};
}

bool TabBarItemCell::pressAt(const QRectF& frame, QPointF point)
{
    mTrackingRect = frame;
    mTrackingMode = TrackingMode::Idle;
    mKeeper->setAction(TabBarAction::Select);
    if (closeButtonRect(frame).contains(point)) {
        startTracking(point);
        return true;
    }
    // Flash the tab once; the bar follows the rest of the press.
    mTrackingHilite = true;
    // The highlight is set only around this call, so later paints do not carry it.
    mKeeper->display();
    mTrackingHilite = false;
    return false;
}

void TabBarItemCell::startTracking(QPointF point)
{
    mTracking = true;
    // Decided by the starting point; moveTo changes the highlight but not the mode.
    mTrackingMode = closeButtonRect(mTrackingRect).contains(point) ? TrackingMode::CloseButtonPress
                                                                   : TrackingMode::Idle;
    mTrackingHilite = true;
    mKeeper->display();
}

void TabBarItemCell::moveTo(QPointF point)
{
    if (!mTracking)
        return;
    if (mTrackingMode == TrackingMode::CloseButtonPress) {
        mTrackingHilite = closeButtonRect(mTrackingRect).contains(point);
        mKeeper->display();
    } else if (mTrackingMode == TrackingMode::Idle) {
        const bool inside = mTrackingRect.contains(point);
        // Repaints only when the pointer crosses the edge of the frame.
        if (inside != mTrackingHilite) {
            mTrackingHilite = inside;
            mKeeper->display();
        }
    }
}

void TabBarItemCell::releaseAt(QPointF point, bool mouseIsUp)
{
    if (!mTracking)
        return;
    mTracking = false;
    mTrackingHilite = false;
    if (mouseIsUp && mTrackingMode == TrackingMode::CloseButtonPress) {
        // Letting go outside the button gives Nothing, which cancels the close.
        mKeeper->setAction(closeButtonRect(mTrackingRect).contains(point) ? TabBarAction::Close
                                                                          : TabBarAction::Nothing);
    } else if (mouseIsUp && mTrackingMode == TrackingMode::Idle) {
        const bool inside = mTrackingRect.contains(point);
        if (inside)
            mSelected = true;
        mKeeper->setAction(inside ? TabBarAction::Select : TabBarAction::Nothing);
    } else {
        // Tracking ended without a release, or in the hover mode: no action results.
        mKeeper->setAction(TabBarAction::None);
    }
    mKeeper->display();
}

void TabBarItemCell::mouseEntered()
{
    mTrackingMode = TrackingMode::OverCloseButton;
    mKeeper->setNeedsDisplay();
}

void TabBarItemCell::mouseExited()
{
    mTrackingMode = TrackingMode::Idle;
    mKeeper->setNeedsDisplay();
}

void TabBarItemCell::drawBackground(const QRectF& bounds, TabCanvas& canvas) const
{
    const QColor line = canvas.lineColor();
    // Lines sit half a pixel inside the edges: bounds from 0 to 24 give 0.5 and 23.5.
    canvas.strokeLine({ bounds.x(), bounds.y() + 0.5 }, { bounds.right(), bounds.y() + 0.5 }, line,
        QStringLiteral("topLine"));
    canvas.strokeLine({ bounds.x(), bounds.bottom() - 0.5 },
        { bounds.right(), bounds.bottom() - 0.5 }, line, QStringLiteral("bottomLine"));
}

QPixmap TabBarItemCell::dragImage(const QRectF& frame) const
{
    QPixmap image(frame.size().toSize());
    // A new pixmap's contents are undefined until filled.
    image.fill(Qt::transparent);
    return image;
}
