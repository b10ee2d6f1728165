#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEngineHistory>

#include "BrowserTestSupport.h"
#include "dictset/FakeUiBridge.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"
#include "util/gui/WebErrors.h"

namespace {

class WebBrowserNavigationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }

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

    void writePage(const char* name, const QByteArray& html)
    {
        QFile file(mFolder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    std::unique_ptr<WebBrowser> openBrowser()
    {
        auto browser = std::make_unique<WebBrowser>();
        browser->makeWindowControllers();
        browser->showWindows();
        return browser;
    }

    // Types the address into the URL field and presses Return.
    static void typeAddress(WebBrowser& browser, const QString& address)
    {
        QLineEdit* edit = browser.urlField()->lineEdit();
        edit->setText(address);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static bool waitForTitle(const WebBrowser& browser, const QString& title)
    {
        return QTest::qWaitFor([&] { return browser.webTitle() == title; }, 20000);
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
    EXPECT_TRUE(waitForPage(*browser));
    EXPECT_EQ(browser->displayName(), QStringLiteral("日本語のページ"));
    EXPECT_EQ(browser->urlField()->itemText(0), first);
    EXPECT_FALSE(browser->reloadButton()->property("tag").toInt() == WebBrowser::kStopTag);

    const QString second = mServer->url(QStringLiteral("/next.html")).toString();
    typeAddress(*browser, second);
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("Next")));
    EXPECT_EQ(defaultsObjectForKey(QStringLiteral("web:recentURLs")).toStringList().mid(0, 2),
        (QStringList { second, first }));
    EXPECT_TRUE(browser->webEngineView()->history()->canGoBack());

    browser->webEngineView()->back();
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("日本語のページ")));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return browser->webEngineView()->history()->canGoForward(); }));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, AboutBlankIsNotLoadedButAnAddressMentioningItIs)
{
    const auto browser = openBrowser();
    EXPECT_EQ(browser->loadRequest(QUrl(QStringLiteral("about:blank"))), nullptr);
    EXPECT_EQ(browser->loadRequest(QUrl()), nullptr);
    QUrl mentioning = mServer->url(QStringLiteral("/jp.html"));
    mentioning.setQuery(QStringLiteral("back=about:blank"));
    EXPECT_NE(browser->loadRequest(mentioning), nullptr);
    EXPECT_TRUE(waitForTitle(*browser, QStringLiteral("日本語のページ")));
    EXPECT_TRUE(mServer->requestedPaths().contains(QStringLiteral("/jp.html")));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, AnUnreachablePortShowsTheAlert)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    const auto browser = openBrowser();
    const QUrl refused(
        QStringLiteral("http://127.0.0.1:%1/jp.html").arg(LoopbackHttpServer::refusedPort()));
    browser->loadRequest(refused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bridge->alerts.empty(); }, 20000));
    const AlertRequest& alert = bridge->alerts.front();
    EXPECT_EQ(alert.buttons.size(), 1);
    EXPECT_TRUE(alert.message.contains(QStringLiteral("127.0.0.1"))) << alert.message.toStdString();
    EXPECT_NE(browser->reloadButton()->property("tag").toInt(), WebBrowser::kStopTag);
    browser->close();
}

TEST_F(WebBrowserNavigationTest, CertificateErrorsOfferOnlyOK)
{
    const auto bridge = std::make_shared<FakeUiBridge>();
    const UiBridge::Installed installed(bridge);
    const auto browser = openBrowser();
    for (const int code : { WebErrorCode::CertificateHasBadDate, WebErrorCode::CertificateUntrusted,
             WebErrorCode::CertificateHasUnknownRoot })
        browser->showAlertWithError(
            { WebErrorDomain::UrlLoading, code, QStringLiteral("https://a.jp/") });
    ASSERT_EQ(bridge->alerts.size(), 3u);
    for (const AlertRequest& alert : bridge->alerts)
        EXPECT_EQ(alert.buttons, QStringList { QStringLiteral("OK") });
    browser->close();
}

TEST_F(WebBrowserNavigationTest, SearchTextReachesTheServerWhole)
{
    defaultsSetObjectForKey(
        mServer->url(QStringLiteral("/search")).toString() + QStringLiteral("?q=%@"),
        QStringLiteral("web:searchTemplate"));
    mServer->addResponse(QStringLiteral("/search"), { 200, {}, "<title>Found</title>" });
    const auto browser = openBrowser();
    browser->googleSearch(QStringLiteral("a&b#c 食"));
    ASSERT_TRUE(waitForTitle(*browser, QStringLiteral("Found")));
    const QUrlQuery query(browser->webEngineView()->url());
    EXPECT_EQ(
        query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("a&b#c 食"));
    browser->close();
}

TEST_F(WebBrowserNavigationTest, TheStartPageFollowsItsSetting)
{
    const QString home = mServer->url(QStringLiteral("/next.html")).toString();
    defaultsSetObjectForKey(home, QStringLiteral("web:homePage"));
    {
        // No start page: nothing is loaded.
        const auto browser = openBrowser();
        QTest::qWait(200);
        EXPECT_FALSE(browser->hasPage());
        browser->close();
    }
    defaultsSetIntegerForKey(1, QStringLiteral("web:startPage"));
    const auto browser = openBrowser();
    EXPECT_TRUE(waitForTitle(*browser, QStringLiteral("Next")));
    browser->close();
}

} // namespace
