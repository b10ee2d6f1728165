// The image button's two images and the table context menu asked of its provider.

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include "widgets/ImageButton.h"
#include "widgets/TableContextMenu.h"

namespace {

QIcon solidIcon(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Reads the centre pixel in Disabled mode even when the button is enabled. Qt makes a greyed
// pixmap for that mode when an icon has none of its own, so finding the plain colour shows that
// the button's icon supplies its image unaltered there.
QRgb shownColour(const ImageButton& button)
{
    return button.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage().pixel(8, 8);
}

TEST(ImageButton, ShowsTheImageOfItsState)
{
    ImageButton button(solidIcon(Qt::blue), solidIcon(Qt::gray));
    EXPECT_EQ(shownColour(button), QColor(Qt::blue).rgb());
    button.setEnabled(false);
    EXPECT_EQ(shownColour(button), QColor(Qt::gray).rgb());
    button.setEnabled(true);
    EXPECT_EQ(shownColour(button), QColor(Qt::blue).rgb());
}

TEST(ImageButton, DisabledBeforeItHadANormalImageRemembersTheOneItShowed)
{
    ImageButton button;
    // The green icon comes through setIcon(), not as a normal image, so the button has to save it
    // when disabled or it would have nothing to return to.
    button.setIcon(solidIcon(Qt::green));
    button.setDisabledImage(solidIcon(Qt::gray));
    button.setEnabled(false);
    EXPECT_EQ(shownColour(button), QColor(Qt::gray).rgb());
    button.setEnabled(true);
    EXPECT_EQ(shownColour(button), QColor(Qt::green).rgb());
}

struct TableWithModel {
    // Declared before the table so that it is destroyed after it; the view does not own its model.
    QStandardItemModel model { 3, 2 };
    QTableView table;
    TableWithModel() { table.setModel(&model); }
};

TEST(TableContextMenu, AsksTheProviderAndShowsNothingWithoutOne)
{
    TableWithModel fixture;
    const QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // A null provider still gives the table a handler, one that answers no menu.
    TableContextMenu* menus = TableContextMenu::install(&fixture.table, nullptr);
    EXPECT_EQ(TableContextMenu::of(&fixture.table), menus);
    EXPECT_EQ(menus->menuForEvent(event), nullptr);

    int asked = 0;
    QAbstractItemView* askedFor = nullptr;
    // A second install on the same table swaps the provider and keeps the handler, so menus stays
    // valid.
    TableContextMenu::install(
        &fixture.table, [&](QAbstractItemView& view, const QContextMenuEvent&) {
            ++asked;
            askedFor = &view;
            return std::make_unique<QMenu>(QStringLiteral("Rows"));
        });
    EXPECT_EQ(TableContextMenu::of(&fixture.table), menus) << "one handler per table";
    const std::unique_ptr<QMenu> menu = menus->menuForEvent(event);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Rows");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedFor, &fixture.table);
}

TEST(TableContextMenu, TheEventStopsAtTheTableWhenNoMenuIsAnswered)
{
    TableWithModel fixture;
    int asked = 0;
    TableContextMenu::install(&fixture.table, [&](QAbstractItemView&, const QContextMenuEvent&) {
        ++asked;
        // An empty pointer is how a provider says that there is no menu for this place.
        return std::unique_ptr<QMenu>();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // True means the event was consumed: even without a menu it must not go on to a parent, which
    // could open its own.
    EXPECT_TRUE(QCoreApplication::sendEvent(fixture.table.viewport(), &event));
    EXPECT_EQ(asked, 1);
}

} // namespace
