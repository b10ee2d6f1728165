#pragma once

// The closed rounded-rectangle path of the bookmark bar and the handwriting pad: quarter
// circles of the radius at the corners of the rectangle inset by the radius, joined by
// straight sides. The radius is not limited to half the smaller side.

#include <QPainterPath>

QPainterPath roundedRectPath(const QRectF& rect, double radius);
