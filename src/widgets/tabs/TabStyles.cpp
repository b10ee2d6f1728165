/*
 * Holds the table of tab looks, each tying a stored name to a title, a height and the functions
 * that measure a label and make a cell. Lookups scan this table and hand out pointers or
 * references into it; these stay valid because it is static and const.
 */
#include "widgets/tabs/TabStyles.h"

#include <QCoreApplication>

#include "widgets/tabs/TabStyleCells.h"

namespace TabStyles {

// The table is built on the first call and its titles are translated then, so a translator
// installed later does not change them.
const std::vector<TabStyle>& all()
{
    // The stored names are those earlier settings files hold.
    static const std::vector<TabStyle> styles {
        { .name = QStringLiteral("TBISafariStyleCell"),
            .title = QCoreApplication::translate("Yomira", "Shaded Style"),
            .cellHeight = 22,
            .canHaveCloseButton = true,
            .canHaveIndicator = true,
            .displayWidthOfString =
                [](const QString& label, const QPixmap& image) {
                    // The bold flag must match the boldLabel of the cell made below, or tabs would
                    // be sized for another font.
                    return StyledTabCell::displayWidthOfString(label, image, true);
                },
            .createCell = [](TabBarCellKeeper* keeper) -> std::unique_ptr<TabBarItemCell> {
                return std::make_unique<ShadedStyleCell>(keeper);
            } },
        { .name = QStringLiteral("TBIImageFrameStyleCell"),
            .title = QCoreApplication::translate("Yomira", "ImageFrame Style"),
            .cellHeight = 26,
            .canHaveCloseButton = true,
            .canHaveIndicator = true,
            .displayWidthOfString =
                [](const QString& label, const QPixmap& image) {
                    return StyledTabCell::displayWidthOfString(label, image, false);
                },
            .createCell = [](TabBarCellKeeper* keeper) -> std::unique_ptr<TabBarItemCell> {
                return std::make_unique<ImageFrameStyleCell>(keeper);
            } },
    };
    return styles;
}

const TabStyle* named(const QString& name)
{
    for (const TabStyle& style : all()) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}

const TabStyle& defaultStyle()
{
    // The order of the table matters: its first entry is the fallback, so the table must not be
    // empty.
    return all().front();
}

const TabStyle& namedOrDefault(const QString& name)
{
    const TabStyle* style = named(name);
    return style ? *style : defaultStyle();
}

} // namespace TabStyles
