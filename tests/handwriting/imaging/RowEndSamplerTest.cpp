// The row-end sampler: vertical runs of the right ends of each row's first run of ink.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/RowEndSampler.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

TEST(RowEndSampler, PassesFollowRowEndsThatStayWithinAColumn)
{
    // The points are compared in order, so each list also fixes the order of the passes. In the
    // case with a jump, the row ends move from column 0 to column 2, more than the one column a
    // walk may shift, yet the rows below are still collected later. The room counts points, not
    // coordinates: 2 keeps just the first two rows of the line.
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int maxPoints;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        { "nothing drawn", { "....", "...." }, 100, {} },
        { "an upright line: its rows from the top", { "..#..", "..#..", "..#..", "..#.." }, 100,
            { { 2, 0 }, { 2, 1 }, { 2, 2 }, { 2, 3 } } },
        { "the upward walk stops above row 0; the next pass takes it",
            { "..#..", "..#..", ".#..." }, 100, { { 2, 1 }, { 1, 2 }, { 2, 0 } } },
        { "a slant one column a row, then the line beside it",
            { ".....", "#....", ".#...", "..#..", "....." }, 100,
            { { 0, 1 }, { 1, 2 }, { 2, 3 } } },
        { "a jump of two columns ends the walk; the next pass takes the rest",
            { ".....", "#....", "#....", "..#..", "..#.." }, 100,
            { { 0, 1 }, { 0, 2 }, { 2, 3 }, { 2, 4 } } },
        { "the room given", { "..#..", "..#..", "..#..", "..#.." }, 2, { { 2, 0 }, { 2, 1 } } },
        { "a run's right end only", { ".....", ".###.", "....." }, 100, { { 3, 1 } } },
    };
    for (const auto& c : cases) {
        // The sampler writes into the image, so each case draws a fresh one.
        Bitmap bitmap = imageFromRows(c.rows);
        std::vector<CvPoint> points;
        const int count = sampleRowEnds(bitmap, points, c.maxPoints);
        std::vector<std::pair<int, int>> got;
        for (const CvPoint& p : points)
            got.emplace_back(p.x, p.y);
        EXPECT_EQ(got, c.points) << c.what;
        // The returned count must agree with the length of the list, also when the room cuts the
        // list short.
        EXPECT_EQ(count, static_cast<int>(points.size())) << c.what;
        // Sampled pixels are left with the value 26 instead of ink.
        for (const CvPoint& p : points)
            EXPECT_EQ(bitmap.getPixel(p.x, p.y), 26) << c.what;
    }
}

} // namespace
