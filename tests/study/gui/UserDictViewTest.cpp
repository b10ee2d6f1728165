/*
 * Drives the user dictionary table through key presses, header clicks, the clipboard and drag
 * data, then checks the rows, the selection, the word count and the alerts. The tables made here
 * show one shared UserDictModel, so a change in one reaches a second through the change message
 * that the fixture's bridge delivers. Table rows and storage indexes agree only until a header
 * click sorts the table: wordAt() reads by table row, words() in storage order. A test that
 * changes the model directly must call reload() or setUserDictWordCount() itself before it relies
 * on what the page shows.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

#include "UserDictEditorSupport.h"
#include "study/gui/UserDictTransfer.h"
#include "support/HeldModifiers.h"
#include "util/files/FileManagerUtils.h"

using namespace Qt::StringLiterals;

namespace {

// Must match the rows of the fixture UserDict.utf8. Literals such as "word 13", "12 words" and "14
// words" rest on the same number and do not follow this constant, nor do the words expected at
// fixed rows.
constexpr int kFixtureRows = 12;

void pressKey(UserDictView& table, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(&table, key, modifiers);
}

// Offers the text under the table's own row type alone, with no plain text beside it, so a paste
// that follows has to read that type.
void putOnClipboard(const QString& text)
{
    // The clipboard takes ownership of the data, hence the release() below; keeping it in the
    // unique_ptr would delete it twice.
    auto data = std::make_unique<QMimeData>();
    data->setData(UserDictView::kStringArrayMimeType, text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data.release());
}

} // namespace

class UserDictEditor : public UserDictEditorFixture { };

// Column 0 is the row's position and the stored fields follow, so table column c shows field c -
// 1: "tran" is column 4 but field 3 of a row.
TEST_F(UserDictEditor, ShowsTheRowsInItsColumns)
{
    ASSERT_EQ(view().model()->rowCount(), kFixtureRows);
    const QAbstractItemModel& table = *view().model();
    const QStringList expected { "1", "日本", "にほん", "n", "Japan", "" };
    for (int column = 0; column < UserDictTableModel::kColumnCount; ++column) {
        EXPECT_EQ(table.index(0, column).data().toString(), expected[column]) << column;
        EXPECT_EQ(table.headerData(column, Qt::Horizontal, Qt::UserRole).toString(),
            UserDictTableModel::identifierOfColumn(column));
    }
    EXPECT_EQ(UserDictTableModel::columnOfIdentifier(u"tran"_s), 4);
    EXPECT_EQ(UserDictTableModel::columnOfIdentifier(u"index"_s), 0);
    // The last row is selected when the table opens.
    EXPECT_EQ(selectedWords(view()), QStringList { u"ありがとう"_s });
}

// Shift held as a table opens, or as rows go, changes nothing about the one row selected.
TEST_F(UserDictEditor, AShiftHeldDoesNotStretchTheRowsItSelects)
{
    const yomira::test::HeldModifiers shift(Qt::ShiftModifier);
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::ShiftModifier);
    EXPECT_EQ(selectedWords(openSecondTable()), QStringList { u"ありがとう"_s });
    // Deleting row 5 must leave only row 4 selected. Row 4 lies above the deleted one, so wordAt()
    // still finds the same word there after the delete.
    selectRows(view(), { 5 });
    view().deleteSelectedRows();
    EXPECT_EQ(selectedWords(view()), QStringList { wordAt(view(), 4) });
}

// The new word takes its number from the row it becomes: with 12 rows held it is "word 13". The
// second table never sees the key press and learns of the row through the change message.
TEST_F(UserDictEditor, CtrlKAddsARowThatOtherTablesShow)
{
    UserDictView& other = openSecondTable();
    pressKey(view(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(rows.count(), kFixtureRows + 1);
    EXPECT_EQ(words().back(), u"word 13"_s);
    EXPECT_TRUE(rows.isDirty());
    EXPECT_EQ(view().verticalHeader()->count(), kFixtureRows + 1);
    EXPECT_EQ(other.verticalHeader()->count(), kFixtureRows + 1);
    EXPECT_EQ(panel().wordCountField().text(), u"13 words"_s);
    // K alone or with another modifier is no command.
    pressKey(view(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rows.count(), kFixtureRows + 1);
}

TEST_F(UserDictEditor, EditingACellGoesThroughTheModelAndReachesTheOtherTable)
{
    UserDictView& other = openSecondTable();
    QAbstractItemModel& table = *view().model();
    // Column 4 is field 3, the translation. The edit is stored in the shared rows, and the change
    // message then makes the other table read them again.
    ASSERT_TRUE(table.setData(table.index(1, 4), u"kitten"_s));
    EXPECT_EQ(rows.getEntryComponentAtIndex(1, 3), u"kitten"_s);
    EXPECT_TRUE(rows.isDirty());
    EXPECT_EQ(other.model()->index(1, 4).data().toString(), u"kitten"_s);
    // Named as the change's sender, the editing table itself is not reloaded.
    ASSERT_FALSE(bridge().windowCalls.empty());
    EXPECT_EQ(bridge().windowCalls.back().sender, &view());

    // The position is not a field: no edit reaches field -1.
    EXPECT_FALSE(table.flags(table.index(1, 0)) & Qt::ItemIsEditable);
    // setData() has to refuse by itself, since a caller can reach it without asking flags() first.
    // The whole row is compared next, to show that no field took the 99.
    EXPECT_FALSE(table.setData(table.index(1, 0), u"99"_s));
    EXPECT_EQ(rows.tabbedStringAtIndex(1), u"猫\tねこ\tn\tkitten\tpet"_s);
}

// Guards the step from table rows to storage indexes. Sorted by translation, table rows 2 and 5
// are 犬 and 川, while storage rows 2 and 5 are 犬 and 本. A delete that took table rows for storage
// indexes would remove 本 and leave 川.
TEST_F(UserDictEditor, DeleteInASortedTableRemovesExactlyTheSelectedRows)
{
    emit view().horizontalHeader()->sectionClicked(4);
    ASSERT_EQ(rows.sortColumn(), 4);
    // Ascending by translation, case ignored: book, cat, dog, Japan, red, river, ...
    ASSERT_EQ(wordAt(view(), 2), u"犬"_s);
    ASSERT_EQ(wordAt(view(), 5), u"川"_s);
    selectRows(view(), { 2, 5 });
    pressKey(view(), Qt::Key_Delete);
    ASSERT_EQ(rows.count(), kFixtureRows - 2);
    EXPECT_FALSE(words().contains(u"犬"_s));
    EXPECT_FALSE(words().contains(u"川"_s));
    EXPECT_EQ(view().verticalHeader()->count(), kFixtureRows - 2);
    // The row above the first selected one is selected.
    EXPECT_EQ(view().selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view().selectionModel()->selectedRows().front().row(), 1);

    // Above row 0 there is no row to move the selection to, so it ends empty instead of passing to
    // the row that moves up.
    selectRows(view(), { 0 });
    pressKey(view(), Qt::Key_Backspace);
    EXPECT_EQ(rows.count(), kFixtureRows - 3);
    EXPECT_TRUE(view().selectionModel()->selectedRows().isEmpty());
}

// The first click on a column sorts it ascending (direction 1), and a second click on the same
// column turns it to descending (0). Clicking the position column brings the storage order back,
// with 日本 first again.
TEST_F(UserDictEditor, HeaderClicksSortAndTurnTheDirection)
{
    emit view().horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(rows.sortDirection(), 1);
    // Rows without a translation come last going up, first going down.
    EXPECT_EQ(wordAt(view(), kFixtureRows - 1), u"山"_s);
    // The selection has to follow the words, not the row numbers: turning the direction moves the
    // selected word to another table row, and it must still be the one selected.
    selectRows(view(), { 3 });
    const QStringList selected = selectedWords(view());
    emit view().horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(rows.sortDirection(), 0);
    EXPECT_EQ(wordAt(view(), 0), u"山"_s);
    EXPECT_EQ(view().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(selectedWords(view()), selected);
    emit view().horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(rows.sortColumn(), 0);
    EXPECT_EQ(wordAt(view(), 0), u"日本"_s);
}

TEST_F(UserDictEditor, CopyAndPasteRowsThroughTheClipboard)
{
    // Selected bottom row first, yet the copy lists 猫 (row 1) before 犬 (row 2), since rows are
    // copied top to bottom. Each row ends in CR, and an empty last field still keeps its TAB, as
    // after "dog".
    selectRows(view(), { 2, 1 });
    view().copy();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QString expected = u"猫\tねこ\tn\tcat\tpet\r犬\tいぬ\tn\tdog\t\r"_s;
    EXPECT_EQ(QString::fromUtf8(copied->data(UserDictView::kStringArrayMimeType)), expected);
    EXPECT_EQ(copied->text(), expected);

    // Pasted rows go in below the selected one: with row 5 (本) selected they become rows 6 and 7,
    // ahead of 学校, and are selected in its place.
    selectRows(view(), { 5 });
    view().paste();
    ASSERT_EQ(rows.count(), kFixtureRows + 2);
    EXPECT_EQ(words().mid(5, 4), (QStringList { "本", "猫", "犬", "学校" }));
    EXPECT_EQ(selectedWords(view()), (QStringList { "猫", "犬" }));
    EXPECT_EQ(panel().wordCountField().text(), u"14 words"_s);

    // A line of three fields becomes a row of five.
    putOnClipboard(u"空\tそら\tn\n"_s);
    selectRows(view(), { 0 });
    view().paste();
    EXPECT_EQ(rows.tabbedStringAtIndex(1), u"空\tそら\tn\t\t"_s);
}

TEST_F(UserDictEditor, CutTakesTheRowsAwayAndNothingHappensWithoutASelection)
{
    selectRows(view(), { 0 });
    view().cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"日本\tにほん\tn\tJapan\t\r"_s);
    EXPECT_EQ(rows.count(), kFixtureRows - 1);
    EXPECT_FALSE(words().contains(u"日本"_s));

    // The clipboard still holds the cut row, so the unchanged count shows that a paste needs a
    // selected row to go below. A copy without a selection must leave the clipboard as it was
    // rather than empty it.
    view().clearSelection();
    EXPECT_FALSE(view().validateUserInterfaceItem(u"copy"_s));
    view().paste();
    view().copy();
    EXPECT_EQ(rows.count(), kFixtureRows - 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"日本\tにほん\tn\tJapan\t\r"_s);
}

TEST(UserDictClipboardText, LinesBecomeFiveFieldRows)
{
    // CR and LF each end a line and blank lines give no row, so the LF of a CR LF pair adds
    // nothing: "a\r\nf\r\n" gives two rows. Short lines are filled up with empty fields to five,
    // and fields past the fifth are dropped.
    const struct {
        const char* name;
        QString text;
        QStringList rows;
    } cases[] = {
        { "CR", u"a\tb\tc\td\te\rf\tg\th\ti\tj\r"_s, { "a\tb\tc\td\te", "f\tg\th\ti\tj" } },
        { "LF", u"a\tb\nf\n"_s, { "a\tb\t\t\t", "f\t\t\t\t" } },
        { "CR LF", u"a\r\nf\r\n"_s, { "a\t\t\t\t", "f\t\t\t\t" } },
        { "no end", u"a\tb"_s, { "a\tb\t\t\t" } },
        { "blank lines", u"\r\na\r\r\n\nf"_s, { "a\t\t\t\t", "f\t\t\t\t" } },
        { "seven fields", u"1\t2\t3\t4\t5\t6\t7\r"_s, { "1\t2\t3\t4\t5" } },
        { "empty", u""_s, {} },
    };
    for (const auto& c : cases) {
        QStringList rows;
        for (const UserDictRow& row : userDictRowsFromText(c.text))
            rows.append(QStringList(row.begin(), row.end()).join(u'\t'));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST_F(UserDictEditor, APasteStopsAtTheSizeLimit)
{
    // Leaves room for exactly one row, so of the three pasted lines only "a" comes in, at index 1
    // below the selected row 0.
    while (rows.count() < UserDictModel::kMaxRows - 1)
        ASSERT_TRUE(rows.addNewWord());
    // The rows were added directly to the model, so the table has to read them again before a row
    // is selected in it.
    view().tableModel().reload();
    selectRows(view(), { 0 });
    putOnClipboard(u"a\rb\rc\r"_s);
    view().paste();
    EXPECT_EQ(rows.count(), UserDictModel::kMaxRows);
    EXPECT_EQ(words()[1], u"a"_s);
    // The message comes half a second after the paste, later on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bridge().messages().contains(u"Maximal size of userDict is 6000 entries."_s); },
        10000));
}

TEST_F(UserDictEditor, FindWrapsAroundToTheFirstMatch)
{
    QLineEdit& field = panel().searchField();
    field.setText(u"Japan"_s);
    EXPECT_TRUE(view().validateUserInterfaceItem(u"performFindPanelAction"_s, 1));
    view().performFindPanelAction(UserDictView::kShowFindPanelTag);
    EXPECT_EQ(selectedWords(view()), QStringList { u"日本"_s });
    // Row 4 lies below the match in row 0, so the next find has to run past the last row and start
    // again from the top.
    selectRows(view(), { 4 });
    view().performFindPanelAction(UserDictView::kFindNextTag);
    EXPECT_EQ(selectedWords(view()), QStringList { u"日本"_s });

    // Repeated finds step through the matches in storage order.
    field.setText(u"ん"_s); // にほん, ほん, せんせい
    QStringList found;
    // 日本 in row 0 is selected at the start and a find begins after the selection, so the first
    // Return gives 本. The third wraps round to 日本, and the fourth shows that the cycle goes on.
    for (int n = 0; n < 4; ++n) {
        QTest::keyClick(&field, Qt::Key_Return);
        found += selectedWords(view());
    }
    EXPECT_EQ(found, (QStringList { "本", "先生", "日本", "本" }));

    // No match leaves the selection alone.
    view().find(u"zebra"_s);
    EXPECT_EQ(selectedWords(view()), QStringList { u"本"_s });
    field.clear();
    EXPECT_FALSE(view().validateUserInterfaceItem(u"performFindPanelAction"_s, 2));
}

// The page uses its own search field until its window has a line edit with the object name
// SearchField. From then on finds read that one, so renaming the toolbar field would cut it off
// from the table.
TEST_F(UserDictEditor, TheToolbarSearchFieldTakesOverFromThePagesOwn)
{
    QMainWindow window;
    auto* page = new UserDictPanel(rows);
    window.setCentralWidget(page);
    EXPECT_EQ(page->view().searchField(), &page->searchField());
    auto* toolbarField = new QLineEdit;
    toolbarField->setObjectName(u"SearchField"_s);
    window.addToolBar(u"Main"_s)->addWidget(toolbarField);
    toolbarField->setText(u"dog"_s);
    EXPECT_EQ(page->view().searchField(), toolbarField);
    EXPECT_TRUE(page->searchField().isHidden());
    page->view().performFindPanelAction(UserDictView::kShowFindPanelTag);
    EXPECT_EQ(selectedWords(page->view()), QStringList { u"犬"_s });
}

TEST_F(UserDictEditor, TheWordCountHasPluralForms)
{
    EXPECT_EQ(panel().wordCountField().text(), u"12 words"_s);
    // Loading a file that does not exist empties the rows. An empty dictionary shows no text at
    // all, not "0 words".
    rows.load(QString::fromStdString(mFolder.file("none.utf8").string()));
    view().setUserDictWordCount();
    EXPECT_EQ(panel().wordCountField().text(), QString());
    // The line is split into fields here, so the word is 猫 alone; a file import keeps such a line
    // whole as the word.
    ASSERT_TRUE(view().addString(u"猫 [ねこ] /cat/"_s));
    EXPECT_EQ(panel().wordCountField().text(), u"1 word"_s);
    EXPECT_EQ(selectedWords(view()), QStringList { u"猫"_s });
    ASSERT_TRUE(view().addString(u"犬 [いぬ] /dog/"_s));
    EXPECT_EQ(panel().wordCountField().text(), u"2 words"_s);
    EXPECT_FALSE(view().addString(u"x"_s));
}

TEST_F(UserDictEditor, TheRussianWordCountTakesItsPluralForms)
{
    QTranslator russian;
    if (!russian.load(resourcesPath() + u"translations/yomira_ru.qm"_s))
        GTEST_SKIP() << "yomira_ru.qm is not built";
    QCoreApplication::installTranslator(&russian);
    QStringList counts;
    // One number for each form, and 21 besides, which takes the form of 1 and not that of 5.
    for (const int wanted : { 1, 2, 5, 21 }) {
        rows.load(QString::fromStdString(mFolder.file("none.utf8").string()));
        for (int n = 0; n < wanted; ++n)
            rows.addNewWord();
        view().setUserDictWordCount();
        counts.append(panel().wordCountField().text());
    }
    // The translator is installed for the whole application, so it is taken out again before other
    // tests compare English texts.
    QCoreApplication::removeTranslator(&russian);
    EXPECT_EQ(counts, (QStringList { "1 слово", "2 слова", "5 слов", "21 слово" }));
}

TEST_F(UserDictEditor, DraggedRowsMoveOnlyInStorageOrder)
{
    QAbstractItemModel& table = *view().model();
    // Cells of rows 1, 3 and 1 again: each row counts once, whichever of its cells are dragged.
    // The caller owns the returned data.
    const std::unique_ptr<QMimeData> dragged(
        table.mimeData({ table.index(1, 0), table.index(3, 2), table.index(1, 4) }));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(view().tableModel().draggedIndexes(dragged.get()), (QList<int> { 1, 3 }));

    // Not before a dragged row, nor right after the first one.
    for (const int refused : { 1, 2, 3 })
        EXPECT_FALSE(table.canDropMimeData(dragged.get(), Qt::MoveAction, refused, 0, {}))
            << refused;
    // Not onto a cell.
    EXPECT_FALSE(table.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, table.index(6, 0)));

    // The target is counted before the dragged rows are lifted out: row 6 is 学校, so 猫 and 食べる land
    // just ahead of it, at rows 4 and 5, and keep their order.
    ASSERT_TRUE(table.dropMimeData(dragged.get(), Qt::MoveAction, 6, 0, {}));
    EXPECT_EQ(
        words().mid(0, 7), (QStringList { "日本", "犬", "水", "本", "猫", "食べる", "学校" }));
    EXPECT_EQ(selectedWords(view()), (QStringList { "猫", "食べる" }));
    EXPECT_TRUE(rows.isDirty());

    // Below the last row: to the end.
    const std::unique_ptr<QMimeData> first(table.mimeData({ table.index(0, 1) }));
    ASSERT_TRUE(table.dropMimeData(first.get(), Qt::MoveAction, -1, -1, {}));
    EXPECT_EQ(words().back(), u"日本"_s);
    EXPECT_EQ(rows.count(), kFixtureRows);

    // Data of this type from elsewhere that is no list of indexes moves nothing.
    for (const char* bad : { "", "x", "1,,2", "-1", "6000", "2,3x", "99999999999" }) {
        // One bad entry spoils the whole list, as in "2,3x". "6000" is a proper number but lies
        // past the 12 rows held, and "99999999999" does not fit an int.
        QMimeData data;
        data.setData(UserDictTableModel::kIndicesMimeType, bad);
        EXPECT_TRUE(view().tableModel().draggedIndexes(&data).isEmpty()) << bad;
        EXPECT_FALSE(table.dropMimeData(&data, Qt::MoveAction, 6, 0, {})) << bad;
    }
    EXPECT_EQ(rows.count(), kFixtureRows);

    // A sorted table refuses every drop.
    emit view().horizontalHeader()->sectionClicked(1);
    const QStringList before = words();
    const std::unique_ptr<QMimeData> sorted(table.mimeData({ table.index(0, 1) }));
    EXPECT_FALSE(table.canDropMimeData(sorted.get(), Qt::MoveAction, 5, 0, {}));
    EXPECT_FALSE(table.dropMimeData(sorted.get(), Qt::MoveAction, 5, 0, {}));
    EXPECT_EQ(words(), before);
}

// A list loaded past the limit on adding rows shows, counts and moves its rows past it too.
TEST_F(UserDictEditor, RowsPastTheLimitAreShownAndMoved)
{
    // kMaxRows bounds adding, not loading: all 6100 rows come in.
    const int count = UserDictModel::kMaxRows + 100;
    yomira::test::writeFile(mFolder.file("big.utf8"), savedFileOfRows(count));
    ASSERT_EQ(rows.load(QString::fromStdString(mFolder.file("big.utf8").string())), count);
    view().tableModel().reload();
    view().setUserDictWordCount();
    EXPECT_EQ(view().verticalHeader()->count(), count);
    EXPECT_EQ(panel().wordCountField().text(), u"6100 words"_s);
    EXPECT_EQ(wordAt(view(), count - 1), u"w6100"_s);

    QAbstractItemModel& table = *view().model();
    // Names count from 1, so index 6050 is w6051. The index is past kMaxRows but within the rows
    // held, and so it is a valid drag.
    const std::unique_ptr<QMimeData> dragged(table.mimeData({ table.index(6050, 1) }));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(view().tableModel().draggedIndexes(dragged.get()), QList<int> { 6050 });
    ASSERT_TRUE(table.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(words().front(), u"w6051"_s);
    EXPECT_EQ(rows.count(), count);
}

TEST_F(UserDictEditor, AddingAndSavingFromThePage)
{
    view().addNewWord();
    EXPECT_EQ(selectedWords(view()), QStringList { u"word 13"_s });
    // Saving returns the number of rows written, the new one included, and clears the dirty mark.
    EXPECT_EQ(view().saveDocument(), kFixtureRows + 1);
    EXPECT_FALSE(rows.isDirty());
    EXPECT_EQ(view().UTF8Data(), rows.UTF8Data());
    EXPECT_TRUE(view().validateUserInterfaceItem(u"saveDocumentAs"_s));

    // Only with this variable set is a picture of the page written into the folder it names; no
    // check depends on it.
    if (const char* folder = std::getenv("YOMIRA_GRAB_DIR")) {
        panel().resize(760, 420);
        panel().grab().save(QString::fromLocal8Bit(folder) + u"/user-dictionary.png"_s);
    }
}
