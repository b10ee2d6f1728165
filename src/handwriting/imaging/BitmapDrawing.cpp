/*
 * Draws lines, blocks and point lists into a bitmap and copies or counts its marked pixels. The
 * point lists hold several polylines split by separator points, and one shared walk decides
 * colour, start and end of each, while the drawing functions supply only what happens at a point.
 * All writing goes through setPixel, which drops coordinates outside the bitmap, so shapes may
 * reach over the edge.
 */
#include "handwriting/imaging/BitmapDrawing.h"

#include <cstdlib>
#include <utility>

namespace {

bool isSeparator(const CvPoint& p)
{
    return p.x == kPolylineSeparator.x;
}

// Walks the polylines of a point list with the colour rule: the colour given, or 11 and one
// more after each separator when it is negative. Calls visit(index, colour, isFirst, hasNext).
template <typename Visit>
int forEachPolylinePoint(const CvPoint* points, int n, int colour, Visit visit)
{
    const bool automatic = colour < 0;
    int current = automatic ? 11 : colour;
    int polylines = 0;
    bool first = true;
    // With colour -1 the list A, B, separator, C visits A and B in 11 and C in 12, and returns 2.
    // Repeated separators advance the colour each time but add no polyline, as only a first point
    // is counted.
    for (int i = 0; i < n; ++i) {
        if (isSeparator(points[i])) {
            first = true;
            if (automatic)
                ++current;
            continue;
        }
        if (first)
            ++polylines;
        const bool hasNext = i + 1 < n && !isSeparator(points[i + 1]);
        visit(i, current, first, hasNext);
        first = false;
    }
    return polylines;
}

} // namespace

void drawLine(Bitmap& bitmap, int x0, int y0, int x1, int y1, int value)
{
    // Handled apart because the slope below would divide zero by zero.
    if (x0 == x1 && y0 == y1) {
        bitmap.setPixel(x0, y0, value);
        return;
    }
    // Steps along the longer axis so the line has no gaps, with the ends swapped in pairs to let
    // the loop run upwards. From (0, 0) to (4, 2) the slope is 0.5 and the rows are 0, 1, 1, 2, 2.
    if (std::abs(x1 - x0) > std::abs(y1 - y0)) {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const float slope = float(y1 - y0) / float(x1 - x0);
        for (int x = x0; x <= x1; ++x)
            bitmap.setPixel(x, static_cast<int>(float(y0) + float(x - x0) * slope + 0.5f), value);
        return;
    }
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float slope = float(x1 - x0) / float(y1 - y0);
    for (int y = y0; y <= y1; ++y)
        bitmap.setPixel(static_cast<int>(float(x0) + float(y - y0) * slope + 0.5f), y, value);
}

// Both corners are included; if they are given in reverse order nothing is drawn.
void fillBlock(Bitmap& bitmap, int x0, int y0, int x1, int y1, int value)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            bitmap.setPixel(x, y, value);
    }
}

int drawPolylines(Bitmap& bitmap, const CvPoint* points, int n, int colour, int style)
{
    return forEachPolylinePoint(
        points, n, colour, [&](int i, int current, bool first, bool hasNext) {
            const CvPoint& p = points[i];
            if (hasNext) {
                // Each point draws the segment to its successor, so the last point of a polyline
                // is reached by the segment before it.
                if (style == kStyleLines || style == kStyleLinesAndStarts)
                    drawLine(bitmap, p.x, p.y, points[i + 1].x, points[i + 1].y, current);
                else
                    bitmap.setPixel(p.x, p.y, current);
            }
            if (first && (style == kStylePoints || style == kStyleLinesAndStarts))
                fillBlock(bitmap, p.x - 1, p.y - 1, p.x + 1, p.y + 1, current);
        });
}

int drawStorage(Bitmap& bitmap, const CvPointStorage* storage, int colour, int style)
{
    if (!storage)
        return 0;
    return drawPolylines(bitmap, storage->data.data(), storage->count(), colour, style);
}

int plotPointRuns(Bitmap& bitmap, const CvPoint* points, int n, int colour, int radius)
{
    return forEachPolylinePoint(points, n, colour, [&](int i, int current, bool, bool) {
        const CvPoint& p = points[i];
        // A radius below 1 gives a single pixel, a radius of 2 a block of 5 x 5.
        const int r = radius >= 1 ? radius : 0;
        fillBlock(bitmap, p.x - r, p.y - r, p.x + r, p.y + r, current);
    });
}

void plotPackedPoints(Bitmap& bitmap, const PackedPoint* points, int n, int value)
{
    for (int i = 0; i < n; ++i)
        bitmap.setPixel(points[i].x, points[i].y, value);
}

void copyInk(Bitmap& target, const Bitmap* source, int value)
{
    if (!source)
        return;
    for (int y = 0; y < source->height(); ++y) {
        for (int x = 0; x < source->width(); ++x) {
            const uint8_t pixel = source->getPixel(x, y);
            // Every value but paper is copied, consumed ink of 0 included; a negative value keeps
            // the source's own pixel values.
            if (pixel != kPaper)
                target.setPixel(x, y, value < 0 ? pixel : value);
        }
    }
}

int countMarked(const Bitmap& bitmap)
{
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            count += bitmap.getPixel(x, y) != kPaper ? 1 : 0;
    }
    return count;
}
