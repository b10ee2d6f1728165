// Contour following, the point storages and drawing point lists into bitmaps.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/BitmapDrawing.h"
#include "handwriting/imaging/ContourFollowing.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PolylineBends.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// PackedPoint lists y before x when built from braces, CvPoint x before y. Copying by field name
// keeps the two apart; n is the traced count and must not exceed the buffer's size.
std::vector<CvPoint> cornersOf(const std::vector<PackedPoint>& points, int n)
{
    std::vector<CvPoint> corners;
    for (int i = 0; i < n; ++i)
        corners.push_back({ points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y });
    return corners;
}

TEST(ContourFollowing, TheCrackFollowerWalksTheCornersOfTheRegion)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<CvPoint> corners;
    };
    // Points are corners between pixels, not pixel centres: pixel (5, 5) spans corners 5 to 6 both
    // ways. The walk starts at its top right corner and goes clockwise on screen in unit steps, so
    // the bar gives six corners, its perimeter.
    const Case cases[] = {
        { "single pixel at (5, 5)",
            { "........", "........", "........", "........", "........", ".....#..", "........" },
            { { 6, 5 }, { 6, 6 }, { 5, 6 }, { 5, 5 } } },
        { "bar two wide", { "....", ".##.", "...." },
            { { 3, 1 }, { 3, 2 }, { 2, 2 }, { 1, 2 }, { 1, 1 }, { 2, 1 } } },
        { "no ink", { "...", "..." }, {} },
    };
    for (const Case& c : cases) {
        const Bitmap image = imageFromRows(c.rows);
        // The tracer writes into a buffer of the caller's and is told its size; just the first n
        // entries mean anything afterwards.
        std::vector<PackedPoint> points(100);
        const int n = traceOuterContour(image, points.data(), 100, kInk);
        EXPECT_EQ(cornersOf(points, n), c.corners) << c.name;
    }
}

TEST(ContourFollowing, ExtractionPeelsSuccessiveContoursIntoAStorage)
{
    // A filled 7 x 7 block has rings inside one another, so peeling has to go round more than
    // once. It consumes the bitmap: no ink is left when it returns.
    Bitmap block(9, 9, kPaper);
    fillRect(block, 1, 1, 7, 7, kInk);
    const CvPointStorage storage = extractContours(block);
    EXPECT_GE(storage.polylineCount, 2);
    EXPECT_EQ(countValue(block, kInk), 0);
    // Separators stand between polylines and not after the last, so there is one fewer than there
    // are polylines.
    int separators = 0;
    for (const CvPoint& p : storage.data)
        separators += p == kPolylineSeparator ? 1 : 0;
    EXPECT_EQ(separators, storage.polylineCount - 1);

    Bitmap paper(5, 5, kPaper);
    EXPECT_EQ(extractContours(paper).polylineCount, 0);
}

TEST(ContourFollowing, TheTolerantRegionTestBridgesOtherValuesBetweenLabelPixels)
{
    // Pixel (1, 0) holds 9 with ink on both sides, so it counts as inside. Pixel (1, 2) holds 5
    // with ink on its left but paper on its right, so it does not.
    const Bitmap image = imageFromRows({ "#9#", "...", "#5.", "...", "..." });
    EXPECT_TRUE(isInsideLabel(image, 1, 0, kInk)); // between ink left and right
    EXPECT_FALSE(isInsideLabel(image, 1, 2, kInk)); // paper beyond on the right
    EXPECT_FALSE(isInsideLabel(image, 1, 1, kInk)); // paper itself
    EXPECT_FALSE(isInsideLabel(image, 5, 0, kInk)); // outside
    EXPECT_FALSE(isInsideLabel(image, 1, 0, 0)); // label 0 bridges nothing
}

TEST(ContourFollowing, MooreTracingStoresEachPixelOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        CvPoint start;
        std::vector<CvPoint> traced;
    };
    // The four-pixel line yields four points, so the way back along the line is not stored again.
    // The last case passes no start and gets the same trace as the one from the left end.
    const Case cases[] = {
        { "isolated pixel", { "...", ".#.", "..." }, { 1, 1 }, { { 1, 1 } } },
        { "line from one end", { "......", ".####.", "......" }, { 1, 1 },
            { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } } },
        { "missing start: the line end is found", { "......", ".####.", "......" }, kMissingPoint,
            { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } } },
    };
    for (const Case& c : cases) {
        const Bitmap image = imageFromRows(c.rows);
        std::vector<CvPoint> points(50, kMissingPoint);
        const int n = traceBoundary(image, points.data(), 50, c.start, kInk);
        // Cutting the buffer to n makes the comparison check the returned count as well as the
        // points.
        points.resize(static_cast<size_t>(n), kMissingPoint);
        EXPECT_EQ(points, c.traced) << c.name;
    }
}

TEST(ContourFollowing, SearchesAndBounds)
{
    const Bitmap empty(4, 4, kPaper);
    // A search that finds no ink returns a default-constructed point.
    EXPECT_EQ(findPixel(empty, 1, 0, 0), PackedPoint {});
    // The ink covers columns 1 to 3 and rows 3 to 4. The found pixel is at x 1, y 4, written below
    // as { 4, 1 } because PackedPoint takes y first.
    Bitmap image = imageFromRows({ "......", "......", "......", "..#...", ".###.." });
    // Columns first: (1, 4) comes before (2, 3).
    EXPECT_EQ(findPixel(image, 1, 0, 0), (PackedPoint { 4, 1 }));
    EXPECT_EQ(bitmapBounds(image), CvRect(1, 3, 3, 2));
    // The call also stores its result in the bitmap, which is why the image cannot be const here.
    EXPECT_EQ(image.bounds, CvRect(1, 3, 3, 2));
    // The pixel at x 2, y 4 has ink on its right, on its left and above. Directions 0 and 4 are
    // the horizontal pair and 6 points up; the list is in rising order.
    const NeighbourInfo info = neighbourInfo(image, { 2, 4 });
    EXPECT_EQ(info.count, 3);
    EXPECT_EQ(info.dirs[0], 0);
    EXPECT_EQ(info.dirs[1], 4);
    EXPECT_EQ(info.dirs[2], 6);
    // Outside the image the answer is -1, which converts to true, so the result must be compared
    // and not used as a plain condition.
    EXPECT_EQ(isInk(image, -1, 0), -1);
    EXPECT_EQ(isWhite(image, 0, 0), 1);
}

TEST(ContourFollowing, EndPointsAndNeighbourhoodStatistics)
{
    // An L: two ends; its corner pixels touch three others diagonally.
    const Bitmap image = imageFromRows({ ".....", ".#...", ".#...", ".###.", "....." });
    std::vector<CvPoint> ends(4, kMissingPoint);
    NodeStatsBitmap stats(image.width(), image.height());
    EXPECT_EQ(findEndPoints(image, ends.data(), 4, &stats), 2);
    // Column by column, each from the bottom.
    EXPECT_EQ(ends[0], (CvPoint { 1, 1 }));
    EXPECT_EQ(ends[1], (CvPoint { 3, 3 }));
    EXPECT_EQ(stats.itemCount, 5);
    EXPECT_EQ(stats.countHist[1], 2);
    EXPECT_EQ(stats.countHist[2], 1);
    EXPECT_EQ(stats.countHist[3], 2);
    // The horizontal contacts are counted from both sides: two between (1, 3) and (2, 3), two
    // between (2, 3) and (3, 3).
    EXPECT_EQ(stats.dirHist[0] + stats.dirHist[4], 4);
    // Items cover each ink pixel, so the first is the bottom of column 1, whereas the first end in
    // that column is its top. Entries past itemCount have a count of 0.
    EXPECT_EQ(stats.items[0].position, (CvPoint { 1, 3 }));
    EXPECT_EQ(stats.items[5].count, 0);
    EXPECT_EQ(countValue(stats.bitmap, kPaper), 25);
    // The statistics are optional, and the number of ends returned is held to the buffer's size:
    // one of the two here.
    EXPECT_EQ(findEndPoints(image, ends.data(), 1, nullptr), 1);

    // Statistics stop at 1000 pixels.
    Bitmap block(40, 40, kInk);
    NodeStatsBitmap full(40, 40);
    // The block has 1600 pixels, more than the statistics hold. Even its corner pixels have three
    // neighbours, so there is no end.
    EXPECT_EQ(findEndPoints(block, ends.data(), 4, &full), 0);
    EXPECT_EQ(full.itemCount, 1000);
}

TEST(PointStorage, CountsPolylinesAndDoublesItsCapacity)
{
    CvPointStorage storage;
    EXPECT_EQ(storage.capacity, 1000);
    appendCvPoint(storage, { 1, 1 });
    appendCvPoint(storage, kPolylineSeparator);
    appendCvPoint(storage, { 2, 2 });
    // A separator takes a slot like a point, so two points and one separator count as 3 entries
    // but two polylines.
    EXPECT_EQ(storage.polylineCount, 2);
    EXPECT_EQ(storage.count(), 3);
    // Entries 3 to 999 fill the storage exactly; growth comes with the entry that no longer fits,
    // not when the last slot is taken.
    for (int i = 3; i < 1000; ++i)
        appendCvPoint(storage, { i, i });
    EXPECT_EQ(storage.capacity, 1000);
    appendCvPoint(storage, { 0, 0 });
    EXPECT_EQ(storage.capacity, 2000);
    EXPECT_EQ(storage.count(), 1001);

    // A negative size is accepted and still leaves a usable empty storage. It counts as standing
    // just after a separator, so the next point begins a polyline.
    initCvPointStorage(storage, -5);
    EXPECT_EQ(storage.count(), 0);
    EXPECT_EQ(storage.polylineCount, 0);
    EXPECT_TRUE(storage.lastWasSeparator);

    // The tagged storage grows by the same rule: entry 1001 takes it from 1000 to 2000.
    BmPointStorage tagged;
    for (int i = 0; i < 1001; ++i)
        appendBmPoint(tagged, { i, 0 }, 3);
    EXPECT_EQ(tagged.capacity, 2000);
    EXPECT_EQ(tagged.data.back().tag, 3);
}

TEST(BitmapDrawing, PolylinesTakeOneColourEachWhenAutomatic)
{
    Bitmap image(12, 6, kPaper);
    const std::vector<CvPoint> points { { 1, 1 }, { 5, 1 }, kPolylineSeparator, { 1, 4 },
        { 5, 4 } };
    // Colour -1 asks for automatic colours, which start at 11 and go up by one per polyline. Each
    // line runs from x 1 to x 5 with both ends drawn, hence 5 pixels.
    EXPECT_EQ(
        drawPolylines(image, points.data(), static_cast<int>(points.size()), -1, kStyleLines), 2);
    EXPECT_EQ(countValue(image, 11), 5);
    EXPECT_EQ(countValue(image, 12), 5);
}

TEST(BitmapDrawing, PointRunsBlocksAndInkCopies)
{
    Bitmap image(10, 10, kPaper);
    const std::vector<CvPoint> points { { 2, 2 }, kPolylineSeparator, { 7, 7 } };
    // Each point becomes a block of 9 pixels, and the separator moves the automatic colour on from
    // 11 to 12.
    EXPECT_EQ(plotPointRuns(image, points.data(), 3, -1, 1), 2);
    EXPECT_EQ(countValue(image, 11), 9);
    EXPECT_EQ(countValue(image, 12), 9);
    EXPECT_EQ(countMarked(image), 18);

    Bitmap target(10, 10, kPaper);
    // With -1 the source's own values are copied; with a colour, its 18 marked pixels are written
    // in that colour. A null source leaves the target as it was.
    copyInk(target, &image, -1);
    EXPECT_EQ(rowsOf(target), rowsOf(image));
    copyInk(target, &image, 4);
    EXPECT_EQ(countValue(target, 4), 18);
    copyInk(target, nullptr, 5);
    EXPECT_EQ(countValue(target, 5), 0);

    const PackedPoint packed[] = { { 0, 9 }, { 9, 0 } };
    plotPackedPoints(target, packed, 2, 6);
    EXPECT_EQ(target.getPixel(9, 0), 6);
    EXPECT_EQ(target.getPixel(0, 9), 6);
}

TEST(BitmapDrawing, LinesIncludingOnesWithEqualEnds)
{
    struct Case {
        int x0, y0, x1, y1;
        int pixels;
    };
    // A line has one pixel more than its longer extent: from (0, 0) to (6, 2) that is 7, in either
    // direction. The last case starts at x -3, and just x 0, 1 and 2 fall inside the image.
    for (const Case c : { Case { 3, 3, 3, 3, 1 }, { 0, 0, 6, 2, 7 }, { 6, 2, 0, 0, 7 },
             { 1, 0, 1, 5, 6 }, { -3, 1, 2, 1, 3 } }) {
        Bitmap image(8, 8, kPaper);
        drawLine(image, c.x0, c.y0, c.x1, c.y1, 7);
        EXPECT_EQ(countValue(image, 7), c.pixels)
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
    Bitmap image(8, 8, kPaper);
    drawLine(image, 4, 4, 4, 4, 9);
    EXPECT_EQ(image.getPixel(4, 4), 9);
}

TEST(PolylineBends, ShortRunsAreCopiedAndLongRunsKeepTheirCorners)
{
    // The storage ends up with 46 entries: a run of 5 points, a separator, and an L of 40 points
    // whose corner is at (0, 19).
    CvPointStorage storage;
    for (int i = 0; i < 5; ++i)
        appendCvPoint(storage, { i, 0 });
    appendCvPoint(storage, kPolylineSeparator);
    // An L of 20 points down then 20 across.
    for (int i = 0; i < 20; ++i)
        appendCvPoint(storage, { 0, i });
    for (int i = 1; i <= 20; ++i)
        appendCvPoint(storage, { i, 19 });
    std::vector<CvPoint> out(200, kMissingPoint);
    ImagingOutputCapture capture;
    const int n = simplifyContours(storage, out.data(), 200);
    out.resize(static_cast<size_t>(n), kMissingPoint);
    // The short run and its separator take the first 6 entries, and the L needs at least its two
    // ends, so 8 is the least possible.
    ASSERT_GE(n, 8);
    EXPECT_EQ(std::vector<CvPoint>(out.begin(), out.begin() + 6),
        (std::vector<CvPoint> {
            { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, kPolylineSeparator }));
    EXPECT_EQ(out[6], (CvPoint { 0, 0 }));
    EXPECT_LT(n, 20);
    // One more entry follows the last real point, so the end of the L is second from the back.
    EXPECT_EQ(out[static_cast<size_t>(n) - 2], (CvPoint { 20, 19 }));
    // An output size equal to the number of stored entries, 46, is refused with 0. The buffer has
    // to be larger than the input, even though simplifying shortens it.
    EXPECT_EQ(simplifyContours(storage, out.data(), storage.count()), 0);
}

TEST(PolylineBends, SplittingCutsARunAtItsBend)
{
    // An L sampled every third pixel: 11 points down, 10 across.
    std::vector<CvPoint> points;
    // The corner (0, 30) is point 10 of 21.
    for (int i = 0; i <= 10; ++i)
        points.push_back({ 0, 3 * i });
    for (int i = 1; i <= 10; ++i)
        points.push_back({ 3 * i, 30 });
    std::vector<CvPoint> out;
    ImagingOutputCapture capture;
    // The return value counts output entries, not pieces: two pieces of start, end and separator
    // make 6. The cut falls at point 9, (0, 27), one sample before the corner, and that point is
    // shared by both pieces.
    EXPECT_EQ(splitAtBends(points.data(), 0, static_cast<int>(points.size()), out), 6);
    EXPECT_EQ(out,
        (std::vector<CvPoint> {
            { 0, 0 }, { 0, 27 }, kPolylineSeparator, { 0, 27 }, { 30, 30 }, kPolylineSeparator }));
    EXPECT_EQ(capture.text(), "   0 [  0   0]     9 [  0  27]   11  [  3  30]  pred [0.0 30.0] \n");

    // A run that turns back along itself is cut where it turns.
    std::vector<CvPoint> hairpin;
    // The run goes down column 0 to y 12 and returns in column 1, 26 points in all, so its two
    // ends lie side by side.
    for (int i = 0; i <= 12; ++i)
        hairpin.push_back({ 0, i });
    for (int i = 12; i >= 0; --i)
        hairpin.push_back({ 1, i });
    // Emptied so that entries 0 to 2 below are the first piece of this run.
    out.clear();
    splitAtBends(hairpin.data(), 0, static_cast<int>(hairpin.size()), out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], (CvPoint { 0, 0 }));
    EXPECT_EQ(out[2], kPolylineSeparator);
    // The cut need not hit the turn at y 12 exactly; anything from y 8 on is accepted.
    EXPECT_GE(out[1].y, 8);
}

} // namespace
