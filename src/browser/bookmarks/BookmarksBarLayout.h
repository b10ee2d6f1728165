#pragma once

// The arithmetic of the bookmarks bar: where its buttons stand, which button becomes the clip
// button that stands for those that do not fit, where a drop goes, and where its indicator is
// drawn. Plain values, in the bar's coordinates (y grows downwards).
//
//   // three buttons 40 wide on a bar 300 wide, 8 apart: x = 8, 56, 104; no clip button
//   const BookmarksBarLayout layout = layOutBookmarksBar({ {40, 18}, {40, 18}, {40, 18} },
//       14, { 300, 23 }, 8);

#include <functional>

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>

struct BookmarksBarLayout {
    // Left and right margins, and the gaps between buttons with and without favicons.
    static constexpr int kMargin = 8;
    static constexpr int kGapWithFavicons = 4;
    static constexpr int kGapWithoutFavicons = 8;

    // The frames of the buttons on the bar, in order; the last is the clip button's when
    // there is one.
    QList<QRect> frames;
    // The button that stands for itself and every later one; -1 when all fit.
    int clipIndex = -1;
    // The width kept free for the clip button while placing: the clip width once the buttons
    // together are wider than the bar, else 0.
    int reserve = 0;
};

// Places buttons of the sizes (their cell sizes out of clip mode) on a bar of the size with
// the gap between them; a button that would reach the right margin (the last one), or leave no
// room for a clip button of clipWidth (any other one once they do not all fit), becomes the
// clip button, clipWidth wide, at the right margin.
BookmarksBarLayout layOutBookmarksBar(
    const QList<QSize>& sizes, int clipWidth, QSize bar, int gap);

// Where a drag at the point goes: into the folder of one button, or between buttons (0 to the
// number of placed buttons). A point on the left half of a button inserts before it, on the
// right half after it, unless the button takes the drop into its folder (acceptsInto).
struct BookmarksBarDrop {
    int insertIndex = -1;
    int folderIndex = -1;

    friend bool operator==(const BookmarksBarDrop&, const BookmarksBarDrop&) = default;
};
BookmarksBarDrop dropPositionAt(const BookmarksBarLayout& layout, QPointF point,
    const std::function<bool(int button)>& acceptsInto);

// The x of the insertion indicator for an insertion at the index among buttonCount buttons:
// the left edge of the button there, the clip button's place, or past the last button.
int indicatorX(const BookmarksBarLayout& layout, int buttonCount, int insertIndex, int barWidth,
    int gap);
