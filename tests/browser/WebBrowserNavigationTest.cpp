/*
 * Drives whole browser windows against a small server on the same machine and checks what follows
 * from a load: title, address field, history, status line, icon, alerts and beeps. A test usually
 * prepares pages or canned answers and settings, opens a browser, starts a load by a typed address
 * or a direct request, and waits for the page's title before it looks at the rest. Alerts go to a
 * fake bridge that records them, so no dialog waits for a click. Settings that decide what a new
 * window shows must be stored before the browser is opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEngineHistory>

#include "BrowserTestSupport.h"
#include "browser/Bookmark.h"
#include "browser/bookmarks/HistoryMenuCreator.h"
#include "browser/bookmarks/WebHistory.h"
#include "dictset/FakeUiBridge.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"
#include "gui/core/WebErrors.h"
#include "gui/core/WindowGrab.h"

namespace {

using namespace Qt::StringLiterals;

// A browser that counts its beeps instead of sounding them.
class CountingBeeps : public WebBrowser {
public:
    // Public, so that a test can read it from the browser that openBrowser() returns.
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

class WebBrowserNavigationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }

    // The two pages are there for every test. Their titles differ, because the title is what tells
    // the tests that a page has arrived.
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid());
        writePage("jp.html",
            "<html><head><title>日本語のページ</title></head>"
            "<body><p id=w>食べる</p><a id=next href=\"next.html\">next</a></body></html>");
        writePage("next.html", "<html><head><title>Next</title></head><body>次</body></html>");
        mServer = std::make_unique<LoopbackHttpServer>(mFolder.path());
        ASSERT_TRUE(mServer->isListening());
    }

    // May also be called once the server is running: later tests add pages and then load them. An
    // ASSERT here ends only this function, not the test that called it. The file is closed on
    // return, which writes out its contents.
    void writePage(const char* name, const QByteArray& html)
    {
        QFile file(mFolder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    // The type can be replaced by a subclass, as the beep test does. The window must be made
    // before it can be shown, and the caller owns the browser.
    template <typename Browser = WebBrowser> std::unique_ptr<Browser> openBrowser()
    {
        auto browser = std::make_unique<Browser>();
        browser->makeWindowControllers();
        browser->showWindows();
        return browser;
    }

    // Types the address into the URL field and presses Return.
    static void typeAddress(WebBrowser& browser, const QString& address)
    {
        // The address is set as a whole and replaces whatever the field showed. Nothing is loaded
        // until Return is pressed.
        QLineEdit* edit = browser.browserPane().urlField()->lineEdit();
        edit->setText(address);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Passes at once if the current page already has this title, so pages visited one after the
    // other need different ones.
    static bool waitForTitle(const WebBrowser& browser, const QString& title)
    {
        return QTest::qWaitFor([&] { return browser.browserPane().webTitle() == title; }, 20000);
    }

    PrivateSettings mSettings;
    QTemporaryDir mFolder;
    std::unique_ptr<LoopbackHttpServer> mServer;
};

TEST_F(WebBrowserNavigationTest, ATypedAddressLoadsAndTitleRecentsAndHistoryFollow)
{
    const auto browser = openBrowser();
    const QString first = mServer->url(QStringLiteral("/jp.html")).toString();
    typeAddress(*browser, first);
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("日本語のページ")));
    // The title arrives while the page may still be loading, so the end of the load is waited for
    // separately before the button is looked at.
    EXPECT_TRUE(waitForPage(*browser));
    EXPECT_EQ(browser->displayName(), QStringLiteral("日本語のページ"));
    EXPECT_EQ(browser->browserPane().urlField()->itemText(0), first);
    // One button serves for both reload and stop, and its tag tells which of the two it is at the
    // moment.
    EXPECT_FALSE(browser->browserPane().reloadButton()->property("tag").toInt() == BrowserPane::kStopTag);

    const QString second = mServer->url(QStringLiteral("/next.html")).toString();
    typeAddress(*browser, second);
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("Next")));
    // The newest address comes first, so the second page stands before the first one.
    EXPECT_EQ(defaultsObjectForKey(QStringLiteral("web:recentURLs")).toStringList().mid(0, 2),
        (QStringList { second, first }));
    EXPECT_TRUE(browser->browserPane().webEngineView()->history()->canGoBack());

    browser->browserPane().webEngineView()->back();
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("日本語のページ")));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return browser->browserPane().webEngineView()->history()->canGoForward(); }));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, AboutBlankIsNotLoadedButAnAddressMentioningItIs)
{
    const auto browser = openBrowser();
    // A null result means that no load was started; a started load gives something other than
    // null.
    EXPECT_EQ(browser->browserPane().loadRequest(QUrl(QStringLiteral("about:blank"))), nullptr);
    EXPECT_EQ(browser->browserPane().loadRequest(QUrl()), nullptr);
    QUrl mentioning = mServer->url(QStringLiteral("/jp.html"));
    // The words "about:blank" are only part of the query here, so the check has to compare the
    // address and not search in it.
    mentioning.setQuery(QStringLiteral("back=about:blank"));
    EXPECT_NE(browser->browserPane().loadRequest(mentioning), nullptr);
    EXPECT_TRUE(waitForTitle(*browser, QStringLiteral("日本語のページ")));
    EXPECT_TRUE(mServer->requestedPaths().contains(QStringLiteral("/jp.html")));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, AnUnreachablePortShowsTheAlert)
{
    // The bridge is installed before the browser is opened, and the browser, declared last, is
    // destroyed first. The fake is therefore in place for the browser's whole life.
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    const auto browser = openBrowser();
    // Nothing listens on this port, so the connection is refused at once and the failure does not
    // depend on a network.
    const QUrl refused(
        QStringLiteral("http://127.0.0.1:%1/jp.html").arg(LoopbackHttpServer::refusedPort()));
    browser->browserPane().loadRequest(refused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bridge->alerts.empty(); }, 20000));
    const AlertRequest& alert = bridge->alerts.front();
    EXPECT_EQ(alert.buttons.size(), 1);
    EXPECT_TRUE(alert.message.contains(QStringLiteral("127.0.0.1"))) << alert.message.toStdString();
    // A failed load must also end the loading state, or the button would go on offering to stop
    // it.
    EXPECT_NE(browser->browserPane().reloadButton()->property("tag").toInt(), BrowserPane::kStopTag);
    browser->close();
}

TEST_F(WebBrowserNavigationTest, CertificateErrorsOfferOnlyOK)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    const auto browser = openBrowser();
    // The errors are handed over directly, so no server with a bad certificate is needed.
    for (const int code : { WebErrorCode::CertificateHasBadDate, WebErrorCode::CertificateUntrusted,
             WebErrorCode::CertificateHasUnknownRoot })
        browser->browserPane().showAlertWithError(
            { WebErrorDomain::UrlLoading, code, QStringLiteral("https://a.jp/") });
    // One alert for each error. Without this check the loop below would pass on an empty list.
    ASSERT_EQ(bridge->alerts.size(), 3u);
    // With OK as the only button the user has no way to go on to the page in spite of the error.
    for (const AlertRequest& alert : bridge->alerts)
        EXPECT_EQ(alert.buttons, QStringList { QStringLiteral("OK") });
    browser->close();
}

TEST_F(WebBrowserNavigationTest, SearchTextReachesTheServerWhole)
{
    // The template's "%@" is where the search text goes. The address is that of the loopback
    // server, so the search stays on this machine.
    defaultsSetObjectForKey(
        mServer->url(QStringLiteral("/search")).toString() + QStringLiteral("?q=%@"),
        QStringLiteral("web:searchTemplate"));
    mServer->addResponse(QStringLiteral("/search"), { 200, {}, "<title>Found</title>" });
    const auto browser = openBrowser();
    // Put in unescaped, the text would break the address apart: "&" would end the value after "a",
    // and "#" would begin the fragment.
    browser->browserPane().googleSearch(QStringLiteral("a&b#c 食"));
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("Found")));
    // QUrlQuery does not read "+" as a blank, so the comparison also asks that the blank travels
    // as "%20".
    const QUrlQuery query(browser->browserPane().webEngineView()->url());
    EXPECT_EQ(
        query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("a&b#c 食"));
    browser->close();
}

// The translate button on a local page: the translator (here a loopback one) hears nothing,
// the page stays, and the status line says why.
TEST_F(WebBrowserNavigationTest, TheTranslateButtonKeepsLocalPagesOnTheMachine)
{
    mServer->addResponse(QStringLiteral("/translate"), { 200, {}, "<title>Translated</title>" });
    // The translator's address leads to the loopback server, so a request sent by mistake would
    // show up among the requested paths at the end.
    defaultsSetObjectForKey(mServer->url(QStringLiteral("/translate")).toString() + u"?u=%@"_s,
        QStringLiteral("TranslatorPrefix"));
    const auto browser = openBrowser();
    const QString local = QUrl::fromLocalFile(mFolder.filePath(u"jp.html"_s)).toString();
    // Titles apart, so that the wait for the second page cannot end on the first.
    const struct {
        QString address;
        QString title;
    } pages[] = { { local, u"日本語のページ"_s }, { mServer->url(u"/next.html"_s).toString(), u"Next"_s } };
    // A file address and an address of the loopback server both count as local, though only the
    // first is a file.
    for (const auto& page : pages) {
        SCOPED_TRACE(page.address.toStdString());
        typeAddress(*browser, page.address);
        ASSERT_TRUE(waitForTitle(*browser, page.title));
        QToolButton* translate = browser->browserPane().translateButton();
        // The button is tried only when it is enabled and the load is over; a click on a disabled
        // button does nothing, and the checks below would then say little.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return translate->isEnabled() && browser->browserPane().loadingCount() == 0;
        }, 10000));
        EXPECT_TRUE(translate->toolTip().contains(u"web pages only"_s));
        translate->click();
        EXPECT_TRUE(browser->browserPane().statusField()->text().contains(u"web pages"_s))
            << browser->browserPane().statusField()->text().toStdString();
        if (page.address == local)
            grabWhenAsked(*translate->window(), u"browser-translate-local"_s);
        // Gives an unwanted translation time to load. Its page has the title "Translated", so the
        // check of the title would notice it.
        QTest::qWait(300);
        EXPECT_EQ(browser->browserPane().webTitle(), page.title);
    }
    EXPECT_FALSE(mServer->requestedPaths().contains(QStringLiteral("/translate")));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, TheStartPageFollowsItsSetting)
{
    const QString home = mServer->url(QStringLiteral("/next.html")).toString();
    // The home page is set for both halves of the test, so only the start page setting decides
    // whether it is loaded.
    defaultsSetObjectForKey(home, QStringLiteral("web:homePage"));
    {
        // No start page: nothing is loaded.
        const auto browser = openBrowser();
        // No title will come when nothing loads, so a fixed pause stands in for the wait.
        QTest::qWait(200);
        EXPECT_FALSE(browser->browserPane().hasPage());
        browser->close();
    }
    // Read when a window opens, so it takes effect with the new browser below.
    defaultsSetIntegerForKey(1, QStringLiteral("web:startPage"));
    const auto browser = openBrowser();
    EXPECT_TRUE(waitForTitle(*browser, QStringLiteral("Next")));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, ANewWindowShowsTheAddressOfThePageItLoads)
{
    const QString jp = mServer->url(u"/jp.html"_s).toString();
    const QString next = mServer->url(u"/next.html"_s).toString();
    const struct {
        int startPage;
        QString shown;
        QString title;
    } cases[] = {
        { 0, {}, {} }, // nothing loaded: no address over the blank page
        { 1, jp, u"日本語のページ"_s }, // the home page
        { 2, next, u"Next"_s }, // the last page
    };
    // The home page and the last page are different ones, so the address shown tells which of them
    // was loaded.
    defaultsSetObjectForKey(jp, u"web:homePage"_s);
    for (const auto& c : cases) {
        // Stored again in each round, because loading a page changes the list of recent addresses.
        defaultsSetObjectForKey(QStringList { next, jp }, u"web:recentURLs"_s);
        defaultsSetIntegerForKey(c.startPage, u"web:startPage"_s);
        const auto browser = openBrowser();
        if (c.title.isEmpty())
            QTest::qWait(200);
        else
            EXPECT_TRUE(waitForTitle(*browser, c.title)) << c.startPage;
        const QComboBox* field = browser->browserPane().urlField();
        EXPECT_EQ(field->currentText(), c.shown) << c.startPage;
        // The recent addresses stay at hand in the field's list.
        EXPECT_EQ(field->count(), 2) << c.startPage;
        grabWhenAsked(*browser->window(), u"browser-new-window-start-%1"_s.arg(c.startPage));
        browser->close();
    }
}

TEST_F(WebBrowserNavigationTest, TheHistoryMenuListsTheLatestPageFirst)
{
    writePage("third.html", "<title>Third</title>");
    const auto browser = openBrowser();
    // The titles differ from one page to the next, so each wait ends on the page just asked for.
    const struct {
        const char16_t* path;
        QString title;
    } pages[] = { { u"/jp.html", u"日本語のページ"_s }, { u"/next.html", u"Next"_s },
        { u"/third.html", u"Third"_s } };
    for (const auto& page : pages) {
        typeAddress(*browser, mServer->url(QString::fromUtf16(page.path)).toString());
        ASSERT_TRUE(waitForTitle(*browser, page.title));
        // Each page is loaded to its end before the next one is asked for, so the visits follow
        // one another in a known order.
        ASSERT_TRUE(waitForPage(*browser));
    }
    QMenu menu;
    menu.addAction(u"Clear History"_s);
    // The menu already has one entry of its own, and the 1 keeps the history items behind it.
    new HistoryMenuCreator(menu, 1, WebHistory::sharedInstance(), {});
    // The menu is never opened. Sending aboutToShow by hand has it brought up to date, and then
    // the three entries after "Clear History" are read.
    const auto latestTitles = [&menu] {
        emit menu.aboutToShow();
        QStringList titles;
        for (const QAction* item : menu.actions().mid(1, 3))
            titles << item->text();
        return titles;
    };
    EXPECT_EQ(latestTitles(), (QStringList { u"Third"_s, u"Next"_s, u"日本語のページ"_s }));

    // Going back is a visit too.
    browser->browserPane().webEngineView()->back();
    ASSERT_TRUE(waitForTitle(*browser, u"Next"_s));
    ASSERT_TRUE(waitForPage(*browser));
    // The earlier entry of the page moves to the top and is not doubled; otherwise "Next" would
    // stand in the third place as well.
    EXPECT_EQ(latestTitles(), (QStringList { u"Next"_s, u"Third"_s, u"日本語のページ"_s }));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, RequestsOfTheLoadingPageAreCountedInTheStatusLine)
{
    // Two pictures that never come keep the page loading.
    writePage("pictures.html",
        "<html><head><title>Pictures</title></head><body>"
        "<img src=\"/never1.png\"><img src=\"/never2.png\"></body></html>");
    // The server takes requests for these paths but never answers them, so the load cannot finish
    // by itself.
    mServer->addSilentPath(u"/never1.png"_s);
    mServer->addSilentPath(u"/never2.png"_s);
    const auto browser = openBrowser();
    browser->browserPane().loadRequest(mServer->url(u"/pictures.html"_s));
    ASSERT_TRUE(waitForTitle(*browser, u"Pictures"_s));
    // The page and its two pictures make three requests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser->browserPane().resourceCounts().started >= 3; }, 20000));
    const QRegularExpression loaded(u"^Loaded (\\d+) of (\\d+)$"_s);
    // Kept outside the lambda, so that the numbers of the text that matched can still be read
    // after the wait.
    QRegularExpressionMatch match;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            match = loaded.match(browser->browserPane().statusField()->text());
            return match.hasMatch();
        },
        10000))
        << browser->browserPane().statusField()->text().toStdString();
    // "Loaded 1 of 3" would give 1 and 3. The second number has a lower bound and no exact value,
    // and the first must stay below it while the pictures are missing.
    EXPECT_GE(match.captured(2).toInt(), 3);
    EXPECT_LT(match.captured(1).toInt(), match.captured(2).toInt());
    // This counts page loads, not requests: one page is loading, however many pictures it waits
    // for.
    EXPECT_EQ(browser->browserPane().loadingCount(), 1);

    // Stopped, the count starts again.
    browser->browserPane().webEngineView()->stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->browserPane().loadingCount() == 0; }, 10000));
    // Stopping resets the count of requests as well, so the next page does not begin with the
    // numbers of this one.
    EXPECT_EQ(browser->browserPane().resourceCounts().started, 0);
    browser->close();
}

TEST_F(WebBrowserNavigationTest, APageThatDoesNotLoadInTimeIsStoppedWithTheAlert)
{
    // The request is taken but never answered, so only the time limit can end this load.
    mServer->addSilentPath(u"/slow.html"_s);
    defaultsSetIntegerForKey(1, u"web:generalTimeout"_s);
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    const auto browser = openBrowser();
    const QUrl slow = mServer->url(u"/slow.html"_s);
    browser->browserPane().loadRequest(slow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bridge->alerts.empty(); }, 15000));
    EXPECT_TRUE(bridge->alerts.front().message.contains(u"timeout"_s))
        << bridge->alerts.front().message.toStdString();
    // The message names the address, so the user can tell which page was given up.
    EXPECT_TRUE(bridge->alerts.front().message.contains(slow.toString()))
        << bridge->alerts.front().message.toStdString();
    // After the time limit the load is really stopped and not just reported: the button goes back
    // from stop to reload.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser->browserPane().reloadButton()->property("tag").toInt() == BrowserPane::kReloadTag; },
        10000));

    // Without a time-out the same page is still waited for.
    bridge->alerts.clear();
    // Zero means no limit. The browser is still the same one, so the setting must be read for each
    // load and not only when the window opens.
    defaultsSetIntegerForKey(0, u"web:generalTimeout"_s);
    browser->browserPane().loadRequest(slow);
    QTest::qWait(1500);
    EXPECT_TRUE(bridge->alerts.empty());
    // No alert has come and the button still offers to stop, so the page is being waited for.
    EXPECT_EQ(browser->browserPane().reloadButton()->property("tag").toInt(), BrowserPane::kStopTag);
    browser->close();
}

TEST_F(WebBrowserNavigationTest, APageWithAnotherStatusThan200IsShownWithABeep)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    // The server sends a page with every status, so an error page can be shown like any other;
    // only the beep sets it apart.
    const struct {
        int status;
        int beeps;
    } cases[] = { { 200, 0 }, { 404, 1 }, { 500, 1 } };
    for (const auto& [status, beeps] : cases) {
        const QString path = u"/status%1"_s.arg(status);
        const QString title = u"Status %1"_s.arg(status);
        mServer->addResponse(path, { status, {}, (u"<title>"_s + title + u"</title>"_s).toUtf8() });
        // A new browser in each round starts its count of beeps at 0.
        const auto browser = openBrowser<CountingBeeps>();
        browser->browserPane().loadRequest(mServer->url(path));
        ASSERT_TRUE(waitForTitle(*browser, title)) << status;
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser->browserPane().loadingCount() == 0; }, 10000)) << status;
        // A beep may come shortly after the load has ended, so the count is read a little later.
        // This also catches a second beep or one for status 200.
        QTest::qWait(100);
        EXPECT_EQ(browser->beeps, beeps) << status;
        browser->close();
    }
    // A status such as 404 is an answer from the server and not a failed load, so it must not
    // bring up an alert.
    EXPECT_TRUE(bridge->alerts.empty());
}

TEST_F(WebBrowserNavigationTest, ThePagesIconShowsInTheUrlField)
{
    // The icon is drawn here and encoded as PNG in memory, so its colour is known exactly when the
    // field is looked at.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    mServer->addResponse(u"/icon.png"_s, { 200, { { "Content-Type", "image/png" } }, png });
    writePage("icon.html",
        "<html><head><title>Icon</title><link rel=icon href=\"/icon.png\"></head>"
        "<body>icon</body></html>");
    const auto browser = openBrowser();
    browser->browserPane().loadRequest(mServer->url(u"/icon.html"_s));
    ASSERT_TRUE(waitForTitle(*browser, u"Icon"_s));
    const QWebEnginePage* page = browser->browserPane().webEngineView()->page();
    // The engine fetches the icon apart from the page, so it may arrive after the title.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->icon().isNull(); }, 20000));
    const QList<QAction*> shown = browser->browserPane().urlField()->lineEdit()->actions();
    // The icon is the only action in the field. The pointer is kept, since the same action gets a
    // new icon with each page.
    ASSERT_EQ(shown.size(), 1);
    // Reads the icon anew on each call. The middle pixel is far from the edges, where scaling
    // could mix colours.
    const auto centreColour
        = [&] { return shown.front()->icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return centreColour() == QColor(Qt::red); }, 10000));

    // The next page starts with the default icon again.
    browser->browserPane().loadRequest(mServer->url(u"/next.html"_s));
    ASSERT_TRUE(waitForTitle(*browser, u"Next"_s));
    // Both checks are needed: an action without any icon would also not be red.
    EXPECT_FALSE(shown.front()->icon().isNull());
    EXPECT_NE(centreColour(), QColor(Qt::red));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, BookmarkAndHistoryItemsOpenTheirAddresses)
{
    const auto browser = openBrowser();
    const QString jp = mServer->url(u"/jp.html"_s).toString();
    const QString next = mServer->url(u"/next.html"_s).toString();

    // A folder opens nothing; a leaf its address.
    QAction item;
    // The entry carries an address as well, so it is the type that keeps it from being opened and
    // not a missing address.
    item.setData(QVariantMap { { u"Type"_s, 1 }, { u"URLString"_s, jp } });
    browser->browserPane().openBookmarkAction(&item);
    // A load would need some time to begin, so the check for no page comes after a pause.
    QTest::qWait(200);
    EXPECT_FALSE(browser->browserPane().hasPage());
    item.setData(Bookmark::bookmarkWithTitle(u"jp"_s, jp, Bookmark::kOwnBrowser)->infoDictionary());
    browser->browserPane().openBookmarkAction(&item);
    ASSERT_TRUE(waitForTitle(*browser, u"日本語のページ"_s));
    ASSERT_TRUE(browser->browserPane().openBookmark(*Bookmark::bookmarkWithTitle(u"n"_s, next, 1)));
    ASSERT_TRUE(waitForTitle(*browser, u"Next"_s));

    // A page the view has been to is gone back to, not loaded anew.
    QWebEngineHistory* history = browser->browserPane().webEngineView()->history();
    // Two entries, jp.html at index 0 and next.html at index 1, with the view on the second.
    ASSERT_EQ(history->count(), 2);
    item.setData(QUrl(jp));
    browser->browserPane().openHistoryItemAction(&item);
    ASSERT_TRUE(waitForTitle(*browser, u"日本語のページ"_s));
    // The view moves from index 1 back to 0 and keeps both entries. Loading the address anew would
    // have added a third.
    EXPECT_EQ(history->count(), 2);
    EXPECT_EQ(history->currentItemIndex(), 0);

    // Any other address is opened.
    writePage("third.html", "<title>Third</title>");
    // A history item carries a QUrl, while a bookmark item carries a map.
    item.setData(mServer->url(u"/third.html"_s));
    browser->browserPane().openHistoryItemAction(&item);
    ASSERT_TRUE(waitForTitle(*browser, u"Third"_s));
    // Opened from index 0, the new page takes the place of next.html, which lay ahead. The count
    // therefore stays at 2 and the new page is at index 1.
    EXPECT_EQ(history->count(), 2);
    EXPECT_EQ(history->currentItemIndex(), 1);
    browser->close();
}

TEST_F(WebBrowserNavigationTest, AnotherBrowserGetsThePagesAddressAsOneArgument)
{
    // The program writes its arguments, one a line.
    const QString program = mFolder.filePath(u"other browser"_s);
    const QString written = mFolder.filePath(u"arguments.txt"_s);
    {
        // The inner block closes the file, so the script is complete on disk before anything runs
        // it.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The quoted "$@" keeps each argument whole. An address split at its blank would therefore
        // come out as two lines.
        script.write(u"#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n"_s.arg(written).toUtf8());
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString entry = mFolder.filePath(u"other.desktop"_s);
    {
        QFile desktop(entry);
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        // The program is started with "%u" replaced by the address. The second group has an Exec
        // line of its own, which must not be taken for the entry's.
        desktop.write(u"[Desktop Entry]\nName=Other\nExec=\"%1\" --new-window %u\n"
                      "[Desktop Action private]\nExec=never\n"_s.arg(program)
                          .toUtf8());
    }
    const auto browser = openBrowser();
    QUrl address = mServer->url(u"/jp.html"_s);
    // The query holds characters that a shell would act on: "&", "$( )", ";" and a blank. Run
    // through a shell, it would create a file named "x".
    address.setQuery(u"a=1&b=$(touch x);c 2"_s);
    browser->browserPane().loadRequest(address);
    ASSERT_TRUE(waitForTitle(*browser, u"日本語のページ"_s));

    QAction item;
    // An entry that does not exist comes first: it must start nothing and must not keep the next
    // one from working.
    item.setProperty("representedObject", mFolder.filePath(u"missing.desktop"_s));
    browser->browserPane().openURLWithAction(&item);
    item.setProperty("representedObject", entry);
    browser->browserPane().openURLWithAction(&item);
    // The other program runs on its own, so its output is waited for. The size is asked and not
    // the existence, because the shell creates the file before anything is written to it. Each
    // poll makes a new QFileInfo, so no old size is kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, 10000));
    QFile arguments(written);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // Exactly two lines: the option from the entry and the whole address in its encoded form.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
        u"--new-window\n"_s + browser->browserPane().webEngineView()->url().toString(QUrl::FullyEncoded)
            + u"\n"_s);
    // A relative name, so this looks in the current folder, where a command started from here
    // would have put the file.
    EXPECT_FALSE(QFileInfo::exists(u"x"_s));
    browser->close();
}

} // namespace
