/*
 * Carries pictures between Qt and the grey Bitmap in both directions. A widget is first grabbed
 * into a QImage, whose pixels are then weighted into grey values; a bitmap is painted by mapping
 * each pixel through labelColour into an offscreen image that is drawn in one call. Rectangles are
 * in the widget's coordinates, while the bitmap's own pixels start at (0, 0).
 */
#include "handwriting/imaging/gui/BitmapView.h"

#include "handwriting/imaging/ImagingOutput.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

// The middle range consists of three runs of the same seven hues: 11 to 17 medium, 18 to 24 dark,
// 25 to 31 bright. For 26, (26 - 11) % 7 = 1 picks green and the brightness is 240. Negative
// values show as black.
QRgb labelColour(int value)
{
    if (value <= 10) {
        const int grey = static_cast<int>(std::max(value, 0) * 25.5);
        return qRgb(grey, grey, grey);
    }
    if (value <= 31) {
        static constexpr std::array<int, 7> red = { 1, 0, 0, 1, 1, 0, 1 };
        static constexpr std::array<int, 7> green = { 0, 1, 0, 1, 0, 1, 1 };
        static constexpr std::array<int, 7> blue = { 0, 0, 1, 0, 1, 1, 1 };
        const size_t hue = static_cast<size_t>((value - 11) % 7);
        const int brightness = value <= 17 ? 170 : value <= 24 ? 100 : 240;
        return qRgb(brightness * red[hue], brightness * green[hue], brightness * blue[hue]);
    }
    if (value <= 254) {
        const int a = value - 32;
        return qRgb((a % 7) * 255 / 6, ((a / 6) % 7) * 255 / 6, ((a / 36) % 7) * 255 / 6);
    }
    return qRgb(255, 255, 255);
}

QImage captureViewImage(QWidget& view, const QRect& rect)
{
    return view.grab(rect).toImage();
}

int renderImageToBitmap(const QImage& image, Bitmap* bitmap, const QRectF& rect)
{
    if (!bitmap || image.isNull())
        return -1;
    const int width = static_cast<int>(rect.width());
    const int height = static_cast<int>(rect.height());
    bitmap->resize(width, height, kPaper);
    for (int row = 0; row < height; ++row) {
        const int y = static_cast<int>(rect.y() + row);
        for (int column = 0; column < width; ++column) {
            const int x = static_cast<int>(rect.x() + column);
            // Pixels of rect beyond the picture keep the paper value set by resize.
            if (!image.valid(x, y))
                continue;
            const QColor colour = image.pixelColor(x, y);
            // The 0.5 rounds to the nearest value when the fraction is cut off: pure red gives
            // 76.5 + 0.5 = 77. White reaches 255.5, which becomes 255.
            const double grey = 0.5
                + 255.0 * (0.3 * colour.redF() + 0.59 * colour.greenF() + 0.11 * colour.blueF());
            bitmap->setPixel(column, row, std::min(static_cast<int>(grey), 255));
        }
    }
    return 0;
}

// Grabs the whole view and not just rect, because renderImageToBitmap looks pixels up by rect's
// position in the view.
int renderViewToBitmap(QWidget& view, Bitmap* bitmap, const QRectF& rect)
{
    if (!bitmap)
        return -1;
    return renderImageToBitmap(captureViewImage(view, view.rect()), bitmap, rect);
}

// The composition mode and opacity set here remain on the painter afterwards.
void copyViewImage(QWidget& source, QPainter& destination)
{
    const QImage image = captureViewImage(source, source.rect());
    destination.setCompositionMode(QPainter::CompositionMode_SourceOver);
    destination.setOpacity(1.0);
    destination.drawImage(source.rect(), image, source.rect());
}

int drawBitmapInView(QPainter& painter, const Bitmap* bitmap, const QRect& rect)
{
    if (!bitmap)
        return -1;
    QImage image(rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    for (int row = 0; row < rect.height(); ++row) {
        for (int column = 0; column < rect.width(); ++column)
            image.setPixel(column, row, labelColour(bitmap->getPixel(column, row)));
    }
    painter.drawImage(rect.topLeft(), image);
    return 0;
}

// Walks the view pixels and looks up the bitmap pixel for each, so enlarging leaves no gaps. With
// a width of 200, zoom 0.25 and centre.x 0, the middle column reads bitmap column 100 and the one
// 40 pixels further right reads 110.
int drawBitmapZoomed(
    QPainter& painter, const Bitmap* bitmap, CvPoint centre, float zoom, const QRect& rect)
{
    if (!bitmap)
        return -1;
    zoom = std::max(zoom, 0.1f);
    const int width = rect.width();
    const int height = rect.height();
    imagingPrint("center %d %d w=%d h =%d\n", centre.x, centre.y, width, height);
    QImage image(rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const int midX = static_cast<int>(rect.x() + width / 2.0);
    const int midY = static_cast<int>(rect.y() + height / 2.0);
    for (int row = 0; row < height; ++row) {
        const int viewY = rect.y() + row;
        // The view's y grows downward, as the bitmap's rows do.
        const int sourceY
            = static_cast<int>((viewY - midY) * zoom + float(height / 2) - float(centre.y));
        for (int column = 0; column < width; ++column) {
            const int viewX = rect.x() + column;
            const int sourceX
                = static_cast<int>((viewX - midX) * zoom + float(centre.x) + float(width / 2));
            image.setPixel(column, row, labelColour(bitmap->getPixel(sourceX, sourceY)));
        }
    }
    painter.drawImage(rect.topLeft(), image);
    return 0;
}
