// Learning the stroke colours, the matrix of stroke indexes with its crossing rule, the
// outline trace, the outline bytes and the page numbers, over tiny hand-drawn images.

#include "kanji/BitMatrix.h"
#include "kanji/StrokeColors.h"

#include "support/MessageCapture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Stroke n of the drawings is "n"; "." is white.
const StrokeColorList kPalette { 0xE00000, 0x00A000, 0x0000E0, 0xC0C000, 0x00C0C0 };

StrokeImage drawing(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so the rows must be equally long, and at least one is
    // needed.
    StrokeImage image { static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {} };
    for (const std::string& row : rows)
        for (const char pixel : row)
            image.pixels.push_back(pixel == '.' ? 0xFFFFFF : kPalette[pixel - '1']);
    return image;
}

std::vector<uint8_t> bytes(const QByteArray& data)
{
    // The elements become unsigned here, so the end mark compares as 250 and not as a negative
    // char.
    return { data.begin(), data.end() };
}

TEST(StrokeColorsTest, OnlyAProductAboveNinetyNineHundredthsIsWhite)
{
    struct Case {
        double red, green, blue;
        bool white;
    };
    // The three parts are multiplied and the limit itself is not white. Three times 0.995 gives
    // about 0.985 and fails, though a single 0.995 passes.
    for (const Case& c : { Case { 1.0, 1.0, 0.99, false }, Case { 1.0, 1.0, 0.995, true },
             Case { 1.0, 1.0, 1.0, true }, Case { 0.995, 0.995, 0.995, false },
             Case { 0.9, 0.0, 0.0, false } })
        EXPECT_EQ(isWhiteColor(c.red, c.green, c.blue), c.white)
            << c.red << ' ' << c.green << ' ' << c.blue;
    EXPECT_TRUE(isWhitePixel(0xFFFFFF));
    EXPECT_TRUE(isWhitePixel(0xFFFFFE));
    // 0xFE is about 0.996 of full brightness: one such part is still white, but three multiply to
    // about 0.988.
    EXPECT_FALSE(isWhitePixel(0xFEFEFE));
    EXPECT_FALSE(isWhitePixel(0xFFFFF0));
}

TEST(StrokeColorsTest, ColoursAreLearntOneStrokeCountAtATime)
{
    MessageCapture log;
    StrokeColorList colors;
    EXPECT_EQ(learnStrokeColor(drawing({ "..1.", "..1." }), colors), StrokeLearning::LearntColor);
    EXPECT_EQ(colors, StrokeColorList { kPalette[0] });

    // Colours 2 and 3 are both new here, so it cannot be told which stroke came first. The image
    // is refused and the list keeps its one colour.
    EXPECT_EQ(learnStrokeColor(drawing({ "1.2.", "1.3." }), colors), StrokeLearning::Refused);
    EXPECT_TRUE(log.lines().contains("[colorArray count]!= [_colorList count]+1"));
    EXPECT_TRUE(log.lines().contains("more than one unknown color"));
    EXPECT_EQ(colors.size(), 1u);

    EXPECT_EQ(learnStrokeColor(drawing({ "2..1", "2..1" }), colors), StrokeLearning::LearntColor);
    EXPECT_EQ(colors, (StrokeColorList { kPalette[0], kPalette[1] }));
    // The image that taught a colour is fed again to be traced.
    EXPECT_EQ(learnStrokeColor(drawing({ "2..1", "2..1" }), colors), StrokeLearning::Process);
    // An image whose colours are all known is processed, even if it shows fewer strokes than the
    // list holds.
    EXPECT_EQ(learnStrokeColor(drawing({ "...1" }), colors), StrokeLearning::Process);
    EXPECT_EQ(colors.size(), 2u);
}

TEST(BitMatrixTest, ACrossedPixelBelongsToTheStrokeOnBothItsSides)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int x, y, index;
        bool belongs;
    };
    const MessageCapture log; // most drawings lack stroke 1
    // Six pixels between the middle one and the stroke's own colour put that colour exactly seven
    // away; one more in the next case makes it eight on the left side.
    const std::string seven(6, '3');
    // The index starts at 0, so index 1 asks about stroke "2". A pixel of another colour belongs
    // to it if its own colour lies on both sides along a row, column or diagonal, at most seven
    // pixels away and with no white between.
    const std::vector<Case> cases {
        { "own colour", { "2" }, 0, 0, 1, true },
        { "white", { "2.2" }, 1, 0, 1, false },
        { "outside", { "2" }, 1, 0, 1, false },
        { "in a row", { "232" }, 1, 0, 1, true },
        { "passing other strokes", { "24332" }, 2, 0, 1, true },
        { "white stops the look", { "2.32" }, 2, 0, 1, false },
        { "one side only", { "233" }, 1, 0, 1, false },
        { "seven away", { "2" + seven + "3" + seven + "2" }, 7, 0, 1, true },
        { "eight away", { "23" + seven + "3" + seven + "2" }, 8, 0, 1, false },
        { "in a column", { "2", "3", "2" }, 0, 1, 1, true },
        { "down a diagonal", { "2..", ".3.", "..2" }, 1, 1, 1, true },
        { "up a diagonal", { "..2", ".3.", "2.." }, 1, 1, 1, true },
        { "the first stroke takes nothing", { "121", "1.1" }, 1, 0, 0, false },
    };
    for (const Case& c : cases) {
        const BitMatrix matrix(drawing(c.rows), kPalette);
        EXPECT_EQ(matrix.BelongsTo(c.x, c.y, c.index), c.belongs) << c.what;
    }
}

TEST(BitMatrixTest, ColourCountIsTheHighestIndexPlusOneAndAGapIsLogged)
{
    MessageCapture log;
    const BitMatrix matrix(drawing({ "1.3", "1.3" }), kPalette);
    // Indexes 0 and 2 occur, so the count is 3 although only two colours are present.
    EXPECT_EQ(matrix.colorCount(), 3);
    EXPECT_TRUE(log.lines().contains("BitMatrix colors error"));
    EXPECT_EQ(matrix.ColorAt(1, 0), BitMatrix::kNoColor);
    EXPECT_EQ(matrix.ColorAt(3, 0), BitMatrix::kOutside);

    // The missing stroke ends the kanji's data.
    EXPECT_EQ(bytes(traceKanjiStrokes(matrix, static_cast<int>(kPalette.size()))),
        (std::vector<uint8_t> { 1, 0, 1, 2, 0, 2, 0, 0, 250 }));
}

TEST(BitMatrixTest, OnePixelIsTracedClockwiseFromItsTopRightCorner)
{
    const BitMatrix matrix(drawing({ ".....", "..1..", "....." }), kPalette);
    std::vector<StrokePoint> points(10);
    // A StrokePoint here is row, then column, of a pixel corner. The pixel at row 1, column 2
    // starts at (1, 3), its top right corner. The bytes below swap each pair to column, then row,
    // and 250 closes the outline.
    ASSERT_EQ(matrix.TraceColor(0, points), 4);
    EXPECT_EQ(std::vector(points.begin(), points.begin() + 4),
        (std::vector<StrokePoint> { { 1, 3 }, { 2, 3 }, { 2, 2 }, { 1, 2 } }));
    EXPECT_EQ(matrix.TraceColor(1, points), 0);
    EXPECT_EQ(bytes(traceKanjiStrokes(matrix, 5)),
        (std::vector<uint8_t> { 3, 1, 3, 2, 2, 2, 2, 1, 250 }));
}

TEST(BitMatrixTest, CrossingStrokesKeepWholeOutlines)
{
    // Stroke 3 is painted over stroke 2 where they cross; both still trace as rectangles.
    const BitMatrix matrix(drawing({ "1.3..", "22222", "22322", "..3.." }), kPalette);
    // At column 2, row 1 shows stroke 2 between pixels of stroke 3, and row 2 shows stroke 3
    // between pixels of stroke 2. Both pixels count for both strokes, so each outline needs only
    // four corners.
    EXPECT_EQ(bytes(traceKanjiStrokes(matrix, 5)),
        (std::vector<uint8_t> { 1, 0, 1, 1, 0, 1, 0, 0, 250, 5, 1, 5, 3, 0, 3, 0, 1, 250, 3, 0, 3,
            4, 2, 4, 2, 0, 250 }));
}

TEST(BitMatrixTest, TraceEndsAtACornerWithNoBoundary)
{
    const BitMatrix matrix(drawing({ "....", ".11.", ".11.", "...." }), kPalette);
    std::vector<StrokePoint> points(100);
    // Outside every region, and inside one: nothing to follow either way, and no endless walk.
    EXPECT_EQ(matrix.TraceContour(0, 0, 0, 'R', points), 0);
    // Corner (2, 2) is the middle of the two by two square, with stroke pixels on all four sides.
    EXPECT_EQ(matrix.TraceContour(2, 2, 0, 'R', points), 0);
}

TEST(BitMatrixTest, AKanjiThatDoesNotFitIsLeftOutWhole)
{
    MessageCapture log;
    const BitMatrix matrix(drawing({ "1.2" }), kPalette);
    // Two outlines of four points take 2 * (4 * 2 + 1) = 18 bytes. With room for 17 the result is
    // empty, not just the first outline.
    EXPECT_EQ(bytes(traceKanjiStrokes(matrix, 5, 18)),
        (std::vector<uint8_t> { 1, 0, 1, 1, 0, 1, 0, 0, 250, 3, 0, 3, 1, 2, 1, 2, 0, 250 }));
    EXPECT_TRUE(traceKanjiStrokes(matrix, 5, 17).isEmpty());
    EXPECT_TRUE(log.lines().last().contains("does not fit"));

    std::vector<uint8_t> buffer(4, 0);
    const std::vector<StrokePoint> two { { 1, 2 }, { 3, 4 } };
    // Two points need four bytes plus the end mark, one more than the buffer holds. Nothing may be
    // written before the refusal.
    EXPECT_FALSE(BitMatrix::WritePoints(two, buffer, 0));
    EXPECT_EQ(buffer, std::vector<uint8_t>(4, 0));
}

TEST(StrokeColorsTest, PagesHoldTwentyFourKanjiAndSkipThirtyNineAndForty)
{
    struct Case {
        long position;
        int page;
    };
    // The page is position / 24 + 1, with 2 added from 39 on: 911 gives 38, while 912 gives 39 and
    // so becomes 41.
    for (const Case& c : { Case { 0, 1 }, Case { 23, 1 }, Case { 24, 2 }, Case { 888, 38 },
             Case { 911, 38 }, Case { 912, 41 }, Case { 935, 41 }, Case { 936, 42 } })
        EXPECT_EQ(strokePageNumber(c.position), c.page) << c.position;
    EXPECT_EQ(strokePageFileName(1), "IER001.png");
    EXPECT_EQ(strokePageFileName(41), "IER041.png");
}

} // namespace
