#pragma once

// Image operations the windows share: the dimmed icon of an inactive dictionary, the two-flag
// icon of a language pair, scaled copies, tiled backgrounds and a padded RGBA bitmap. Sizes
// are in device-independent pixels; every operation returns a new image and leaves its
// argument as it was.
//
//   composeImage(flag14x10, flag14x10, 0).size() == QSize(30, 10)  // second flag at x = 16

#include <QImage>
#include <QRectF>

class QPainter;

namespace ImageAdditions {

// The image at 40 % opacity inside its own canvas inset by 2 left and right, 1 top and bottom.
QImage dimmedImage(const QImage& image);

// The image scaled to exactly the size.
QImage resizedImage(const QImage& image, QSize size);

// Two images side by side with a gap of 2, moved right and up by the border: the canvas is
// w1 + w2 + 2 + 2 * border wide and (h1 + h2) / 2 high (truncated), both images stand on its
// bottom edge plus the border, and what passes the top is cut.
QImage composeImage(const QImage& first, const QImage& second, double border);

// composeImage for two flags, each first trimmed by 2 at its right and 1 at its top; the first
// darkens and the second brightens what is under it, both at 65 % opacity.
QImage composeFlagImage(const QImage& first, const QImage& second, double border);

// Tiles the rectangle with the image from its lower left corner, rows going up; the last tile
// of a row and the top row are cut so nothing is drawn outside the rectangle.
void tileInRect(const QImage& image, QPainter& painter, const QRectF& rect);

// A non-premultiplied RGBA copy, the width and height truncated, each row padded to a
// multiple of 16 bytes ((ceil(width) * 4 + 15) rounded down to 16); null when the image is
// empty or the memory cannot be had.
QImage bitmap(const QImage& image);

} // namespace ImageAdditions
