#pragma once

// Douglas-Peucker simplification of a polyline: the points that stay when every dropped point
// lies within tolerance of the segment between the kept ones; both ends always stay. The
// caller gives the distance of a point from a segment for its point type.
//
//   simplifiedPolyline(std::span(points), 8.0, distanceToSegment);

#include <span>
#include <vector>

namespace polyline_detail {

template <typename Point, typename SegmentDistance>
void keepFarthest(std::span<const Point> points, size_t first, size_t last, double tolerance,
    const SegmentDistance& distance, std::vector<bool>& keep)
{
    if (last <= first + 1)
        return;
    double farthest = -1;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        const double d = distance(points[i], points[first], points[last]);
        if (d > farthest) {
            farthest = d;
            index = i;
        }
    }
    if (farthest <= tolerance)
        return;
    keep[index] = true;
    keepFarthest(points, first, index, tolerance, distance, keep);
    keepFarthest(points, index, last, tolerance, distance, keep);
}

} // namespace polyline_detail

template <typename Point, typename SegmentDistance>
std::vector<Point> simplifiedPolyline(
    std::span<const Point> points, double tolerance, const SegmentDistance& distance)
{
    if (points.size() <= 2)
        return { points.begin(), points.end() };
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    polyline_detail::keepFarthest(points, 0, points.size() - 1, tolerance, distance, keep);
    std::vector<Point> kept;
    for (size_t i = 0; i < points.size(); ++i) {
        if (keep[i])
            kept.push_back(points[i]);
    }
    return kept;
}
