// File ▸ Open Location, Display ▸ Make Text Bigger, Make Text Smaller and Reload Page, and the
// items of the History and Bookmarks menus, as the menu triggers them, on a page the loopback
// server serves.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "app/DocumentHooks.h"
#include "app/MainMenu.h"
#include "browser/Bookmark.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "browser/bookmarks/WebHistory.h"
#include "browser/BrowserProfile.h"
#include "browser/WebBrowser.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/DocumentsTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

bool waitForPage(const WebBrowser& browser)
{
    return QTest::qWaitFor(
        [&] {
            return browser.browserPane().hasPage() && browser.browserPane().loadingCount() == 0
                && !browser.browserPane().webEngineView()->page()->isLoading();
        },
        20000);
}

class BrowserCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        useOffTheRecordBrowserProfile();
        documents.registerType(DocumentTypes::kHtml, [] { return std::make_unique<WebBrowser>(); });
        connectBrowserCommands(menu, documents);
        server.addResponse(QStringLiteral("/page"),
            { 200, { { "Content-Type", "text/html; charset=utf-8" } },
                "<html><body style='background:white'><p style='font-size:16px'>"
                "The quick brown fox jumps over the lazy dog.</p></body></html>" });
    }
    void TearDown() override
    {
        for (Document* document : documents.documents()) {
            if (dynamic_cast<WebBrowser*>(document))
                document->close();
        }
        documents.unregisterType(DocumentTypes::kHtml);
        settle();
    }

    void trigger(MenuCommand command) { menu.item(command)->trigger(); }

    // A browser window in front showing the server's page.
    WebBrowser* openPage()
    {
        auto* browser = dynamic_cast<WebBrowser*>(
            documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
        if (!browser)
            return nullptr;
        browser->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(browser->window()));
        browser->browserPane().loadURL(server.url(QStringLiteral("/page")));
        EXPECT_TRUE(waitForPage(*browser));
        return browser;
    }

    TemporaryDataFolder data;
    PrivateSettings settings;
    DocumentController& documents = DocumentController::shared();
    MainMenu menu;
    LoopbackHttpServer server;
};

} // namespace

TEST_F(BrowserCommands, OpenLocationOpensABrowserWhenNoneIsInFrontAndGivesItsAddressTheKeys)
{
    ASSERT_EQ(documents.currentDocument(), nullptr);
    QAction* location = menu.item(MenuCommand::OpenLocation);
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->isEnabled());
    location->trigger();
    auto* browser = dynamic_cast<WebBrowser*>(documents.documents().value(0));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser->window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->browserPane().urlField()->hasFocus(); }, 5000));

    // With that browser in front, the command serves it again instead of opening another.
    browser->browserPane().webEngineView()->setFocus();
    location->trigger();
    EXPECT_EQ(documents.documents().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->browserPane().urlField()->hasFocus(); }, 5000));
}

TEST_F(BrowserCommands, TheTextSizeAndReloadActOnThePageInFront)
{
    WebBrowser* browser = openPage();
    ASSERT_NE(browser, nullptr);
    QWebEngineView& view = *browser->browserPane().webEngineView();
    ASSERT_TRUE(server.requestedPaths().contains(QStringLiteral("/page")));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
    keepGrab(browser->window()->grab().toImage(), QStringLiteral("browser-before-bigger.png"));

    trigger(MenuCommand::MakeTextLarger);
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.2);
    QTest::qWait(300); // the page draws at its new size
    keepGrab(browser->window()->grab().toImage(), QStringLiteral("browser-after-bigger.png"));
    trigger(MenuCommand::MakeTextSmaller);
    trigger(MenuCommand::MakeTextSmaller);
    EXPECT_NEAR(view.zoomFactor(), 1.0 / 1.2, 1e-9);

    const qsizetype asked = server.requestedPaths().count(QStringLiteral("/page"));
    trigger(MenuCommand::Reload);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server.requestedPaths().count(QStringLiteral("/page")) > asked; }, 20000));
    EXPECT_TRUE(waitForPage(*browser));
}

// The zoom stays with the window through its loads and is stored for its kind of window: the
// next browser window opens at it, the main window's key is left alone; a stored value that no
// step gives is brought within the bounds.
TEST_F(BrowserCommands, TheZoomIsKeptForTheNextBrowserWindow)
{
    WebBrowser* first = openPage();
    ASSERT_NE(first, nullptr);
    trigger(MenuCommand::MakeTextLarger);
    trigger(MenuCommand::MakeTextLarger);
    EXPECT_NEAR(first->browserPane().webEngineView()->zoomFactor(), 1.44, 1e-9);
    first->browserPane().loadURL(server.url(QStringLiteral("/page?again")));
    ASSERT_TRUE(waitForPage(*first));
    EXPECT_NEAR(first->browserPane().webEngineView()->zoomFactor(), 1.44, 1e-9);
    EXPECT_NEAR(defaultsObjectForKey(u"web:textZoom BrowserWindow"_s).toDouble(), 1.44, 1e-9);
    EXPECT_FALSE(defaultsObjectForKey(u"web:textZoom YomiraMainWindow"_s).isValid());
    first->close();

    const struct {
        QVariant stored;
        double opened;
    } cases[] = { { 1.44, 1.44 }, { 99.0, 5.0 }, { 0.01, 0.25 }, { u"big"_s, 1.0 }, { -2.0, 1.0 } };
    for (const auto& c : cases) {
        defaultsSetObjectForKey(c.stored, u"web:textZoom BrowserWindow"_s);
        WebBrowser* next = openPage();
        ASSERT_NE(next, nullptr);
        EXPECT_NEAR(next->browserPane().webEngineView()->zoomFactor(), c.opened, 1e-9) << c.stored.toString().toStdString();
        next->close();
    }
}

TEST_F(BrowserCommands, WithoutAPageInFrontThePageCommandsDoNothing)
{
    // No window at all: nothing to act on, and nothing opens.
    for (const MenuCommand command :
        { MenuCommand::MakeTextLarger, MenuCommand::MakeTextSmaller, MenuCommand::Reload }) {
        trigger(command);
        EXPECT_TRUE(documents.documents().isEmpty()) << menuCommandName(command).data();
    }
    // The menu says so: the page's commands are off, Open Location opens a browser.
    emit menu.viewMenu()->aboutToShow();
    emit menu.bookmarkMenu()->aboutToShow();
    EXPECT_FALSE(menu.item(MenuCommand::Reload)->isEnabled());
    EXPECT_FALSE(menu.item(MenuCommand::HideBookmarksBar)->isEnabled());
    EXPECT_TRUE(menu.item(MenuCommand::OpenLocation)->isEnabled());
}

// The pages visited are listed in the History menu, and its pages and the Bookmarks menu's
// bookmarks open in the browser window in front, else in a new one; the bar toggle acts on the
// browser in front.
TEST_F(BrowserCommands, HistoryAndBookmarkItemsOpenInTheBrowserInFrontElseInANewOne)
{
    WebHistory& history = WebHistory::sharedInstance();
    history.removeAllItems();
    WebBrowser* visiting = openPage();
    ASSERT_NE(visiting, nullptr);
    visiting->close();
    QMenu* historyMenu = menu.historyMenu();
    emit historyMenu->aboutToShow();
    QAction* page = historyMenu->actions().value(2);
    ASSERT_NE(page, nullptr);
    // The page has no title: the engine's stand-in for it names the address.
    EXPECT_TRUE(page->text().endsWith(u"/page"_s)) << page->text().toStdString();
    EXPECT_EQ(page->data().toUrl(), server.url(u"/page"_s));

    // No window: a new browser window shows the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return documents.documents().isEmpty(); }, 5000));
    page->trigger();
    ASSERT_EQ(documents.documents().size(), 1);
    auto* browser = dynamic_cast<WebBrowser*>(documents.documents().front());
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(waitForPage(*browser));
    EXPECT_EQ(browser->browserPane().webEngineView()->url(), server.url(u"/page"_s));
    history.removeAllItems();

    // With that window in front, a bookmark of the bar's folder opens there.
    browser->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser->window()));
    const yomira::test::TestBookmarkStorage storage;
    storage->makeYomiraBookmarksBar()->addChild(Bookmark::bookmarkWithTitle(
        u"Other"_s, server.url(u"/page?other"_s).toString(), Bookmark::kOwnBrowser));
    QMenu* bookmarks = menu.bookmarkMenu();
    emit bookmarks->aboutToShow();
    QMenu* bar = bookmarks->actions().value(2) ? bookmarks->actions()[2]->menu() : nullptr;
    ASSERT_NE(bar, nullptr);
    emit bar->aboutToShow();
    ASSERT_EQ(bar->actions().size(), 1);
    bar->actions().front()->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return browser->browserPane().webEngineView()->url() == server.url(u"/page?other"_s);
        },
        20000));
    EXPECT_EQ(documents.documents().size(), 1);

    // The bar's toggle.
    const bool shown = browser->browserPane().isBookmarksBarVisible();
    trigger(MenuCommand::HideBookmarksBar);
    EXPECT_NE(browser->browserPane().isBookmarksBarVisible(), shown);
    history.removeAllItems();
}
