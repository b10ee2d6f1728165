/*
 * Thins a list of interleaved x, y coordinates in two stages and returns the end of what it wrote.
 * douglasPeucker first lets radialDistanceReduce drop points crowded around the last kept one,
 * then splits the remainder at the point furthest from each chord, as measured by
 * pointSegmentDistance2. Distances stay squared throughout and are compared with the squared
 * tolerance, so a negative tolerance acts like its positive counterpart.
 */
#include "handwriting/imaging/PolylineSimplify.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

double squaredDistance(const double* a, const double* b)
{
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// Odd coordinate counts and polylines of fewer than three points are left as they are.
bool isReducible(const double* first, const double* last)
{
    const ptrdiff_t coordinates = last - first;
    return coordinates % 2 == 0 && coordinates / 2 >= 3;
}

} // namespace

double pointSegmentDistance2(const double* s1, const double* s2, const double* p)
{
    const double v[2] = { s2[0] - s1[0], s2[1] - s1[1] };
    const double w[2] = { p[0] - s1[0], p[1] - s1[1] };
    const double cv = w[0] * v[0] + w[1] * v[1];
    // The projection falls at or before s1, so s1 is the nearest point. Coinciding ends also leave
    // here, since cv is then 0.
    if (cv <= 0)
        return squaredDistance(p, s1);
    const double cvv = v[0] * v[0] + v[1] * v[1];
    if (cvv <= cv)
        return squaredDistance(p, s2);
    const float fraction = cvv == 0 ? 0.0f : float(cv) / float(cvv);
    const double q[2] = { s1[0] + fraction * v[0], s1[1] + fraction * v[1] };
    return squaredDistance(p, q);
}

double* radialDistanceReduce(
    const double* first, const double* last, double* result, double tolerance)
{
    const double tolerance2 = tolerance * tolerance;
    if (!isReducible(first, last) || tolerance2 == 0)
        return std::copy(first, last, result);
    result = std::copy(first, first + 2, result);
    const double* key = first;
    // The last point stays out of the loop and is copied afterwards unconditionally, even when it
    // lies within the tolerance of the last key.
    for (const double* point = first + 2; point < last - 2; point += 2) {
        if (tolerance2 > squaredDistance(point, key))
            continue;
        result = std::copy(point, point + 2, result);
        key = point;
    }
    return std::copy(last - 2, last, result);
}

double* douglasPeucker(const double* first, const double* last, double* result, double tolerance)
{
    // A NaN tolerance is not zero: it runs, and keeps only the ends.
    if (!isReducible(first, last) || tolerance == 0)
        return std::copy(first, last, result);
    std::vector<double> reduced(static_cast<size_t>(last - first));
    reduced.resize(static_cast<size_t>(
        radialDistanceReduce(first, last, reduced.data(), tolerance) - reduced.data()));
    const size_t points = reduced.size() / 2;
    std::vector<char> keys(points, 0);
    keys.front() = keys.back() = 1;
    const double tolerance2 = tolerance * tolerance;
    std::vector<std::pair<size_t, size_t>> ranges { { 0, points - 1 } };
    while (!ranges.empty()) {
        const auto [a, b] = ranges.back();
        ranges.pop_back();
        double largest = 0;
        size_t key = 0;
        for (size_t k = a + 1; k < b; ++k) {
            const double d
                = pointSegmentDistance2(&reduced[2 * a], &reduced[2 * b], &reduced[2 * k]);
            // With >=, the last of several equally distant points wins. Interior indices start at
            // 1, so key 0 means the range had no interior point.
            if (d >= largest) {
                largest = d;
                key = k;
            }
        }
        // For (0,0) (10,0) (10,10) and tolerance 5, the middle point lies 50 (squared) from the
        // chord; 50 > 25 keeps it. A deviation equal to the tolerance is dropped.
        if (key != 0 && largest > tolerance2) {
            keys[key] = 1;
            ranges.emplace_back(key, b);
            ranges.emplace_back(a, key);
        }
    }
    // Scanning the flags by index restores input order, whatever order the ranges were split in.
    for (size_t k = 0; k < points; ++k) {
        if (keys[k])
            result = std::copy(&reduced[2 * k], &reduced[2 * k + 2], result);
    }
    return result;
}
