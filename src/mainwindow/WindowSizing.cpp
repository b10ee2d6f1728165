/*
 * Sets the kanji split view's limits and computes two control widths, which the caller applies.
 */
#include "mainwindow/WindowSizing.h"

#include <cmath>

namespace WindowSizing {

void applyKanjiSplitRules(SplitView& split, SplitView::RowHeight cellHeight)
{
    split.setMinimumSize1(kUpperPaneMinimum);
    split.setMinimumSize2(kLowerPaneMinimum);
    split.setRowSnapping(std::move(cellHeight), kRowOffset);
}

std::optional<int> strokeSegmentWidth(
    double searchFieldX, double selectorX, double selectorWidth, double segmentWidth, int segments)
{
    if (segments <= 0)
        return std::nullopt;
    const int free = int(std::trunc(searchFieldX - kStrokeSelectorMargin))
        - int(std::trunc(selectorX + selectorWidth));
    const int current = int(std::trunc(segmentWidth));
    // Integer division drops the remainder: 52 free over 6 segments adds 8 to each, so 16 becomes
    // 24; negative room narrows them the same way.
    const int width = int(std::trunc(segmentWidth + free / segments));
    if (width == current || width <= 12 || width >= 32)
        return std::nullopt;
    return width;
}

std::optional<int> dictSetComboWidth(double comboRight, double comboWidth, double fieldRight)
{
    // A box ending at 310 over a field ending at 300 overhangs by 9, so 100 becomes 91.
    const int overhang = int(std::trunc(comboRight - fieldRight)) - 1;
    if (overhang <= 2)
        return std::nullopt;
    const int width = int(std::trunc(comboWidth)) - overhang;
    if (width <= 10)
        return std::nullopt;
    return width;
}

} // namespace WindowSizing
