/*
 * Turns label widths, or just the number of tabs, into frames laid out from left to right.
 * layOutTabs picks one of two width rules, makes a frame for each width it gets back, and lists
 * the remaining tabs at the end as overflow. No state is kept between calls.
 */
#include "widgets/tabs/TabBarLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Widths following the labels: each label's width up to the maximum; the tab that crosses the
// end of the tab space is cut to end there and stays only when it is still wide enough.
QList<float> widthsByLabel(const TabBarLayoutInput& in, float spaceWidth)
{
    QList<float> widths;
    float sum = 0;
    for (float needed : in.labelWidths) {
        float width = std::min(needed, in.maxLabelWidth);
        sum += width;
        // With 200 of space, a minimum of 64 and three labels of 90, the third is cut to 20 and
        // dropped.
        if (sum >= spaceWidth) {
            width -= sum - spaceWidth;
            if (width >= in.minWidth)
                widths.append(width);
            break;
        }
        widths.append(width);
    }
    return widths;
}

QList<float> equalWidths(const TabBarLayoutInput& in, float spaceWidth)
{
    const int count = int(in.labelWidths.size());
    if (count == 0)
        return {};
    int visible = in.minWidth > 0 ? int(spaceWidth / in.minWidth) : count;
    float width = spaceWidth;
    // Not even one tab of minimum width fits, so a single tab takes the whole space.
    if (visible < 1) {
        visible = 1;
    } else {
        visible = std::min(visible, count);
        // A space of 566 and a minimum of 100 give five tabs of 113 - 0.2 = 112.8.
        width = float(std::trunc(spaceWidth / float(visible)) - 0.2);
        if (width > in.defaultWidth)
            width = in.defaultWidth;
        // Checked last, so the minimum wins over a smaller default.
        if (width < in.minWidth)
            width = in.minWidth;
    }
    return QList<float>(visible, width);
}

} // namespace

TabBarLayout layOutTabs(const TabBarLayoutInput& in)
{
    const float spaceWidth = float(in.tabSpace.width());
    const QList<float> widths
        = in.accordingToLabelWidth ? widthsByLabel(in, spaceWidth) : equalWidths(in, spaceWidth);
    TabBarLayout layout;
    qreal x = in.tabSpace.x();
    for (float width : widths) {
        layout.frames.append(QRectF(x, in.tabSpace.y(), width, in.tabSpace.height()));
        x += width;
    }
    layout.endX = x;
    for (int i = int(widths.size()); i < int(in.labelWidths.size()); ++i)
        layout.overflow.append(i);
    return layout;
}

int tabStateBits(int i, int selected, int cellCount)
{
    int bits = 0;
    if (i != selected) {
        // With five cells and tab 5 selected, the selected tab has no cell, so cell 4 gets no bit.
        if (selected == i + 1 && i + 1 != cellCount)
            bits = TabStateBit::kBeforeSelected;
        else if (selected == i - 1)
            bits = TabStateBit::kAfterSelected;
    }
    if (i == 0)
        bits |= TabStateBit::kFirst;
    return bits;
}

bool movedFarEnoughToDrag(QPointF start, QPointF point)
{
    const float dx = float(std::abs(point.x() - start.x()));
    const float dy = float(std::abs(point.y() - start.y()));
    return dy > 3 || std::sqrt(dx * dx + dy * dy) >= 10;
}
