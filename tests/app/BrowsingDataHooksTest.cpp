/*
 * Checks that visited pages and their icons survive from one launch to the next, and that clearing
 * the history reaches everything that depends on it. Real browser windows load pages from a
 * loopback server and fill the shared history and icon table; the hooks write these to files, and
 * a Launch with its own empty objects reads them back. Other tests cover private browsing, a
 * damaged or absent history file, and the wiring of the application delegate. The shared history
 * outlives a test, so it is emptied before each one.
 */
#include "app/BrowsingDataHooks.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "browser/BrowserTestSupport.h"
#include "browser/URLAutoCompleteDataSource.h"
#include "browser/URLComboBox.h"
#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "browser/bookmarks/WebHistory.h"
#include "dictset/DictCenter.h"
#include "support/EngineTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;

namespace {

// One launch's history, icon table and hooks over the files.
struct Launch {
    // The hooks are connected in the body, when the members they are given already exist. Being
    // declared last, hooks is also destroyed first, before the history and icon table it was
    // connected to.
    explicit Launch(const BrowsingDataFiles& files) { connectBrowsingDataHooks(hooks, history, icons, files); }
    WebHistory history;
    BookmarkIconDatabase icons;
    AppHooks hooks;
};

class BrowsingDataHooksTest : public testing::Test {
protected:
    // Runs once, before the first browser window of the suite is made.
    static void SetUpTestSuite() { useTestBrowserProfile(); }

    // Serves /a.html and /b.html, titled "Page a" and "Page b", which share one icon address.
    void SetUp() override
    {
        for (const char* name : { "a", "b" }) {
            mServer.addResponse(QStringLiteral("/%1.html").arg(QLatin1String(name)),
                { 200, { { "Content-Type", "text/html; charset=utf-8" } },
                    QByteArray("<html><head><title>Page ") + name
                        + "</title><link rel=icon href=/icon.png></head><body>" + name
                        + "</body></html>" });
        }
        mServer.addResponse("/icon.png", { 200, { { "Content-Type", "image/png" } }, pngBytes(filledPicture(16, 16, Qt::red)) });
        ASSERT_TRUE(mServer.isListening());
        WebHistory::sharedInstance().removeAllItems();
    }

    // Only names the paths: neither file exists until a test or a save hook writes it.
    BrowsingDataFiles files() const
    {
        return { mFolder.filePath("History.plist"), mFolder.filePath("Icons.sav") };
    }

    // Opens the page in a browser window and waits until it is in the history and its icon in
    // the table.
    bool visit(const QString& address)
    {
        // Types the address and presses Return, so the visit takes the same way as a user's. The
        // result is false if the history item or the icon is still absent after 20 seconds; the
        // window is closed either way.
        auto browser = std::make_unique<WebBrowser>();
        browser->makeWindowControllers();
        browser->showWindows();
        QLineEdit* edit = browser->browserPane().urlField()->lineEdit();
        edit->setText(address);
        QTest::keyClick(edit, Qt::Key_Return);
        const bool done = QTest::qWaitFor(
            [&] {
                return WebHistory::sharedInstance().itemForURLString(address)
                    && !BookmarkIconDatabase::sharedInstance().iconForFaviconURLString(address).isNull();
            },
            20000);
        browser->close();
        return done;
    }

    PrivateSettings mSettings;
    QTemporaryDir mFolder;
    LoopbackHttpServer mServer;
};

TEST_F(BrowsingDataHooksTest, VisitedPagesAndTheirIconsComeBackAtTheNextLaunch)
{
    const QString a = mServer.url("/a.html").toString();
    const QString b = mServer.url("/b.html").toString();
    ASSERT_TRUE(visit(a));
    ASSERT_TRUE(visit(b));
    EXPECT_EQ(WebHistory::sharedInstance().itemForURLString(a)->title, "Page a");

    // Quitting writes both files through the hooks.
    AppHooks quitting;
    // These hooks save the shared objects the windows filled. The Launch below has its own, so
    // whatever it holds afterwards came from the files.
    connectBrowsingDataHooks(quitting, WebHistory::sharedInstance(),
        BookmarkIconDatabase::sharedInstance(), files());
    quitting.saveHistory();
    quitting.saveIcons();

    Launch next(files());
    next.hooks.loadHistory();
    // wait() only succeeds on a signal that arrives while it runs, so the icons have to finish
    // loading from the event loop, after loadIcons has returned.
    QSignalSpy iconsLoaded(&next.icons, &BookmarkIconDatabase::loadFinished);
    next.hooks.loadIcons();
    ASSERT_TRUE(iconsLoaded.wait(10000));
    // Newest first: a was visited before b, so b leads.
    EXPECT_EQ(next.history.urlStrings(), QStringList({ b, a }));
    EXPECT_EQ(next.history.itemForURLString(b)->title, "Page b");
    EXPECT_FALSE(next.icons.iconForFaviconURLString(a).isNull());
    EXPECT_FALSE(next.icons.iconForFaviconURLString(b).isNull());
}

TEST_F(BrowsingDataHooksTest, PrivateWindowsLeaveNoHistory)
{
    // Switched on before the window is made.
    setPrivateBrowsingEnabled(true);
    auto browser = std::make_unique<WebBrowser>();
    browser->makeWindowControllers();
    browser->showWindows();
    browser->browserPane().urlField()->lineEdit()->setText(mServer.url("/a.html").toString());
    QTest::keyClick(browser->browserPane().urlField()->lineEdit(), Qt::Key_Return);
    // The title shows that this page has arrived, not merely that nothing is loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser->browserPane().webTitle() == "Page a"; }, 20000));
    ASSERT_TRUE(waitForPage(*browser));
    // An entry recorded late would be missed by checking at once, so it gets a little time to turn
    // up.
    QTest::qWait(300);
    EXPECT_TRUE(WebHistory::sharedInstance().items().isEmpty());
    browser->close();
}

TEST_F(BrowsingDataHooksTest, AnUnreadableHistoryIsKeptAsideAndNotWrittenOver)
{
    {
        QFile file(files().history);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The list is cut off inside its first string, so it cannot be parsed as a whole.
        file.write("<?xml version=\"1.0\"?><plist><array><string>x");
    }
    Launch launch(files());
    launch.hooks.loadHistory();
    EXPECT_TRUE(launch.history.items().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(files().history + ".bad"));
    // Gives the save something to write at the original path, where the unreadable file stood. The
    // next launch must find just this item, and the .bad copy must still end with the cut-off
    // text.
    launch.history.recordVisit("https://jisho.org/", "Jisho");
    launch.hooks.saveHistory();

    Launch next(files());
    next.hooks.loadHistory();
    EXPECT_EQ(next.history.urlStrings(), QStringList({ "https://jisho.org/" }));
    QFile bad(files().history + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bad.readAll().endsWith("<string>x"));

    // Without files nothing is read and nothing fails.
    QFile::remove(files().history);
    // The history file was just removed and this test never saved any icons, so both loads find
    // nothing.
    Launch empty(files());
    empty.hooks.loadHistory();
    empty.hooks.loadIcons();
    EXPECT_TRUE(empty.history.items().isEmpty());
}

// The launch's joins: Clear History empties the shared history, the completion follows it,
// and each change schedules the delayed save.
TEST_F(BrowsingDataHooksTest, ClearHistoryAndTheCompletionFollowTheSharedHistory)
{
    const TemporaryDataFolder data;
    DictCenter center;
    AppDelegate delegate { center };
    connectBrowsingData(delegate);
    QAction* clear = delegate.mainMenu().item(MenuCommand::ClearHistory);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isEnabled());

    WebHistory& history = WebHistory::sharedInstance();
    history.recordVisit("https://jisho.org/search", "Jisho");
    EXPECT_TRUE(delegate.historySave().isPending());
    EXPECT_TRUE(URLAutoCompleteDataSource::historyList().contains("https://jisho.org/search"));
    // Cancels the save scheduled by the visit, so that the pending one checked after the clear can
    // only come from the clear itself.
    delegate.historySave().cancel();

    clear->trigger();
    EXPECT_TRUE(history.items().isEmpty());
    EXPECT_TRUE(URLAutoCompleteDataSource::historyList().isEmpty());
    EXPECT_TRUE(delegate.historySave().isPending());
    delegate.historySave().cancel();
    // The completion's source is set through a static function and would outlast this test, so it
    // is reset here.
    URLAutoCompleteDataSource::setHistorySource({});
}

} // namespace
