// Where the tab bar puts its tabs, which neighbour bits each tab gets, and when a press
// becomes a tab drag: pure functions, no display.

#include <gtest/gtest.h>

#include "widgets/tabs/TabBarLayout.h"

namespace {

// A bar 600 wide: tab space from x 10, 566 wide (24 on the right), 22 high.
constexpr QRectF kSpace600 { 10, 0, 566, 22 };

TEST(TabBarLayout, EqualWidths)
{
    const struct {
        const char* name;
        QRectF space;
        int tabs;
        float minWidth;
        int visible;
        float width;
    } cases[] = {
        // 566 / 3 gives 188, minus 0.2, capped at the default 180.
        { "three tabs", kSpace600, 3, 100, 3, 180 },
        // 566 / 100 gives five places: 113 - 0.2 each, three tabs left over.
        { "eight tabs", kSpace600, 8, 100, 5, 112.8f },
        { "five tabs fill the bar", kSpace600, 5, 100, 5, 112.8f },
        // With minimum 64 the space has eight places of 70 - 0.2.
        { "minimum 64", kSpace600, 8, 64, 8, 69.8f },
        // Narrower than the minimum: exactly one tab, as wide as the space.
        { "narrow bar", QRectF(10, 0, 80, 22), 4, 100, 1, 80 },
        { "no tabs", kSpace600, 0, 100, 0, 0 },
    };
    for (const auto& c : cases) {
        TabBarLayoutInput in { .tabSpace = c.space,
            .labelWidths = QList<float>(c.tabs, 0.0f),
            .defaultWidth = 180,
            .minWidth = c.minWidth };
        const TabBarLayout layout = layOutTabs(in);
        ASSERT_EQ(layout.frames.size(), c.visible) << c.name;
        EXPECT_EQ(layout.overflow.size(), c.tabs - c.visible) << c.name;
        qreal x = c.space.x();
        for (const QRectF& frame : layout.frames) {
            EXPECT_FLOAT_EQ(float(frame.width()), c.width) << c.name;
            EXPECT_DOUBLE_EQ(frame.x(), x) << c.name << ": tabs touch";
            EXPECT_EQ(frame.height(), c.space.height()) << c.name;
            x += frame.width();
        }
        EXPECT_DOUBLE_EQ(layout.endX, x) << c.name;
        if (!layout.overflow.isEmpty()) {
            EXPECT_EQ(layout.overflow.front(), c.visible) << c.name;
        }
    }
}

TEST(TabBarLayout, WidthsFollowingLabels)
{
    const struct {
        const char* name;
        QList<float> needed;
        QList<float> widths;
    } cases[] = {
        { "short labels keep their widths", { 60, 90 }, { 60, 90 } },
        { "a long label is cut at 320", { 500, 70 }, { 320, 70 } },
        // 320 + 200 = 520; the third tab would end at 620 and is cut to the 46 left, below
        // the minimum of 64: it goes to the list.
        { "a cut tab below the minimum goes", { 320, 200, 100, 50 }, { 320, 200 } },
        // 200 + 300 = 500; 66 left is enough.
        { "a cut tab that is wide enough stays", { 200, 300, 100 }, { 200, 300, 66 } },
        { "ending exactly at the end", { 266, 300, 40 }, { 266, 300 } },
    };
    for (const auto& c : cases) {
        TabBarLayoutInput in { .tabSpace = kSpace600,
            .labelWidths = c.needed,
            .accordingToLabelWidth = true,
            .defaultWidth = 180,
            .minWidth = 64 };
        const TabBarLayout layout = layOutTabs(in);
        QList<float> widths;
        for (const QRectF& frame : layout.frames)
            widths.append(float(frame.width()));
        EXPECT_EQ(widths, c.widths) << c.name;
        EXPECT_EQ(layout.overflow.size() + layout.frames.size(), c.needed.size()) << c.name;
    }
}

TEST(TabBarLayout, NeighbourBitsOfTheSelectedTab)
{
    using namespace TabStateBit;
    const struct {
        int selected;
        int cells;
        QList<int> bits;
    } cases[] = {
        { 0, 1, { kFirst } },
        { 1, 3, { kFirst | kBeforeSelected, 0, kAfterSelected } },
        { 0, 3, { kFirst, kAfterSelected, 0 } },
        // The selected tab sits in the pull-down list, right after the last cell: the last
        // cell is not marked as its left neighbour.
        { 3, 3, { kFirst, 0, 0 } },
    };
    for (const auto& c : cases) {
        QList<int> bits;
        for (int i = 0; i < c.cells; ++i)
            bits.append(tabStateBits(i, c.selected, c.cells));
        EXPECT_EQ(bits, c.bits) << "selected " << c.selected << " of " << c.cells;
    }
}

TEST(TabBarLayout, VerticalMovesStartDragsSoonerThanHorizontalOnes)
{
    const struct {
        QPointF to;
        bool drags;
    } cases[] = {
        { { 0, 3 }, false }, { { 0, 4 }, true }, { { 0, -4 }, true }, { { 9, 0 }, false },
        { { 10, 0 }, true }, { { -10, 0 }, true }, { { 9, 3 }, false }, // 9.49 away
        { { 8, 3 }, false }, { { 9.6, 3 }, true }, // 10.06 away
    };
    for (const auto& c : cases)
        EXPECT_EQ(movedFarEnoughToDrag({ 100, 10 }, QPointF(100, 10) + c.to), c.drags)
            << c.to.x() << "," << c.to.y();
}

} // namespace
