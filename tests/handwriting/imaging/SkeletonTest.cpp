// The skeleton of the bitmap thinning, with its optional steps.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/Skeleton.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Checks the bitmap thinning, first as a whole through skeletonize and then through the helper
// steps it can be built from. Switches carries the three flags in the order skeletonize takes
// them. The whole-image tests use kInk and kPaper, but the helpers work on 0 and 1, and the
// polarity differs: the notch test has ink 0 and the neighbourhood test has ink 1. Keep that in
// mind when moving a picture from one test to another.
struct Switches {
    bool preSmooth;
    bool acuteAngle;
    bool removeStairs;
};

TEST(Skeleton, ThinsToOnePixelLinesOfInkOnPaper)
{
    struct Case {
        const char* name;
        Bitmap image;
        Switches switches;
        int skeletonPixels;
    };
    Bitmap bar(30, 9, kPaper);
    // Both corners are included, so this is 20 columns (5 to 24) by 3 rows (3 to 5).
    fillRect(bar, 5, 3, 24, 5, kInk);
    Bitmap dot = imageFromRows({ ".....", ".....", "..#..", ".....", "....." });
    Bitmap labelled = imageFromRows({ ".....", ".222.", ".222.", ".222.", "....." });
    Bitmap paper(6, 6, kPaper);
    Case cases[] = {
        { "bar 3 x 20", Bitmap(&bar), { true, true, true }, 17 },
        { "bar without options", Bitmap(&bar), { false, false, false }, 17 },
        { "isolated pixel smoothed away", Bitmap(&dot), { true, false, false }, 0 },
        { "isolated pixel kept without smoothing", Bitmap(&dot), { false, false, false }, 1 },
        { "labels are paper", Bitmap(&labelled), { true, true, true }, 0 },
        { "no ink", Bitmap(&paper), { true, true, true }, 0 },
    };
    for (Case& c : cases) {
        skeletonize(c.image, c.switches.preSmooth, c.switches.acuteAngle, c.switches.removeStairs);
        EXPECT_EQ(countValue(c.image, kInk), c.skeletonPixels) << c.name;
        // No third value may survive. For the 5 x 5 labelled image with 0 ink this demands 25
        // paper pixels, so the nine label pixels must have turned into paper.
        EXPECT_EQ(countValue(c.image, kInk) + countValue(c.image, kPaper),
            c.image.width() * c.image.height())
            << c.name;
    }
    skeletonize(bar, true, true, true);
    // EXPECT_NE on two booleans asks that exactly one holds: ink for x from 7 to 23, paper
    // elsewhere. That is 23 - 7 + 1 = 17 pixels, all on the middle row.
    for (int x = 0; x < bar.width(); ++x)
        EXPECT_NE(bar.getPixel(x, 4) == kInk, x < 7 || x > 23) << x;
}

TEST(Skeleton, AcuteAngleEmphasisDeepensANotchOncePerLevel)
{
    // A solid 13 x 13 square (ink 0) in a paper frame (1), notched at rows 0 and 1 of column 6.
    Bitmap work(15, 15, 1);
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c)
            work.setAt(r, c, 0);
    }
    work.setAt(1, 7, 1);
    work.setAt(2, 7, 1);
    // Row 3, column 7 is the ink pixel just under the notch, so a template fits there; one column
    // to the left it does not.
    EXPECT_TRUE(acuteTemplateMatch(work, 3, 7, 1));
    EXPECT_FALSE(acuteTemplateMatch(work, 3, 6, 5));
    emphasizeAcuteAngles(work);
    // The notch was two rows deep and must now be five: rows 3, 4 and 5 turned to paper, one for
    // each of the levels 5, 3 and 1.
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c)
            EXPECT_EQ(work.getAt(r, c), c == 7 && r <= 5 ? 1 : 0) << r - 1 << "," << c - 1;
    }

    // Nothing fits at level 5 on a wide notch: levels 3 and 1 are not tried either.
    Bitmap wide(15, 15, 1);
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c)
            wide.setAt(r, c, c >= 5 && c <= 9 && r <= 3 ? 1 : 0);
    }
    Bitmap before(&wide);
    emphasizeAcuteAngles(wide);
    EXPECT_EQ(rowsOf(wide), rowsOf(before));
}

TEST(Skeleton, NeighbourhoodMeasuresOnAWorkingImage)
{
    // Ink 1, paper 0: a centre with ink to the east and north.
    Bitmap image(3, 3, 0);
    // setAt takes the row before the column, so (1, 2) is east of the centre and (0, 1) is north.
    image.setAt(1, 1, 1);
    image.setAt(1, 2, 1);
    image.setAt(0, 1, 1);
    EXPECT_EQ(countSetNeighbours(image, 1, 1), 2);
    EXPECT_EQ(countClearNeighbours(image, 1, 1), 6);
    EXPECT_EQ(countTransitions(image, 1, 1), 2);
    // Filling the north-east corner joins the two separate neighbours into one run around the
    // centre, so the transitions drop from 2 to 1.
    image.setAt(0, 2, 1);
    EXPECT_EQ(countTransitions(image, 1, 1), 1);
}

TEST(Skeleton, StaircaseRemovalDropsTheCornerPixel)
{
    const std::vector<std::string> rows { "........", ".###....", ".#.#....", "....#...",
        ".....#..", "........", "........", "........" };
    Bitmap withStairs = imageFromRows(rows);
    Bitmap withoutStairs = imageFromRows(rows);
    // The two calls differ only in the last flag, so a difference between the images comes from
    // the staircase step.
    skeletonize(withStairs, true, true, true);
    skeletonize(withoutStairs, true, true, false);
    EXPECT_EQ(rowsOf(withStairs),
        std::vector<std::string>({ "........", ".##.....", "...#....", "....#...", "........",
            "........", "........", "........" }));
    // This is the corner pixel that the run above dropped. Its neighbours at (1, 2) and (2, 3)
    // touch diagonally, so the line stays connected without it.
    EXPECT_EQ(withoutStairs.getAt(1, 3), kInk);
}

} // namespace
