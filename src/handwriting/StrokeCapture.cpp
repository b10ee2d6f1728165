/*
 * Turns pen events into strokes thinned out to the points where they turn. handlePenEvent runs the
 * state machine and hands positions to addPenSample, from where they go through averageSamples and
 * acceptPoint to filterPoint, which drops stored points that the new one makes needless before
 * storePoint appends it. They all work on the stroke at strokeIndex of the one context passed
 * along, so startStroke has to empty that stroke and its sample counters first. strokeIsKept
 * changes nothing; it judges the finished stroke.
 */
#include "handwriting/StrokeCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

int16_t truncated(double value)
{
    return static_cast<int16_t>(std::trunc(value));
}

StrokePoints& currentStroke(StrokeContext& context)
{
    return context.strokes[context.strokeIndex];
}

// The caller sets strokeIndex first. pointsAdded and pointsKept are left alone, as they count over
// the whole drawing.
void startStroke(StrokeContext& context, HwPoint point)
{
    currentStroke(context).pointCount = 0;
    context.hasLastPoint = 0;
    context.penDown = 0;
    context.sampleCount = 0;
    context.filteredCount = 0;
    context.ringX[0] = context.ringX[1] = 0;
    context.ringY[0] = context.ringY[1] = 0;
    addPenSample(context, point, false);
    context.penDown = 1;
    context.penX = point.x;
    context.penY = point.y;
    context.penState = 1;
}

} // namespace

Rect boundsFromRect(const QRectF& rect)
{
    Rect bounds;
    bounds.top = truncated(rect.y());
    bounds.left = truncated(rect.x());
    // The sum is truncated, not its parts: y = 0.6 with height 10.6 gives 11, not 10.
    bounds.bottom = truncated(rect.y() + rect.height());
    bounds.right = truncated(rect.x() + rect.width());
    return bounds;
}

bool pointInBounds(HwPoint point, const Rect& bounds)
{
    return bounds.left <= point.x && point.x <= bounds.right && bounds.top <= point.y
        && point.y <= bounds.bottom;
}

bool liftPointInFixedArea(HwPoint point)
{
    return point.x >= 30 && point.x <= 79 && point.y >= 88 && point.y <= 137;
}

void handlePenEvent(PenEvent kind, HwPoint point, StrokeContext& context, const Rect& bounds)
{
    const bool inside = pointInBounds(point, bounds);
    switch (context.penState) {
    case 0:
        if (inside && kind == PenEvent::DownOrMoved) {
            context.strokeIndex = 0;
            startStroke(context, point);
        }
        break;
    case 1:
        // Leaving the bounds does not end the stroke: positions outside are skipped, and a pen
        // that comes back in goes on with the same stroke.
        if (inside) {
            addPenSample(context, point, kind == PenEvent::Up);
            context.penDown = 1;
            context.penX = point.x;
            context.penY = point.y;
        }
        if (kind == PenEvent::Up) {
            if (!inside && context.penDown == 1 && liftPointInFixedArea(point))
                addPenSample(context, point, true);
            context.penState = 2;
            context.penDown = 0;
        }
        break;
    case 2:
        // At strokeIndex 30 the array is full: the pen-down is ignored and the state stays 2.
        if (inside && kind == PenEvent::DownOrMoved && context.strokeIndex < kMaxStrokes - 1) {
            ++context.strokeIndex;
            startStroke(context, point);
        }
        break;
    default:
        break;
    }
}

void addPenSample(StrokeContext& context, HwPoint point, bool /*last*/)
{
    const int n = context.sampleCount;
    context.sampleCount = static_cast<uint16_t>(n + 1);
    context.ringX[static_cast<size_t>(n % 2)] = static_cast<uint16_t>(point.x);
    context.ringY[static_cast<size_t>(n % 2)] = static_cast<uint16_t>(point.y);
    // filteredCount equals n here, so this runs once per sample and never needs a sample the two
    // ring slots have already overwritten.
    for (int i = context.filteredCount; i <= n; ++i)
        averageSamples(context, i, i);
    context.filteredCount = static_cast<uint16_t>(n + 1);
}

void averageSamples(StrokeContext& context, int first, int last)
{
    int sumX = 0;
    int sumY = 0;
    for (int i = first; i <= last; ++i) {
        sumX += context.ringX[static_cast<size_t>(i % 2)];
        sumY += context.ringY[static_cast<size_t>(i % 2)];
    }
    // With one sample the mean is the sample itself: x = -5 is stored as 65531, (2 * 65531 + 1) /
    // 2 gives 65531, and the cast brings back -5.
    const int count = last - first + 1;
    // The samples were stored as unsigned 16-bit values; the means read them back signed.
    const auto mean = [count](int sum) { return static_cast<int16_t>((2 * sum / count + 1) / 2); };
    acceptPoint(context, mean(sumX), mean(sumY));
}

void acceptPoint(StrokeContext& context, int x, int y)
{
    if (!filterPoint(context, x, y))
        return;
    context.hasLastPoint = 1;
    context.lastX = static_cast<int16_t>(x);
    context.lastY = static_cast<int16_t>(y);
}

// Folds the vector into the eighth where 0 <= dx <= dy, finds the sector there, then undoes the
// folds in reverse order. (30, -10) becomes (10, 30) with ratio 33, sector 2; the swap gives 8 - 2
// = 6 and the negative dy 16 - 6 = 10.
int directionSector32(int dx, int dy)
{
    const bool negX = dx < 0;
    dx = std::abs(dx);
    const bool negY = dy < 0;
    dy = std::abs(dy);
    const bool swapped = dy < dx;
    if (swapped)
        std::swap(dx, dy);
    int sector = 0;
    if (dx == 0) {
        if (dy == 0)
            return 32;
    } else {
        // Hundredths of the tangent. The limits lie near the tangents of 5.6, 16.9, 28.1 and 39.4
        // degrees, halfway between neighbouring sector directions.
        const int ratio = dx * 100 / dy;
        sector = ratio <= 9 ? 0 : ratio <= 30 ? 1 : ratio <= 53 ? 2 : ratio <= 82 ? 3 : 4;
    }
    if (swapped)
        sector = 8 - sector;
    if (negY)
        sector = 16 - sector;
    if (negX)
        sector = 32 - sector;
    // (-1, 20) arrives here as 32 - 0 = 32, which must become 0 because 32 means the zero vector.
    return sector % 32;
}

bool filterPoint(StrokeContext& context, int x, int y)
{
    const StrokePoints& stroke = currentStroke(context);
    int n = stroke.pointCount;
    const auto px = [&stroke](int i) { return static_cast<int>(stroke.x[static_cast<size_t>(i)]); };
    const auto py = [&stroke](int i) { return static_cast<int>(stroke.y[static_cast<size_t>(i)]); };
    // With fewer than two points there is no segment to compare with, so the second point is
    // stored even when it equals the first.
    if (n >= 2 && n <= kMaxStrokePoints) {
        // The y differences are taken in the reverse order, as the stored strokes were.
        const int d1 = directionSector32(px(n - 1) - px(n - 2), py(n - 2) - py(n - 1));
        const int d2 = directionSector32(x - px(n - 1), py(n - 1) - y);
        // After (10,50), (11,50) the point (12,50) gives d1 = d2 = 8, so it takes the place of
        // (11,50). A repeated point (32) replaces its equal.
        if (d2 == d1 || d2 == 32) {
            n -= 1;
            context.pointsKept -= 1;
        } else if (n >= 3) {
            const int d0 = directionSector32(px(n - 2) - px(n - 3), py(n - 3) - py(n - 2));
            const int a = d1 - d0;
            const int b = d2 - d1;
            // Sectors 8, 9, 10 bend slowly one way, so both inner points go; 8, 7, 8 is a wiggle
            // (a = -1, b = 1) and is left to the d3 test.
            if (std::abs(a) <= 1 && std::abs(b) <= 1 && !(a == -1 && b == 1)) {
                n -= 2;
                context.pointsKept -= 2;
            } else {
                // Looks past the last point: if the way from the one before it still runs within a
                // sector of d0, the last two points go.
                const int d3 = directionSector32(x - px(n - 2), py(n - 2) - y);
                if (std::abs(d3 - d0) <= 1) {
                    n -= 2;
                    context.pointsKept -= 2;
                }
            }
        }
    }
    // Tested after the merging, so a full stroke still takes a point that replaces others.
    if (n >= kMaxStrokePoints)
        return false;
    // The lowered count makes storePoint write over the points merged away.
    currentStroke(context).pointCount = static_cast<uint16_t>(n);
    storePoint(context, x, y);
    return true;
}

void storePoint(StrokeContext& context, int x, int y)
{
    StrokePoints& stroke = currentStroke(context);
    const size_t n = stroke.pointCount;
    stroke.x[n] = static_cast<int16_t>(x);
    stroke.y[n] = static_cast<int16_t>(y);
    stroke.pointCount = static_cast<uint16_t>(n + 1);
    ++context.pointsAdded;
    ++context.pointsKept;
}

bool strokeIsKept(const StrokeContext& context, int heldMilliseconds)
{
    const StrokePoints& stroke = context.strokes[context.strokeIndex];
    const int n = stroke.pointCount;
    if (n < 1 || n > kMaxStrokePoints)
        return false;
    if (heldMilliseconds >= kAccidentalTouchMilliseconds)
        return true;
    const auto points = static_cast<size_t>(n);
    const auto [minX, maxX] = std::minmax_element(stroke.x.begin(), stroke.x.begin() + points);
    const auto [minY, maxY] = std::minmax_element(stroke.y.begin(), stroke.y.begin() + points);
    // (10,50), (11,51) spreads by 1 and goes; (10,50), (12,50) spreads by 2 and stays.
    return *maxX - *minX >= 2 || *maxY - *minY >= 2;
}
