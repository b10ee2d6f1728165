/*
 * Draws a pie wedge that shows where the value lies between minimum and maximum. endAngle() turns
 * the value into an angle, wedgePath() turns the angle into a closed path, and paintEvent() fills
 * it in a colour chosen by the window. Set the range before the value: with the initial maximum of
 * 1, a value of 25 is stored as 1 and stays 1 when the maximum is raised later.
 */
#include "widgets/ProgressIndicator.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace {

// Textured windows (translucent backgrounds) take the white; the others the blue.
QColor wedgeColor(const QWidget& view)
{
    static const QColor ordinary = QColor::fromRgbF(0, 0, 1, 0.4f);
    static const QColor textured = QColor::fromRgbF(1, 1, 1, 0.5f);
    const QWidget* window = view.window();
    return window && window->testAttribute(Qt::WA_TranslucentBackground) ? textured : ordinary;
}

} // namespace

ProgressIndicator::ProgressIndicator(QWidget* parent)
    : QWidget(parent)
{
}

void ProgressIndicator::setDoubleValue(double value)
{
    // std::clamp needs minimum <= maximum, which the two setters below maintain.
    mValue = std::clamp(value, mMinValue, mMaxValue);
}

void ProgressIndicator::setMinValue(double minimum)
{
    mMinValue = std::min(minimum, mMaxValue);
    mValue = std::max(mValue, mMinValue);
}

void ProgressIndicator::setMaxValue(double maximum)
{
    mMaxValue = std::max(maximum, mMinValue);
    mValue = std::min(mValue, mMaxValue);
}

double ProgressIndicator::endAngle() const
{
    // An empty range would divide by zero.
    if (mMaxValue == mMinValue)
        return 0;
    const double t = (mValue - mMinValue) / (mMaxValue - mMinValue);
    // The second branch adds a full turn to keep the angle positive. Both t = 0 and t = 1 give 90,
    // so wedgePath() has to tell empty from full by the value.
    return t < 0.25 ? 90 - 360 * t : 450 - 360 * t;
}

QPainterPath ProgressIndicator::wedgePath(const QRectF& rect) const
{
    const QRectF inset = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    const QPointF centre = inset.center();
    const double radius = inset.width() / 2;
    // Clockwise on screen from twelve o'clock down to the end angle.
    // A finished load shows the whole disc rather than nothing.
    double sweep = endAngle() - 90;
    // A negative sweep runs clockwise in Qt. 25 of 100 ends at 360, so 270 becomes -90, a quarter;
    // 10 of 100 gives 54 - 90 = -36 and needs no change.
    if (sweep > 0 || (sweep == 0 && mMaxValue != mMinValue && mValue == mMaxValue))
        sweep -= 360;
    QPainterPath path(centre);
    path.lineTo(centre.x(), inset.top());
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90, sweep);
    path.closeSubpath();
    return path;
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(wedgePath(rect()), wedgeColor(*this));
}
