// The direction-guided stroke follower over small drawn lines.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/DirectionFollower.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

std::vector<std::pair<int, int>> positions(const BmPointStorage& storage)
{
    std::vector<std::pair<int, int>> points;
    for (const TaggedPoint& record : storage.data)
        points.emplace_back(record.point.x, record.point.y);
    return points;
}

TEST(DirectionFollower, AFlatLineIsOneStrokeFollowedColumnByColumn)
{
    Bitmap bitmap(50, 12, kPaper);
    for (int x = 2; x <= 40; ++x)
        bitmap.setPixel(x, 5, kInk);
    const BmPointStorage strokes = traceAllStrokes(bitmap);
    ASSERT_EQ(strokes.polylineCount, 1);
    const auto points = positions(strokes);
    // The start and two look-ahead pixels, then column by column from the one after the
    // third look-ahead pixel to the line's end, then the separator.
    ASSERT_EQ(points.size(), 3u + 35u + 1u);
    EXPECT_EQ(points.front(), std::make_pair(2, 5));
    EXPECT_EQ(points[3], std::make_pair(6, 5));
    EXPECT_EQ(points[points.size() - 2], std::make_pair(40, 5));
    EXPECT_EQ(points.back(), std::make_pair(-3, -3));
    EXPECT_EQ(strokes.data[0].tag, 0);
    EXPECT_EQ(strokes.data[3].tag, 0); // reached going east
    EXPECT_EQ(countValue(bitmap, kInk), 0);
}

TEST(DirectionFollower, StepsAsideAndShortPieces)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int strokes;
    } cases[] = {
        { "nothing drawn", { "......", "......" }, 0 },
        { "a dot and a short dash: too short to be strokes", { "#.....", "...##.", "......" }, 0 },
        { "a line stepping down one row halfway",
            { "..............", ".#######......", "........######", ".............." }, 1 },
        { "two flat lines", { "..........", ".########.", "..........", ".########." }, 2 },
    };
    for (const auto& c : cases) {
        Bitmap bitmap = imageFromRows(c.rows);
        const BmPointStorage strokes = traceAllStrokes(bitmap);
        EXPECT_EQ(strokes.polylineCount, c.strokes) << c.what;
        EXPECT_EQ(countValue(bitmap, kInk), 0) << c.what; // every pixel is visited
    }
}

} // namespace
