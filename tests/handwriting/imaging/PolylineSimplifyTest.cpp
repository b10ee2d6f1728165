// Radial reduction and Douglas-Peucker on two-dimensional polylines.

#include "handwriting/imaging/PolylineSimplify.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Coordinates = std::vector<double>;

// The output starts two values longer than the input, filled with -99, and is then cut at the end
// pointer that douglasPeucker returns. The pointer difference counts doubles, not points: two kept
// points give a size of 4.
Coordinates simplify(const Coordinates& input, double tolerance)
{
    Coordinates out(input.size() + 2, -99);
    out.resize(static_cast<size_t>(
        douglasPeucker(input.data(), input.data() + input.size(), out.data(), tolerance)
        - out.data()));
    return out;
}

Coordinates collinear(int n)
{
    Coordinates points;
    for (int i = 0; i < n; ++i) {
        points.push_back(i);
        points.push_back(0);
    }
    return points;
}

TEST(PolylineSimplify, KeepsTheCharacteristicPoints)
{
    struct Case {
        const char* name;
        Coordinates input;
        double tolerance;
        Coordinates kept;
    };
    // In the tie, both inner points lie 5 from the base line, above the tolerance of 4. Once (20,
    // 5) is the key, (10, 5) is only about 2.4 from the line between (0, 0) and (20, 5), so it
    // goes; choosing the earlier point would keep (10, 5) instead. In the small wiggle no point is
    // more than 1 off the base line, so only the ends stay.
    const Case cases[] = {
        { "two points", { 0, 0, 10, 10 }, 5, { 0, 0, 10, 10 } },
        { "tolerance 0", { 0, 0, 1, 5, 2, 0 }, 0, { 0, 0, 1, 5, 2, 0 } },
        { "odd coordinate count", { 0, 0, 1, 1, 2 }, 5, { 0, 0, 1, 1, 2 } },
        { "ten collinear points", collinear(10), 5, { 0, 0, 9, 0 } },
        { "a right angle", { 0, 0, 10, 0, 10, 10 }, 5, { 0, 0, 10, 0, 10, 10 } },
        { "NaN tolerance keeps the ends", { 0, 0, 10, 0, 10, 10 },
            std::numeric_limits<double>::quiet_NaN(), { 0, 0, 10, 10 } },
        { "zigzag", { 0, 0, 10, 10, 20, 0, 30, 10, 40, 0 }, 1,
            { 0, 0, 10, 10, 20, 0, 30, 10, 40, 0 } },
        // Two inner points at the largest distance: the later one is the key.
        { "tie", { 0, 0, 10, 5, 20, 5, 30, 0 }, 4, { 0, 0, 20, 5, 30, 0 } },
        { "small wiggle", { 0, 0, 10, 1, 20, 0, 30, 1, 40, 0 }, 5, { 0, 0, 40, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(simplify(c.input, c.tolerance), c.kept) << c.name;
}

TEST(PolylineSimplify, TheRadialPassKeepsPointsAtLeastTheToleranceApart)
{
    const Coordinates input = collinear(10);
    Coordinates out(input.size());
    out.resize(static_cast<size_t>(
        radialDistanceReduce(input.data(), input.data() + input.size(), out.data(), 5)
        - out.data()));
    // The point at 5 is exactly the tolerance away from 0 and stays. The one at 9 is only 4
    // further on, but the last point is kept regardless.
    EXPECT_EQ(out, (Coordinates { 0, 0, 5, 0, 9, 0 }));
}

TEST(PolylineSimplify, DistanceToTheSegmentUsesTheNearerEndOutsideIt)
{
    const double s1[2] = { 0, 0 };
    const double s2[2] = { 10, 0 };
    struct Case {
        double p[2];
        double distance2;
    };
    // Distances are squared. (-3, 4) is measured from the end at 0 and (13, 4) from the end at 10,
    // both giving 9 + 16 = 25; (5, 3) projects inside the segment and gives 9.
    for (const Case c :
        { Case { { -3, 4 }, 25 }, { { 13, 4 }, 25 }, { { 5, 3 }, 9 }, { { 10, 2 }, 4 } })
        EXPECT_DOUBLE_EQ(pointSegmentDistance2(s1, s2, c.p), c.distance2) << c.p[0];
    // With both ends equal there is no direction to project on, so the distance is to that single
    // point: 3 and 4 away, squared 25.
    const double same[2] = { 1, 1 };
    const double p[2] = { 4, 5 };
    EXPECT_DOUBLE_EQ(pointSegmentDistance2(same, same, p), 25);
}

} // namespace
