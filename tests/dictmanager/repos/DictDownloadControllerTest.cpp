// The downloadable-dictionary pages against repositories on the loopback server: the pages of
// a key fetched in order and kept in "www", the growing list shown, failing pages reported
// once and not kept, keys without pages, the page of all links past 1000, and the list in the
// main window's web page, whose archive links go to the download list.

#include "dictmanager/repos/DictDownloadController.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include "FakeUiBridge.h"
#include "ListingFixtures.h"
#include "browser/BrowserPane.h"
#include "dictmanager/downloads/BrowserDownloadList.h"
#include "dictmanager/repos/DictDownloadView.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/YomiraDocument.h"
#include "support/LoopbackHttpServer.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

using namespace listing_fixtures;

namespace {

// The order matters: it is the order in which the requests are expected. The trailing slash
// belongs to the address and is cut off where the names of the kept copies are built.
const QStringList kStarDict1Pages { QStringLiteral("002e/"), QStringLiteral("002d/"),
    QStringLiteral("002c/"), QStringLiteral("002b/"), QStringLiteral("002a/"),
    QStringLiteral("001/") };

// A file that cannot be opened gives a null string, so a missing file shows up as a failed text
// comparison in the caller.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs the controller against a local server and a temporary data folder. Pages it wants shown are
// only recorded in a list, and its alerts land in the fake bridge, so tests can check both without
// a window.
class DictDownloadControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that is not listening.
        ASSERT_TRUE(server.isListening());
        controller.setPageShower([this](const QUrl& page) { shown << page; });
    }

    // The StarDict-form listing on the server, its six sub-pages served from the pages given
    // (an empty page for the others).
    void serveStarDict1(const QHash<QString, LoopbackHttpServer::Response>& pages)
    {
        // The controller takes the base address from this setting, so it has to be stored before a
        // download is started.
        defaultsSetObjectForKey(server.url(QStringLiteral("/sf/")).toString(),
            QStringLiteral("downloads:stardictFormListingURL"));
        for (const QString& page : kStarDict1Pages) {
            // Sub-pages not given still answer 200, just without links. They count as fetched and
            // are kept, unlike a page that answers 404.
            server.addResponse(QStringLiteral("/sf/") + page,
                pages.value(page, { 200, {}, "<html><body>nothing here</body></html>" }));
        }
    }

    // The count covers all requests since the server started, so a second run of six pages waits
    // for 12. The server can have seen the last request before its reply is handled, which is why
    // the client must be idle too.
    bool waitForRequests(int count)
    {
        return QTest::qWaitFor(
            [&] {
                return server.requestedPaths().size() >= count && !controller.client().isFetching();
            },
            // A thousand rows take 20 s under AddressSanitizer on a busy machine.
            120000);
    }

    // Lists hidden files and subfolders as well, so a stray file anywhere under the folder breaks
    // an exact comparison. Sorting removes the dependence on directory order.
    QStringList wwwFiles() const
    {
        QStringList names;
        for (QDirIterator it(
                 controller.wwwFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            names << QDir(controller.wwwFolder()).relativeFilePath(it.next());
        names.sort();
        return names;
    }

    QString copyName(const QString& path) const
    {
        return QStringLiteral("127.0.0.1\\\\sf\\%1.html").arg(path);
    }

    // The order of the members matters: the data folder has to exist before the controller's
    // initializer asks for its path. Destruction runs in reverse, so the controller goes before
    // the server, the bridge and the settings it works with.
    TemporaryDataFolder data;
    PrivateSettings settings;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    LoopbackHttpServer server;
    DictDownloadController controller { dataFolderPath() };
    QList<QUrl> shown;
};

} // namespace

TEST_F(DictDownloadControllerTest, AKeysPagesAreFetchedInOrderKeptOnceAndListedAsTheyCome)
{
    // Three kinds of page in one run: 002e and 001 have links, 002b fails, and the other three
    // succeed without links.
    serveStarDict1({ { QStringLiteral("002e/"), { 200, {}, kXdxfFolder } },
        { QStringLiteral("002b/"), { 404, {}, "gone" } },
        { QStringLiteral("001/"), { 200, {}, kMirrorFolder } } });
    controller.downloadDictionariesInWebview(QStringLiteral("yomira://stardict1"));
    ASSERT_TRUE(waitForRequests(6));

    QStringList expectedPaths;
    for (const QString& page : kStarDict1Pages)
        expectedPaths << QStringLiteral("/sf/") + page;
    EXPECT_EQ(server.requestedPaths(), expectedPaths);
    EXPECT_EQ(controller.dictKey(), QStringLiteral("stardict1"));
    // Four links of the folder page, two of the mirror listing (relative to its address).
    ASSERT_EQ(controller.dictLinks().size(), 6);
    // Index 4 is the first link of the last page, after the four from 002e. Its relative address
    // must have been resolved against /sf/001/.
    EXPECT_TRUE(controller.dictLinks()[4].startsWith(
        server.url(QStringLiteral("/sf/001/stardict-freedict-jpn-eng")).toString()));
    // The list is shown after the first page with links and again after the last.
    ASSERT_EQ(shown.size(), 5);
    const QString listing
        = QDir(controller.wwwFolder()).filePath(QStringLiteral("DictionaryLinks.html"));
    EXPECT_EQ(shown.last(), QUrl::fromLocalFile(listing));
    const QString html = readText(listing);
    // The heading holds the total number of links and the key in upper case.
    EXPECT_TRUE(html.contains(QLatin1String("<h1>6 STARDICT1 dictionaries </h1>")));
    EXPECT_FALSE(html.contains(QLatin1String("<img src=x")));

    // The failing page: one alert naming it, no copy.
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->messages()[0].contains(server.url(QStringLiteral("/sf/002b/")).toString()));
    // The folder should hold the list page and five copies, one for each page except the failing
    // 002b.
    QStringList expectedFiles { QStringLiteral("DictionaryLinks.html") };
    for (const QString& page : kStarDict1Pages) {
        if (page != QLatin1String("002b/"))
            expectedFiles << copyName(page.chopped(1));
    }
    expectedFiles.sort();
    EXPECT_EQ(wwwFiles(), expectedFiles);
    EXPECT_EQ(readText(QDir(controller.wwwFolder()).filePath(copyName(QStringLiteral("002e")))),
        QString::fromUtf8(kXdxfFolder));

    // Copies are never overwritten; the links of the run are collected once.
    server.addResponse(QStringLiteral("/sf/002e/"), { 200, {}, "changed" });
    // The empty key repeats the pages of the last one, six more requests. This time 002e answers
    // "changed", which has no links, so the run's own list holds just the two from 001. Both were
    // already collected in the first run, so the overall list stays at 6.
    controller.downloadDictionariesInWebview({});
    ASSERT_TRUE(waitForRequests(12));
    EXPECT_EQ(readText(QDir(controller.wwwFolder()).filePath(copyName(QStringLiteral("002e")))),
        QString::fromUtf8(kXdxfFolder));
    EXPECT_EQ(controller.allLinks().size(), 6);
    EXPECT_EQ(controller.dictLinks().size(), 2);
}

TEST_F(DictDownloadControllerTest, KeysWithoutPagesFetchNothingAndLeaveThePage)
{
    // Tries a bare key, one with the scheme and the beginning of a real key. The mirror address is
    // set for each, so a missing setting is not what keeps the server idle.
    for (const char* key : { "stardict4", "yomira://unknown", "xd" }) {
        defaultsSetObjectForKey(server.url(QStringLiteral("/mirror/")).toString(),
            QStringLiteral("downloads:stardictMirrorURL"));
        EXPECT_FALSE(controller.startDownloader(QString::fromLatin1(key))) << key;
        controller.downloadDictionariesInWebview(QString::fromLatin1(key));
    }
    // There is no event to wait for when nothing should happen, so the event loop runs for a while
    // to let an unwanted request arrive.
    QTest::qWait(300);
    EXPECT_TRUE(server.requestedPaths().isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    // The folder is not even created when there is no page to keep.
    EXPECT_FALSE(QFileInfo::exists(controller.wwwFolder()));
}

TEST_F(DictDownloadControllerTest, TheEdictIndexComesFromTheArchiveFolderSetting)
{
    // The setting names the archive folder; the controller itself adds 00INDEX.html to it.
    defaultsSetObjectForKey(
        server.url(QStringLiteral("/pub/Nihongo/")).toString(), QStringLiteral("MonashURL"));
    server.addResponse(QStringLiteral("/pub/Nihongo/00INDEX.html"), { 200, {}, kEdictIndex });
    controller.downloadDictionariesInWebview(QStringLiteral("yomira://edict"));
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_EQ(controller.dictLinks().size(), 4);
    // The fragment carries the row's details, separated by "=": two language numbers, here 1 for
    // Japanese and 0 for English, and then the size, 1234567. The page shows the bare file name as
    // the link text.
    EXPECT_EQ(controller.dictLinks()[0],
        server.url(QStringLiteral("/pub/Nihongo/edict.gz")).toString()
            + QStringLiteral("#1=0=1234567"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(readText(shown[0].toLocalFile()).contains(QLatin1String(">edict.gz</a>")));
}

TEST_F(DictDownloadControllerTest, PastAThousandLinksTheWholeListIsKeptAndShownForEveryKey)
{
    // 1001 rows on one page are the smallest number past the limit of 1000.
    serveStarDict1(
        { { QStringLiteral("002e/"), { 200, {}, manyRows(1001, QStringLiteral("d")) } } });
    controller.downloadDictionariesInWebview(QStringLiteral("stardict1"));
    ASSERT_TRUE(waitForRequests(6));
    ASSERT_EQ(controller.allLinks().size(), 1001);
    const QString allLinks
        = QDir(controller.wwwFolder()).filePath(QStringLiteral("StarDictLinks.html"));
    ASSERT_TRUE(QFileInfo::exists(allLinks));
    EXPECT_TRUE(
        readText(allLinks).contains(QLatin1String("<h1>1001 STARDICT1 dictionaries </h1>")));

    // Dropping the earlier entries lets the exact comparison below prove that the next call shows
    // one page and no other.
    shown.clear();
    // A different key on purpose: once the whole list exists, it is shown in place of that key's
    // own pages, and the request count stays at 6.
    controller.downloadDictionariesInWebview(QStringLiteral("yomira://xdxf"));
    QTest::qWait(200);
    EXPECT_EQ(shown, QList<QUrl> { QUrl::fromLocalFile(allLinks) });
    EXPECT_EQ(server.requestedPaths().size(), 6);
}

TEST_F(DictDownloadControllerTest, TheListShowsInTheMainWindowAndItsArchiveLinksDownload)
{
    BrowserDownloadList downloads;
    ASSERT_TRUE(downloads.isValid());
    const QByteArray archive(32 * 1024, 'z');
    // The address is the one that the relative link in the mirror listing resolves to when that
    // listing is served as 002e.
    server.addResponse(QStringLiteral("/sf/002e/stardict-freedict-jpn-eng-2.4.2.tar.bz2"),
        { 200, { { "Content-Type", "application/x-bzip2" } }, archive });
    // The mirror listing goes on the first page fetched so that its archive heads the list, where
    // the key presses below will find it.
    serveStarDict1({ { QStringLiteral("002e/"), { 200, {}, kMirrorFolder } },
        { QStringLiteral("002d/"), { 200, {}, kXdxfFolder } } });

    YomiraDocument main;
    main.makeWindowControllers();
    main.window()->resize(900, 640);
    main.window()->show();
    main.setPage(YomiraDocument::kWebPage);
    // Replaces the recorder set by the fixture, so pages now load in the real window and the
    // recorded list stays empty.
    controller.setPageShower(
        [&main](const QUrl& page) { showListingPage(main.browserPane(), page); });
    controller.downloadDictionariesInWebview(QStringLiteral("stardict1"));
    ASSERT_TRUE(waitForRequests(6));
    QWebEngineView* view = main.browserPane().webEngineView();
    ASSERT_NE(view, nullptr);
    // The list is shown more than once while pages come in, so the address alone does not tell
    // that the view has settled; loading must have ended and the title must be the key.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return view->url().fileName() == QLatin1String("DictionaryLinks.html")
                && !view->page()->isLoading()
                && main.browserPane().webTitle() == QLatin1String("stardict1");
        },
        20000));
    // Scripts are off while the listing is shown, since its names and sizes come from scraped
    // pages.
    EXPECT_FALSE(view->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    QTest::qWait(500); // the flag images
    grabWhenAsked(*main.window(), QStringLiteral("dictionary-listing-page"));

    // The first archive link follows the five links to the other listings.
    QWidget* input = view->focusProxy();
    ASSERT_NE(input, nullptr);
    // The web view passes its input to a child widget, its focus proxy, so the key events have to
    // be sent there.
    input->setFocus();
    // Five presses pass the links to the other listings, and the sixth lands on the archive.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(input, Qt::Key_Tab);
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.center.downloadItems().size() == 1; }, 20000));
    const DownloadHistoryItem item = downloads.center.downloadItems().first();
    // The link on the page may carry the details fragment, which the server address lacks, so it
    // is removed before comparing.
    EXPECT_EQ(QUrl(item.URLString()).adjusted(QUrl::RemoveFragment),
        server.url(QStringLiteral("/sf/002e/stardict-freedict-jpn-eng-2.4.2.tar.bz2")));
    // The item was taken before the download ended, so this relies on its status following the
    // running download.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item.status() == DownloadHistoryItem::Finished; }, 20000));
    EXPECT_EQ(QFileInfo(item.downloadedFilePath()).size(), archive.size());

    // Leaving the listing gives scripts back.
    main.browserPane().loadURL(server.url(QStringLiteral("/sf/002c/")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->url().path() == QLatin1String("/sf/002c/"); }, 20000));
    EXPECT_TRUE(view->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    main.window()->close();
}
