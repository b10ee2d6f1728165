// The binary image library: its Zhang-Suen thinning, pre-smoothing and contour peeling.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/BinaryImage.h"
#include "handwriting/imaging/ImagingOutput.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// '#' becomes ink, '.' paper, in the given values.
std::unique_ptr<ImageRecord> imageOf(
    const std::vector<std::string>& rows, uint8_t ink, uint8_t paper)
{
    // The width comes from the first row, so rows must not be empty and no row may be shorter than
    // the first, or the indexing below runs past its end.
    auto image = newimage(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int r = 0; r < image->rows(); ++r) {
        for (int c = 0; c < image->columns(); ++c)
            image->at(r, c)
                = rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#' ? ink : paper;
    }
    return image;
}

// '#' where the pixel is ink; with inside set, the interior rows and columns only.
std::vector<std::string> rowsOf(const ImageRecord& image, uint8_t ink, bool inside = false)
{
    // Thinning leaves different values on the frame than inside it, so a caller comparing
    // skeletons asks for the interior and gets rows two shorter and two narrower.
    const int margin = inside ? 1 : 0;
    std::vector<std::string> rows;
    for (int r = margin; r < image.rows() - margin; ++r) {
        std::string row;
        for (int c = margin; c < image.columns() - margin; ++c)
            row += image.at(r, c) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(BinaryImage, NewimageRefusesANegativeSize)
{
    // The capture has to exist before the call whose message it is to hold.
    ImagingOutputCapture capture;
    EXPECT_EQ(newimage(-1, 4), nullptr);
    EXPECT_EQ(capture.text(), "Error: Bad image size (-1,4)\n");
    const auto image = newimage(2, 3);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->header().rows, 2);
    EXPECT_EQ(image->header().columns, 3);
    EXPECT_EQ(image->header().originRow, 0);
}

TEST(BinaryImage, ZhangSuenThinsToOnePixelAndLeavesItsValuesInPlace)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> skeleton;
    };
    // Skeletons are given for the interior, without the frame. The bar's ink covers image columns
    // 1 to 9 in rows 1 to 3; what remains is row 2, columns 3 to 8, so the ends shrink along with
    // the thickness.
    const Case cases[] = {
        { "single framed pixel", { "...", ".#.", "..." }, { "#" } },
        { "bar three wide",
            { "...........", ".#########.", ".#########.", ".#########.", "..........." },
            { ".........", "..######.", "........." } },
    };
    for (const Case& c : cases) {
        auto image = imageOf(c.rows, 0, 1);
        // Thinning works in place with 0 as ink and 1 as paper, the reverse of the values the
        // contour tests below use.
        thinZhangSuen(*image);
        EXPECT_EQ(rowsOf(*image, 0, true), c.skeleton) << c.name;
        for (int r = 0; r < image->rows(); ++r) {
            for (int col = 0; col < image->columns(); ++col) {
                // Interior pixels come out as 0 or 255 while the frame still holds 0 or 1, so the
                // two need separate checks. Code reading the result must not take 1 for paper
                // everywhere.
                const bool frame
                    = r == 0 || col == 0 || r == image->rows() - 1 || col == image->columns() - 1;
                const uint8_t v = image->at(r, col);
                if (frame)
                    EXPECT_TRUE(v == 0 || v == 1) << c.name;
                else
                    EXPECT_TRUE(v == 0 || v == 255) << c.name;
            }
        }
    }
}

TEST(BinaryImage, PreSmoothingRemovesEndPixels)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> after;
    };
    // The five-pixel line vanishes in a single call, so removal is not limited to the two pixels
    // that are ends at the start. In the bar two wide each pixel has three neighbours, and none is
    // removed.
    const Case cases[] = {
        { "isolated pixel", { ".....", "..#..", "....." }, { ".....", ".....", "....." } },
        { "bar two wide kept", { "......", ".####.", ".####.", "......" },
            { "......", ".####.", ".####.", "......" } },
        { "line one wide eaten whole", { ".......", ".#####.", "......." },
            { ".......", ".......", "......." } },
        // Ink on the frame: its neighbours outside the image count as paper.
        { "ink in the corner", { "#..", "...", "..." }, { "...", "...", "..." } },
    };
    for (const Case& c : cases) {
        auto image = imageOf(c.rows, 0, 1);
        imagePreSmooth(*image);
        EXPECT_EQ(rowsOf(*image, 0), c.after) << c.name;
    }
}

TEST(BinaryImage, ContourQueuesStopAtTwenty)
{
    // 25 separate 2 x 2 blocks.
    std::vector<std::string> rows(17, std::string(17, '.'));
    // Blocks start at rows and columns 1, 4, 7, 10 and 13, which leaves one line of paper between
    // them, so no two blocks share a contour.
    for (int by = 0; by < 5; ++by) {
        for (int bx = 0; bx < 5; ++bx) {
            // k counts through the four pixels of a block: k / 2 is the row offset and k % 2 the
            // column offset, so k = 3 gives the lower right one.
            for (int k = 0; k < 4; ++k)
                rows[static_cast<size_t>(1 + 3 * by + k / 2)]
                    [static_cast<size_t>(1 + 3 * bx + k % 2)]
                    = '#';
        }
    }
    auto image = imageOf(rows, 1, 0);
    ImagingOutputCapture capture;
    const auto queues = traceContourQueues(*image);
    // Five of the 25 blocks get no queue, and the message reports the limited number, not the
    // number of blocks.
    EXPECT_EQ(queues.size(), 20u);
    EXPECT_EQ(capture.text(), "Found 20 queues.\n");
    // The first queue belongs to the top left block and begins at that block's top left pixel.
    EXPECT_EQ(queues.front().front().row, 1);
    EXPECT_EQ(queues.front().front().column, 1);
}

TEST(BinaryImage, ContourPeelingThinsABarAndKeepsItsValuesBinary)
{
    // The bar is 5 rows by 10 columns, 50 ink pixels, of which peeling must leave at least one and
    // fewer than 20.
    auto image = imageOf({ "............", ".##########.", ".##########.", ".##########.",
                             ".##########.", ".##########.", "............" },
        1, 0);
    ImagingOutputCapture capture;
    thinByContourQueues(*image);
    int ink = 0;
    for (int r = 0; r < image->rows(); ++r) {
        for (int c = 0; c < image->columns(); ++c) {
            // With values held to 0 and 1, the plain sum below is the number of ink pixels.
            EXPECT_LE(image->at(r, c), 1);
            ink += image->at(r, c);
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, 20);
    // Ink touching the frame: its neighbours outside the image are never read.
    auto edge = imageOf({ "####", "####", "####" }, 1, 0);
    // There is no expectation on the result here; the call just has to return.
    thinByContourQueues(*edge);
}

TEST(BinaryImage, TheContourOfABlockStartsAtItsTopLeftAndWalksDownFirst)
{
    const auto image = imageOf({ ".....", ".###.", ".###.", ".###.", "....." }, 1, 0);
    const ContourQueue contour = traceContour(*image);
    // A 3 x 3 block has nine pixels, and its centre is not on the contour, which leaves eight.
    ASSERT_EQ(contour.size(), 8u);
    EXPECT_EQ(contour[0].row, 1);
    EXPECT_EQ(contour[0].column, 1);
    // The second point is (2, 1), below the start and not to its right, so the walk runs
    // counter-clockwise as seen on screen.
    EXPECT_EQ(contour[1].row, 2);
    EXPECT_EQ(contour[1].column, 1);
}

} // namespace
