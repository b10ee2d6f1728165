// The kanji grid over the Debian kanjidic and the generated component tables and pictures: the
// 12-stroke kanji, sorted by grade and drawn with rare kanji dimmed, and the component images.

#include "KanjiTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/names/DictKinds.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "kanji/gui/ComponentPictures.h"
#include "kanji/gui/DragMatrix.h"
#include "util/files/FileManagerUtils.h"

#include "support/EngineTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Lists are asked for by a four-character code; both grid tests use this one, which gives 577
// kanji.
constexpr int64_t kTwelveStrokes = fourcc('S', 'T', '1', '2');

class KanjiGridRealData : public StrokeOrderRealData {
protected:
    void SetUp() override
    {
        StrokeOrderRealData::SetUp();
        // The base SetUp may have skipped already, and its skip does not leave this method.
        if (IsSkipped())
            return;
        if (graphemeMap().isNull())
            GTEST_SKIP() << "the generated \"graphemes.png\" is missing: build yomira_kanji_data";
    }

    // How dark the cell is: the sum of 255 - grey over its pixels.
    static int64_t inkOf(const QImage& image, const QRect& cell)
    {
        int64_t ink = 0;
        // QRect counts its last row and column as inside, so the loops run up to and including
        // them: a cell at 0 that is 50 high covers rows 0 to 49.
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x)
                ink += 255 - qGray(image.pixel(x, y));
        }
        return ink;
    }

    // The position of the first listed kanji of the grade.
    static int firstOfGrade(DragMatrix& grid, int16_t grade)
    {
        // Gives a position in the list, not a kanji number, since the caller works out the cell
        // from it. It is -1 when the grade is absent, which callers must rule out first.
        const auto items = grid.list();
        for (size_t p = 0; p < items.size(); ++p) {
            if (kGrade[items[p]] == grade)
                return static_cast<int>(p);
        }
        return -1;
    }
};

TEST_F(KanjiGridRealData, TwelveStrokeKanjiFillSixColumnsOfFiftyAtSize24)
{
    struct Case {
        int16_t kanjiSize;
        int columns;
        qreal width;
    };
    // The frame is 300 wide, so cells of 50 give 6 columns and cells of 60 give 5. Rows are
    // rounded up: 577 kanji need (577 + 5) / 6 = 97 rows in the first case and (577 + 4) / 5 = 116
    // in the second.
    for (const Case c : { Case { 24, 6, 50 }, Case { 30, 5, 60 } }) {
        SCOPED_TRACE(c.kanjiSize);
        ScopedGlobal size(gKanjiSize, c.kanjiSize);
        DragMatrix grid;
        grid.resize(300, 300);
        EXPECT_EQ(grid.setKanjiList(kTwelveStrokes), 577);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(grid.rows(), (577 + c.columns - 1) / c.columns);
        EXPECT_EQ(grid.cellSize().width(), c.width);
        EXPECT_EQ(grid.width(), 300);
    }
}

TEST_F(KanjiGridRealData, GradeOrderPutsUngradedKanjiLastAndRareOnesDrawDimmer)
{
    ScopedGlobal size(gKanjiSize, 24);
    // Stroke counts are switched off because their pixels would add to the ink measured below.
    ScopedGlobal strokes(gShowStrokeIndex, 0);
    ScopedDefault dim(QStringLiteral("kanji:dimRare"), true);
    DragMatrix grid;
    grid.resize(300, 300);
    grid.setKanjiList(kTwelveStrokes);
    grid.sortKanjiList(3);
    const auto items = grid.list();
    const auto firstUngraded
        = std::find_if(items.begin(), items.end(), [](int32_t k) { return kGrade[k] < 1; });
    ASSERT_NE(firstUngraded, items.end());
    // Nothing graded may follow the first ungraded kanji. The part before it is then checked for
    // rising grades on its own, because a grade below 1 would break the order if it were included.
    EXPECT_TRUE(std::all_of(firstUngraded, items.end(), [](int32_t k) { return kGrade[k] < 1; }));
    EXPECT_TRUE(std::is_sorted(
        items.begin(), firstUngraded, [](int32_t a, int32_t b) { return kGrade[a] < kGrade[b]; }));

    // Back to the list's own order, where grade 3 and grade 8 kanji share the first rows.
    grid.setKanjiList(kTwelveStrokes);
    const int common = firstOfGrade(grid, 3);
    const int rare = firstOfGrade(grid, 8);
    ASSERT_GE(common, 0);
    ASSERT_GE(rare, 0);
    // Turns a list position into its cell, row by row: with 6 columns, position 8 is column 2 of
    // row 1, the square at (100, 50).
    const auto cellRect
        = [&](int p) { return QRect(p % grid.columns() * 50, p / grid.columns() * 50, 50, 50); };
    // The grab covers 12 rows of 6 cells, positions 0 to 71; both kanji must lie there to be
    // measured.
    const QImage dimmed = grid.grab(QRect(0, 0, 300, 600)).toImage();
    keepGrab(dimmed, "grid-st12.png");
    EXPECT_LT(inkOf(dimmed, cellRect(rare)), inkOf(dimmed, cellRect(common)));

    ScopedDefault plain(QStringLiteral("kanji:dimRare"), false);
    const QImage full = grid.grab(QRect(0, 0, 300, 600)).toImage();
    // The comparison above is between two different kanji, which could differ in ink anyway. Here
    // each kanji is compared with itself: without dimming the grade 8 kanji gets darker, while the
    // grade 3 one keeps exactly the same ink.
    EXPECT_LT(inkOf(dimmed, cellRect(rare)), inkOf(full, cellRect(rare)));
    EXPECT_EQ(inkOf(dimmed, cellRect(common)), inkOf(full, cellRect(common)));
}

TEST_F(KanjiGridRealData, ComponentImagesShowEachComponentSideBySide)
{
    int32_t kanji = -1;
    // Takes the first kanji with exactly three components; the second loop condition ends the
    // search once it is found.
    for (int32_t k = 0; k < kKanjiCount && kanji < 0; ++k) {
        if (descriptorList[static_cast<size_t>(k)].count == 3)
            kanji = k;
    }
    ASSERT_GE(kanji, 0);
    const QImage image = componentsImageForKanji(kanji);
    keepGrab(image, "components.png");
    // Three slots of 20 and one closing column make 61.
    EXPECT_EQ(image.size(), QSize(61, 21));
    for (int slot = 0; slot < 3; ++slot) {
        int opaque = 0;
        for (int y = 0; y < 21; ++y) {
            // Slot 2 covers columns 40 to 59. Each slot is counted by itself, so an empty one
            // cannot hide behind a full neighbour.
            for (int x = slot * 20; x < slot * 20 + 20; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        EXPECT_GT(opaque, 10) << "component " << slot;
    }
    // One number below the table and the first one past it both give a null image.
    EXPECT_TRUE(componentsImageForKanji(-1).isNull());
    EXPECT_TRUE(componentsImageForKanji(kKanjiCount).isNull());

    // A component grid shows the pictures.
    DragMatrix grid;
    grid.resize(300, 300);
    EXPECT_GT(grid.setRadicalList(3), 0);
    keepGrab(grid.grab().toImage(), "grid-components.png");
    EXPECT_FALSE(grid.cellAt(0, 1)->image.isNull());
}

} // namespace
