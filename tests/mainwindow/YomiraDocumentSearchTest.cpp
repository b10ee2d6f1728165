// The search road through the main window: typed and dropped text reach the dictionary set,
// and the word page shows what was found.

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "ClipboardTestWindow.h"
#include "FoundWordWindow.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "kanji/gui/ViewTestSupport.h"
#include "handwriting/HandwritingDatabase.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "RecordedWordListSteps.h"
#include "study/UserDictModel.h"
#include "study/gui/UserDictPanel.h"
#include "study/gui/UserDictView.h"
#include "util/files/DataFolder.h"
#include "handwriting/imaging/ShapeDetectors.h"
#include "handwriting/imaging/StrokeFigures.h"
#include "kanji/DeveloperKanjiQuery.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "support/WordSearchWait.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"

using namespace Qt::StringLiterals;

using namespace yomira::test;
using yomira::test::ScopedDefault;

namespace {

using YomiraDocumentSearchTest = FoundWordWindowTest;

// Starts on the dictionaries page, so that the change to the word page can only come from the
// search. The word arrives as an input method commit, the way Japanese text is entered, and Return
// sends it off.
TEST_F(YomiraDocumentSearchTest, AWordTypedInTheSearchFieldIsLookedUp)
{
    main->setPage(YomiraDocument::kDictionariesPage);
    SearchField* field = main->wordSearchPage().searchField();
    QInputMethodEvent typed;
    typed.setCommitString(u"食べる"_s);
    QCoreApplication::sendEvent(field, &typed);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(searchSettled(*main->wordSearchPage().wordSearch()));

    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_TRUE(main->browserPane().infoField()->text().startsWith(u"1 word, "_s))
        << main->browserPane().infoField()->text().toStdString();
    // The dictionary with the hit becomes the selected one, and the index remembered as the last
    // with results has to point to the same dictionary.
    EXPECT_EQ(main->selectedDict(), found);
    EXPECT_TRUE(main->wordTextView()->toPlainText().contains(u"to eat"_s));
    EXPECT_EQ(field->recentSearches(), QStringList { u"食べる"_s });
    EXPECT_EQ(main->indexOfLastResultiveDict(), center().indexOfDict(found));
    EXPECT_FALSE(main->wordSearchPage().speakerButton()->isHidden()) << "the word can be pronounced";
}

// Whatever a search finds, the keys typed next still go to the word field: Ctrl+A and a new
// word replace the word searched.
TEST(WordFieldFocus, TheFieldKeepsTheKeyboardAfterASearch)
{
    // Runs the same typing twice, once with a window whose search finds nothing (0) and once with
    // one that finds a word (3), because the two outcomes fill the page differently and either
    // could take the focus.
    for (const auto& [fit, picture] : { std::pair { 0, u"word-page-after-nothing-found"_s },
             std::pair { 3, u"word-page-after-a-found-word"_s } }) {
        SCOPED_TRACE(fit);
        ClipboardTestWindow window(0, static_cast<int16_t>(fit));
        DocumentWindow* shown = window.main->window();
        shown->resize(900, 600);
        SearchField* field = window.activeWordField();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, u"qqqqzzz"_s);
        QTest::keyClick(field, Qt::Key_Return);
        // Two waits in this order: first until a search has been recorded, then until the article
        // has settled. The focus is read only after both, when the result has had its chance to
        // move it.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }));
        ASSERT_TRUE(articleSettled(*window.main->wordSearchPage().wordSearch()));

        // With no focused widget the keys go to the window, so the comparison below reports a
        // wrong receiver and keyClick is not handed a null pointer.
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : shown;
        EXPECT_EQ(keys, field);
        // The select-all matters: if it did not reach the field, the letters would join the old
        // word, as in "qqqqzzzabc", instead of replacing it.
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keys, u"abc"_s);
        EXPECT_EQ(field->text(), u"abc"_s);
        grabWhenAsked(*shown, picture);
    }
}

// Uses the fake dictionary's search counter to tell whether a drop reached the dictionaries. 300
// letters must leave both page and counter alone, while "taberu" switches to the word page and
// raises the counter.
TEST_F(YomiraDocumentSearchTest, DroppedTextIsSearchedUnlessItIsTooLong)
{
    main->setPage(YomiraDocument::kDictionariesPage);
    const int before = found->searches;
    main->handleDroppedText({ { u"NSStringPboardType"_s, QString(300, u'a') } });
    EXPECT_EQ(main->page(), YomiraDocument::kDictionariesPage);
    EXPECT_EQ(found->searches, before);

    main->handleDroppedText({ { u"NSStringPboardType"_s, u"taberu"_s } });
    ASSERT_TRUE(searchSettled(*main->wordSearchPage().wordSearch()));
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_GT(found->searches, before);
    EXPECT_EQ(main->wordSearchPage().searchField()->text(), u"taberu"_s);

    // The counter is taken again because the drop before this one raised it. On the web page a
    // drop fills the web search field instead, so page and counter must both stay put.
    const int searched = found->searches;
    main->setPage(YomiraDocument::kWebPage);
    main->handleDroppedText({ { u"NSStringPboardType"_s, u"nomu"_s } });
    EXPECT_EQ(main->browserPane().webSearchField()->text(), u"nomu"_s) << "the web page searches the web";
    EXPECT_EQ(main->page(), YomiraDocument::kWebPage);
    EXPECT_EQ(found->searches, searched);
}

// The drawer's search is separate from the word page's: it asks the dictionaries too, but must
// leave the article and the recent searches empty.
TEST_F(YomiraDocumentSearchTest, AWordForTheDrawerShowsEveryEntryThereAndOpensIt)
{
    QDockWidget* drawer = main->browserPane().drawer();
    // The second string holds an ideographic space between two ordinary ones, so blank has to
    // cover the full-width space that Japanese input produces.
    for (const QString& nothing : { QString(), u" 　 "_s }) {
        main->searchWordInDrawer(nothing);
        // Gives a search started by mistake time to open the drawer; checking at once could miss
        // it.
        QTest::qWait(100);
        EXPECT_TRUE(drawer->isHidden()) << "no word, no drawer: " << nothing.toStdString();
    }
    const int searches = found->searches;
    main->searchWordInDrawer(u"食べる"_s);
    // The drawer opens only when there is something to show, so its becoming visible serves as the
    // sign that the search is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawer->isHidden(); }, 30000));
    EXPECT_TRUE(main->browserPane().drawerText()->toPlainText().contains(u"to eat"_s))
        << main->browserPane().drawerText()->toPlainText().toStdString();
    EXPECT_GT(found->searches, searches);
    EXPECT_TRUE(main->wordTextView()->toPlainText().isEmpty()) << "the article stays as it was";
    EXPECT_TRUE(main->wordSearchPage().searchField()->recentSearches().isEmpty());
}

// Searches nomu, taberu and nomu again. A new word goes in front and a repeated one stays where it
// is, so the list ends as taberu, nomu; moving the repeated word to the front would give nomu,
// taberu. The check mark must be on nomu, the word searched last, although it is second in the
// list.
TEST_F(YomiraDocumentSearchTest, SearchingAWordAgainKeepsItsPlaceAndChecksItInTheMenu)
{
    SearchField* field = main->wordSearchPage().searchField();
    for (const QString& word : { u"nomu"_s, u"taberu"_s, u"nomu"_s }) {
        field->setText(word);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(searchSettled(*main->wordSearchPage().wordSearch()));
    }
    EXPECT_EQ(field->recentSearches(), (QStringList { u"taberu"_s, u"nomu"_s }));
    const std::unique_ptr<QMenu> menu = field->makeSearchMenu();
    QStringList checked;
    for (const QAction* item : menu->actions()) {
        if (item->isChecked())
            checked.append(item->text());
    }
    EXPECT_EQ(checked, QStringList { u"nomu"_s });

    // "Clear" empties the list the next search starts from.
    for (QAction* item : menu->actions()) {
        // The tag alone does not pick out the command, so separators are passed over and only a
        // real item is triggered.
        if (item->data().toInt() == SearchField::kClearRecentsTag && !item->isSeparator())
            item->trigger();
    }
    // A list with only kuu shows that the clearing reached the field itself: had just the menu
    // been emptied, taberu and nomu would come back with this search.
    field->setText(u"kuu"_s);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(searchSettled(*main->wordSearchPage().wordSearch()));
    EXPECT_EQ(field->recentSearches(), QStringList { u"kuu"_s });
}

// The toolbar's field searches where the page showing searches: its Find (findAction, also
// Return in the field and the Find menu commands) and doSearch with it as the sender.
TEST_F(YomiraDocumentSearchTest, TheToolbarFieldSearchesByThePageShowing)
{
    const yomira::test::TempDir folder;
    // Points the user dictionary at the temporary folder before the window and its rows exist, so
    // the entries inserted below do not belong to the usual folder. The old value returns when the
    // test ends.
    const ScopedGlobal<std::string> userDictFolder(gUserDictFolder, folder.path().string() + "/");
    // Has to be set before the window is built; the toolbar whose field this test types into is
    // asserted to exist right after.
    const ScopedDefault useTabView(u"common:useTabView "_s, 1);
    // The word stands on the second of three lines, so a find has to move the cursor away from the
    // start to select it.
    const auto file = folder.file("notes.txt");
    yomira::test::writeFile(file, "a\n食べる\nc\n");

    // Declared before the window so that it is destroyed after it, since the window is built with
    // its collaborators.
    RecordedWordListSteps wordList;
    const auto window = std::make_unique<YomiraDocument>(wordList.collaborators());
    window->makeWindowControllers();
    window->window()->resize(1000, 700);
    window->window()->show();
    ASSERT_NE(window->pagesToolbar(), nullptr);
    SearchField* field = window->pagesToolbar()->searchField();
    UserDictView& userDict = window->pageWidget(YomiraDocument::kUserDictPage)
                                 ->findChild<UserDictPanel*>()
                                 ->view();
    UserDictModel& rows = userDict.userDict();
    // Row 0 is a decoy and row 1 the match. Selecting row 0 before a search makes a move to row 1
    // proof that the find ran.
    ASSERT_TRUE(rows.insertObject({ "猫", "ねこ" }, 0));
    ASSERT_TRUE(rows.insertObject({ "食べる", "たべる" }, 1));
    FileController* viewer = window->dictViewerPage().dictViewer();
    viewer->loadFile(QString::fromStdString(file.string()), Encoding::UTF8);
    // Wait until the three lines have been loaded, because a find in a viewer still empty would
    // select nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->lineCount() == 3; }));
    // The finds the JLPT page was asked for.
    QStringList& jlpt = wordList.calls;

    enum Effect { Nothing, LookedUp, UserDictRow, JlptFind, ViewerLine };
    // Where a search of the field went, each one reset first.
    const auto whereItWent = [&](const std::function<void()>& search) {
        // Each destination is put back to a state that differs from its success state: the counter
        // is noted, the recorded calls are cleared, the decoy row is selected and the viewer's
        // cursor goes to the start. Without this, the trace of an earlier search would count for
        // the next one.
        const int searches = found->searches;
        jlpt.clear();
        userDict.selectStorageIndexes({ 0 });
        QTextCursor start = viewer->textView()->textCursor();
        start.movePosition(QTextCursor::Start);
        // textCursor() returns a copy, so the moved cursor must be set back. Moving it without
        // keeping the anchor also drops the old selection.
        viewer->textView()->setTextCursor(start);
        search();
        // Waits before the effects are read, also where no lookup is expected, so that one started
        // by mistake is counted here and not in the next call.
        EXPECT_TRUE(searchSettled(*window->wordSearchPage().wordSearch()));
        QList<Effect> effects;
        if (found->searches > searches)
            effects << LookedUp;
        if (userDict.selectedStorageIndexes() == QList<int> { 1 })
            effects << UserDictRow;
        if (jlpt == QStringList { u"find 食べる"_s })
            effects << JlptFind;
        if (viewer->textView()->textCursor().selectedText() == u"食べる"_s)
            effects << ViewerLine;
        // Exactly one effect is the answer and none gives Nothing. Two or more give -1, which
        // equals no expected value, so a search that went to two places at once fails.
        return effects.size() == 1 ? effects.first() : effects.isEmpty() ? Nothing : Effect(-1);
    };
    using Y = YomiraDocument;
    // The two columns differ on the text, web and dictionaries pages: Find does not reach the
    // dictionaries from there, while doSearch with the toolbar field still looks the word up.
    const struct {
        int page;
        Effect find; // findAction, Return and the Find menu
        Effect doSearch; // doSearch with the toolbar field
    } cases[] = {
        { Y::kKanjiPage, LookedUp, LookedUp },
        { Y::kWordPage, LookedUp, LookedUp },
        { Y::kTextPage, Nothing, LookedUp },
        { Y::kUserDictPage, UserDictRow, UserDictRow },
        { Y::kWordListPage, JlptFind, JlptFind },
        { Y::kWebPage, Nothing, LookedUp },
        { Y::kDictionariesPage, Nothing, LookedUp },
        { Y::kViewerPage, ViewerLine, ViewerLine },
    };
    for (const auto& c : cases) {
        const std::string where = "page " + std::to_string(c.page);
        field->setText(u"食べる"_s);
        // Wraps a search so that the page is switched inside whereItWent, after the resets, and
        // effects of the switch itself are counted too. The search is captured by copy because the
        // parameter is gone once the wrapper has been returned.
        const auto onPage = [&](const std::function<void()>& search) {
            return [&, search] {
                window->setPage(c.page);
                search();
            };
        };
        EXPECT_EQ(whereItWent(onPage([&] { window->findAction(field); })), c.find) << where;
        EXPECT_EQ(whereItWent(onPage([&] { QTest::keyClick(field, Qt::Key_Return); })), c.find)
            << where;
        // The web page's browser finds in its page itself.
        EXPECT_EQ(whereItWent(onPage([&] {
            // The return value says whether the window took the command: false on the web page,
            // true on the others, even where the find has no effect, such as the text page.
            EXPECT_EQ(window->performFindPanelAction(), c.page != Y::kWebPage) << where;
        })),
            c.find)
            << where;
        EXPECT_EQ(whereItWent(onPage([&] { window->doSearchFrom(field); })), c.doSearch)
            << where;
    }
    // An empty field searches nothing anywhere.
    field->clear();
    for (const auto& c : cases) {
        EXPECT_EQ(whereItWent([&] {
            window->setPage(c.page);
            window->doSearchFrom(field);
        }),
            Nothing)
            << c.page;
    }
    window->close();
}

// The dictionary viewer of the main window, over dictionaries whose files exist.
class YomiraDocumentViewerRoadTest : public YomiraDocumentSearchTest {
protected:
    // Adds two dictionaries over the same existing file that differ only in name and in being
    // indexed, so a difference in how they behave comes from the index. The center's owner takes
    // them over; plain and raw are kept only to find and delete them.
    void SetUp() override
    {
        YomiraDocumentSearchTest::SetUp();
        file = dir.file("plain.txt");
        yomira::test::writeFile(file, "line one\nline two\n");
        for (const bool indexed : { true, false }) {
            FakeDict::Description description { file.string(), indexed ? "plain" : "raw" };
            description.indexed = indexed;
            auto dict = std::make_unique<RankedDict>(description, 0, "");
            (indexed ? plain : raw) = dict.get();
            center().owner().AddDict(std::move(dict));
        }
    }
    // The base fixture is torn down first and the two dictionaries are deleted after it. The
    // pointers must not be used past this point.
    void TearDown() override
    {
        YomiraDocumentSearchTest::TearDown();
        center().deleteDict(plain);
        center().deleteDict(raw);
    }
    // An empty path stands for a viewer that has not opened a file, which is how the tests tell
    // that a request was refused.
    QString viewerFile() const { return main->dictViewerPage().dictViewer()->filePath(); }

    yomira::test::TempDir dir;
    std::filesystem::path file;
    RankedDict* plain = nullptr;
    RankedDict* raw = nullptr;
};

// The refused names come first: a dictionary without an index, an unknown name and an empty one.
// After the accepted one the viewer would already hold a path and the check for an empty one would
// mean nothing.
TEST_F(YomiraDocumentViewerRoadTest, ShowInViewerOpensOnlyAnIndexedDictionaryOfThatName)
{
    main->setPage(YomiraDocument::kWordPage);
    for (const QString& name : { u"raw"_s, u"nothing"_s, QString() }) {
        main->dictViewerPage().showInViewer(name);
        EXPECT_EQ(main->page(), YomiraDocument::kWordPage) << name.toStdString();
        EXPECT_TRUE(viewerFile().isEmpty()) << name.toStdString();
    }
    main->dictViewerPage().showInViewer(u"plain"_s);
    EXPECT_EQ(main->page(), YomiraDocument::kViewerPage);
    EXPECT_EQ(viewerFile(), QString::fromStdString(file.string()));
}

// The searched word is in neither dictionary, yet both have a row in the results. Selecting such a
// row shows a message in the article for the one without an index and opens the viewer for the
// indexed one.
TEST_F(YomiraDocumentViewerRoadTest, ARowWithoutResultsShowsItsDictionaryInTheViewerWhenIndexed)
{
    main->window()->resize(900, 600);
    main->searchWord(u"word"_s);
    ASSERT_TRUE(searchSettled(*main->wordSearchPage().wordSearch()));
    const ResultOutlineModel& model = main->wordSearchPage().wordSearch()->model();
    // Finds a dictionary's row by pointer, as the order of the rows is not fixed here. Without a
    // match the index is invalid, selects nothing, and the checks that follow fail.
    const auto rowOf = [&](const CZDict* dict) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.dict(model.index(row, 0)) == dict)
                return model.index(row, 0);
        }
        return QModelIndex();
    };
    QItemSelectionModel& selection = *main->wordSearchPage().headwordView()->selectionModel();

    // The unindexed row goes first because the indexed one leaves the word page, and the check
    // that the page stays needs it still showing.
    selection.select(rowOf(raw), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(main->page(), YomiraDocument::kWordPage);
    EXPECT_TRUE(main->wordTextView()->toPlainText().contains(u"Unable to show this dictionary"_s));

    selection.select(rowOf(plain), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(main->page(), YomiraDocument::kViewerPage);
    EXPECT_EQ(viewerFile(), QString::fromStdString(file.string()));
}

} // namespace

// A leading dot marks a shape query, and it counts only while the developer variable is set. With
// it at "1", ".ro" lists record 5, whose figure is a box; "ro" without the dot and the unknown
// ".xyz" list nothing, and ".te" runs the export instead of listing.
TEST_F(YomiraDocumentSearchTest, ShapeQueriesInTheKanjiSearchOnlyWithTheDeveloperTools)
{
    const TemporaryDataFolder data;
    // The database is global, so the figure put into this record is taken out again at the end of
    // the test.
    gFullKanjiDB.records[5] = boxFigure();
    // The application installs the detectors' queries; the main window only asks.
    int exports = 0;
    // Installed only for the scope of this test. The export callback just counts its calls, so
    // nothing is written when it runs.
    const DeveloperKanjiQuery::Installed installed(
        std::make_shared<const ShapeDetectorQuery>([&exports] { ++exports; }));
    const struct {
        // No value means that the variable is not set at all, which turns the developer tools off.
        std::optional<std::string> developer;
        const char* text;
        std::vector<int32_t> listed; // empty: an ordinary search, which finds nothing here
    } cases[] = {
        { std::nullopt, ".ro", {} },
        { std::nullopt, ".te", {} },
        { "1", ".ro", { 5 } },
        { "1", "ro", {} },
        { "1", ".xyz", {} },
        { "1", ".te", {} },
    };
    for (const auto& c : cases) {
        // Lasts for one turn of the loop, so the setting of one case does not carry over to the
        // next.
        const yomira::test::ScopedEnvironmentVariable developer("YOMIRA_DEVELOPER", c.developer);
        // Empties the list first: the record 5 listed for ".ro" would otherwise still be there
        // when the next case expects none.
        main->initKanjiListNoSorting({});
        main->setPage(YomiraDocument::kDictionariesPage);
        main->doKanjiSearch(QString::fromUtf8(c.text));
        ASSERT_TRUE(kanjiSearchSettled(main->kanjiPage()));
        const std::span<int32_t> listed = main->kanjiPage().kanjiMatrix()->list();
        EXPECT_EQ(std::vector<int32_t>(listed.begin(), listed.end()), c.listed) << c.text;
        // Neither a shape query nor a search without hits changes the page.
        EXPECT_EQ(main->page(), YomiraDocument::kDictionariesPage) << c.text;
    }
    // Only the export query with the developer tools on ran the export.
    EXPECT_EQ(exports, 1);
    // The temporary data folder must stay empty, so neither the queries nor the counted export
    // left a file there.
    EXPECT_EQ(yomira::test::folderEntryNames(data.path()), std::vector<std::string> {});
    gFullKanjiDB.records[5] = KanjiData();
}
