// The main window's side of the dictionary rows: page 6's controls and table, the outline's
// row menu, a StarDict information file's text, and the tables of every main window during an
// index build.

#include <fstream>
#include <memory>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "FoundWordWindow.h"
#include "HeldIndexDict.h"
#include "FakeUiBridge.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "documents/MainWindowDocument.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/DictRowCommands.h"
#include "mainwindow/ResultOutlineModel.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "support/AddedDicts.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "support/WordSearchWait.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;

namespace {

// The fixture works on the inherited main window, on center() and on found, the dictionary whose
// outline row and menu the tests look at. It adds ways to reach that row and to read a menu by its
// items' object names.
class DictRowMenuTest : public FoundWordWindowTest {
protected:
    void SetUp() override
    {
        FoundWordWindowTest::SetUp();
        // A seven-digit count makes the thousands separators of the menu's information line
        // visible: 1234567 must come out as 1,234,567.
        found->SetCount(1234567);
    }
    // The outline's row of the dictionary after a search.
    QModelIndex searchedRow(const QString& word)
    {
        // The field is filled as well as the search started, because the row menu offers "Search
        // in" only while the field holds text.
        main->wordSearchPage().searchField()->setText(word);
        main->searchWord(word);
        // ASSERT_TRUE returns without a value and so cannot stand in a function that returns one.
        // A search that does not settle is recorded as a failure here, and the row is still looked
        // up.
        EXPECT_TRUE(searchSettled(*main->wordSearchPage().wordSearch()));
        return rowOf(found);
    }
    // The dictionary's row: top level while active, below the separator while disabled.
    QModelIndex rowOf(const CZDict* dict)
    {
        const ResultOutlineModel& model = main->wordSearchPage().wordSearch()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            // A top-level row is compared before its children, and the search goes one level down,
            // no further.
            if (model.dict(index) == dict)
                return index;
            for (int below = 0; below < model.rowCount(index); ++below) {
                if (model.dict(model.index(below, 0, index)) == dict)
                    return model.index(below, 0, index);
            }
        }
        // An invalid index means that neither level holds the dictionary. headwordRowMenu answers
        // it with a null pointer, so the ASSERT_NE on the menu stops the test.
        return {};
    }
    static QStringList names(const QMenu& menu)
    {
        QStringList names;
        for (const QAction* item : menu.actions()) {
            // Items without an object name are left out, so a new menu item has to be named before
            // the list comparisons below can notice it.
            if (!item->isSeparator() && !item->objectName().isEmpty())
                names << item->objectName();
        }
        return names;
    }

};

TEST_F(DictRowMenuTest, PageSixHoldsTheTableAndTheNamedSetControls)
{
    QWidget* page = main->pageWidget(YomiraDocument::kDictionariesPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>(u"placeholder"_s), nullptr);
    EXPECT_NE(page->findChild<QComboBox*>(u"fSetPopup"_s), nullptr);
    EXPECT_NE(page->findChild<QLineEdit*>(u"fSetName"_s), nullptr);
    EXPECT_NE(page->findChild<QPushButton*>(u"fSaveSetButton"_s), nullptr);
    EXPECT_NE(page->findChild<QPushButton*>(u"fDeleteSetButton"_s), nullptr);
    EXPECT_NE(page->findChild<QComboBox*>(u"fDictsFolderPopup"_s), nullptr);
    EXPECT_NE(page->findChild<QWidget*>(u"fDictSelectorView"_s), nullptr);
    EXPECT_NE(main->pageWidget(YomiraDocument::kWordPage)->findChild<QComboBox*>(u"fDictSetCombo"_s),
        nullptr);
    QTableView* table = page->findChild<QTableView*>(u"fDictList"_s);
    // The table found by name must be the very object the page hands out, not a second table with
    // the same name.
    ASSERT_EQ(table, main->dictionariesPage().dictListView());
    EXPECT_EQ(table->model()->rowCount(), center().countDicts());
    // Row and center index agree here: the dictionary at place n of the center stands in row n of
    // the table.
    EXPECT_EQ(main->dictionariesPage().dictListData()->dictAtRow(center().indexOfDict(found)), found);
}

TEST_F(DictRowMenuTest, TheRowMenuOffersWhatTheDictionaryAndTheFieldAllow)
{
    const QModelIndex row = searchedRow(u"eat"_s);
    ASSERT_TRUE(row.isValid());
    std::unique_ptr<QMenu> menu = main->wordSearchPage().headwordRowMenu(row);
    ASSERT_NE(menu, nullptr);
    // Comparing whole lists checks the order of the items as well as their presence, and fails on
    // an extra named item.
    EXPECT_EQ(names(*menu),
        (QStringList { u"doDisableDict"_s, u"doSearchInDict"_s, u"showInViewer"_s,
            u"showInFinder"_s, u"openInYomira"_s, u"dictInfoLine"_s }))
        << "no information file: no Get Info";
    QAction* line = menu->findChild<QAction*>(u"dictInfoLine"_s);
    EXPECT_EQ(line->text(), u"words • CZDict • Entries: 1,234,567"_s);
    EXPECT_EQ(menu->findChild<QAction*>(u"doSearchInDict"_s)->text(), u"Search in 'words'"_s);

    // Disabled through the row, the dictionary offers Enable next time.
    menu->findChild<QAction*>(u"doDisableDict"_s)->trigger();
    // trigger() calls directly connected slots before it returns, so the flag can be read at once
    // without waiting.
    EXPECT_FALSE(found->IsActive());
    // The field is cleared before the next menu is built, since the items are chosen at that
    // moment.
    main->wordSearchPage().searchField()->clear();
    // The row is looked up again because disabling moved the dictionary below the separator.
    // Assigning the new menu deletes the first one together with its actions, so the pointer line
    // must not be used from here on.
    menu = main->wordSearchPage().headwordRowMenu(rowOf(found));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(names(*menu).contains(u"doEnableDict"_s));
    EXPECT_FALSE(names(*menu).contains(u"doSearchInDict"_s)) << "an empty search field";
    // An unknown name merely has to be survived; the next call, with the dictionary's own name,
    // switches it on again.
    main->wordSearchPage().setDictStatus(1, u"no such dictionary"_s);
    main->wordSearchPage().setDictStatus(1, u"words"_s);
    EXPECT_TRUE(found->IsActive());

    // No row, no menu.
    EXPECT_EQ(main->wordSearchPage().headwordRowMenu({}), nullptr);
}

TEST_F(DictRowMenuTest, AnInformationFileShowsItsLinesWithoutMarkupAndShortened)
{
    TempDir dir;
    const auto write = [&dir](const char* name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode writes the bytes unchanged, which the malformed
        // texts below need.
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return QString::fromStdString(dir.file(name).string());
    };
    const QString lines = write("lines.ifo",
        "StarDict's dict ifo file\nbookname=Test\ndescription=First<br>Second <b>bold</b>\n");
    const std::optional<QString> text = DictRowCommands::ifoInfoText(lines);
    ASSERT_TRUE(text);
    // The br tag turns into a line break and the b tags vanish while their text stays. Either
    // break character passes here; the alert's check at the end asks for a line feed.
    EXPECT_TRUE(QRegularExpression(u"description=First[\r\n]Second bold"_s).match(*text).hasMatch())
        << text->toStdString();

    // The file holds 12 + 3000 + 6 = 3018 characters, well over the 1024 that the result may have.
    const QString longFile = write("long.ifo", "description=" + std::string(3000, 'a') + ". end\n");
    const std::optional<QString> shortened = DictRowCommands::ifoInfoText(longFile);
    ASSERT_TRUE(shortened);
    EXPECT_LE(shortened->size(), 1024);

    // In UTF-8 the byte E9 opens a three-byte sequence, which a line feed cannot continue. The
    // text is therefore malformed and the answer is an empty optional, the same as for the missing
    // file below.
    EXPECT_FALSE(DictRowCommands::ifoInfoText(write("latin.ifo", "bookname=caf\xE9\n")));
    EXPECT_FALSE(DictRowCommands::ifoInfoText(u"/nowhere/missing.ifo"_s));

    const auto bridge = std::make_shared<FakeUiBridge>();
    // The bridge has to be installed before getInfo is called, because the alerts are read back
    // from it.
    const UiBridge::Installed installed(bridge);
    DictRowCommands::getInfo(write("latin2.ifo", "bad\xFF\n"));
    EXPECT_TRUE(bridge->alerts.empty()) << "an unreadable file shows no alert";
    DictRowCommands::getInfo(lines);
    // One alert after two calls also shows that the malformed file added none. The check is fatal
    // since front() on an empty vector is undefined.
    ASSERT_EQ(bridge->alerts.size(), 1u);
    // The message opens with the file's name without its extension, then an empty line, then the
    // text.
    EXPECT_TRUE(bridge->alerts.front().message.startsWith(u"lines\n\n"_s));
    EXPECT_TRUE(bridge->alerts.front().message.contains(u"First\nSecond bold"_s));
}

TEST_F(DictRowMenuTest, EveryMainWindowDisablesItsTableWhileIndexingAndSortsItAtTheEnd)
{
    auto second = std::make_unique<YomiraDocument>();
    second->makeWindowControllers();
    // What the indexer tells the main windows reaches both, as the application's bridge does.
    class WindowsBridge : public FakeUiBridge {
    public:
        // The pointers are not owned. The second window is declared before the bridge, so it is
        // destroyed after it.
        std::vector<MainWindowDocument*> windows;
        void toMainWindows(const WindowCall& call) const override
        {
            for (MainWindowDocument* window : windows)
                deliverWindowCall(*window, call);
        }
    };
    const auto bridge = std::make_shared<WindowsBridge>();
    bridge->windows = { main.get(), second.get() };
    const UiBridge::Installed installed(bridge);
    // The sort is forgotten after the dictionaries go: their removal sorts and saves it again.
    const auto forgetSort = qScopeGuard(
        [] { defaultsSetObjectForKey(QVariant(), DictListData::kSavedDescriptorsKey); });
    // Sorted by name, descending, in both windows.
    main->dictionariesPage().dictListData()->sort(DictListData::kName, Qt::DescendingOrder);
    // The second window takes its order from the saved descriptors, so this has to follow the
    // first window's sort, which stores them.
    second->dictionariesPage().dictListData()->loadSortDescriptors();
    const auto waitForRun = [] {
        return waitUntil([] { return DictCenter::sharedInstance().canIndex(); });
    };

    // Locals are destroyed in reverse order, so declaring this after forgetSort is what makes the
    // dictionaries go first.
    yomira::test::AddedDicts added(center());
    // The flag is static and has to be down before the run starts; otherwise the run could end
    // before the disabled tables are seen.
    HeldIndexDict::open = false;
    const HeldIndexDict* heldDict = &added.add(std::make_unique<HeldIndexDict>(
        FakeDict::Description { "/nowhere/held", "zzz", 1, 0, DictKind::Edict, true, false }));
    center().indexer().run();
    ASSERT_FALSE(center().canIndex());
    // Both tables are waited for, not read once, as they need not be disabled yet when run()
    // returns.
    EXPECT_TRUE(waitUntil([&] {
        return !main->dictionariesPage().dictListView()->isEnabled() && !second->dictionariesPage().dictListView()->isEnabled();
    }));
    HeldIndexDict::open = true;
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(main->dictionariesPage().dictListView()->isEnabled());
    EXPECT_TRUE(second->dictionariesPage().dictListView()->isEnabled());
    // Descending by name, "zzz" comes before "words" and takes row 0 in both windows.
    for (YomiraDocument* window : { main.get(), second.get() })
        EXPECT_EQ(window->dictionariesPage().dictListData()->dictAtRow(0), heldDict) << "sorted again at the end";

    // A dictionary added without a word, then a run with nothing to index: sorted all the same.
    const CZDict* quietDict
        = &added.add(std::make_unique<FakeDict>(FakeDict::Description { "/nowhere/zzzz", "zzzz" }));
    center().indexer().run();
    ASSERT_TRUE(waitForRun());
    // Of two names with the same beginning the longer is the greater, so in descending order
    // "zzzz" pushes "zzz" off row 0.
    for (YomiraDocument* window : { main.get(), second.get() })
        EXPECT_EQ(window->dictionariesPage().dictListData()->dictAtRow(0), quietDict);

    second->close();
}

} // namespace
