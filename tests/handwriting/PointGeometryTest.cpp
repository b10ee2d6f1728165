// Angles, distances and segment crossings of the handwriting code.

#include "handwriting/PointGeometry.h"
#include "handwriting/FigureFitting.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the geometry of the handwriting code against expected values: directions and their eight
// sectors, angle differences, length weights, nearest ends, crossings and the thinning of close
// points. The helpers build points, segments and strokes from plain numbers; pt narrows to
// int16_t, so a coordinate has to lie within -32768..32767. Tables are walked row by row, with the
// inputs streamed into the failure message to name the row. Each test builds its own inputs, so
// the order of the tests does not matter.
HwPoint pt(int x, int y)
{
    return { static_cast<int16_t>(x), static_cast<int16_t>(y) };
}

HwSegment seg(int x1, int y1, int x2, int y2)
{
    return { pt(x1, y1), pt(x2, y2) };
}

TEST(PointGeometry, DirectionsInWholeDegreesWithThe3_1415Constant)
{
    struct Case {
        int x;
        int y;
        int degrees;
    };
    // 3.1415 is below pi, so the angles below the x axis come out one degree short.
    const Case cases[] = {
        { 10, 0, 0 },
        { 0, 10, 90 },
        { -10, 0, 180 },
        { 0, -10, 269 },
        { -10, -10, 224 },
        { 10, -10, 314 },
        { 10, 10, 45 },
        { 0, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(direction(pt(0, 0), pt(c.x, c.y)), c.degrees) << c.x << "," << c.y;
        // The start (5, 7) replaces the origin used above, so the result has to follow from the
        // difference of the two points alone.
        EXPECT_EQ(directionXY(5, 7, 5 + c.x, 7 + c.y), c.degrees) << c.x << "," << c.y;
    }

    struct CodeCase {
        int x;
        int y;
        int sector;
        int length;
    };
    // Sectors are 45 degrees wide and centred on multiples of 45. Lengths lose their fraction:
    // (10, -4) is 10.77 long and gives 10, (10, -5) is 11.18 long and gives 11. The latter points
    // to -26.6 degrees, past the border at -22.5.
    const CodeCase codes[] = {
        { 10, 10, 1, 14 },
        { 10, 0, 0, 10 },
        { 0, 10, 2, 10 },
        { -10, 0, 4, 10 },
        { 0, -10, 6, 10 },
        { 10, -4, 0, 10 }, // -21.8 degrees: sector 7 begins below -22.5
        { 10, -5, 7, 11 },
    };
    for (const CodeCase& c : codes) {
        const DirectionCode8 code = directionCode8(0, 0, c.x, c.y);
        EXPECT_EQ(code.sector, c.sector) << c.x << "," << c.y;
        EXPECT_EQ(code.length, c.length) << c.x << "," << c.y;
    }
}

TEST(PointGeometry, AngleAndOrientationDifferences)
{
    struct Case {
        int a;
        int b;
        int angle;
        int orientation;
    };
    // The angle difference takes the shorter way round: 350 to 10 is 20, not 340. Orientations
    // ignore which way a line runs, so 180 apart counts as 0, and 0 against 100 gives 180 - 100 =
    // 80. In the first row 350 - 256 = 94 is left, and 94 - 10 = 84.
    const Case cases[] = {
        { 350, 10, 20, 84 }, // orientations are cut to their low byte first: 350 -> 94
        { 10, 190, 180, 0 },
        { 0, 100, 100, 80 },
        { 90, 90, 0, 0 },
        { 0, 180, 180, 0 },
        { 89, 91, 2, 2 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(angleDifference(c.a, c.b), c.angle) << c.a << "," << c.b;
        EXPECT_EQ(orientationDifference(c.a, c.b), c.orientation) << c.a << "," << c.b;
    }
    // The tolerance is inclusive: a difference of 20 passes with 20 and fails with 19.
    EXPECT_TRUE(angleWithin(350, 10, 20));
    EXPECT_FALSE(angleWithin(350, 10, 19));
}

TEST(PointGeometry, DistancesAndLengthWeights)
{
    EXPECT_FLOAT_EQ(distanceXY(0, 0, 3, 4), 5.0f);
    EXPECT_EQ(pointDistanceInt(pt(0, 0), pt(10, 10)), 14);
    // The sign tells the side: for a line running towards greater x, the point at y = 5 gives -5
    // and the one at y = -5 gives 5.
    EXPECT_FLOAT_EQ(signedDistance(pt(5, 5), pt(0, 0), pt(10, 0)), -5.0f);
    EXPECT_FLOAT_EQ(signedDistance(pt(5, -5), pt(0, 0), pt(10, 0)), 5.0f);

    struct Case {
        int p;
        int q;
        float weight;
        int penalty;
    };
    // For (30, 10) the weight is 20 * 10 / 400 = 0.5 and the penalty 30 * 20 / 15 - 20 = 20, as
    // the shorter length counts as at least 15. For (21, 25) the division 500 / 21 gives 23, so
    // the penalty is 3.
    const Case cases[] = {
        { 5, 8, 0.25f, 0 },
        { 30, 10, 0.5f, 20 },
        { 21, 25, 1.0f, 3 },
        { 20, 20, 1.0f, 0 },
        { 15, 12, 0.45f, 0 },
        { 100, 50, 1.0f, 20 },
        { 8, 40, 0.4f, 33 },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(lengthWeight(c.p, c.q), c.weight) << c.p << "," << c.q;
        EXPECT_EQ(lengthPenalty(c.p, c.q), c.penalty) << c.p << "," << c.q;
    }
    // Every length a record can hold: the same as the plain formulas with integer division.
    for (int p = 0; p < 256; ++p) {
        for (int q = 0; q < 256; ++q) {
            const float weight = p > 20 && q > 20 ? 1.0f
                : p < 10 && q < 10                ? 0.25f
                                                  : static_cast<float>(std::min(p, 20) * std::min(q, 20)) / 400.0f;
            const int penalty
                = p < 20 && q < 20 ? 0 : std::max(p, q) * 20 / std::max(std::min(p, q), 15) - 20;
            // ASSERT ends the test at the first wrong pair instead of reporting up to 65536 of
            // them. The weights are compared exactly, so the function has to give the very same
            // float as the formula above.
            ASSERT_EQ(lengthWeight(p, q), weight) << p << "," << q;
            ASSERT_EQ(lengthPenalty(p, q), penalty) << p << "," << q;
        }
    }
}

TEST(PointGeometry, NearerPointPrefersTheSecondEndAtEqualDistances)
{
    const HwPoint ends[2] = { pt(0, 0), pt(10, 0) };
    float distance = 0;
    HwPoint other;
    // (5, 3) is sqrt(34) away from both ends. The end that was not chosen comes back through the
    // last pointer.
    EXPECT_EQ(nearerPoint(ends, pt(5, 3), &distance, &other), ends[1]);
    EXPECT_EQ(other, ends[0]);
    EXPECT_EQ(nearerPoint(ends, pt(2, 0), &distance, &other), ends[0]);
    EXPECT_FLOAT_EQ(distance, 2.0f);
    EXPECT_EQ(other, ends[1]);
    EXPECT_EQ(nearerPoint(ends, pt(9, 0)), ends[1]);
}

TEST(PointGeometry, SegmentCrossings)
{
    // -7 is no possible position on a segment, so finding it unchanged further down shows that
    // nothing was written.
    float tA = -7;
    float tB = -7;
    // Parallel segments never cross, overlapping or not; the outputs stay as they were.
    EXPECT_FALSE(segmentIntersection(seg(0, 0, 10, 0), seg(2, 0, 8, 0), &tA, &tB));
    EXPECT_FALSE(segmentsIntersectWithin(seg(0, 0, 10, 10), seg(0, 5, 10, 15), 0, 0));
    EXPECT_EQ(tA, -7);

    EXPECT_TRUE(segmentIntersection(seg(0, 0, 10, 0), seg(5, -5, 5, 5), &tA, &tB));
    EXPECT_FLOAT_EQ(tA, 0.5f);
    EXPECT_FLOAT_EQ(tB, 0.5f);
    // Parameters are written even when the crossing lies outside 0.15..0.85.
    EXPECT_FALSE(segmentIntersection(seg(0, 0, 10, 0), seg(1, -5, 1, 5), &tA, &tB));
    EXPECT_FLOAT_EQ(tA, 0.1f);

    struct Case {
        HwSegment a;
        float margin;
        bool crosses;
    };
    const Case cases[] = {
        { seg(0, 0, 10, 0), 0, true }, // tA = 0.5
        { seg(0, 0, 5, 0), 0, true }, // tA = 1: accepted with margin 0
        { seg(0, 0, 5, 0), 0.1f, false }, { seg(-40, 0, 10, 0), 0, true }, // tA = 0.9
        { seg(4, 0, 24, 0), 0, false }, // tA = 0.05, below 0.15
        { seg(2, 0, 22, 0), 0, true }, // tA = 0.15
    };
    // The line of each case meets this segment in its middle, so the result turns on tA and the
    // margin alone. The margin moves the limit at the end of a: tA = 1 passes with 0 and fails
    // with 0.1. The limit at the start holds even with margin 0: 0.05 fails, while (5 - 2) / 20 =
    // 0.15 passes.
    const HwSegment b = seg(5, -5, 5, 5);
    for (const Case& c : cases) {
        HwPoint crossing { -1, -1 };
        EXPECT_EQ(segmentsIntersectWithin(c.a, b, c.margin, 0, &crossing), c.crosses)
            << c.a.start.x << ".." << c.a.end.x;
        if (c.crosses) {
            EXPECT_EQ(crossing, pt(5, 0));
        }
    }
}

// pointCount says how many slots of the separate x and y arrays are filled; the list has to fit
// those arrays.
StrokePoints padStroke(const std::vector<HwPoint>& points)
{
    StrokePoints stroke;
    stroke.pointCount = static_cast<uint16_t>(points.size());
    for (size_t j = 0; j < points.size(); ++j) {
        stroke.x[j] = points[j].x;
        stroke.y[j] = points[j].y;
    }
    return stroke;
}

TEST(PointGeometry, RemovingNearDuplicatesNeverShortensAStrokeBelowTwoPoints)
{
    const auto pointsOf = [](const StrokePoints& stroke) {
        std::vector<HwPoint> points;
        for (size_t j = 0; j < stroke.pointCount; ++j)
            points.push_back({ stroke.x[j], stroke.y[j] });
        return points;
    };
    std::vector<StrokePoints> strokes {
        padStroke({ pt(0, 0), pt(4, 4), pt(50, 50) }), // 4 apart in both: the earlier goes
        padStroke({ pt(0, 0), pt(5, 0), pt(50, 50) }), // 5 apart in x: both stay
        padStroke({ pt(0, 0), pt(1, 1) }), // two points are never thinned
        padStroke({ pt(7, 7) }),
        padStroke({ pt(0, 0), pt(1, 1), pt(2, 2), pt(3, 3) }), // a cluster keeps two points
    };
    // A point goes when it is less than 5 from its neighbour in both x and y. The strokes are
    // thinned in place.
    removeNearDuplicatePoints(strokes, 5);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(pointsOf(strokes[0]), (std::vector { pt(4, 4), pt(50, 50) }));
    EXPECT_EQ(pointsOf(strokes[1]), (std::vector { pt(0, 0), pt(5, 0), pt(50, 50) }));
    EXPECT_EQ(pointsOf(strokes[2]), (std::vector { pt(0, 0), pt(1, 1) }));
    EXPECT_EQ(pointsOf(strokes[3]), (std::vector { pt(7, 7) }));
    // The survivors are the second and the last point, not the two ends.
    EXPECT_EQ(pointsOf(strokes[4]), (std::vector { pt(1, 1), pt(3, 3) }));
}

TEST(PointGeometry, TheNearDuplicateGapFollowsTheDrawingsSize)
{
    struct Case {
        int side; // of the drawing's box, pad units
        int gap;
    };
    // 5 units of a figure of 160; never below 1.
    const Case cases[] = { { 0, 1 }, { 20, 1 }, { 80, 3 }, { 160, 5 }, { 400, 13 }, { 600, 19 } };
    for (const Case& c : cases) {
        // The first stroke is `side` wide and the lone point stretches the box down by half of
        // that, so the longer side decides. The gap is 5 * side / 160, rounded: 80 gives 2.5 and
        // so 3, 600 gives 18.75 and so 19.
        const std::vector<StrokePoints> strokes {
            padStroke({ { 10, 10 }, { static_cast<int16_t>(10 + c.side), 10 } }),
            padStroke({ { 10, static_cast<int16_t>(10 + c.side / 2) } }),
        };
        EXPECT_EQ(nearDuplicateGap(strokes), c.gap) << c.side;
    }

    // The same mouse path written at three sizes loses the same points: a small drawing
    // keeps its corners as a large one does.
    const std::vector<HwPoint> path { { 0, 0 }, { 1, 0 }, { 40, 0 }, { 41, 1 }, { 80, 40 },
        { 80, 41 }, { 80, 80 } };
    std::vector<std::vector<HwPoint>> kept;
    // The boxes measure 160, 320 and 640, so the gaps are 5, 10 and 20. Points one path unit apart
    // lie 2, 4 and 8 apart, below the gap each time; the longer steps stay far above it.
    for (const int scale : { 2, 4, 8 }) {
        std::vector<HwPoint> scaled;
        for (const HwPoint& p : path)
            scaled.push_back(pt(p.x * scale, p.y * scale));
        std::vector<StrokePoints> strokes { padStroke(scaled) };
        removeNearDuplicatePoints(strokes, nearDuplicateGap(strokes));
        std::vector<HwPoint> back;
        for (size_t j = 0; j < strokes[0].pointCount; ++j)
            back.push_back(pt(strokes[0].x[j] / scale, strokes[0].y[j] / scale));
        kept.push_back(back);
    }
    EXPECT_EQ(kept[0], kept[1]);
    EXPECT_EQ(kept[0], kept[2]);
    // Three untouched lists would be equal as well, so this makes sure that something was removed.
    EXPECT_LT(kept[0].size(), path.size());
}

} // namespace
