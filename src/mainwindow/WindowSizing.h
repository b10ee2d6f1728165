#pragma once

// How the main window's controls follow its size: the split view over the kanji grid, which
// keeps both panes usable and stops at whole rows of cells, the list information that narrow
// windows hide, and the widths of the controls that sit in fixed places in a row (the stroke
// selector, the dictionary-set box); controls in a layout follow the layout. Each width is worked
// out here from the frames and applied by the window; a result outside the bounds is not applied
// (nullopt). Main thread only.
//
//   applyKanjiSplitRules(split, [&grid](const QSizeF& pane) {
//       return grid.cellSizeForFrameSize(pane, nullptr).height();
//   });

#include <optional>

#include "widgets/SplitView.h"

namespace WindowSizing {

// The upper pane's least height, and what is kept below the divider.
constexpr float kUpperPaneMinimum = 47;
constexpr float kLowerPaneMinimum = 232;
// Added to a whole number of cell rows where the divider stops.
constexpr float kRowOffset = 2;
// Below this width the kanji list's information is hidden.
constexpr int kNarrowWindow = 540;
constexpr int kStrokeSelectorMargin = 28;

// The least pane sizes and the row snapping of the kanji page's split view, over the grid's
// cell height for a pane of that size.
void applyKanjiSplitRules(SplitView& split, SplitView::RowHeight cellHeight);

inline bool showsKanjiListInfo(int windowWidth)
{
    return windowWidth >= kNarrowWindow;
}

// The stroke selector's new segment width: the room left of the kanji search field (less the
// margin) shared among its segments; only between 12 and 32 exclusive, and only a change.
std::optional<int> strokeSegmentWidth(
    double searchFieldX, double selectorX, double selectorWidth, double segmentWidth, int segments);

// The dictionary-set box's new width, which ends it at the search field's right edge; applied
// only above 10.
std::optional<int> dictSetComboWidth(double comboRight, double comboWidth, double fieldRight);

} // namespace WindowSizing
