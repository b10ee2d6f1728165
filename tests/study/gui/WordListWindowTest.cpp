/*
 * Drives a word-list window through its menus, header, table, model and undo stack, then compares
 * the model, the alerts and the bytes on disk with what the steps should give. The fixture gives
 * each of its tests its own settings, data folder, window and scripted user interface, so a test
 * loads a file, sets the answers that coming alerts get, acts and checks. Tests that go through
 * the shared window install the file loader first and take it out again at the end. The last test
 * builds its surroundings itself, from a slice of the installed EDICT.
 */
#include "study/gui/WordList.h"

#include <cstdlib>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "dictset/FakeUiBridge.h"
#include "engine/index/DictIndex.h"
#include "engine/index/EdictWordLists.h"
#include "engine/prefs/WordListServices.h"
#include "study/WordListTestSupport.h"
#include "study/gui/EditableHeaderView.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;
using yomira::test::readFile;
using yomira::test::sjis;
using yomira::test::writeFile;

namespace {

// Compares the whole visible text and returns the first match. A null result is an answer too: one
// test uses it to show that a menu leaves an item out.
QAction* actionNamed(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The texts keep the menu's order, so comparing the result with a list checks the order and the
// absence of further items as well.
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

// A word-list window over a list of the data folder, alerts answered by a script.
class WordListWindowTest : public testing::Test {
protected:
    // The window is made here and not in a member initializer, so the settings, the data folder
    // and the installed bridge already exist when its constructor runs.
    void SetUp() override { window = std::make_unique<WordList>(); }

    // Writes into the "list" folder under the temporary data folder, where the window looks up
    // lists by name, and returns the full path.
    std::filesystem::path writeList(const char* name, std::string_view text) const
    {
        return data.write(std::string("list/") + name, text);
    }
    // Writes the text as words.txt and loads it with the encoding detected. A failed ASSERT
    // returns from this helper but not from the calling test, which goes on with the failure
    // recorded.
    void load(std::string_view text)
    {
        listPath = writeList("words.txt", text);
        ASSERT_GT(window->loadFile(pathOf(listPath), Encoding::DetectAutomatically), 0);
    }
    WordListModel& list() const { return window->model(); }
    // Columns are those of the table: 0 holds the row number, the entry's fields start at 1, and
    // the delete button has a column of its own. For "a\t1", column 1 is "a" and column 2 is "1".
    QString cell(int row, int column) const
    {
        return list().data(list().index(row, column)).toString();
    }
    // Gives -1 both for no selected row and for several, so a check against a row number also
    // shows that the selection is a single row.
    int selectedRow() const
    {
        const QModelIndexList rows = window->tableView().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    // Asks for a new menu each time, since its items depend on the cell, and owns it until the
    // action has run. A missing menu or item ends this helper but not the calling test.
    void triggerCellMenu(int row, int column, const QString& item) const
    {
        const std::unique_ptr<QMenu> menu = window->menuForCell(row, column);
        ASSERT_NE(menu, nullptr);
        QAction* action = actionNamed(*menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
    }

    // Members are destroyed in reverse order: the window goes first, while the bridge, the data
    // folder and the settings it may use are still there. Keep the window below them.
    PrivateSettings settings;
    TemporaryDataFolder data;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    // Takes the bridge declared just above, so the two must stay in this order.
    UiBridge::Installed installedBridge { bridge };
    std::unique_ptr<WordList> window;
    std::filesystem::path listPath;
};

} // namespace

// Follows one deletion through undo and redo, then makes a second one with the mouse. The delete
// action depends on a selected row, the save action on an edit.
TEST_F(WordListWindowTest, DeletedRowsComeBackWithUndo)
{
    load("a\t1\nb\t2\nc\t3\n");
    EXPECT_FALSE(window->saveAction().isEnabled());
    EXPECT_FALSE(window->deleteAction().isEnabled());
    window->tableView().selectRow(1);
    ASSERT_TRUE(window->deleteAction().isEnabled());
    window->deleteAction().trigger();
    EXPECT_EQ(list().rowCount(), 2);
    // With "b" gone, "c" moves up from row 2 to row 1.
    EXPECT_EQ(cell(1, 1), u"c"_s);
    EXPECT_TRUE(window->saveAction().isEnabled());

    // Undo puts the row back at its old place, not at the end: row 1 is "b" again.
    window->undoStack().undo();
    ASSERT_EQ(list().rowCount(), 3);
    EXPECT_EQ(cell(1, 1), u"b"_s);
    window->undoStack().redo();
    EXPECT_EQ(cell(1, 1), u"c"_s);

    // A row's delete button selects its row and removes it.
    window->show();
    QTableView& table = window->tableView();
    // visualRect() answers in viewport coordinates, so the click below goes to the viewport and
    // not to the table widget.
    const QRect button = table.visualRect(list().index(0, list().deleteColumn()));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, button.center());
    // After the redo the list holds "a" and "c"; the click on row 0 leaves "c".
    EXPECT_EQ(list().rowCount(), 1);
    EXPECT_EQ(cell(0, 1), u"c"_s);
    // The button's deletion goes onto the same undo stack, so it can be taken back like one from
    // the action.
    EXPECT_EQ(window->undoStack().undoText(), u"Remove Line"_s);
}

TEST_F(WordListWindowTest, TheContextMenuAddsRowsAndColumnsUndoably)
{
    // The second line has one field where the first has three, so the steps below also show how a
    // short row is filled up.
    load("a\tb\tc\nd\n");
    EXPECT_EQ(window->menuForCell(2, 1), nullptr); // below the rows
    // Column 0 holds the row numbers and stays leftmost, so its menu offers a column after it but
    // none before it.
    const std::unique_ptr<QMenu> onNumbers = window->menuForCell(0, 0);
    ASSERT_NE(onNumbers, nullptr);
    EXPECT_EQ(actionNamed(*onNumbers, u"Add Column Before"_s), nullptr);
    EXPECT_NE(actionNamed(*onNumbers, u"Add Column After"_s), nullptr);

    triggerCellMenu(1, 1, u"Add Row Below"_s);
    ASSERT_EQ(list().rowCount(), 3);
    // The new row gets as many empty fields as the table has columns, here three.
    EXPECT_EQ(list().wordArray()[2].entryColumns(), QStringList(3));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_TRUE(list().isDirty());
    EXPECT_TRUE(window->saveAction().isEnabled());

    // The copy goes below its source and is selected. The rows are now a, a, d and the empty one.
    triggerCellMenu(0, 2, u"Duplicate Row"_s);
    EXPECT_EQ(cell(1, 2), u"b"_s);
    EXPECT_EQ(selectedRow(), 1);
    // An empty row goes on top, which makes five: empty, a, a, d, empty.
    triggerCellMenu(0, 1, u"Add Row Above"_s);
    EXPECT_EQ(cell(0, 1), QString());
    EXPECT_EQ(cell(1, 1), u"a"_s);
    // Row 1 is the original "a"; the duplicate moves up into its place and four rows are left.
    triggerCellMenu(1, 1, u"Delete Row"_s);
    EXPECT_EQ(cell(1, 1), u"a"_s); // the duplicate
    EXPECT_EQ(list().rowCount(), 4);
    // One undo for each of the four menu commands above: add below, duplicate, add above and
    // delete. That leads back to the two rows of the file.
    for (int undo = 0; undo < 4; ++undo)
        window->undoStack().undo();
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(cell(0, 1), u"a"_s);

    // On the delete column, "after" means after the last field: the new column becomes the fourth
    // one, and the delete button is not counted among the fields.
    triggerCellMenu(0, list().deleteColumn(), u"Add Column After"_s);
    EXPECT_EQ(
        list().wordArray()[0].entryColumns(), (QStringList { u"a"_s, u"b"_s, u"c"_s, QString() }));
    // The table now has five columns. The row that held just "d" comes out with five fields, "d"
    // moved one to the right and the rest empty.
    triggerCellMenu(0, 1, u"Add Column Before"_s);
    EXPECT_EQ(list().wordArray()[1].entryColumns(),
        (QStringList { QString(), u"d"_s, QString(), QString(), QString() }));
}

TEST_F(WordListWindowTest, SortingByAHeaderThenAddingARowRenumbersTheRows)
{
    load("b\nc\na\n");
    window->show();
    window->tableView().selectRow(2); // "a"
    EditableHeaderView& header = window->header();
    // A point 5 pixels inside the left edge of section 1, the first field, in the coordinates of
    // the header's viewport.
    const QPoint first(header.sectionViewportPosition(1) + 5, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(cell(0, 1), u"c"_s); // descending first
    // The number column shows the line's place in the loaded order and travels with its row: "c"
    // was the second line.
    EXPECT_EQ(cell(0, 0), u"2"_s);
    // The selection stays with "a". Descending order is c, b, a, so the index is 2 as before; the
    // second click turns the order round and moves it to 0.
    EXPECT_EQ(selectedRow(), 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(cell(0, 1), u"a"_s);
    EXPECT_EQ(selectedRow(), 0);

    // Sorted ascending, the rows carry the old numbers 3, 1, 2. Adding a row makes the order on
    // show the list's own, so the numbers run from 1 to 4 from the top.
    triggerCellMenu(2, 1, u"Add Row Below"_s);
    for (int row = 0; row < list().rowCount(); ++row)
        EXPECT_EQ(cell(row, 0), QString::number(row + 1));
}

TEST_F(WordListWindowTest, HeaderTitlesAreRenamedAndTheHeaderLineToggled)
{
    load("word\treading\n見る\tみる\n");
    EditableHeaderView& header = window->header();
    // The row-number section has no title to rename and so no menu.
    EXPECT_EQ(header.menuForSection(0), nullptr);
    const std::unique_ptr<QMenu> menu = header.menuForSection(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(*menu), (QStringList { u"Rename column"_s, u"Has Header Line"_s }));
    // The action's text names the state it switches to. After it has run, the first line of the
    // file supplies the titles and the same place in the menu reads "No Header Line".
    actionNamed(*menu, u"Has Header Line"_s)->trigger();
    EXPECT_EQ(list().headerData(2, Qt::Horizontal, Qt::DisplayRole), QVariant(u"reading"_s));
    EXPECT_EQ(actionTexts(*header.menuForSection(1)).back(), u"No Header Line"_s);

    // A header of a table without a header line offers renaming only.
    QTableView table;
    // The table owns the header as its parent, so there is no delete. Being local, the table also
    // goes before the window whose model it shows.
    auto* plain = new EditableHeaderView(&table);
    table.setHorizontalHeader(plain);
    table.setModel(&list());
    EXPECT_EQ(actionTexts(*plain->menuForSection(1)), QStringList { u"Rename column"_s });

    window->show();
    // Section 2 is the second field, since section 0 holds the row numbers.
    const QPoint second(header.sectionViewportPosition(2) + 5, header.height() / 2);
    QTest::mouseDClick(header.viewport(), Qt::LeftButton, {}, second);
    QLineEdit* editor = header.headerEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"reading"_s);
    // The whole title is selected, so typing replaces it.
    EXPECT_EQ(editor->selectedText(), u"reading"_s);
    // The text is so far just in the editor; opening the next editor is what stores "kana" as the
    // title of section 2.
    editor->setText(u"kana"_s);
    header.editHeader(1); // a new renaming ends the open one
    EXPECT_EQ(list().headerData(2, Qt::Horizontal, Qt::DisplayRole), QVariant(u"kana"_s));
    header.stopEditing();
    EXPECT_EQ(header.headerEditor(), nullptr);
    header.editHeader(1);
    ASSERT_NE(header.headerEditor(), nullptr);
    header.headerEditor()->setText(u"dropped"_s);
    // Escape closes the editor without storing its text, unlike stopEditing() or a new renaming.
    QTest::keyClick(header.headerEditor(), Qt::Key_Escape);
    EXPECT_EQ(header.headerEditor(), nullptr);
    EXPECT_EQ(list().headerData(1, Qt::Horizontal, Qt::DisplayRole), QVariant(u"word"_s));
    // Renaming changes the title on show and not the list's stored first line. Fields count from 0
    // without the number column, so index 1 here is section 2, titled "kana" by now.
    EXPECT_EQ(list().wordArray()[0].entryColumns()[1], u"reading"_s);
}

TEST_F(WordListWindowTest, ClosingAModifiedListAsksWhatToDo)
{
    load("a\tb\n");
    window->show();
    // Sets the second field, "b", in the model alone; the file keeps its old text until a save.
    ASSERT_TRUE(list().setData(list().index(0, 2), u"changed"_s));

    // The answers name buttons by their place in the alert: first Save, second Cancel, third Don't
    // Save.
    bridge->answers = { kAlertSecondButton }; // Cancel
    EXPECT_FALSE(window->close());
    EXPECT_EQ(bridge->messages(),
        QStringList {
            u"Do you want to save the changes you made in the word list \"words.txt\"?"_s });
    EXPECT_EQ(
        bridge->alerts.back().buttons, (QStringList { u"Save"_s, u"Cancel"_s, u"Don't Save"_s }));
    EXPECT_EQ(readFile(listPath), "a\tb\n");

    // A save that fails keeps the window open.
    std::filesystem::remove(listPath);
    // A folder under the list's name makes the save fail, because no file can be written at that
    // path.
    std::filesystem::create_directory(listPath);
    bridge->answers = { kAlertFirstButton };
    EXPECT_FALSE(window->close());
    // Counted from the start of the test: one question from the cancelled close, then the question
    // and the failure message here.
    EXPECT_EQ(bridge->alerts.size(), 3u); // the question, then the failure
    std::filesystem::remove(listPath);
    // Puts the old content back, so that the save below has a file to keep a copy of.
    writeFile(listPath, "a\tb\n");

    bridge->answers = { kAlertFirstButton }; // Save
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readFile(listPath), "a\tchanged\n");
    // Saving keeps the former content beside the list, with "-sav" added to the name.
    EXPECT_EQ(readFile(data.file("list/words-sav.txt")), "a\tb\n");

    // Closing hid the window but did not delete it, for the fixture owns it. The list is still
    // loaded and can be edited and closed again.
    window->show();
    ASSERT_TRUE(list().setData(list().index(0, 2), u"dropped"_s));
    bridge->answers = { kAlertThirdButton }; // Don't Save
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readFile(listPath), "a\tchanged\n");
}

// The shared window asks before any load replaces its edited list, once, also when the list
// is built first and comes back through the loader; what it cannot show replaces nothing.
TEST_F(WordListWindowTest, AnEditedSharedListAsksOnceBeforeAnythingTakesItsPlace)
{
    WordList::installFileLoader();
    // A window an earlier test made lists that test's folder.
    delete WordList::sharedList();
    const std::filesystem::path mine = writeList("mine.list", "x\ty\nz\tw\n");
    // The EDICT lists look here for a list called "verbs", under a file name with the prefix
    // "edict-".
    const std::filesystem::path built = data.write("list/edict/edict-verbs.list", "行く\tいく\n");
    const std::filesystem::path empty = writeList("empty.txt", "");
    // Asked for again after the delete, sharedList() makes a new window, which works on this
    // test's folder.
    WordList& shared = *WordList::sharedList();
    // Leaves mine.list on show with one of its two rows deleted and not saved. The alerts are
    // cleared last, so the counts below start from this state.
    const auto edit = [&] {
        ASSERT_GT(shared.loadFile(pathOf(mine), Encoding::DetectAutomatically), 0);
        shared.deleteRow(0);
        ASSERT_TRUE(shared.model().isDirty());
        bridge->alerts.clear();
    };

    // A file a document opens: Cancel keeps the list, and the file is not opened as a text.
    edit();
    bridge->answers = { kAlertSecondButton };
    // True although the list on show stays: the loader has dealt with the file, and the caller
    // must not open it in another way.
    EXPECT_TRUE(loadWordListFile(pathOf(built), Encoding::DetectAutomatically));
    EXPECT_EQ(bridge->alerts.size(), 1u);
    EXPECT_EQ(shared.fileName(), pathOf(mine));
    EXPECT_EQ(shared.model().rowCount(), 1);
    EXPECT_TRUE(shared.model().isDirty());

    // A name whose list is missing goes to the EDICT lists, which load it through the loader.
    bridge->answers = { kAlertThirdButton }; // Don't Save
    shared.textFieldAction(u"verbs"_s);
    // One alert from the cancelled opening and one from here. The way through the EDICT lists and
    // back through the loader does not ask a second time.
    EXPECT_EQ(bridge->alerts.size(), 2u);
    EXPECT_EQ(shared.fileName(), pathOf(built));
    EXPECT_FALSE(shared.model().isDirty());
    // The undo steps belong to the replaced list and go with it.
    EXPECT_FALSE(shared.undoStack().canUndo());
    EXPECT_EQ(readFile(mine), "x\ty\nz\tw\n");

    // A list that cannot be read leaves the edited one on show, edits and undo kept.
    edit();
    // Don't Save would give the edits up, but they go when another list takes their place, and the
    // empty file supplies none.
    bridge->answers = { kAlertThirdButton };
    EXPECT_EQ(shared.loadFile(pathOf(empty), Encoding::DetectAutomatically), 0);
    EXPECT_EQ(shared.fileName(), pathOf(mine));
    EXPECT_TRUE(shared.model().isDirty());
    EXPECT_TRUE(shared.undoStack().canUndo());

    // Save writes the list before the next one shows.
    bridge->answers = { kAlertFirstButton };
    shared.popupAction(u"mine.list"_s);
    // The saved file lacks the deleted row "x\ty", and the reload that follows reads this new
    // content.
    EXPECT_EQ(readFile(mine), "z\tw\n");
    EXPECT_FALSE(shared.model().isDirty());
    // The shared window outlives a test unless deleted, while the folder it lists goes with the
    // fixture.
    delete &shared;
    WordListFileLoader::install(nullptr);
}

TEST_F(WordListWindowTest, TheChosenFontIsKeptForEveryList)
{
    load("a\n");
    QFont font(u"DejaVu Sans"_s, 22);
    window->changeFont(font);
    // The font is kept in the defaults as text, which is how a window made later finds it.
    EXPECT_EQ(defaultsObjectForKey(WordList::kFontKey).toString(), font.toString());
    WordList other;
    other.loadFile(pathOf(listPath), Encoding::DetectAutomatically);
    EXPECT_EQ(other.tableView().font().pointSize(), 22);
    // The rows must grow with the font: their height is at least the font's height and 3 pixels
    // more.
    EXPECT_GE(
        other.tableView().verticalHeader()->defaultSectionSize(), QFontMetrics(font).height() + 3);
}

TEST_F(WordListWindowTest, TheLoaderShowsListFolderFilesInTheSharedWindow)
{
    WordList::installFileLoader();
    const std::filesystem::path inFolder = writeList("mine.list", "x\ty\n");
    EXPECT_TRUE(loadWordListFile(pathOf(inFolder), Encoding::DetectAutomatically));
    EXPECT_EQ(WordList::sharedList()->fileName(), pathOf(inFolder));
    EXPECT_TRUE(WordList::sharedList()->isVisible());

    // A file from outside the list folder opens in a window of its own, so the shared window keeps
    // its list.
    const std::filesystem::path elsewhere = data.write("other/words.csv", "p,q\n");
    EXPECT_TRUE(loadWordListFile(pathOf(elsewhere), Encoding::UTF8));
    EXPECT_EQ(WordList::sharedList()->fileName(), pathOf(inFolder));
    const std::filesystem::path empty = data.write("other/empty.txt", "");
    // With nothing to show the loader answers false, which leaves the file to the caller.
    EXPECT_FALSE(loadWordListFile(pathOf(empty), Encoding::UTF8));
    // The separate window is not handed back by the loader, so it is found among the application's
    // windows by its file name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* own = qobject_cast<WordList*>(top); own && own->fileName() == pathOf(elsewhere))
            own->close();
    }

    // The list-name field and the list menu load lists of the list folder by name.
    const std::filesystem::path named = writeList("verbs.list", "行く\tいく\n");
    // The field takes the name without its extension: "verbs" loads verbs.list.
    WordList::sharedList()->textFieldAction(u"verbs"_s);
    EXPECT_EQ(WordList::sharedList()->fileName(), pathOf(named));
    // This file lies where "../verbs" would lead from the list folder, so following the path would
    // change the file name checked below.
    data.write("verbs.list", "outside\n");
    WordList::sharedList()->textFieldAction(u"../verbs"_s); // a name, never a path
    EXPECT_EQ(WordList::sharedList()->fileName(), pathOf(named));
    // The menu, unlike the field, passes the full file name with its extension.
    WordList::sharedList()->popupAction(u"mine.list"_s);
    EXPECT_EQ(WordList::sharedList()->fileName(), pathOf(inFolder));
    WordList::sharedList()->close();
    WordListFileLoader::install(nullptr);
}

TEST_F(WordListWindowTest, TheStatusFieldCountsTheWordsOrSaysWhyNothingLoaded)
{
    load("a\nb\n");
    const auto status = window->findChildren<QLabel*>();
    // The status label is picked out by its present text. The iterator keeps pointing to the same
    // label, so its text can be read again after the next load.
    const auto words = std::find_if(status.begin(), status.end(),
        [](const QLabel* label) { return label->text().startsWith(u"Words="); });
    ASSERT_NE(words, status.end());
    EXPECT_EQ((*words)->text(), u"Words=2"_s);
    const std::filesystem::path empty = writeList("empty.txt", "");
    EXPECT_EQ(window->loadFile(pathOf(empty), Encoding::DetectAutomatically), 0);
    EXPECT_EQ((*words)->text(), u"The file is empty"_s);
    // A load that gives no rows changes the message but leaves the earlier list and its name in
    // place.
    EXPECT_EQ(window->fileName(), pathOf(listPath));
}

TEST_F(WordListWindowTest, LinesThatDoNotDecodeAreShownCountedAndSavedUnchanged)
{
    const std::string bytes = "猫\tねこ\n\xE7\x8A\tinu\nbird\ttori\n";
    listPath = writeList("words.txt", bytes);
    // The line that does not decode still counts as a row.
    ASSERT_EQ(window->loadFile(pathOf(listPath), Encoding::UTF8), 3);
    EXPECT_EQ(cell(1, 1), u"\uFFFD\uFFFD"_s); // each byte of the cut character
    EXPECT_EQ(cell(1, 2), u"inu"_s);
    const auto labels = window->findChildren<QLabel*>();
    const auto words = std::find_if(labels.begin(), labels.end(),
        [](const QLabel* label) { return label->text().startsWith(u"Words="); });
    ASSERT_NE(words, labels.end());
    EXPECT_EQ((*words)->text(), u"Words=3 (1 undecoded)"_s);
    if (const char* grabs = std::getenv("YOMIRA_GRAB_DIR"))
        window->grab().save(QString::fromLocal8Bit(grabs) + "/word-list-undecoded-line.png");

    // Nothing was edited, so the list is marked as changed by hand to make the save write it.
    list().setDirty(true);
    ASSERT_TRUE(window->saveDocument());
    EXPECT_EQ(readFile(listPath), bytes);
}

// One line that does not decode leaves a Shift-JIS list Shift-JIS: it is shown and saved in
// it, the lines not edited byte for byte and the line that did not decode with its bytes.
TEST_F(WordListWindowTest, AShiftJISListWithABadLineIsShownAndSavedInShiftJIS)
{
    // 82 opens a two-byte Shift-JIS character and FF cannot be its second byte, while 82 A0 after
    // it is a good character. The field is bad in one place only.
    const std::string bad = "\x82\xFF\x82\xA0\tbad line\n";
    const std::string original = sjis("犬\tdog\n猫\tcat\n") + bad + sjis("鳥\tbird\n");
    load(original);
    EXPECT_EQ(cell(0, 1), u"犬"_s);
    // The bad line does not upset the ones after it: row 3 is read as Shift-JIS like row 0.
    EXPECT_EQ(cell(3, 1), u"鳥"_s);
    EXPECT_TRUE(cell(2, 1).contains(QChar::ReplacementCharacter));
    EXPECT_EQ(cell(2, 2), u"bad line"_s);

    ASSERT_TRUE(list().setData(list().index(1, 2), u"kitten"_s));
    ASSERT_TRUE(window->saveDocument());
    const std::string edited = sjis("犬\tdog\n猫\tkitten\n");
    // Just the edited field differs from the original; the bad line goes out with the bytes it
    // came with.
    EXPECT_EQ(readFile(listPath), edited + bad + sjis("鳥\tbird\n"));
    EXPECT_EQ(readFile(data.file("list/words-sav.txt")), original);

    // The cell that did not decode keeps its bytes when another cell of its row is edited.
    ASSERT_TRUE(list().setData(list().index(2, 2), u"fixed"_s));
    ASSERT_TRUE(window->saveDocument());
    EXPECT_EQ(readFile(listPath), edited + "\x82\xFF\x82\xA0\tfixed\n" + sjis("鳥\tbird\n"));
}

TEST_F(WordListWindowTest, TextTheListsEncodingCannotHoldIsSavedInUtf8OnlyWhenAgreed)
{
    const std::string original = sjis("犬\tdog\n猫\tcat\n");
    load(original);
    // Shift-JIS has no Hangul, so this one cell stops the whole list from being saved in its own
    // encoding.
    ASSERT_TRUE(list().setData(list().index(1, 2), u"고양이"_s));

    bridge->answers = { kAlertSecondButton }; // Cancel
    EXPECT_FALSE(window->saveDocument());
    // The message counts rows from 1, so model row 1 is "Row 2", and it quotes the row's fields to
    // help find it. A detected Shift-JIS list goes by the name Mac Japanese.
    EXPECT_EQ(bridge->messages(),
        QStringList {
            u"Row 2 of the word list \"words.txt\" holds characters that Mac "
            "Japanese cannot hold: 猫 고양이\nDo you want to save the list in UTF-8?"_s });
    EXPECT_EQ(bridge->alerts.back().buttons, (QStringList { u"Save in UTF-8"_s, u"Cancel"_s }));
    // After Cancel the file is as it was and the list still counts as changed, so the save can be
    // tried again.
    EXPECT_EQ(readFile(listPath), original);
    EXPECT_TRUE(list().isDirty());

    bridge->answers = { kAlertFirstButton }; // Save in UTF-8
    EXPECT_TRUE(window->saveDocument());
    // The whole file changes to UTF-8, the line that was not edited included.
    EXPECT_EQ(readFile(listPath), "犬\tdog\n猫\t고양이\n");
    EXPECT_FALSE(list().isDirty());
}

TEST(WordListRealData, AnEdictListIsShownSavedAndReadBackUnchanged)
{
    const std::optional<std::filesystem::path> edict = yomira::test::realDataFile("edict");
    if (!edict)
        GTEST_SKIP() << "Debian's edict is not installed";
    PrivateSettings settings;
    const TemporaryDataFolder data;
    // Keeps short lines that have "vs" as a complete code: "(n,vs)" matches by its comma and
    // bracket, "(vs-i)" does not.
    const std::filesystem::path slicePath
        = data.write("edict", yomira::test::edictSlice(*edict, 1, [](const QString& line) {
              static const QRegularExpression verbalNoun(u"[(,]vs[,)]"_s);
              return line.size() < 120 && line.contains(verbalNoun);
          }));
    CDictIndex dictionary(slicePath.c_str());
    // Stands in for the application's dictionaries: it knows the name "edict" and gives null for
    // others. It does not own the dictionary, which is therefore declared first and destroyed
    // last.
    class Finder : public DictByShortNameFinder {
    public:
        explicit Finder(CDict* dict)
            : mDict(dict)
        {
        }
        CDict* find(const char* name) const override
        {
            return std::string(name) == "edict" ? mDict : nullptr;
        }

    private:
        CDict* mDict;
    };
    const DictByShortNameFinder::Installed finder { std::make_shared<const Finder>(&dictionary) };
    WordList::installFileLoader();

    // Asks for the list by its title. The words are exported to list/edict/vs, and the loader
    // shows that file in the shared window.
    ASSERT_TRUE(showEdictWordList(u"vs noun or participle which takes verb suru"_s));
    WordList& shared = *WordList::sharedList();
    const std::filesystem::path listFile = data.file("list/edict/vs");
    ASSERT_EQ(shared.fileName(), pathOf(listFile));
    // The exported list is Shift-JIS; its rows are the file's lines.
    const QStringList lines = QString::fromStdString(yomira::test::utf8FromSjis(readFile(listFile)))
                                  .split(u'\n', Qt::SkipEmptyParts);
    WordListModel& list = shared.model();
    ASSERT_EQ(list.rowCount(), lines.size());
    // Makes sure that the slice gave enough words for the comparison to mean something.
    ASSERT_GT(list.rowCount(), 100);
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(list.wordArray()[row].entryColumns().join(u'\t'), lines[row]) << row;
    EXPECT_EQ(list.encoding(), Encoding::MacJapanese);

    if (const char* folder = std::getenv("YOMIRA_GRAB_DIR")) {
        shared.resize(shared.width(), 420);
        shared.grab().save(QString::fromLocal8Bit(folder) + u"/word-list.png"_s);
    }

    // Saved unchanged, the list is the file it was, byte for byte.
    const std::string exported = readFile(listFile);
    // Marks the list as changed without editing it, so that the save really writes.
    list.setDirty(true);
    ASSERT_TRUE(shared.saveDocument());
    EXPECT_EQ(readFile(listFile), exported);
    // A copy by value, because the reload below replaces the rows in the same model.
    const QList<DictEntry> before = list.wordArray();
    ASSERT_GT(shared.loadFile(pathOf(listFile), Encoding::MacJapanese), 0);
    EXPECT_EQ(list.encoding(), Encoding::MacJapanese);
    ASSERT_EQ(list.wordArray().size(), before.size());
    for (qsizetype row = 0; row < before.size(); ++row)
        ASSERT_EQ(list.wordArray()[row].entryColumns(), before[row].entryColumns()) << row;
    shared.close();
    WordListFileLoader::install(nullptr);
}
