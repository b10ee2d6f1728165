/*
 * Checks a table model that loads separated text files: how lines and separators become rows and
 * columns, what short or empty rows show, and what a failed load leaves behind. Each test writes a
 * file into a temporary folder, loads it and reads cells back through the model's own interface.
 */
#include "gui/core/TextTableModel.h"

#include <gtest/gtest.h>

#include <QTableView>

#include "gui/core/GuiTestSupport.h"

namespace {

// A missing cell and an empty one both come out as an empty string here, so tests for missing
// cells ask data() itself whether the value is valid.
QString field(const TextTable& table, int row, int column)
{
    return table.data(table.index(row, column)).toString();
}

QString pathOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST(TextTable, ATabSeparatedFileFillsRowsAndColumns)
{
    yomira::test::TempDir folder;
    yomira::test::writeFile(
        folder.file("words.txt"), "見る\tみる\tto see\n食べる\tたべる\tto eat\na\tb\tc");
    TextTable table;
    QTableView view;
    // Attached before loading, so the load changes a model that a view is already using.
    view.setModel(&table);
    ASSERT_TRUE(table.loadFile(pathOf(folder.file("words.txt"))));
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(field(table, 0, 0), QStringLiteral("見る"));
    EXPECT_EQ(field(table, 1, 2), QStringLiteral("to eat"));
    // Columns are headed by their number counted from 0, so the third shows 2.
    EXPECT_EQ(table.headerData(2, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("2"));
    EXPECT_EQ(view.model()->rowCount(), 3);
}

TEST(TextTable, ShortRowsShowNothingAndATrailingSeparatorGivesAnEmptyRow)
{
    yomira::test::TempDir folder;
    yomira::test::writeFile(folder.file("short.csv"), "a,b,c\r\nd\r\n");
    TextTable table;
    ASSERT_TRUE(table.loadFile(pathOf(folder.file("short.csv"))));
    // CR and LF together end one line, and what follows the last line end counts as a row:
    // "a,b,c", "d" and an empty one.
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(field(table, 1, 0), QStringLiteral("d"));
    EXPECT_FALSE(table.data(table.index(1, 2)).isValid());
    // The empty row still holds one field, an empty string.
    EXPECT_EQ(table.rows()[2], QStringList { QString() });
    EXPECT_FALSE(table.data(table.index(5, 0)).isValid());
}

TEST(TextTable, AMissingFileLeavesTheTableAsItWas)
{
    yomira::test::TempDir folder;
    yomira::test::writeFile(folder.file("one.txt"), "x\ty");
    TextTable table;
    ASSERT_TRUE(table.loadFile(pathOf(folder.file("one.txt"))));
    EXPECT_FALSE(table.loadFile(pathOf(folder.file("missing.txt"))));
    // The rows of the earlier load must survive the failed one.
    EXPECT_EQ(table.rows(), (QList<QStringList> { { QStringLiteral("x"), QStringLiteral("y") } }));
}

TEST(TextTable, OtherEncodingsAreDetected)
{
    yomira::test::TempDir folder;
    // No encoding is passed to loadFile, so it has to be told from the bytes.
    yomira::test::writeFile(folder.file("sjis.txt"), yomira::test::sjis("漢字\tかんじ\n"));
    TextTable table;
    ASSERT_TRUE(table.loadFile(pathOf(folder.file("sjis.txt"))));
    EXPECT_EQ(field(table, 0, 0), QStringLiteral("漢字"));
    EXPECT_EQ(field(table, 0, 1), QStringLiteral("かんじ"));
}
