#include "browser/bookmarks/BookmarksBarLayout.h"

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"

namespace {

constexpr int kClip = 14;
constexpr int kHeight = 23;

QList<int> xs(const BookmarksBarLayout& layout)
{
    QList<int> result;
    for (const QRect& frame : layout.frames)
        result << frame.x();
    return result;
}

QList<QSize> buttons(std::initializer_list<int> widths)
{
    QList<QSize> sizes;
    for (const int width : widths)
        sizes << QSize(width, 18);
    return sizes;
}

} // namespace

TEST(BookmarksBarLayout, PlacesButtonsAndClipsThoseThatDoNotFit)
{
    const struct {
        const char* name;
        QList<QSize> sizes;
        int barWidth;
        int gap;
        QList<int> xs;
        int clipIndex;
        int reserve;
    } cases[] = {
        // 8 + 3 * (40 + 8) + 8 = 160 fits in 300: every button, no clip button.
        { "wide bar", buttons({ 40, 40, 40 }), 300, 8, { 8, 56, 104 }, -1, 0 },
        { "favicons: 4 apart", buttons({ 40, 40, 40 }), 300, 4, { 8, 52, 96 }, -1, 0 },
        // Narrower than the first button: the clip button alone, at the right margin.
        { "too narrow for one", buttons({ 60, 40 }), 50, 8, { 50 - 8 - kClip }, 0, kClip },
        // The total (8 + 3 * 48 + 8 = 160) passes 150: each button but the last keeps room for
        // the clip indicator. 56 + 40 + 8 + 14 = 118 fits; 104 + 40 + 8 = 152 does not, so the
        // third button becomes the clip button.
        { "third clipped", buttons({ 40, 40, 40 }), 150, 8, { 8, 56, 150 - 8 - kClip }, 2,
            kClip },
        // The last button needs no reserve: 104 + 40 + 8 = 152 < 153.
        { "last fits without reserve", buttons({ 40, 40, 40 }), 153, 8, { 8, 56, 104 }, -1,
            kClip },
        // The second button must leave room for the indicator: 56 + 40 + 8 + 14 = 118 >= 118.
        { "second keeps room", buttons({ 40, 40, 40 }), 118, 8, { 8, 118 - 8 - kClip }, 1,
            kClip },
        { "no buttons", {}, 100, 8, {}, -1, 0 },
    };
    for (const auto& c : cases) {
        const BookmarksBarLayout layout
            = layOutBookmarksBar(c.sizes, kClip, QSize(c.barWidth, kHeight), c.gap);
        EXPECT_EQ(xs(layout), c.xs) << c.name;
        EXPECT_EQ(layout.clipIndex, c.clipIndex) << c.name;
        EXPECT_EQ(layout.reserve, c.reserve) << c.name;
        if (c.clipIndex >= 0) {
            EXPECT_EQ(layout.frames.back().width(), kClip) << c.name;
            EXPECT_EQ(layout.frames.back().right() + 1, c.barWidth - 8) << c.name;
        }
    }
}

TEST(BookmarksBarLayout, ButtonsAreCentredVertically)
{
    const BookmarksBarLayout layout
        = layOutBookmarksBar({ QSize(40, 18), QSize(40, 20) }, kClip, QSize(300, kHeight), 8);
    EXPECT_EQ(layout.frames[0].y(), 3); // ceil(2.5)
    EXPECT_EQ(layout.frames[1].y(), 2); // ceil(1.5)
}

TEST(BookmarksBarLayout, DropsGoBetweenButtonsOrIntoFolders)
{
    // Buttons at 8..48, 56..96 (a folder) and 104..144.
    const BookmarksBarLayout layout
        = layOutBookmarksBar(buttons({ 40, 40, 40 }), kClip, QSize(300, kHeight), 8);
    const auto folderOne = [](int button) { return button == 1; };
    const auto none = [](int) { return false; };
    const struct {
        double x;
        bool folderTakes;
        BookmarksBarDrop drop;
    } cases[] = {
        { 2, true, { 0, -1 } },
        { 27.9, true, { 0, -1 } },
        { 28, true, { 1, -1 } }, // a half's right edge belongs to what follows
        { 50, true, { -1, 1 } }, // the gap before a folder is its left half
        { 50, false, { 1, -1 } },
        { 60, true, { -1, 1 } }, // left half of the folder
        { 90, true, { -1, 1 } }, // right half of the folder
        { 60, false, { 1, -1 } }, // a folder that takes nothing (read-only)
        { 90, false, { 2, -1 } },
        { 200, true, { 3, -1 } }, // after the last button
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dropPositionAt(layout, QPointF(c.x, 10),
                      c.folderTakes ? std::function<bool(int)>(folderOne) : none),
            c.drop)
            << c.x << " " << c.folderTakes;
    }

    // On a bar too narrow for the first button every drop inserts at 0, drawn at 8 - 3 = 5.
    const BookmarksBarLayout narrow
        = layOutBookmarksBar(buttons({ 60, 40 }), kClip, QSize(50, kHeight), 8);
    for (const double x : { 0.0, 30.0, 45.0 })
        EXPECT_EQ(dropPositionAt(narrow, QPointF(x, 5), none), (BookmarksBarDrop { 0, -1 }));
    EXPECT_EQ(indicatorX(narrow, 2, 0, 50, 8) - 3, 5);
}

TEST(BookmarksBarLayout, TheIndicatorStandsBeforeTheButtonOrAfterTheLast)
{
    const BookmarksBarLayout layout
        = layOutBookmarksBar(buttons({ 40, 40, 40 }), kClip, QSize(150, kHeight), 8);
    ASSERT_EQ(layout.clipIndex, 2);
    EXPECT_EQ(indicatorX(layout, 3, 0, 150, 8), 8);
    EXPECT_EQ(indicatorX(layout, 3, 1, 150, 8), 56);
    // At the clip button: after the button before it.
    EXPECT_EQ(indicatorX(layout, 3, 2, 150, 8), 56 + 40 + 8);
    EXPECT_EQ(indicatorX(layout, 3, 4, 150, 8), 150 - 4);

    const BookmarksBarLayout wide
        = layOutBookmarksBar(buttons({ 40, 40 }), kClip, QSize(300, kHeight), 4);
    EXPECT_EQ(indicatorX(wide, 2, 2, 300, 4), 52 + 40 + 4);
    const BookmarksBarLayout empty = layOutBookmarksBar({}, kClip, QSize(300, kHeight), 8);
    EXPECT_EQ(indicatorX(empty, 0, 0, 300, 8), 8);
}
