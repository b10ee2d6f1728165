// A link clicked with Alt held in a browser window becomes a download of the download centre,
// shown by the downloads window, instead of being refused.

#include <gtest/gtest.h>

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
#include "support/LoopbackHttpServer.h"

TEST(DownloadsWindowBrowser, AnAltClickedLinkGoesToTheDownloadList)
{
    PrivateSettings settings;
    BrowserDownloadList downloads;
    ASSERT_TRUE(downloads.isValid());
    DownloadsWindow window(downloads.center);
    window.show();

    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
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
