// Table fonts and alternating rows kept per table in the preferences, and the table's menu.

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"
#include "widgets/TableContextMenu.h"
#include "widgets/TableFonts.h"

namespace {

// The model is declared before the view, so it is built first and still exists while the view is
// destroyed.
struct Table {
    QStandardItemModel model;
    QTableView view;

    explicit Table(int columns, const QString& firstColumn = QStringLiteral("word"))
        : model(2, columns)
    {
        // The first column gets two names, one under the user role and one to show. The stored
        // settings go by the user role, so they do not depend on the shown title.
        model.setHeaderData(0, Qt::Horizontal, firstColumn, Qt::UserRole);
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Word (shown)"));
        view.setModel(&model);
    }
};

QStringList titles(const QMenu& menu)
{
    // Separators become "-", so a test can check their place among the entries too.
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

TEST(TableFonts, KeysNameTheClassTheColumnsAndTheFirstColumn)
{
    Table table(3);
    EXPECT_EQ(TableFonts::tableKey(table.view), "QTableView_3_word");
    EXPECT_EQ(TableFonts::altKey(table.view), "QTableView_3_word_ALT");
    // The key is worked out at each call, so a column added later changes it. The column goes in
    // at the end, so the first one keeps its name.
    table.model.insertColumn(3);
    EXPECT_EQ(TableFonts::tableKey(table.view), "QTableView_4_word");

    QStandardItemModel model(1, 2);
    // Only the shown title is set here, and without a name under the user role the key falls back
    // to it.
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Kanji"));
    QTreeView tree;
    tree.setModel(&model);
    EXPECT_EQ(TableFonts::tableKey(tree), "QTreeView_2_Kanji");
}

TEST(TableFonts, RowHeightIsTheLineHeightPlusThreeAtLeastSixteen)
{
    // 12 plus 3 is 15 and is raised to 16; 13.5 plus 3 is 16.5 and becomes 17. A line height of 0
    // still gives 16.
    const struct {
        double lineHeight;
        int rowHeight;
    } cases[] = { { 12, 16 }, { 13, 16 }, { 13.5, 17 }, { 17, 20 }, { 0, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ(TableFonts::rowHeightForLineHeight(c.lineHeight), c.rowHeight) << c.lineHeight;
}

TEST(TableFonts, CurrentFontComesFromTheSecondColumnOfWiderTables)
{
    QFont kanji(QStringLiteral("Noto Serif CJK JP"), 30);
    QFont text(QStringLiteral("DejaVu Sans"), 11);
    // The first column may hold large kanji, so it counts only when it is the sole column. With
    // two or three columns the font is that of the second.
    for (const int columns : { 1, 2, 3 }) {
        Table table(columns);
        table.model.setData(table.model.index(0, 0), kanji, Qt::FontRole);
        if (columns > 1)
            table.model.setData(table.model.index(0, 1), text, Qt::FontRole);
        EXPECT_EQ(TableFonts::currentFont(table.view), columns > 1 ? text : kanji) << columns;
    }
    Table plain(2);
    // No cell gives a font here, so the view's own is used.
    EXPECT_EQ(TableFonts::currentFont(plain.view), plain.view.font());
}

TEST(TableFonts, StoredFontAndAlternatingChoiceComeBackOnTheNextLaunch)
{
    // Lives through all the blocks below. Each block builds a new table with the same key and so
    // plays one launch that finds what the earlier ones stored.
    PrivateSettings settings;
    defaultsSetBoolForKey(true, QStringLiteral("common:altBackground"));
    {
        // Nothing stored: the table keeps its own look even with the preference on.
        Table fresh(3);
        const QFont before = fresh.view.font();
        TableFonts::setDefaultFont(fresh.view);
        EXPECT_EQ(fresh.view.font(), before);
        EXPECT_FALSE(fresh.view.alternatingRowColors());
    }
    QFont chosen(QStringLiteral("DejaVu Sans"), 20);
    {
        Table table(3);
        // Sets the font and the row height on this table and also stores the font for the next
        // one.
        TableFonts::setFont(table.view, chosen);
        EXPECT_EQ(table.view.verticalHeader()->defaultSectionSize(),
            TableFonts::rowHeightForFont(chosen));
        // Makes sure the font is large enough that the height above is not just the minimum.
        EXPECT_GT(TableFonts::rowHeightForFont(chosen), 16);
    }
    {
        // A font stored but no choice of rows: the preference decides.
        Table table(3);
        TableFonts::setDefaultFont(table.view);
        EXPECT_EQ(table.view.font(), chosen);
        EXPECT_TRUE(table.view.alternatingRowColors());
        std::unique_ptr<QMenu> menu = TableFonts::contextMenu(table.view);
        EXPECT_EQ(titles(*menu),
            QStringList({ QStringLiteral("Change Font"),
                QStringLiteral("Disable Alternating Background") }));
        // Entry 1 switches the rows off and stores that choice. The menu is then built again,
        // because its title names the opposite of the current state.
        menu->actions().at(1)->trigger();
        EXPECT_FALSE(table.view.alternatingRowColors());
        EXPECT_EQ(titles(*TableFonts::contextMenuWithSeparator(table.view)),
            QStringList({ QStringLiteral("Change Font"),
                QStringLiteral("Enable Alternating Background"), QStringLiteral("-") }));
    }
    {
        // The stored NO wins over the preference.
        Table table(3);
        TableFonts::setDefaultFont(table.view);
        EXPECT_FALSE(table.view.alternatingRowColors());
        // Another table shape has settings of its own.
        Table other(3, QStringLiteral("reading"));
        TableFonts::setDefaultFont(other.view);
        EXPECT_NE(other.view.font(), chosen);
    }
}

TEST(TableFonts, InstalledMenuIsTheTablesContextMenu)
{
    Table table(2);
    TableFonts::installContextMenu(table.view);
    const QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    const std::unique_ptr<QMenu> menu = TableContextMenu::of(&table.view)->menuForEvent(event);
    ASSERT_NE(menu, nullptr);
    // Just the two entries and no separator, as in the plain menu.
    EXPECT_EQ(menu->actions().size(), 2);
}

} // namespace
