#pragma once

// Where the tab bar puts its tabs: a pure function of the tab space, the tabs' label widths
// and the width settings, so that the layout can be checked without a display. Tabs sit side
// by side from the left of the tab space; the ones that do not fit go to the bar's pull-down
// list. Widths are computed in single precision, as the stored layouts expect.
//
//   TabBarLayoutInput in { .tabSpace = { 10, 0, 566, 22 }, .labelWidths = QList<float>(8) };
//   layOutTabs(in);  // five tabs of 112.8, tabs 5, 6 and 7 in the pull-down list

#include <QList>
#include <QRectF>

// Tab-state bits of a cell, read by the styles.
namespace TabStateBit {
constexpr int kAfterSelected = 0x04; // this tab directly follows the selected tab
constexpr int kBeforeSelected = 0x08; // the next tab is the selected one (not the bar's last)
constexpr int kFirst = 0x10;
} // namespace TabStateBit

struct TabBarLayoutInput {
    QRectF tabSpace; // x 10, y the style's top margin, width W, height the style's tab height
    QList<float> labelWidths; // one per tab: the width its label needs (used by label width)
    bool accordingToLabelWidth = false;
    float defaultWidth = 0; // widest tab at equal widths
    float minWidth = 64; // narrowest tab
    float maxLabelWidth = 320; // widest tab by label width
};

struct TabBarLayout {
    QList<QRectF> frames; // of the visible tabs, in tab order
    QList<int> overflow; // tab indexes that go to the pull-down list
    qreal endX = 0; // right edge of the last visible tab (the tab space's left without tabs)
};

TabBarLayout layOutTabs(const TabBarLayoutInput& input);

// The tab-state bits of cell i of count cells when tab s is selected (-1 for none).
int tabStateBits(int i, int selected, int cellCount);

// A press that moved from start to point starts a tab drag: more than 3 vertically, or at
// least 10 in any direction.
bool movedFarEnoughToDrag(QPointF start, QPointF point);
