// Browser downloads in the download list: a link clicked with Alt held becomes a download of
// the download centre, shown by the downloads window; a download the server cuts off stays one
// row.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "browser/BrowserPane.h"
#include "browser/BrowserProfile.h"
#include "browser/WebBrowser.h"
#include "dictmanager/downloads/DownloadCenter.h"
#include "dictmanager/downloads/DownloadsWindow.h"
#include "dictmanager/downloads/DownloadsWindowModel.h"
#include "BrowserDownloadList.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "support/LoopbackHttpServer.h"

namespace {

// The browser's downloads go to a list of their own, shown in a downloads window; the files
// come from a server on loopback.
class DownloadsWindowBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(downloads.isValid());
        ASSERT_TRUE(server.isListening());
        window.show();
    }

    PrivateSettings settings;
    BrowserDownloadList downloads;
    DownloadsWindow window { downloads.center };
    LoopbackHttpServer server;
};

} // namespace

TEST_F(DownloadsWindowBrowser, AnAltClickedLinkGoesToTheDownloadList)
{
    const QByteArray body(64 * 1024, 'k');
    server.addResponse(
        QStringLiteral("/words.zip"), { 200, { { "Content-Type", "application/zip" } }, body });
    server.addResponse(QStringLiteral("/links.html"),
        { 200, {},
            "<html><head><title>Links</title></head><body style=\"margin:0\">"
            "<a href=\"/words.zip\" style=\"display:block;width:300px;height:200px\">zip</a>"
            "</body></html>" });
    WebBrowser browser;
    browser.makeWindowControllers();
    browser.showWindows();
    browser.browserPane().loadRequest(server.url(QStringLiteral("/links.html")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return browser.browserPane().webTitle() == QStringLiteral("Links")
                && !browser.browserPane().webEngineView()->page()->isLoading();
        },
        20000));

    QWidget* input = browser.browserPane().webEngineView()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, Qt::AltModifier, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().rowCount() == 1; }, 20000));
    const DownloadHistoryItem item = window.model().itemAt(0);
    EXPECT_EQ(item.URLString(), server.url(QStringLiteral("/words.zip")).toString());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item.status() == DownloadHistoryItem::Finished; }, 20000));
    EXPECT_EQ(QFileInfo(item.downloadedFilePath()).size(), body.size());
    EXPECT_FALSE(
        browser.browserPane().statusField()->text().contains(QStringLiteral("not available")));
    browser.close();
}

// The server cuts the file off at a third; the web engine then asks for it again a few times,
// in new requests of the same download, the later ones after their page was closed. Another
// window is open all along: nothing asks a request for a page that is gone, the download keeps
// one row, which ends failed (Retry), and no folder is left behind for the attempts.
TEST_F(DownloadsWindowBrowser, ADownloadCutOffAfterItsPageClosedEndsAsOneFailedRow)
{
    const QByteArray body(300 * 1024, 'c');
    server.addResponse(QStringLiteral("/cut.bin"),
        { 200,
            { { "Content-Type", "application/octet-stream" },
                { "Content-Disposition", "attachment; filename=\"cut.bin\"" } },
            body });
    server.cutAfter(QStringLiteral("/cut.bin"), body.size() / 3);

    WebBrowser other;
    other.makeWindowControllers();
    ASSERT_NE(other.browserPane().ensureWebView(), nullptr);
    auto listing = std::make_unique<WebBrowser>();
    listing->makeWindowControllers();
    QWebEngineView* view = listing->browserPane().ensureWebView();
    ASSERT_NE(view, nullptr);
    QObject::connect(
        &downloads.center, &DownloadCenter::downloadsAdded, &downloads.center,
        [&] { listing.reset(); }, Qt::QueuedConnection);
    view->page()->download(server.url(QStringLiteral("/cut.bin")));

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !downloads.center.downloadItems().isEmpty(); }, 20000));
    const DownloadHistoryItem item = downloads.center.downloadItems().first();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item.status() == DownloadHistoryItem::Failed; }, 30000));
    EXPECT_GT(server.requestedPaths().count(QStringLiteral("/cut.bin")), 1)
        << "the engine asks again";
    QTest::qWait(2 * DownloadCenter::kStatusIntervalMs);
    EXPECT_EQ(downloads.center.downloadItems().size(), 1);
    EXPECT_EQ(window.model().rowCount(), 1);
    grabWhenAsked(window, QStringLiteral("downloads-cut-off-failed-row"));
    EXPECT_EQ(
        DownloadStatusCell::firstButtonFor(item.status()), DownloadStatusCell::FirstButton::Retry);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(downloads.folder.path()).isEmpty(); }, 5000))
        << QDir(downloads.folder.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(u' ')
               .toStdString();
}
