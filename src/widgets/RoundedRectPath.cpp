#include "widgets/RoundedRectPath.h"

QPainterPath roundedRectPath(const QRectF& rect, double radius)
{
    const QRectF inner = rect.adjusted(radius, radius, -radius, -radius);
    const double diameter = 2 * radius;
    // A corner's circle, centred on a corner of the inner rectangle.
    const auto corner = [&](QPointF centre) {
        return QRectF(centre.x() - radius, centre.y() - radius, diameter, diameter);
    };
    // Screen coordinates: the bottom is the larger y; angles turn counter-clockwise on screen.
    QPainterPath path;
    path.arcMoveTo(corner(inner.bottomLeft()), 180);
    path.arcTo(corner(inner.bottomLeft()), 180, 90);
    path.lineTo(inner.right(), inner.bottom() + radius);
    path.arcTo(corner(inner.bottomRight()), 270, 90);
    path.lineTo(inner.right() + radius, inner.top());
    path.arcTo(corner(inner.topRight()), 0, 90);
    path.lineTo(inner.left(), inner.top() - radius);
    path.arcTo(corner(inner.topLeft()), 90, 90);
    path.closeSubpath();
    return path;
}
