// Stroke extraction from thinned images drawn in the tests.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PointStorage.h"
#include "handwriting/imaging/StrokeExtraction.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Draws lines one pixel wide, passes them to extractStrokes and checks the segments, the kinds of
// their ends, the polyline points and the returned count. The extract helper gathers these results
// in one Extraction, and line does the drawing. Later tests put a real thinning step in front of
// the extraction and check the marking of lone pixels.
struct Extraction {
    KanjiSegments set;
    std::vector<CvPoint> points;
    int written = 0;
};

// The image comes by value, so a test can move in a drawing it is done with, or pass a second
// Bitmap and keep its own for another run, as the merge test does. The capture takes up what the
// extraction prints.
Extraction extract(Bitmap image, bool merge = false)
{
    Extraction result;
    ImagingOutputCapture quiet;
    result.written = extractStrokes(image, result.points, &result.set, merge);
    return result;
}

// Fills a rectangle with both ends included. The result is one pixel thin only if x0 equals x1 or
// y0 equals y1; a slanted pair of points would give a solid block.
void line(Bitmap& image, int x0, int y0, int x1, int y1)
{
    fillRect(image, x0, y0, x1, y1, kInk);
}

TEST(StrokeExtraction, AStraightLineIsOneSegmentWithFreeEnds)
{
    Bitmap image(40, 20, kPaper);
    line(image, 5, 10, 34, 10);
    const Extraction e = extract(std::move(image));
    ASSERT_EQ(e.set.nSegms, 1);
    const StrokeSegment& s = e.set.segments[0];
    EXPECT_EQ(s.term1, 1);
    EXPECT_EQ(s.term2, 1);
    EXPECT_EQ(s.dirClass, kHoriz);
    // The separator is counted too: two end points and one kPolylineSeparator make 3.
    EXPECT_EQ(e.written, 3);
    EXPECT_EQ(e.points, (std::vector<CvPoint> { { 5, 10 }, { 34, 10 }, kPolylineSeparator }));
}

TEST(StrokeExtraction, EmptyImagesAndMissingSets)
{
    const Extraction e = extract(Bitmap(20, 20, kPaper));
    EXPECT_EQ(e.set.nSegms, 0);
    EXPECT_EQ(e.written, 0);
    Bitmap image(40, 20, kPaper);
    line(image, 5, 10, 34, 10);
    std::vector<CvPoint> points;
    // The image has a line, yet without a set to fill the call returns 0 and adds no points.
    EXPECT_EQ(extractStrokes(image, points, nullptr, false), 0);
    EXPECT_TRUE(points.empty());
}

TEST(StrokeExtraction, TheArmsOfATJunctionEndOnTheNode)
{
    Bitmap image(40, 40, kPaper);
    line(image, 5, 10, 34, 10);
    // Starts at row 11, directly under the bar, so the bar pixel (20, 10) becomes the node.
    line(image, 20, 11, 20, 30);
    const Extraction e = extract(std::move(image));
    ASSERT_EQ(e.set.nSegms, 3);
    for (const StrokeSegment& s : e.set.segments) {
        // One end on the node (its start pixel has three ink neighbours), one free.
        EXPECT_EQ(std::min(s.term1, s.term2), 1);
        EXPECT_EQ(std::max(s.term1, s.term2), 3);
    }
    // The node cuts the bar in two, so it counts as two horizontal segments beside the one
    // upright.
    EXPECT_EQ(e.set.horiz, 2);
    EXPECT_EQ(e.set.verti, 1);
}

TEST(StrokeExtraction, ShortIsolatedStrokesStayAndCollinearPiecesMerge)
{
    Bitmap withDot(40, 30, kPaper);
    line(withDot, 2, 5, 32, 5);
    line(withDot, 2, 15, 32, 15);
    line(withDot, 10, 25, 11, 25);
    EXPECT_EQ(extract(std::move(withDot)).set.nSegms, 3);

    Bitmap pieces(40, 20, kPaper);
    line(pieces, 5, 10, 15, 10);
    // Columns 16 and 17 stay blank, a gap of two pixels that only the merging run bridges.
    line(pieces, 18, 10, 30, 10);
    EXPECT_EQ(extract(Bitmap(&pieces)).set.nSegms, 2);
    const Extraction merged = extract(Bitmap(&pieces), true);
    ASSERT_EQ(merged.set.nSegms, 1);
    // The merged length is the sum of the pieces, (15 - 5) + (30 - 18) = 22, not the 25 between
    // the outer ends.
    EXPECT_EQ(merged.set.segments[0].len, 10 + 12);
    EXPECT_EQ(merged.set.segments[0].startPt, (CvPoint { 5, 10 }));
    EXPECT_EQ(merged.set.segments[0].endPt, (CvPoint { 30, 10 }));
}

TEST(StrokeExtraction, ManyNodesKeepTheirOwnLabels)
{
    // A comb with 49 teeth: more nodes than eight-bit labels could tell apart.
    Bitmap image(200, 20, kPaper);
    line(image, 2, 5, 197, 5);
    // From 4 to 196 in steps of 4 gives (196 - 4) / 4 + 1 = 49 teeth.
    for (int x = 4; x <= 196; x += 4)
        line(image, x, 6, x, 15);
    const Extraction e = extract(std::move(image));
    int teeth = 0;
    for (const StrokeSegment& s : e.set.segments) {
        EXPECT_GE(std::min(s.term1, s.term2), 1);
        EXPECT_LE(std::max(s.term1, s.term2), 7);
        if (s.dirClass == kVerti) {
            ++teeth;
            // The lower tip of a tooth is free, so one of its ends must be 1. Rows 6 to 15 span 9,
            // the least length accepted below.
            EXPECT_EQ(std::min(s.term1, s.term2), 1);
            EXPECT_GE(s.len, 9);
        }
    }
    EXPECT_EQ(teeth, 49);
}

TEST(StrokeExtraction, BothThinningsFeedTheExtraction)
{
    for (const ThinningMethod method : { ThinningMethod::Skeleton, ThinningMethod::BinaryImage }) {
        Bitmap image(40, 40, kPaper);
        fillRect(image, 5, 8, 34, 12, kInk);
        thinBitmap(image, method);
        // All 40 * 40 = 1600 pixels must be ink or paper, with no working value left by either
        // method. This has to come before the image is moved into extract.
        EXPECT_EQ(countValue(image, kInk) + countValue(image, kPaper), 1600);
        const Extraction e = extract(std::move(image));
        ASSERT_EQ(e.set.nSegms, 1) << int(method);
        EXPECT_EQ(e.set.segments[0].dirClass, kHoriz);
    }
}

TEST(StrokeExtraction, IsolatedPixelsOfTheLabelAreMarked)
{
    Bitmap image = imageFromRows({ "#....", "...##", "....." });
    // The result is 0 although one pixel gets marked, so it is not a count. The lone pixel changes
    // to 26, while the touching pair in the second row keeps its ink.
    EXPECT_EQ(markIsolatedPixels(image, kInk), 0);
    EXPECT_EQ(image.getPixel(0, 0), 26);
    EXPECT_EQ(image.getPixel(3, 1), kInk);
}

} // namespace
