/*
 * Computes directions, distances and line crossings for handwriting points, keeping a fixed mix of
 * integer, float and double steps because the stored features depend on the exact results. The
 * functions hold no state. Both crossing tests solve the same equations in crossingParameters and
 * differ in the range they accept and in what they hand back. Only removeNearDuplicatePoints edits
 * strokes in place.
 */
#include "handwriting/PointGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The stored features depend on exact IEEE arithmetic (see the build's check).
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "the handwriting code must be built without -ffast-math and its relatives"
#endif

namespace {

constexpr double kPi = 3.1415; // the stored features were computed with this value

double degreesOf(int dx, int dy)
{
    // The arguments go in as float and the scaling is done in double; another precision could move
    // an angle across a whole degree.
    return 180.0 * std::atan2(static_cast<float>(dy), static_cast<float>(dx)) / kPi;
}

} // namespace

int directionXY(int x1, int y1, int x2, int y2)
{
    // Adding 360 before the cut keeps the value positive, so truncation always rounds down. Two
    // equal points give 0.
    return static_cast<int>(360.0 + degreesOf(x2 - x1, y2 - y1)) % 360;
}

int direction(HwPoint a, HwPoint b)
{
    return directionXY(a.x, a.y, b.x, b.y);
}

DirectionCode8 directionCode8(int x1, int y1, int x2, int y2)
{
    // Coordinates read from a damaged file may be far outside the frame: no overflow then.
    const auto dx = static_cast<float>(int64_t { x2 } - x1);
    const auto dy = static_cast<float>(int64_t { y2 } - y1);
    const int degrees = static_cast<int>(180.0 * std::atan2(dy, dx) / kPi);
    DirectionCode8 code;
    // Half a sector, 22.5, is added so that sectors are centred on their axis: (10, -10) gives -45
    // degrees, then 337, then sector 7.
    code.sector = static_cast<int>(degrees + 22.5 + 360) % 360 / 45;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The cap comes before the cast because a float beyond int's range has no defined conversion.
    code.length = length < 2.0e9f ? static_cast<int>(length) : 2'000'000'000;
    return code;
}

int angleDifference(int a, int b)
{
    // Both angles must lie within 0..360: a difference above 360 would fold to a negative number.
    const int difference = std::abs(a - b);
    return difference > 180 ? 360 - difference : difference;
}

bool angleWithin(int a, int b, int tolerance)
{
    return angleDifference(a, b) <= tolerance;
}

float distanceXY(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int pointDistanceInt(HwPoint a, HwPoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The detour through float is part of the result: for long distances it can lift a value just
    // below a whole number up to it before the cut.
    return static_cast<int>(static_cast<float>(std::sqrt(dx * dx + dy * dy)));
}

float signedDistance(HwPoint r, HwPoint p, HwPoint q)
{
    const int64_t qx = q.x - p.x;
    const int64_t qy = q.y - p.y;
    // The sign tells the side: for p (0, 0) and q (10, 0), r (0, 5) gives -5. p and q must differ,
    // or the division is zero by zero.
    const auto cross = static_cast<float>((r.x - p.x) * qy - (r.y - p.y) * qx);
    return cross / std::sqrt(static_cast<float>(qx * qx + qy * qy));
}

HwPoint nearerPoint(const HwPoint ends[2], HwPoint p, float* distance, HwPoint* other)
{
    const float d0 = distanceXY(ends[0].x, ends[0].y, p.x, p.y);
    const float d1 = distanceXY(ends[1].x, ends[1].y, p.x, p.y);
    const bool first = d0 < d1;
    if (distance)
        *distance = first ? d0 : d1;
    if (other)
        *other = first ? ends[1] : ends[0];
    return first ? ends[0] : ends[1];
}

namespace {

// The parameters of the crossing of the lines of a and b; false for parallel lines.
bool crossingParameters(const HwSegment& a, const HwSegment& b, float& tA, float& tB)
{
    const int64_t ax = a.end.x - a.start.x;
    const int64_t ay = a.end.y - a.start.y;
    const int64_t bx = b.end.x - b.start.x;
    const int64_t by = b.end.y - b.start.y;
    // Integer arithmetic makes the parallel test exact; a segment of no length also gives 0. For
    // (0,0)-(10,0) and (5,-5)-(5,5), den is 100 and both parameters are 0.5.
    const int64_t den = by * ax - bx * ay;
    if (den == 0)
        return false;
    const int64_t sx = a.start.x - b.start.x;
    const int64_t sy = a.start.y - b.start.y;
    tA = static_cast<float>(bx * sy - by * sx) / static_cast<float>(den);
    tB = static_cast<float>(ax * sy - ay * sx) / static_cast<float>(den);
    return true;
}

} // namespace

bool segmentIntersection(const HwSegment& a, const HwSegment& b, float* tA, float* tB)
{
    float pa = 0;
    float pb = 0;
    if (!crossingParameters(a, b, pa, pb))
        return false;
    if (tA)
        *tA = pa;
    if (tB)
        *tB = pb;
    // Segments that merely touch at an end have a parameter of 0 or 1 and do not count. The
    // parameters are already written by now, so the caller has them even when the answer is false
    // for this reason.
    return pa >= 0.15f && pa <= 0.85f && pb >= 0.15f && pb <= 0.85f;
}

bool segmentsIntersectWithin(
    const HwSegment& a, const HwSegment& b, float marginA, float marginB, HwPoint* crossing)
{
    float tA = 0;
    float tB = 0;
    if (!crossingParameters(a, b, tA, tB))
        return false;
    // A negative margin accepts crossings beyond the segment's end: -0.1 allows a parameter up to
    // 1.1.
    if (!(tA >= 0.15f && tA <= 1 - marginA && tB >= 0.15f && tB <= 1 - marginB))
        return false;
    if (crossing) {
        // The crossing is measured along a and cut towards zero: from 0 to 15 at 0.5 gives 7.
        const auto along = [tA](int from, int to) {
            return static_cast<int16_t>(
                static_cast<int>(from + tA * static_cast<float>(to - from)));
        };
        crossing->x = along(a.start.x, a.end.x);
        crossing->y = along(a.start.y, a.end.y);
    }
    return true;
}

void removeNearDuplicatePoints(std::span<StrokePoints> strokes, int gap)
{
    for (StrokePoints& stroke : strokes) {
        int count = std::min<int>(stroke.pointCount, kMaxStrokePoints);
        for (int j = 0; j < count; ++j) {
            const auto at = static_cast<size_t>(j);
            if (count > 2 && j > 0 && std::abs(stroke.x[at] - stroke.x[at - 1]) < gap
                && std::abs(stroke.y[at] - stroke.y[at - 1]) < gap) {
                // Moving the tail down overwrites the earlier point of the pair, so a stroke's
                // last point always survives.
                std::copy(stroke.x.begin() + j, stroke.x.begin() + count, stroke.x.begin() + j - 1);
                std::copy(stroke.y.begin() + j, stroke.y.begin() + count, stroke.y.begin() + j - 1);
                --count;
            }
        }
        stroke.pointCount = static_cast<uint16_t>(count);
    }
}
