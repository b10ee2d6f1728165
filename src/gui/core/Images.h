#pragma once

// Images: JPEG files told from their paths, and the pixel size of a pixmap.

#include <QSize>
#include <QString>

class QPixmap;

// The extension is "jpg" or "jpeg", ignoring case.
bool isJpegPath(const QString& path);

namespace PixelSize {
// Size in device pixels (not in device-independent points).
QSize pixelSize(const QPixmap& image);
} // namespace PixelSize
