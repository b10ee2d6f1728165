/*
 * Places a row of buttons from their sizes alone and answers from that result where a drop goes
 * and where its indicator stands. dropPositionAt and indicatorX read the frames and clipIndex that
 * layOutBookmarksBar filled in, so indicatorX needs the same gap and bar width as the placing.
 */
#include "browser/bookmarks/BookmarksBarLayout.h"

#include <cmath>

BookmarksBarLayout layOutBookmarksBar(
    const QList<QSize>& sizes, int clipWidth, QSize bar, int gap)
{
    constexpr int margin = BookmarksBarLayout::kMargin;
    BookmarksBarLayout layout;
    int total = margin;
    for (const QSize& size : sizes)
        total += size.width() + gap;
    total += margin;
    // Three buttons 40 wide, 8 apart, make 8 + 3 * 48 + 8 = 160. On a bar 100 wide with a clip
    // width of 14, the first ends at 8 + 40 + 8 + 14 = 70 and fits; the second, from x = 56,
    // reaches 118 and becomes the clip button at 100 - 8 - 14 = 78.
    layout.reserve = total > bar.width() ? clipWidth : 0;

    int x = margin;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        const bool last = i + 1 == sizes.size();
        const int right = x + size.width() + margin + (last ? 0 : layout.reserve);
        if (right >= bar.width()) {
            layout.clipIndex = i;
            layout.frames << QRect(bar.width() - margin - clipWidth,
                (bar.height() - size.height()) / 2, clipWidth, size.height());
            break;
        }
        const int y = static_cast<int>(std::ceil((bar.height() - size.height()) / 2.0));
        layout.frames << QRect(x, y, size.width(), size.height());
        x += size.width() + gap;
    }
    return layout;
}

BookmarksBarDrop dropPositionAt(const BookmarksBarLayout& layout, QPointF point,
    const std::function<bool(int button)>& acceptsInto)
{
    // A point on a half's right edge belongs to what follows it.
    for (int i = 0; i < layout.frames.size(); ++i) {
        // Whatever earlier buttons did not claim, the gap before the clip button included, inserts
        // before it.
        if (i == layout.clipIndex)
            return { i, -1 };
        const QRect& frame = layout.frames[i];
        if (point.x() < frame.x() + frame.width() / 2.0)
            return acceptsInto(i) ? BookmarksBarDrop { -1, i } : BookmarksBarDrop { i, -1 };
        if (point.x() < frame.x() + frame.width())
            return acceptsInto(i) ? BookmarksBarDrop { -1, i } : BookmarksBarDrop { i + 1, -1 };
    }
    return { static_cast<int>(layout.frames.size()), -1 };
}

int indicatorX(
    const BookmarksBarLayout& layout, int buttonCount, int insertIndex, int barWidth, int gap)
{
    const auto after = [&](int button) {
        const QRect& frame = layout.frames[button];
        return frame.x() + frame.width() + gap;
    };
    if (insertIndex < buttonCount && insertIndex < layout.frames.size()) {
        if (insertIndex != layout.clipIndex)
            return layout.frames[insertIndex].x();
        // The clip button stands at the right margin, perhaps far from its neighbour, so the
        // indicator follows the button before it.
        return insertIndex == 0 ? BookmarksBarLayout::kMargin : after(insertIndex - 1);
    }
    if (insertIndex == buttonCount)
        return layout.frames.isEmpty() ? BookmarksBarLayout::kMargin
                                       : after(static_cast<int>(layout.frames.size()) - 1);
    return barWidth - 4;
}
