// The main window over a dictionary set that is still loading: the window is up and takes
// typed text at once, a search waits for the set with the busy bar, and the views fill when
// the load ends.

#include <filesystem>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "browser/WebBrowser.h"
#include "dictset/DictSetInUse.h"
#include "dictset/FakeUiBridge.h"
#include "dictset/GatedLoadCenter.h"
#include "documents/MyTextView.h"
#include "kanji/KanjiHookInstall.h"
#include "mainwindow/WordSearch.h"
#include "mainwindow/YomiraDocument.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/WordSearchWait.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"
#include "widgets/SegmentedControl.h"
#include "gui/core/GuiTestSupport.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The outline's rows as they show.
QStringList outlineRows(const QTreeView& outline)
{
    QStringList rows;
    // indexBelow() steps into expanded children and passes over collapsed ones, so the list holds
    // what a user would see, top to bottom. An empty model gives an invalid first index, and the
    // result is an empty list.
    for (QModelIndex row = outline.model()->index(0, 0); row.isValid();
        row = outline.indexBelow(row))
        rows.append(row.data().toString());
    return rows;
}

// The shipped kanji dictionary (copied into the test's Dicts folder by the load), and a set
// whose other dictionaries, one that finds every word and an English-Russian one, come with
// the background load.
class WindowWhileLoading : public testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override
    {
        // A skip here leaves the rest of SetUp undone, but TearDown still runs, so it has to cope
        // with a window that was never made.
        if (!fs::is_regular_file(mBundled + "kanjidic"))
            GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
        fs::create_directories(mData.path() / "Dicts" / "stardict");
        // The variable holds for the whole process, so it is pointed at a folder the test owns:
        // dictionaries installed on the machine must not change the rows and counts compared
        // below.
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(mSystem.path().string()));
        // This has to be in place before a test calls startLoadingDicts(). The text "to eat" is
        // the mark the tests look for to tell that a search reached the dictionaries of the
        // background load.
        mCenter.addToLoad = [](CDictOwner& staging) {
            staging.AddDict(std::make_unique<RankedDict>(
                FakeDict::Description { "/nowhere/words", "words" }, 3, "to eat"));
            // It finds nothing; its language pair has a segment of the selector.
            staging.AddDict(std::make_unique<RankedDict>(
                FakeDict::Description {
                    "/nowhere/ru", "ru", DictLanguage::English, DictLanguage::Russian },
                0, ""));
        };
    }
    void TearDown() override
    {
        // The window goes before the background work is stopped and before the members it was
        // built over are destroyed. It is null here when SetUp skipped, when a test closed it
        // itself, or when a test used only the browser.
        if (main) {
            main->close();
            main.reset();
        }
        mCenter.stopBackgroundWork();
        qunsetenv("XDG_DATA_DIRS");
        removeKanjiHooks();
    }

    // Kept out of SetUp so that a test can set defaults and start the load first; the window is
    // then built over a set that is still incomplete.
    void openWindow()
    {
        main = std::make_unique<YomiraDocument>();
        main->makeWindowControllers();
        main->window()->resize(1000, 700);
        main->window()->show();
    }
    // The Japanese text arrives as an input method's commit, since key clicks have no keys for it.
    // sendEvent() delivers it before returning, so the field holds the whole word when Return asks
    // for the search.
    void type(const QString& text)
    {
        SearchField* field = main->wordSearchPage().searchField();
        field->setFocus();
        field->clear();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(field, &typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // isVisible() is also false while the window itself is hidden, so this tells something only
    // once the window is shown.
    bool busy() const { return main->browserPane().spinner()->isVisible(); }
    // The search-scope selector's segments.
    QStringList scopes() const
    {
        QStringList labels;
        for (int index = 0; index < main->searchScopeSelector().searchControl()->segmentCount();
             ++index)
            labels.append(main->searchScopeSelector().searchControl()->segment(index)->text());
        return labels;
    }
    QString info() const { return main->browserPane().infoField()->text(); }

    // Member order matters from here on: the folder settings below read the paths of mData and
    // mBundled while they are constructed, and destruction runs in reverse, so the folders outlast
    // everything that points into them.
    TemporaryDataFolder mData;
    TemporaryDataFolder mSystem; // no system-wide dictionaries
    PrivateSettings mSettings;
    std::string mBundled = resourcesPath().toStdString() + "Dicts/";
    ScopedGlobal<std::string> mDictsFolder { gDictsFolder, mData.path().string() + "/Dicts/" };
    ScopedGlobal<std::string> mStarDictFolder { gStarDictFolder,
        mData.path().string() + "/Dicts/stardict/" };
    ScopedGlobal<std::string> mBundledFolder { gBundledDictsFolder, mBundled };
    ScopedGlobal<std::string> mResourceFolder { gResourceFolder, resourcesPath().toStdString() };
    ScopedExtraDictsFolder mExtra { mData.path().string() + "/Dicts/" };
    UiBridge::Installed mBridge { std::make_shared<FakeUiBridge>() };
    GatedLoadCenter mCenter;
    // This is given the plain address of mCenter, so it must stay declared after it and be
    // destroyed before it.
    DictSetInUse::Installed mInUse { std::make_shared<const DictSetInUse>(&mCenter) };
    std::unique_ptr<YomiraDocument> main;
};

TEST_F(WindowWhileLoading, AWordTypedWhileTheSetLoadsWaitsWithTheBusyBarThenFindsWhatALoadedSetFinds)
{
    // The selector offers a segment for each language pair of the set.
    defaultsSetObjectForKey(true, u"search:showDictSets"_s);
    defaultsSetObjectForKey(true, u"dict:sCreateLangSets"_s);
    mCenter.startLoadingDicts();
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    // Once the load reports that it is waiting, it stays there until the test sets open. The
    // checks that follow therefore see a steady half-loaded state and do not race the loader.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mCenter.waiting.load(); }));
    ASSERT_TRUE(mCenter.isLoading());
    EXPECT_EQ(main->dictionariesPage().dictListView()->model()->rowCount(), 1) << "the kanji dictionary alone";
    EXPECT_FALSE(scopes().contains(u"Ru"_s)) << scopes().join(u' ').toStdString();

    type(u"食べる"_s);
    // Events run for a moment, so a search that wrongly started on the partial set would have time
    // to show itself.
    QTest::qWait(100);
    EXPECT_EQ(main->wordSearchPage().searchField()->text(), u"食べる"_s);
    EXPECT_TRUE(main->wordSearchPage().wordSearch()->isSearching());
    EXPECT_TRUE(busy());
    EXPECT_EQ(info(), u"Loading the dictionaries..."_s);
    // A newer word while waiting takes the older one's place.
    type(u"飲む"_s);
    // Of the three words entered, only this last one may run. The different word in between would
    // appear in recentSearches() below if it had been searched too.
    type(u"食べる"_s);

    mCenter.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->wordSearchPage().wordSearch()->isSearching(); }, 60000));
    // The rows and the article are kept for comparison, so they are read only after the search has
    // ended and the text has settled.
    ASSERT_TRUE(articleSettled(*main->wordSearchPage().wordSearch()));
    EXPECT_FALSE(busy());
    EXPECT_TRUE(info().contains(u" word"_s)) << info().toStdString();
    const QStringList rowsWhileLoading = outlineRows(*main->wordSearchPage().headwordView());
    const QString articleWhileLoading = main->wordTextView()->toPlainText();
    EXPECT_TRUE(articleWhileLoading.contains(u"to eat"_s)) << articleWhileLoading.toStdString();
    EXPECT_EQ(main->wordSearchPage().searchField()->recentSearches(), (QStringList { u"食べる"_s }))
        << "the words replaced while waiting were never searched";
    EXPECT_EQ(main->dictionariesPage().dictListView()->model()->rowCount(), mCenter.countDicts());
    // The segment was absent before the load ended, so its presence shows that the open window's
    // selector was filled again.
    EXPECT_TRUE(scopes().contains(u"Ru"_s)) << scopes().join(u' ').toStdString();

    // The same word on the loaded set.
    type(u"食べる"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->wordSearchPage().wordSearch()->isSearching(); }, 60000));
    ASSERT_TRUE(articleSettled(*main->wordSearchPage().wordSearch()));
    // Equal rows and text mean that the waiting search ran on the complete set and not on the part
    // that was there when the word was typed.
    EXPECT_EQ(outlineRows(*main->wordSearchPage().headwordView()), rowsWhileLoading);
    EXPECT_EQ(main->wordTextView()->toPlainText(), articleWhileLoading);
}

TEST_F(WindowWhileLoading, EscapeDropsTheSearchWaitingForTheSet)
{
    mCenter.startLoadingDicts();
    openWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mCenter.waiting.load(); }));
    type(u"食べる"_s);
    ASSERT_TRUE(main->wordSearchPage().wordSearch()->isSearching());
    QTest::keyClick(main->wordSearchPage().searchField(), Qt::Key_Escape);
    // No events are run between the key and this check, so Escape must drop the search while the
    // key is being handled.
    EXPECT_FALSE(main->wordSearchPage().wordSearch()->isSearching());
    EXPECT_FALSE(busy());

    mCenter.open = true;
    // The wait is on the load, because the search is already idle and waiting for it would pass at
    // once. The pause after it gives a search that was wrongly kept time to start and fill the
    // article.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mCenter.isLoading(); }, 60000));
    settle(std::chrono::milliseconds(200));
    EXPECT_FALSE(main->wordSearchPage().wordSearch()->isSearching());
    EXPECT_TRUE(main->wordTextView()->toPlainText().isEmpty());
}

TEST_F(WindowWhileLoading, ClosingTheWindowAndQuittingWhileTheSetLoadsEndsCleanly)
{
    mCenter.startLoadingDicts();
    openWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mCenter.waiting.load(); }));
    type(u"食べる"_s);
    main->close();
    main.reset();
    // The gate is never opened in this test, so the cancel is what must end the load; it has to
    // come before waitForLoad().
    mCenter.cancelBackgroundWork();
    mCenter.waitForLoad();
    EXPECT_FALSE(mCenter.isLoading());
    mCenter.saveState();
    // TearDown calls this again, so a second call must do no harm.
    mCenter.stopBackgroundWork();
    settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(mCenter.owner().IsLoaded("/nowhere/words")) << "what the load had made is kept";
}

TEST_F(WindowWhileLoading, ABrowserLookUpWhileTheSetLoadsWaitsThenFindsTheLoadedDictionaries)
{
    mCenter.startLoadingDicts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mCenter.waiting.load(); }));
    WebBrowser browser;
    browser.makeWindowControllers();
    browser.showWindows();
    BrowserPane& pane = browser.browserPane();
    pane.searchString(u"飲む"_s);
    // Nothing runs between the two calls, so the first text is still waiting when the second
    // arrives.
    pane.searchString(u"食べる"_s); // the newer text takes the older one's place
    settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(pane.drawerText()->toPlainText().isEmpty()) << "nothing searched on half a set";

    mCenter.open = true;
    // The drawer becoming visible is the sign that the look-up has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.drawer()->isVisible(); }, 60000));
    const QString text = pane.drawerText()->toPlainText();
    EXPECT_TRUE(text.contains(u"to eat"_s)) << text.toStdString();
    // The loaded set has a dictionary that finds every word, so the older text would have had a
    // result to show had it been searched.
    EXPECT_FALSE(text.contains(u"飲む"_s)) << text.toStdString();
    browser.close();
}

} // namespace
