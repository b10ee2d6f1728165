/*
 * Exercises the editable word list table, either built row by row in memory or loaded from a file
 * in a temporary folder. Column 0 shows row numbers, the last column is for deleting, and the
 * cells lie between them, so cell n of a row is table column n + 1 when cells count from 0. Edits
 * mark the list dirty and a successful save clears that. Row numbers are refreshed by updateList,
 * not by removing or sorting, so several tests check the numbers before and after that call. The
 * last test measures column widths with a fake text measure.
 */
#include "study/WordListModel.h"

#include <vector>

#include <QPersistentModelIndex>

#include <gtest/gtest.h>

#include "study/WordListColumnWidths.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include "WordListTestSupport.h"

using namespace Qt::StringLiterals;
using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

QVariant titleOf(const WordListModel& list, int column)
{
    return list.headerData(column, Qt::Horizontal, Qt::DisplayRole);
}

// A list loaded from a file of the lines in a folder of its own.
class WordListFixture : public testing::Test {
protected:
    // A failed assertion here leaves only this helper; the calling test carries on with whatever
    // the list then holds.
    void load(const std::string& text, const char* name = "words.txt")
    {
        writeFile(mFolder.file(name), text);
        ASSERT_EQ(list.loadFile(pathOf(mFolder.file(name)), Encoding::DetectAutomatically),
            WordListLoadStatus::Loaded);
    }
    std::filesystem::path file(const char* name) const { return mFolder.file(name); }

    // Declared before the list, so it is destroyed after it.
    TempDir mFolder;
    WordListModel list;
};

} // namespace

TEST(WordListEdits, TheFirstDataColumnGetsBulletsBetweenWords)
{
    struct Case {
        int column;
        QString typed;
        QString stored;
    };
    // In column 1 a run of blanks between words becomes one bullet, but a leading blank stays: " x
    // y" is stored as " x • y". Column 2 keeps the text as typed.
    for (const Case& c : {
             Case { 1, u"a  b c"_s, u"a • b • c"_s },
             Case { 1, u" x y"_s, u" x • y"_s },
             Case { 1, u"x"_s, u"x"_s },
             Case { 1, QString(), QString() },
             Case { 2, u"a  b c"_s, u"a  b c"_s },
         }) {
        WordListModel list;
        list.insertEntry(0, DictEntry(QStringList { u"old"_s, u"old"_s }));
        list.updateList();
        // Cleared after the setup, so the dirty flag checked below can only come from setData.
        list.setDirty(false);
        ASSERT_TRUE(list.setData(list.index(0, c.column), c.typed)) << c.typed.toStdString();
        EXPECT_EQ(list.data(list.index(0, c.column)), QVariant(c.stored)) << c.typed.toStdString();
        EXPECT_TRUE(list.isDirty());
    }
    WordListModel list;
    list.insertEntry(0, DictEntry(QStringList { u"a"_s }));
    list.updateList();
    list.setDirty(false);
    // Neither the row numbers nor the delete column take text.
    EXPECT_FALSE(list.setData(list.index(0, 0), u"x"_s));
    EXPECT_FALSE(list.setData(list.index(0, list.deleteColumn()), u"x"_s));
    EXPECT_FALSE(list.isDirty());
}

TEST_F(WordListFixture, RowsAreInsertedAndRemovedWithoutRenumbering)
{
    // Lines of two, one and three cells are padded to the widest, three. The padding does not make
    // the list dirty.
    load("a\tb\nc\nd\te\tf\n");
    EXPECT_EQ(list.columnCount(), 5); // index, three cells, delete
    EXPECT_EQ(cellsOf(list.wordArray()),
        (std::vector<QStringList> { { u"a"_s, u"b"_s, QString() }, { u"c"_s, QString(), QString() },
            { u"d"_s, u"e"_s, u"f"_s } }));
    EXPECT_EQ(list.data(list.index(2, 0)), QVariant(3));
    EXPECT_FALSE(list.data(list.index(0, list.deleteColumn())).isValid());
    EXPECT_FALSE(list.isDirty());

    // Rows run from 0 to 2, so 3 is out of range: nothing is returned and the list stays clean.
    EXPECT_FALSE(list.removeEntry(3).has_value());
    EXPECT_FALSE(list.isDirty());
    // The removed entry is handed back to the caller, which can insert it again to undo the
    // removal.
    const std::optional<DictEntry> removed = list.removeEntry(1);
    ASSERT_TRUE(removed.has_value());
    EXPECT_TRUE(list.isDirty());
    EXPECT_EQ(list.data(list.index(1, 0)), QVariant(3)); // the number of the last refresh
    list.insertEntry(1, *removed);
    EXPECT_EQ(cellsOf(list.wordArray())[1], removed->entryColumns());
    // The reinserted row reads 2 without a call to updateList.
    EXPECT_EQ(list.data(list.index(1, 0)), QVariant(2));
}

TEST_F(WordListFixture, ColumnsAreInsertedIntoEveryRowAndTheFirstLine)
{
    load("a\tb\nc\td\n");
    // The columns are 0 to 3 here, so index 4 lies past the end; the new column still lands before
    // the delete column, as the last cell of each row.
    list.insertColumnAtIndex(list.deleteColumn() + 1); // "Add Column After" on the delete column
    EXPECT_EQ(cellsOf(list.wordArray()),
        (std::vector<QStringList> {
            { u"a"_s, u"b"_s, QString() }, { u"c"_s, u"d"_s, QString() } }));
    list.insertColumnAtIndex(1); // "Add Column Before" on the first data column
    EXPECT_EQ(cellsOf(list.wordArray())[0], (QStringList { QString(), u"a"_s, u"b"_s, QString() }));
    // Where the rows get an empty cell, the first line gets the column's letter: A for column 1
    // and D for column 4. The loaded cells keep their order.
    EXPECT_EQ(list.firstLine(), (QStringList { u"A"_s, u"a"_s, u"b"_s, u"D"_s }));
    EXPECT_EQ(list.columnCount(), 6);
    EXPECT_EQ(titleOf(list, 4), QVariant(u"D"_s));
}

TEST_F(WordListFixture, TheHeaderLineTitlesTheColumnsAndIsSavedOnce)
{
    load("word\treading\n見る\tみる\n");
    // Until the header is switched on, titles are letters, even though the first line is already
    // kept.
    EXPECT_EQ(titleOf(list, 1), QVariant(u"A"_s));
    list.toggleHasHeader();
    EXPECT_TRUE(list.hasHeader());
    EXPECT_EQ(titleOf(list, 1), QVariant(u"word"_s));
    EXPECT_EQ(titleOf(list, 2), QVariant(u"reading"_s));
    EXPECT_EQ(list.rowCount(), 2); // the header line stays the first row

    // A renamed title changes neither the rows nor the header line.
    ASSERT_TRUE(list.setHeaderData(2, Qt::Horizontal, u"kana"_s, Qt::EditRole));
    EXPECT_EQ(titleOf(list, 2), QVariant(u"kana"_s));
    // The first line has no entry for the row number column, so index 1 here is table column 2.
    EXPECT_EQ(list.firstLine()[1], u"reading"_s);

    list.setDirty(true);
    ASSERT_TRUE(list.saveDocument());
    EXPECT_FALSE(list.isDirty());
    // The header line is written once, as the first row, and with "reading": the renamed title
    // "kana" does not reach the file.
    EXPECT_EQ(readFile(file("words.txt")), "word\treading\n見る\tみる\n");
    ASSERT_EQ(
        list.loadFile(list.fileName(), Encoding::DetectAutomatically), WordListLoadStatus::Loaded);
    // The header setting is not kept across a load; it starts switched off again.
    EXPECT_FALSE(list.hasHeader());
    EXPECT_EQ(list.encoding(), Encoding::UTF8);
    EXPECT_EQ(list.rowCount(), 2);
}

TEST_F(WordListFixture, SortingFollowsTheTextAndKeepsTheSelectionAndTheNumbers)
{
    load("b\nC\na\n");
    // A persistent index has to follow its row through the sort, which is how a selection stays on
    // the same word.
    const QPersistentModelIndex selected(list.index(1, 1)); // "C"
    list.sort(1, Qt::DescendingOrder);
    // Case is ignored: comparing character codes would put "C" last in descending order, after "b"
    // and "a".
    EXPECT_EQ(cellsOf(list.wordArray()),
        (std::vector<QStringList> { { u"C"_s }, { u"b"_s }, { u"a"_s } }));
    EXPECT_EQ(selected.row(), 0);
    EXPECT_EQ(list.data(list.index(0, 0)), QVariant(2)); // its number before the sort
    list.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(cellsOf(list.wordArray()).front(), QStringList { u"a"_s });

    // Adding a row refreshes the columns, which numbers the rows in their new order.
    list.insertEntry(3, DictEntry::withColumns(1));
    list.updateList();
    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ(list.data(list.index(row, 0)), QVariant(row + 1));
}

TEST_F(WordListFixture, AFailedLoadOrSaveKeepsTheListItsFileAndItsChanges)
{
    load("keep\tme\n", "words.txt");
    // One byte over the limit is enough for the load to be refused.
    writeFile(file("large.txt"), std::string(kMaxWordListFileBytes + 1, 'x'));
    for (const char* other : { "large.txt", "missing.txt" }) {
        EXPECT_NE(list.loadFile(pathOf(file(other)), Encoding::DetectAutomatically),
            WordListLoadStatus::Loaded);
        EXPECT_EQ(list.fileName(), pathOf(file("words.txt"))) << other;
        EXPECT_EQ(list.rowCount(), 1) << other;
    }
    ASSERT_TRUE(list.setData(list.index(0, 2), u"changed"_s));
    ASSERT_TRUE(list.saveDocument());
    // The save writes the edited text and moves the previous text to the backup file.
    EXPECT_EQ(readFile(file("words.txt")), "keep\tchanged\n");
    EXPECT_EQ(readFile(file("words-sav.txt")), "keep\tme\n");

    ASSERT_TRUE(list.setData(list.index(0, 2), u"again"_s));
    std::filesystem::remove(file("words.txt"));
    // A directory at the list's path makes the save fail when the file is to be put in place.
    std::filesystem::create_directory(file("words.txt")); // cannot be replaced by a file
    EXPECT_FALSE(list.saveDocument());
    // The list stays dirty after the failure and keeps its edit, so it can still be saved under
    // another name, which then becomes the list's file.
    EXPECT_TRUE(list.isDirty());

    ASSERT_TRUE(list.saveDocumentAs(pathOf(file("other.txt"))));
    EXPECT_EQ(list.fileName(), pathOf(file("other.txt")));
    EXPECT_EQ(readFile(file("other.txt")), "keep\tagain\n");
}

TEST(WordListColumnWidths, OnlyTheFirstThousandRowsAreMeasured)
{
    WordListModel list;
    // Only the last of the 1001 rows is long. At 10 per character it would measure 500 against 20
    // for "ab", so counting it would change the widths below.
    for (int row = 0; row < 1001; ++row)
        list.insertEntry(row, DictEntry(QStringList { row == 1000 ? QString(50, u'w') : u"ab"_s }));
    list.updateList();
    std::vector<QString> measured;
    // Records the calls for column 1 only, so row numbers do not enter the count of 1000.
    const auto measure = [&](int column, const QString& text) {
        if (column == 1)
            measured.push_back(text);
        return 10.0 * static_cast<double>(text.size());
    };
    const ColumnWidthFit fit = fitColumnWidths(list, measure, { 40, 100, 50 }, 4000);
    EXPECT_EQ(measured.size(), 1000u);
    ASSERT_EQ(fit.widths.size(), 3);
    // Narrow columns make a table of at least 400: 58 (row numbers "1".."1000" at most 40 + 18),
    // 38 ("ab" + 18) and 50 (the delete column's own width), scaled by 400 / 146.
    EXPECT_EQ(fit.widths[0], static_cast<int>(58 * (400.0 / 146)));
    // Fractions are cut off, not rounded: the widths are 158, 104 and 136, which add up to 398
    // rather than 400.
    EXPECT_EQ(fit.widths[1], static_cast<int>(38 * (400.0 / 146)));
    EXPECT_EQ(fit.widths[2], static_cast<int>(50 * (400.0 / 146)));

    // A screen narrower than the table scales it down to the screen's width less 20.
    const ColumnWidthFit narrow = fitColumnWidths(
        list, [](int, const QString&) { return 1000.0; }, { 40, 100, 50 }, 20 + 500);
    // A text of 1000 is limited to 600 per column before the sum is taken: 600 + 600 + 50 is 1250,
    // and 500 / 1250 gives the factor 0.4.
    EXPECT_EQ(narrow.widths, (QList<int> { 240, 240, 20 })); // 600, 600 and 50, times 0.4
    // The table is 16 wider than its columns together.
    EXPECT_EQ(narrow.tableWidth, 500 + 16);
}
