#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>

#include "BrowserTestSupport.h"
#include "browser/BrowserPage.h"
#include "documents/DocumentController.h"
#include "support/EngineTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"
#include "util/files/DataFolder.h"

namespace {

// Receives the links handed to the mail program.
class MailCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class WebBrowserPolicyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }

    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid());
        // Each link fills the top-left corner, so a click there follows it.
        mServer.addResponse(QStringLiteral("/next.html"),
            { 200, {}, "<html><head><title>Next</title></head><body>次</body></html>" });
        mServer.addResponse(QStringLiteral("/doc.pdf"),
            { 200, { { "Content-Type", "application/pdf" } }, "%PDF-1.4\n%%EOF\n" });
        mServer.addResponse(QStringLiteral("/words.dict.dz"),
            { 200, { { "Content-Type", "text/plain" } }, "not shown" });
        ASSERT_TRUE(mServer.isListening());
        DocumentController::shared().registerType(
            QStringLiteral("HTML document"), [] { return std::make_unique<WebBrowser>(); });
        WebBrowser::setDownloadHook([this](QWebEngineDownloadRequest* request) {
            mDownloads.append(request->url());
            request->cancel();
        });
    }
    void TearDown() override
    {
        WebBrowser::setDownloadHook({});
        DocumentController::shared().unregisterType(QStringLiteral("HTML document"));
        for (Document* document : DocumentController::shared().documents())
            if (document != mBrowser.get())
                document->close();
        if (mBrowser)
            mBrowser->close();
    }

    // A browser showing one link to the address, as big as the corner clicked.
    WebBrowser& openLinkPage(const QString& target, const QString& attributes = {})
    {
        const QString html = QStringLiteral(
            "<html><head><title>Links</title></head><body style=\"margin:0\">"
            "<a href=\"%1\" %2 style=\"display:block;width:300px;height:200px\">link</a>"
            "</body></html>")
                                 .arg(target, attributes);
        mServer.addResponse(QStringLiteral("/links.html"), { 200, {}, html.toUtf8() });
        mBrowser = std::make_unique<WebBrowser>();
        mBrowser->makeWindowControllers();
        mBrowser->showWindows();
        mBrowser->loadRequest(mServer.url(QStringLiteral("/links.html")));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return mBrowser->webTitle() == QStringLiteral("Links"); }, 20000));
        EXPECT_TRUE(waitForPage(*mBrowser));
        return *mBrowser;
    }

    static void clickLink(WebBrowser& browser, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* input = browser.webEngineView()->focusProxy();
        ASSERT_NE(input, nullptr);
        QTest::mouseClick(input, Qt::LeftButton, modifiers, QPoint(50, 50));
    }

    PrivateSettings mSettings;
    QTemporaryDir mFolder;
    LoopbackHttpServer mServer;
    std::unique_ptr<WebBrowser> mBrowser;
    QList<QUrl> mDownloads;
};

TEST_F(WebBrowserPolicyTest, ModifierClicksChooseWhereTheLinkGoes)
{
    const QString next = mServer.url(QStringLiteral("/next.html")).toString();
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool newWindow;
    } cases[] = {
        { Qt::ControlModifier | Qt::ShiftModifier, true },
        { Qt::ControlModifier, true },
        { Qt::AltModifier | Qt::ShiftModifier, false },
        { Qt::NoModifier, false },
    };
    for (const auto& [modifiers, newWindow] : cases) {
        WebBrowser& browser = openLinkPage(next);
        clickLink(browser, modifiers);
        if (newWindow) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return browser.child() != nullptr; }, 20000))
                << modifiers.toInt();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return browser.child()->webTitle() == QStringLiteral("Next"); }, 20000));
            EXPECT_EQ(browser.webTitle(), QStringLiteral("Links"));
        } else {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return browser.webTitle() == QStringLiteral("Next"); }, 20000))
                << modifiers.toInt();
            EXPECT_EQ(browser.child(), nullptr);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(WebBrowserPolicyTest, AnOptionClickDownloadsTheLink)
{
    WebBrowser& browser = openLinkPage(mServer.url(QStringLiteral("/next.html")).toString());
    clickLink(browser, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mDownloads.isEmpty(); }, 20000));
    EXPECT_EQ(mDownloads.front(), mServer.url(QStringLiteral("/next.html")));
    EXPECT_EQ(browser.webTitle(), QStringLiteral("Links"));
}

TEST_F(WebBrowserPolicyTest, PdfAndDictzipFilesAreDownloadedNotShown)
{
    for (const QString& path : { QStringLiteral("/doc.pdf"), QStringLiteral("/words.dict.dz") }) {
        mDownloads.clear();
        WebBrowser& browser = openLinkPage(mServer.url(path).toString());
        clickLink(browser);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mDownloads.isEmpty(); }, 20000))
            << path.toStdString();
        EXPECT_EQ(mDownloads.front().path(), path);
        EXPECT_EQ(browser.webTitle(), QStringLiteral("Links"));
        TearDown();
        SetUp();
    }
}

TEST_F(WebBrowserPolicyTest, WithOneWindowAPageAskingForAWindowLoadsHere)
{
    defaultsSetBoolForKey(1, QStringLiteral("web:useOneWindow"));
    WebBrowser& browser = openLinkPage(
        mServer.url(QStringLiteral("/next.html")).toString(), QStringLiteral("target=\"_blank\""));
    clickLink(browser);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return browser.webTitle() == QStringLiteral("Next"); }, 20000));
    EXPECT_EQ(browser.child(), nullptr);
}

TEST_F(WebBrowserPolicyTest, WithoutOneWindowAPageAskingForAWindowGetsANewOne)
{
    WebBrowser& browser = openLinkPage(
        mServer.url(QStringLiteral("/next.html")).toString(), QStringLiteral("target=\"_blank\""));
    clickLink(browser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.child() != nullptr; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser.child()->webTitle() == QStringLiteral("Next"); }, 20000));
}

TEST_F(WebBrowserPolicyTest, AWavLinkPlaysAndLeavesThePage)
{
    mServer.addResponse(
        QStringLiteral("/hello.wav"), { 200, { { "Content-Type", "audio/wav" } }, {} });
    WebBrowser& browser = openLinkPage(mServer.url(QStringLiteral("/hello.wav")).toString());
    clickLink(browser);
    auto* page = qobject_cast<BrowserPage*>(browser.webEngineView()->page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->soundPlayer() != nullptr; }, 20000));
    EXPECT_EQ(page->soundPlayer()->source(), mServer.url(QStringLiteral("/hello.wav")));
    EXPECT_EQ(browser.webTitle(), QStringLiteral("Links"));
    EXPECT_TRUE(mDownloads.isEmpty());
}

TEST_F(WebBrowserPolicyTest, MailLinksGoToTheMailProgram)
{
    MailCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    WebBrowser& browser = openLinkPage(QStringLiteral("mailto:someone@example.org"));
    clickLink(browser);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.opened.isEmpty(); }, 20000));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_FALSE(catcher.opened.isEmpty());
    EXPECT_EQ(catcher.opened.front(), QUrl(QStringLiteral("mailto:someone@example.org")));
    EXPECT_EQ(browser.webTitle(), QStringLiteral("Links"));
}

TEST_F(WebBrowserPolicyTest, OwnLinksAreHonouredFromOurPagesOnly)
{
    const yomira::test::ScopedGlobal data(gDataFolder, mFolder.path().toStdString());
    const struct {
        QUrl page;
        bool own;
    } cases[] = {
        { QUrl(QStringLiteral("yomira:dictionaries")), true },
        { QUrl::fromLocalFile(mFolder.filePath(QStringLiteral("list.html"))), true },
        { QUrl::fromLocalFile(QStringLiteral("/tmp/elsewhere.html")), false },
        { QUrl(QStringLiteral("http://127.0.0.1/list.html")), false },
        { QUrl(QStringLiteral("https://example.org/")), false },
    };
    for (const auto& [page, own] : cases)
        EXPECT_EQ(BrowserPage::isOwnPage(page), own) << page.toString().toStdString();

    // A page from the network asking for one is ignored, and nothing loads.
    QStringList handled;
    BrowserPage::setOwnLinkHandler([&](QWebEngineView*, const QString& key) { handled << key; });
    WebBrowser& browser = openLinkPage(QStringLiteral("yomira:install?key=edict"));
    clickLink(browser);
    QTest::qWait(500);
    BrowserPage::setOwnLinkHandler({});
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(browser.webTitle(), QStringLiteral("Links"));
}

} // namespace

#include "WebBrowserPolicyTest.moc"
