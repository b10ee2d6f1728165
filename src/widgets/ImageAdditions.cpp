/*
 * Draws source images with QPainter onto fresh transparent canvases. Target sizes are in points
 * (pixels divided by the device pixel ratio) while source rectangles are in pixels, so the helpers
 * convert between the two. Both compose functions describe their images as PairPart values and
 * leave the layout to composePair(); they differ in trimming, painter mode and opacity. Canvases
 * keep a pixel ratio of 1, so a high-density source is drawn down to its point size.
 */
#include "widgets/ImageAdditions.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include <QPainter>

namespace ImageAdditions {
namespace {

QSizeF pointSize(const QImage& image)
{
    return image.deviceIndependentSize();
}

QImage transparentCanvas(QSize size)
{
    // A new QImage has uninitialised pixels, so the fill is needed before anything is blended onto
    // it.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

// Flips a rectangle given from the bottom edge (as the layouts below are measured) to the
// canvas's top-down coordinates.
QRectF fromBottom(double canvasHeight, double x, double y, double width, double height)
{
    // On a canvas 12 high, an image 14 high standing at y = 0 gets the top -2: its upper 2 rows
    // are cut and its foot stays on the bottom edge.
    return { x, canvasHeight - y - height, width, height };
}

// Points to the caller's image without owning it, so the image must outlive the part.
struct PairPart {
    const QImage* image;
    QRectF source; // in the image's pixels
    QSizeF size; // in points
    QPainter::CompositionMode mode;
};

QImage composePair(const PairPart& first, const PairPart& second, double border, double opacity)
{
    constexpr double gap = 2;
    const int width = static_cast<int>(first.size.width() + second.size.width() + gap + 2 * border);
    // The height is the average of the two: 10 and 14 give 12, so the taller image loses its top.
    const int height = static_cast<int>((first.size.height() + second.size.height()) / 2);
    // A negative border can push the width below zero. It is limited to 0, which makes a null
    // image, and that is returned before a painter is opened on it.
    QImage canvas = transparentCanvas(QSize(std::max(width, 0), std::max(height, 0)));
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setOpacity(opacity);
    double x = border;
    for (const PairPart* part : { &first, &second }) {
        painter.setCompositionMode(part->mode);
        painter.drawImage(fromBottom(height, x, border, part->size.width(), part->size.height()),
            *part->image, part->source);
        x += part->size.width() + gap;
    }
    painter.end();
    return canvas;
}

PairPart wholeImage(const QImage& image)
{
    return { &image, QRectF(image.rect()), pointSize(image), QPainter::CompositionMode_SourceOver };
}

// A flag without its 2 rightmost and its top 1 points.
PairPart trimmedFlag(const QImage& image, QPainter::CompositionMode mode)
{
    const QSizeF size = pointSize(image);
    // A 16 x 11 flag becomes 14 x 10; a flag smaller than the trim becomes empty rather than
    // negative.
    const QSizeF trimmed(std::max(size.width() - 2, 0.0), std::max(size.height() - 1, 0.0));
    const double scale = image.devicePixelRatio();
    // The trim is in points but the source is in pixels: a 32 x 22 image of ratio 2 is read from
    // (0, 2) at 28 x 20.
    const QRectF source(0, 1 * scale, trimmed.width() * scale, trimmed.height() * scale);
    return { &image, source, trimmed, mode };
}

} // namespace

QImage dimmedImage(const QImage& image)
{
    const QSizeF size = pointSize(image);
    QImage canvas = transparentCanvas(size.toSize());
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setOpacity(0.4);
    // The whole image is shrunk into the inset, not cropped: 16 x 11 is drawn at 12 x 9.
    painter.drawImage(QRectF(2, 1, size.width() - 4, size.height() - 2), image);
    painter.end();
    return canvas;
}

QImage resizedImage(const QImage& image, QSize size)
{
    QImage canvas = transparentCanvas(size);
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Width and height scale independently, so the proportions change when the size has others.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    painter.end();
    return canvas;
}

QImage composeImage(const QImage& first, const QImage& second, double border)
{
    return composePair(wholeImage(first), wholeImage(second), border, 1.0);
}

// Darken and Plus are the nearest painter modes to the darker and lighter sums flags were
// designed for.
QImage composeFlagImage(const QImage& first, const QImage& second, double border)
{
    return composePair(trimmedFlag(first, QPainter::CompositionMode_Darken),
        trimmedFlag(second, QPainter::CompositionMode_Plus), border, 0.65);
}

void tileInRect(const QImage& image, QPainter& painter, const QRectF& rect)
{
    const QSizeF tile = pointSize(image);
    // An empty tile would never advance the loops below.
    if (tile.isEmpty())
        return;
    const double scale = image.devicePixelRatio();
    // Counts the height already filled from the bottom. A rectangle 25 high with tiles of 10 gets
    // rows at 0, 10 and 20, the last one 5 high and, at ratio 1, read from source row 5 down.
    for (double up = 0; up < rect.height(); up += tile.height()) {
        const double height = std::min(tile.height(), rect.height() - up);
        // A cut tile at the top keeps its lower part.
        const double sourceTop = (tile.height() - height) * scale;
        for (double x = rect.left(); x < rect.right(); x += tile.width()) {
            const double width = std::min(tile.width(), rect.right() - x);
            painter.drawImage(QRectF(x, rect.bottom() - up - height, width, height), image,
                QRectF(0, sourceTop, width * scale, height * scale));
        }
    }
}

QImage bitmap(const QImage& image)
{
    const QSizeF size = pointSize(image);
    const int width = static_cast<int>(size.width());
    const int height = static_cast<int>(size.height());
    if (width <= 0 || height <= 0)
        return {};
    // 100 pixels at ratio 1.5 are 66.67 points: the image is 66 wide, but the row is reckoned from
    // 67, so 268 bytes are padded to 272.
    const qsizetype bytesPerRow
        = (static_cast<qsizetype>(std::ceil(size.width())) * 4 + 15) / 16 * 16;
    // Zeroed memory makes the bitmap start out transparent.
    auto* data = static_cast<uchar*>(std::calloc(static_cast<size_t>(bytesPerRow), height));
    if (!data)
        return {};
    // The image takes over the buffer: std::free runs when the last QImage sharing it goes, so it
    // must not be freed here.
    QImage rep(data, width, height, bytesPerRow, QImage::Format_RGBA8888, std::free, data);
    QPainter painter(&rep);
    // Source mode replaces the pixels, alpha included, instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Drawn at the untruncated size, so a fraction of a point is cut at the edge and the picture
    // is not squeezed.
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();
    return rep;
}

} // namespace ImageAdditions
