// The generator's reading of KanjiVG path data: every command form KanjiVG uses, the
// reflected control points of the smooth forms, and data that does not parse.

#include "KanjiVgStrokes.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* data;
    size_t points;
    // Points checked by index: curves are cut into 16 pieces, so index 8 of a curve is t = 0.5.
    std::vector<std::pair<size_t, QPointF>> expected;
};

TEST(KanjiVgStrokesTest, PathDataIsFlattened)
{
    const PathCase cases[] = {
        { "M10,20L30,40", 2, { { 1, { 30, 40 } } } },
        { "M10 20h5v-3H1V2", 5, { { 1, { 15, 20 } }, { 2, { 15, 17 } }, { 4, { 1, 2 } } } },
        // Further pairs after a move are lines, relative after "m".
        { "m10,20 5,5 5,5", 3, { { 2, { 20, 30 } } } },
        { "M1e1,2L3-4", 2, { { 0, { 10, 2 } }, { 1, { 3, -4 } } } },
        // The smooth curve's first control point mirrors the last one of the curve before:
        // (15,26) - ((13,24) - (15,26)) = (17,28).
        { "M10,20c1,2,3,4,5,6s7,8,9,10", 33,
            { { 16, { 15, 26 } }, { 24, { 19.5, 31 } }, { 32, { 24, 36 } } } },
        // Without a curve before, "s" and "t" start from the current point.
        { "M0,0S10,0 10,10", 17, { { 16, { 10, 10 } } } },
        { "M0,0Q10,0 10,10", 17, { { 8, { 7.5, 2.5 } }, { 16, { 10, 10 } } } },
        { "M0,0Q10,0 10,10T20,20", 33, { { 32, { 20, 20 } } } },
        { "M0,0L10,0L10,10Z", 4, { { 3, { 0, 0 } } } },
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.data);
        const std::optional<Polyline> points = flattenPathData(c.data);
        ASSERT_TRUE(points.has_value());
        ASSERT_EQ(points->size(), c.points);
        for (const auto& [index, point] : c.expected) {
            EXPECT_NEAR((*points)[index].x(), point.x(), 1e-9) << index;
            EXPECT_NEAR((*points)[index].y(), point.y(), 1e-9) << index;
        }
    }
    for (const char* damaged : { "", "10,20", "M10", "M10,20X5", "M10,20L", "M10,20C1,2,3" })
        EXPECT_FALSE(flattenPathData(damaged).has_value()) << damaged;
}

TEST(KanjiVgStrokesTest, SimplifyingKeepsTheEndsAndTheFarPoints)
{
    const Polyline line { { 0, 0 }, { 5, 0.2 }, { 10, 0 }, { 10, 10 }, { 10, 20 } };
    const Polyline light = simplifyPolyline(line, 0.5);
    EXPECT_EQ(light, (Polyline { { 0, 0 }, { 10, 0 }, { 10, 20 } }));
    // The corner lies 8.94 from the chord: a tolerance above that leaves the two ends.
    EXPECT_EQ(simplifyPolyline(line, 8.9).size(), 3u);
    EXPECT_EQ(simplifyPolyline(line, 9), (Polyline { { 0, 0 }, { 10, 20 } }));
    EXPECT_EQ(simplifyPolyline(Polyline { { 1, 1 }, { 1, 1 } }, 5).size(), 2u);
}

} // namespace
