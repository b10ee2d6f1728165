// The stroke-order pictograms: the grid of cells, one stroke's pictogram and the view with
// and without data.

#include "KanjiTestSupport.h"

#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiTables.h"
#include "kanji/StrokeInfo.h"
#include "kanji/gui/StrokeView.h"

#include "support/EngineTestSupport.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

TEST(StrokeCellLayout, CellsColumnsRowsAndOffsets)
{
    struct Case {
        int strokes;
        int width;
        int height;
        StrokeCellLayout layout;
    };
    const std::vector<Case> cases {
        { 12, 94, 94, { 16, 5, 3, 7, 23 } },
        { 5, 94, 94, { 16, 5, 1, 7, 39 } },
        // Too low for three rows of 16: cells of 30 / 3 + 1, then 8 columns and 2 rows.
        { 12, 94, 30, { 11, 8, 2, 3, 4 } },
        // Too low even then: the grid overruns the view and stays centred.
        { 4, 40, 30, { 16, 2, 2, 4, -1 } },
        // Narrower than a cell: one column.
        { 3, 10, 50, { 16, 1, 3, -3, 1 } },
    };
    for (const Case& c : cases) {
        const StrokeCellLayout got = strokeCellLayout(c.strokes, c.width, c.height);
        EXPECT_EQ(got.cell, c.layout.cell) << c.strokes << " in " << c.width << "x" << c.height;
        EXPECT_EQ(got.columns, c.layout.columns)
            << c.strokes << " in " << c.width << "x" << c.height;
        EXPECT_EQ(got.rows, c.layout.rows) << c.strokes << " in " << c.width << "x" << c.height;
        EXPECT_EQ(got.offsetX, c.layout.offsetX)
            << c.strokes << " in " << c.width << "x" << c.height;
        EXPECT_EQ(got.offsetY, c.layout.offsetY)
            << c.strokes << " in " << c.width << "x" << c.height;
    }
}

TEST(StrokePictogram, ShapesOfLetters)
{
    Rect cell;
    rectSet(cell, 0, 0, 16, 16);
    QPainterPath nothing;
    addStrokePictogram(nothing, "E", 1, cell);
    addStrokePictogram(nothing, "f", 1, cell);
    EXPECT_TRUE(nothing.isEmpty());

    // A lone F: across the middle of the cell, then the arrow head of a step right.
    QPainterPath right;
    addStrokePictogram(right, "F", 1, cell);
    ASSERT_GE(right.elementCount(), 2);
    EXPECT_EQ(QPointF(right.elementAt(0)), QPointF(2.5, 8.5));
    EXPECT_EQ(QPointF(right.elementAt(1)), QPointF(14.5, 8.5));
    EXPECT_EQ(right.elementCount(), 2 + 4);
    EXPECT_EQ(QPointF(right.elementAt(2)), QPointF(13.5, 7.5));
    EXPECT_EQ(QPointF(right.elementAt(3)), QPointF(13.5, 9.5));

    // Letters outside the table add no step; "Fb" goes right, then down.
    QPainterPath turn;
    addStrokePictogram(turn, "Fxb", 3, cell);
    ASSERT_GE(turn.elementCount(), 3);
    EXPECT_LT(turn.elementAt(0).x, turn.elementAt(1).x);
    EXPECT_EQ(turn.elementAt(0).y, turn.elementAt(1).y);
    EXPECT_EQ(turn.elementAt(1).x, turn.elementAt(2).x);
    EXPECT_LT(turn.elementAt(1).y, turn.elementAt(2).y);
}

class StrokeViewTest : public testing::Test {
protected:
    StrokeViewTest()
    {
        // 亜 (kanji 0) has 7 strokes; 唖 (kanji 1) has no record.
        std::string text;
        for (int k = 1; k <= 24; ++k) {
            text.append(1, '\r').append(std::to_string(k)).append(1, '\r');
            if (k == 7) {
                text.append(1, static_cast<char>(kSjisCode[0] >> 8));
                text.append(1, static_cast<char>(kSjisCode[0] & 0xFF));
                text.append("FBFbAMBC");
            }
        }
        writeFile(mDir.file("stroke_order"), text);
        mInfo = std::make_unique<StrokeInfo>(mDir.file("stroke_order").string());
        mView.setStrokeInfo(mInfo.get());
        mView.resize(102, 102);
    }

    // Rows of the view's inner area holding ink (anything darker than the background).
    std::vector<int> inkedRows()
    {
        const QImage image = mView.grab().toImage();
        const QColor background = image.pixelColor(image.width() / 2, 2);
        std::vector<int> rows;
        for (int y = 4; y < image.height() - 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x) {
                if (image.pixelColor(x, y) != background) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    LoadedFixtureKanji mKanji;
    TempDir mDir;
    std::unique_ptr<StrokeInfo> mInfo;
    ScopedGlobal<KanjiTable<uint8_t>> mMarks { gHasStrokeOrder, KanjiTable<uint8_t> {} };
    StrokeView mView;
};

TEST_F(StrokeViewTest, SevenStrokesInTwoCentredRows)
{
    mView.setKanji(0);
    EXPECT_EQ(mView.kanji(), 0);
    const std::vector<int> rows = inkedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(mInfo->kanjiCount(), 1) << "the first drawing marks the kanji";
    // Inner area 100 x 100 at (1, 1), less 3 each side: 94 x 94 with two rows of 16 from
    // y 1 + 3 + (94 - 32) / 2 = 35 to 67.
    EXPECT_GE(rows.front(), 35);
    EXPECT_LE(rows.back(), 67);
}

TEST_F(StrokeViewTest, WithoutDataTheViewSaysSoInItsMiddleBand)
{
    mView.setKanji(1);
    const std::vector<int> rows = inkedRows();
    ASSERT_FALSE(rows.empty());
    // The band of 18 points in the middle of the 94-point area: y 4 + 38 to 4 + 56.
    EXPECT_GE(rows.front(), 42);
    EXPECT_LE(rows.back(), 60);

    mView.setKanji(-1);
    EXPECT_FALSE(inkedRows().empty());

    const ScopedGlobal off(gShowStrokeOrder, int16_t(0));
    EXPECT_TRUE(inkedRows().empty());
}

} // namespace
