#pragma once

// Plane geometry on the small integer points of the handwriting code. The stored features were
// computed with these exact formulas, so they are part of the file formats: angles are whole
// degrees from a single-precision atan2 with 3.1415 in place of pi,
//   deg(dx, dy) = trunc(360 + 180 * atan2(dy, dx) / 3.1415) mod 360
// which makes direction (0,0) -> (0,-10) 269, not 270.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "handwriting/HwPoint.h"
#include "handwriting/StrokeContext.h"

// deg(b - a), 0..359.
int direction(HwPoint a, HwPoint b);
int directionXY(int x1, int y1, int x2, int y2);

// The 45-degree sector of (x1,y1) -> (x2,y2) and its length: (10,10) gives sector 1, length 14.
struct DirectionCode8 {
    int sector = 0; // 0..7, 0 around +x
    int length = 0;
};
DirectionCode8 directionCode8(int x1, int y1, int x2, int y2);

// |a - b| folded to 0..180: (350, 10) gives 20.
int angleDifference(int a, int b);
bool angleWithin(int a, int b, int tolerance);
// Difference of orientations modulo 180, 0..90, each argument first cut to its low byte:
// (10, 190) gives 0, (0, 100) gives 80.
// Inline: the recogniser calls it for every pair of segments of every comparison.
inline int orientationDifference(int a, int b)
{
    const int difference = std::abs((a & 0xFF) % 180 - (b & 0xFF) % 180);
    return difference > 90 ? 180 - difference : difference;
}

float distanceXY(float x1, float y1, float x2, float y2);
int pointDistanceInt(HwPoint a, HwPoint b);
// The signed distance of r from the line through p and q.
float signedDistance(HwPoint r, HwPoint p, HwPoint q);

// The end of the two nearer to p; at equal distances the second. Writes that distance and the
// other end to the outputs that are given.
HwPoint nearerPoint(
    const HwPoint ends[2], HwPoint p, float* distance = nullptr, HwPoint* other = nullptr);

// The smaller and the larger of two values, and a choice between two floats, by masks: the
// length costs below are worked out for several strokes at a time, which a branch prevents.
inline int32_t maskedMin(int32_t a, int32_t b)
{
    return b ^ ((a ^ b) & -static_cast<int32_t>(a < b));
}
inline int32_t maskedMax(int32_t a, int32_t b)
{
    return a ^ ((a ^ b) & -static_cast<int32_t>(a < b));
}
inline float maskedChoice(bool first, float a, float b)
{
    const int32_t mask = -static_cast<int32_t>(first);
    return std::bit_cast<float>(
        (std::bit_cast<int32_t>(a) & mask) | (std::bit_cast<int32_t>(b) & ~mask));
}

// How much a pair of segment lengths counts: 0.25 when both are below 10, else
// min(p, 20) * min(q, 20) / 400 (1 when both exceed 20).
inline float lengthWeight(int32_t p, int32_t q)
{
    return maskedChoice((p < 10) & (q < 10), 0.25f,
        static_cast<float>(maskedMin(p, 20) * maskedMin(q, 20)) / 400.0f);
}
// 0 when both are below 20, else larger * 20 / max(smaller, 15) - 20, the quotient cut to a
// whole number. In float, which is exact for lengths up to 255 (at most 5100 / 15).
inline int32_t lengthPenalty(int32_t p, int32_t q)
{
    const float quotient = static_cast<float>(maskedMax(p, q) * 20)
        / static_cast<float>(maskedMax(maskedMin(p, q), 15));
    return (static_cast<int32_t>(quotient) - 20) & -static_cast<int32_t>((p >= 20) | (q >= 20));
}

// The parameters tA, tB at which the lines of a and b cross, written to the outputs given;
// true when both lie in 0.15..0.85. False, outputs untouched, for parallel segments.
bool segmentIntersection(const HwSegment& a, const HwSegment& b, float* tA, float* tB);
// True when the lines cross with tA in 0.15..1 - marginA and tB in 0.15..1 - marginB; the
// crossing point then goes to the output when given.
bool segmentsIntersectWithin(const HwSegment& a, const HwSegment& b, float marginA, float marginB,
    HwPoint* crossing = nullptr);

// Drops, in every stroke of more than 2 points, each point less than gap away in both x and y
// from the point after it; a stroke never falls below 2 points.
void removeNearDuplicatePoints(std::span<StrokePoints> strokes, int gap);
