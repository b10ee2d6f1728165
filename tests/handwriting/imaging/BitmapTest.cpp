// The byte bitmap's storage and pixel rules, and the boundary diagnostic on it.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/BoundaryTrace.h"
#include "handwriting/imaging/ImagingOutput.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

TEST(Bitmap, ReadsOutsideTheImageOrOnAnEmptyOneGivePaperAndWritesThereChangeNothing)
{
    // Four columns by three rows, so valid columns are 0 to 3 and valid rows 0 to 2; the cases
    // below lie one step past each side and past the lower right corner.
    Bitmap image(4, 3, kInk);
    struct Case {
        int column;
        int row;
    };
    for (const Case c : { Case { -1, 0 }, { 4, 0 }, { 0, -1 }, { 0, 3 }, { 4, 3 } }) {
        EXPECT_EQ(image.getPixel(c.column, c.row), kPaper) << c.column << "," << c.row;
        image.setPixel(c.column, c.row, 7);
    }
    // All 12 pixels are still ink, so no write outside landed on a pixel of a neighbouring row.
    EXPECT_EQ(countValue(image, kInk), 12);
    const Bitmap empty;
    EXPECT_EQ(empty.map(), nullptr);
    EXPECT_EQ(empty.getPixel(0, 0), kPaper);
    // getAt takes the row first, getPixel the column. Read the other way round, (2, 3) would lie
    // below the last row and give paper.
    EXPECT_EQ(image.getAt(2, 3), image.getPixel(3, 2));
}

TEST(Bitmap, ResizeResetsTheKanjiKeepsTheBoundsAndFreesPixelsBelowOnePixel)
{
    Bitmap image(3, 3, 0);
    image.kanji = 12;
    image.bounds = CvRect(1, 2, 3, 4);
    // A width of 0 is enough to free the pixels, whatever the height. The bounds survive, so after
    // a resize they may describe an image that is gone.
    image.resize(0, 5, kPaper);
    EXPECT_EQ(image.map(), nullptr);
    EXPECT_EQ(image.kanji, -1);
    EXPECT_EQ(image.bounds, CvRect(1, 2, 3, 4));
    EXPECT_EQ(image.rowPointer(0), nullptr);
    // A freed bitmap can be resized again; the third argument fills the new pixels, 2 x 2 = 4 of
    // them.
    image.resize(2, 2, 9);
    EXPECT_EQ(countValue(image, 9), 4);
}

TEST(Bitmap, TheCopyOwnsItsPixels)
{
    Bitmap source(3, 2, kInk);
    source.kanji = 5;
    // Copying goes through a pointer and takes the pixels but not the kanji number, which starts
    // at -1. A caller that needs the number must set it on the copy.
    Bitmap copy(&source);
    copy.setPixel(1, 1, kPaper);
    EXPECT_EQ(source.getPixel(1, 1), kInk);
    EXPECT_EQ(copy.kanji, -1);
    // The cast makes the argument a bitmap pointer, so this reaches the same constructor as the
    // copy above; a null source gives a bitmap without pixels.
    EXPECT_EQ(Bitmap(static_cast<const Bitmap*>(nullptr)).map(), nullptr);
}

TEST(Bitmap, BinarizingTurnsGreyBelow127IntoInk)
{
    // The three pixels hold 0, 126 and 127, so the last two sit on either side of the threshold.
    Bitmap image(3, 1, 0);
    image.setPixel(1, 0, 126);
    image.setPixel(2, 0, 127);
    binarizeBitmap(image);
    EXPECT_EQ(rowsOf(image), std::vector<std::string>({ "##." }));
}

TEST(Bitmap, InkBoundsOfPixelsOtherThanPaperOrZero)
{
    // The ink at (2, 1) and the zero at (3, 2) both differ from paper, giving a box of 2 x 2 from
    // (2, 1). Paper itself is not zero, so the other mode spans the full width of 6.
    const Bitmap image = imageFromRows({ "......", "..#...", "...0..", "......" });
    const InkBox notPaper = inkBounds(image, InkBoundsOf::NotPaper);
    EXPECT_EQ(notPaper.x, 2);
    EXPECT_EQ(notPaper.y, 1);
    EXPECT_EQ(notPaper.width, 2);
    EXPECT_EQ(notPaper.height, 2);
    const InkBox notZero = inkBounds(image, InkBoundsOf::NotZero);
    EXPECT_EQ(notZero.x, 0);
    EXPECT_EQ(notZero.width, 6);
    // With no matching pixel the width is zero or less, and callers have to test it before using
    // the box.
    EXPECT_LE(inkBounds(Bitmap(4, 4, kPaper), InkBoundsOf::NotPaper).width, 0);
}

TEST(BoundaryTrace, TheSquareGivesNinePointsAndFourSegments)
{
    Bitmap image = imageFromRows({ ".....", ".###.", ".###.", ".###.", "....." });
    ImagingOutputCapture capture;
    const auto segments = boundarySegments(&image);
    ASSERT_TRUE(segments);
    // Each entry holds the two ends of one segment, and each segment starts where the one before
    // ended. The empty entry at the back closes the group.
    const BoundarySegments expected { { 1, 1, 3, 2 }, { 3, 2, 2, 3 }, { 2, 3, 1, 2 },
        { 1, 2, 1, 1 }, {} };
    EXPECT_EQ(*segments, expected);
    // The ring has eight pixels and the start is listed again, hence nine points. The segment
    // lines print each point with its coordinates swapped: the end stored as 3, 2 appears as 2, 3.
    EXPECT_EQ(capture.text(),
        "GROUP 0:\n\nBoundary:\n"
        "[  1,   1]\n[  2,   1]\n[  3,   1]\n[  3,   2]\n[  3,   3]\n"
        "[  2,   3]\n[  1,   3]\n[  1,   2]\n[  1,   1]\n"
        "Vector segments:\n"
        "[  1,  1] -> [  2,   3]\n[  2,  3] -> [  3,   2]\n[  3,  2] -> [  2,   1]\n"
        "[  2,  1] -> [  1,   1]\n");
    // The centre was stripped, the ring traced.
    EXPECT_EQ(countValue(image, kConsumedInk), 9);
}

TEST(BoundaryTrace, SmallAndMissingImages)
{
    ImagingOutputCapture capture;
    Bitmap dot = imageFromRows({ "...", ".#.", "..." });
    const auto dotSegments = boundarySegments(&dot);
    ASSERT_TRUE(dotSegments);
    // A single pixel has no segment, so just the closing empty entry is left. This differs from
    // paper, null and empty bitmaps below, which give no result at all.
    EXPECT_EQ(*dotSegments, BoundarySegments { {} });

    Bitmap paper(4, 4, kPaper);
    EXPECT_FALSE(boundarySegments(&paper));
    EXPECT_FALSE(boundarySegments(nullptr));
    Bitmap empty;
    EXPECT_FALSE(boundarySegments(&empty));
    EXPECT_NE(capture.text().find("empty bitmap\n"), std::string::npos);
    EXPECT_EQ(capture.text().find("Skew"), std::string::npos);
}

TEST(BoundaryTrace, AnObjectOnTheBorderKeepsItsBorderPixelsInTheRing)
{
    // In the 3 x 3 object at the left border just the centre has ink on all sides and is stripped.
    // The second object is two rows high, so each of its pixels touches the border and stays.
    Bitmap image = imageFromRows({ "###.", "###.", "###." });
    stripInterior(image);
    EXPECT_EQ(rowsOf(image), std::vector<std::string>({ "###.", "#0#.", "###." }));
    Bitmap flat = imageFromRows({ "####", "####" });
    stripInterior(flat);
    EXPECT_EQ(rowsOf(flat), std::vector<std::string>({ "####", "####" }));
}

TEST(BoundaryTrace, TheTruncatingDistanceCountsNearPointsAsOnTheChord)
{
    struct Case {
        int p[2], a[2], b[2];
        int64_t distance;
    };
    // Distances are squared. For the first case the exact value is 4 / 5 = 0.8, cut to 0. Past an
    // end the nearer end counts: from (5, 0) to (3, 0) is 2, squared 4. Without a chord it is the
    // distance to the point, 4 + 4 = 8.
    const Case cases[] = {
        { { 3, 1 }, { 1, 1 }, { 3, 2 }, 0 }, // truncated to 0: treated as lying on the chord
        { { 0, 0 }, { 1, 0 }, { 3, 0 }, 1 }, // before the start
        { { 5, 0 }, { 1, 0 }, { 3, 0 }, 4 }, // beyond the end
        { { 2, 2 }, { 0, 0 }, { 0, 0 }, 8 }, // no chord
        { { 2, 3 }, { 0, 0 }, { 4, 0 }, 9 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentDistance2(c.p[0], c.p[1], c.a[0], c.a[1], c.b[0], c.b[1]), c.distance)
            << c.p[0] << "," << c.p[1];
}

} // namespace
