#include "handwriting/FigureFitting.h"

#include "handwriting/PolylineSimplification.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFrameCentre = 500.0;
// Jitter of the hand and of the mouse below this (frame units) is smoothed away.
constexpr double kSmoothing = 8.0;
// About 5 pad units of a figure written across the smallest pad.
constexpr double kSpacing = 24.0;

// From the segment, not its line: a hook that turns back along a stroke stays.
double distanceFromSegment(HwPoint p, HwPoint a, HwPoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t
        = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

size_t entriesOf(const std::vector<std::vector<HwPoint>>& strokes)
{
    size_t entries = strokes.empty() ? 0 : strokes.size() - 1;
    for (const auto& stroke : strokes)
        entries += stroke.size();
    return entries;
}

} // namespace

namespace {

struct DrawingBox {
    double minX = 1e9;
    double minY = 1e9;
    double maxX = -1e9;
    double maxY = -1e9;

    double side() const { return std::max(maxX - minX, maxY - minY); }
};

DrawingBox drawingBox(std::span<const StrokePoints> strokes)
{
    DrawingBox box;
    for (const StrokePoints& stroke : strokes) {
        for (size_t j = 0; j < std::min<size_t>(stroke.pointCount, kMaxStrokePoints); ++j) {
            box.minX = std::min<double>(box.minX, stroke.x[j]);
            box.maxX = std::max<double>(box.maxX, stroke.x[j]);
            box.minY = std::min<double>(box.minY, stroke.y[j]);
            box.maxY = std::max<double>(box.maxY, stroke.y[j]);
        }
    }
    return box;
}

} // namespace

int nearDuplicateGap(std::span<const StrokePoints> strokes)
{
    constexpr double kGapOfTheSmallestPad = 5.0 / 160.0;
    const double side = std::max(0.0, drawingBox(strokes).side());
    return std::max(1, static_cast<int>(std::lround(side * kGapOfTheSmallestPad)));
}

FittedFigure fittedFigure(std::span<const StrokePoints> strokes, int padHeight, int maxEntries)
{
    const DrawingBox box = drawingBox(strokes);
    const double side = box.side();
    if (strokes.empty() || side < kSmallestFigureSide)
        return {};
    const double minX = box.minX;
    const double maxX = box.maxX;
    const double minY = box.minY;
    const double maxY = box.maxY;
    // The pad's y grows upwards, the frame's downwards.
    const double scale = kFittedFigureSide / side;
    const double centreX = (minX + maxX) / 2;
    const double centreY = padHeight - (minY + maxY) / 2;
    const auto frame = [&](int x, int y) {
        return HwPoint { static_cast<int16_t>(std::lround(kFrameCentre + (x - centreX) * scale)),
            static_cast<int16_t>(
                std::lround(kFrameCentre + (padHeight - y - centreY) * scale)) };
    };

    // Points closer than kSpacing to the last one kept go (the stroke's end stays, in place of
    // a kept point too close to it): a larger drawing, with more mouse samples along the same
    // shape, then has no more zigzags of jitter than a small one.
    std::vector<std::vector<HwPoint>> framed;
    for (const StrokePoints& stroke : strokes) {
        std::vector<HwPoint>& points = framed.emplace_back();
        const size_t count = std::min<size_t>(stroke.pointCount, kMaxStrokePoints);
        for (size_t j = 0; j < count; ++j) {
            const HwPoint point = frame(stroke.x[j], stroke.y[j]);
            const bool close = !points.empty()
                && std::hypot(point.x - points.back().x, point.y - points.back().y) < kSpacing;
            if (!close)
                points.push_back(point);
            else if (j + 1 == count)
                points.size() > 1 ? void(points.back() = point) : points.push_back(point);
        }
    }
    std::erase_if(framed, [](const auto& points) { return points.empty(); });

    FittedFigure figure;
    for (double tolerance = kSmoothing;; tolerance *= 2) {
        figure.strokes.clear();
        for (const auto& points : framed) {
            std::vector<HwPoint> kept
                = simplifiedPolyline(std::span(points), tolerance, distanceFromSegment);
            if (kept.size() == 1)
                kept.push_back(kept.front());
            figure.strokes.push_back(std::move(kept));
        }
        // Two entries a stroke and the separators always fit: 31 strokes take 92.
        if (entriesOf(figure.strokes) <= static_cast<size_t>(maxEntries)
            || tolerance > 4 * kFrameCentre)
            return figure;
    }
}
