#pragma once

// The registry of tab styles: each style's stored name (the value of "tab:styleClassName"),
// its menu title, its measures and a factory of its cells, in the order of the tab-style
// menu. An unknown stored name means the first style.
//
//   const TabStyle& style =
//   TabStyles::namedOrDefault(defaultsObjectForKey("tab:styleClassName").toString()); auto cell =
//   style.createCell(bar);

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "widgets/tabs/TabBarItemCell.h"

struct TabStyle {
    QString name; // stored in "tab:styleClassName"
    QString title; // shown in the tab-style menu
    qreal cellHeight = 0;
    qreal cellTopMargin = 0;
    qreal cellBottomMargin = 0;
    bool canHaveCloseButton = false;
    bool canHaveIndicator = false;
    bool reverseEnumerateWhenDraw = false;
    std::function<float(const QString& label, const QPixmap& image)> displayWidthOfString;
    std::function<std::unique_ptr<TabBarItemCell>(TabBarCellKeeper* keeper)> createCell;

    // The bar's height: the tabs and the margins above and below them.
    qreal barHeight() const { return cellHeight + cellTopMargin + cellBottomMargin; }
};

namespace TabStyles {

const std::vector<TabStyle>& all();
// The style stored under the name, or null.
const TabStyle* named(const QString& name);
const TabStyle& defaultStyle();
const TabStyle& namedOrDefault(const QString& name);

} // namespace TabStyles
