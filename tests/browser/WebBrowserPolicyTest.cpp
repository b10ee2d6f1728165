/*
 * Drives a real browser window against a loopback server and checks where a clicked link ends up:
 * the same window, a child window, a download, the sound player, the mail program or the program's
 * own link handler. Each click test builds a page holding one large link, clicks it with simulated
 * mouse input and polls for the outcome, since the engine answers asynchronously. The fixture
 * registers a static download hook and a document type, so SetUp and TearDown must stay paired;
 * tests that loop over cases call both by hand between rounds. The page title tells whether the
 * browser moved on: "Links" is the starting page, "Next" the target.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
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
    // Looked up by its name when registered as a URL handler, so it has to remain a slot of a
    // Q_OBJECT class and keep its name.
    void open(const QUrl& url) { opened.append(url); }
};

// Owns the server, the folder and the current browser. A test may run TearDown and SetUp in its
// body to get a fresh round; the framework still calls TearDown at the end, so a manual TearDown
// has to be followed by SetUp.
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
        // Undone in TearDown under the same name, which lets SetUp run several times within one
        // test.
        DocumentController::shared().registerType(
            QStringLiteral("HTML document"), [] { return std::make_unique<WebBrowser>(); });
        // The hook is static and captures this fixture, so it must be cleared before the fixture
        // goes away. It notes the address and cancels the request, so a test sees that a download
        // was asked for without a file being fetched to disk.
        BrowserPane::setDownloadHook([this](QWebEngineDownloadRequest* request) {
            mDownloads.append(request->url());
            request->cancel();
        });
    }
    void TearDown() override
    {
        BrowserPane::setDownloadHook({});
        DocumentController::shared().unregisterType(QStringLiteral("HTML document"));
        // Closes the documents a test left open, such as child windows. The fixture's own browser
        // is skipped here and closed last, because mBrowser owns it.
        for (Document* document : DocumentController::shared().documents())
            if (document != mBrowser.get())
                document->close();
        if (mBrowser)
            mBrowser->close();
    }

    // A browser showing one link to the address, as big as the corner clicked; from the
    // loopback server, or from a file in the folder when one is given.
    WebBrowser& openLinkPage(
        const QString& target, const QString& attributes = {}, const QString& folder = {})
    {
        // Both values go into one arg call, which fills %1 and %2 in a single pass; with chained
        // calls, a percent sequence inside the target address could be taken for a place marker.
        const QString html = QStringLiteral(
            "<html><head><title>Links</title></head><body style=\"margin:0\">"
            "<a href=\"%1\" %2 style=\"display:block;width:300px;height:200px\">link</a>"
            "</body></html>")
                                 .arg(target, attributes);
        // Replaces the page of an earlier call, so each call serves its own link under the same
        // address.
        mServer.addResponse(QStringLiteral("/links.html"), { 200, {}, html.toUtf8() });
        QUrl page = mServer.url(QStringLiteral("/links.html"));
        // The file object lives only in this block, so its destructor flushes and closes the file
        // before the browser is told to load it.
        if (!folder.isEmpty()) {
            QFile file(QDir(folder).filePath(QStringLiteral("links.html")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(html.toUtf8());
            page = QUrl::fromLocalFile(file.fileName());
        }
        // Destroys the browser of an earlier call, so a reference returned before is no longer
        // valid after this line.
        mBrowser = std::make_unique<WebBrowser>();
        mBrowser->makeWindowControllers();
        mBrowser->showWindows();
        mBrowser->browserPane().loadRequest(page);
        // The title shows that this page has arrived and not a blank one. The function returns a
        // reference, which rules out ASSERT macros here; a failed wait is recorded and the test
        // goes on.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return mBrowser->browserPane().webTitle() == QStringLiteral("Links"); }, 20000));
        EXPECT_TRUE(waitForPage(*mBrowser));
        return *mBrowser;
    }

    // Returns void because ASSERT_NE needs that; a failure leaves only this function, and the
    // calling test continues.
    static void clickLink(WebBrowser& browser, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The web view passes input to an inner widget, its focus proxy, so a click sent to the
        // view itself would not reach the page.
        QWidget* input = browser.browserPane().webEngineView()->focusProxy();
        ASSERT_NE(input, nullptr);
        // The link is a block of 300 by 200 pixels in a body without margin, so (50, 50) is inside
        // it.
        QTest::mouseClick(input, Qt::LeftButton, modifiers, QPoint(50, 50));
    }

    // Members are destroyed in reverse order: the browser goes before the server, folder and
    // settings declared above it.
    PrivateSettings mSettings;
    QTemporaryDir mFolder;
    LoopbackHttpServer mServer;
    std::unique_ptr<WebBrowser> mBrowser;
    // Filled by the download hook in order of arrival. SetUp does not empty it, so a test with
    // several rounds clears it itself.
    QList<QUrl> mDownloads;
};

// Control, with or without Shift, opens a child window and leaves the first page alone. Alt with
// Shift behaves like a plain click, unlike Alt alone, which the next test expects to download.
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
            // Has to be an ASSERT, since the next wait dereferences child().
            ASSERT_TRUE(QTest::qWaitFor([&] { return browser.browserPane().child() != nullptr; }, 20000))
                << modifiers.toInt();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return browser.browserPane().child()->browserPane().webTitle() == QStringLiteral("Next"); }, 20000));
            EXPECT_EQ(browser.browserPane().webTitle(), QStringLiteral("Links"));
        } else {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return browser.browserPane().webTitle() == QStringLiteral("Next"); }, 20000))
                << modifiers.toInt();
            EXPECT_EQ(browser.browserPane().child(), nullptr);
        }
        // Closes this round's windows, including the child, so the next case starts without them.
        TearDown();
        SetUp();
    }
}

// The link points to an ordinary page that would otherwise load, so the download comes from the
// modifier alone.
TEST_F(WebBrowserPolicyTest, AnOptionClickDownloadsTheLink)
{
    WebBrowser& browser = openLinkPage(mServer.url(QStringLiteral("/next.html")).toString());
    clickLink(browser, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mDownloads.isEmpty(); }, 20000));
    EXPECT_EQ(mDownloads.front(), mServer.url(QStringLiteral("/next.html")));
    EXPECT_EQ(browser.browserPane().webTitle(), QStringLiteral("Links"));
}

// The PDF is sent as application/pdf, but the dictionary file is sent as text/plain, a type that
// is normally displayed. Its download therefore cannot be explained by the content type.
TEST_F(WebBrowserPolicyTest, PdfAndDictzipFilesAreDownloadedNotShown)
{
    for (const QString& path : { QStringLiteral("/doc.pdf"), QStringLiteral("/words.dict.dz") }) {
        // Without this the second round would find the first round's address and pass its wait at
        // once.
        mDownloads.clear();
        WebBrowser& browser = openLinkPage(mServer.url(path).toString());
        clickLink(browser);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mDownloads.isEmpty(); }, 20000))
            << path.toStdString();
        EXPECT_EQ(mDownloads.front().path(), path);
        EXPECT_EQ(browser.browserPane().webTitle(), QStringLiteral("Links"));
        TearDown();
        SetUp();
    }
}

TEST_F(WebBrowserPolicyTest, WithOneWindowAPageAskingForAWindowLoadsHere)
{
    // Set before the browser is created. The link asks for a window with target="_blank", and the
    // setting sends it to the current one; the test after this runs the same click without the
    // setting.
    defaultsSetBoolForKey(1, QStringLiteral("web:useOneWindow"));
    WebBrowser& browser = openLinkPage(
        mServer.url(QStringLiteral("/next.html")).toString(), QStringLiteral("target=\"_blank\""));
    clickLink(browser);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return browser.browserPane().webTitle() == QStringLiteral("Next"); }, 20000));
    EXPECT_EQ(browser.browserPane().child(), nullptr);
}

TEST_F(WebBrowserPolicyTest, WithoutOneWindowAPageAskingForAWindowGetsANewOne)
{
    WebBrowser& browser = openLinkPage(
        mServer.url(QStringLiteral("/next.html")).toString(), QStringLiteral("target=\"_blank\""));
    clickLink(browser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.browserPane().child() != nullptr; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser.browserPane().child()->browserPane().webTitle() == QStringLiteral("Next"); }, 20000));
}

// A quarter second of 8 kHz 16-bit mono silence as a RIFF WAVE file.
QByteArray silentWave()
{
    // 2000 samples at 8000 per second last 0.25 seconds and take 4000 bytes at two bytes each.
    constexpr quint32 kSamples = 2000;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, then the samples. That is 36 + 4000 = 4036.
    out << quint32(36 + kSamples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // Format chunk: 16 bytes long, PCM, one channel, 8000 samples per second, 16000 bytes per
    // second, 2 bytes per frame, 16 bits per sample. The rate and frame size follow from the
    // others and must change with them.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(kSamples * 2);
    // Appended to the array directly, behind the stream's back, so nothing may be written through
    // the stream after this.
    wave.append(QByteArray(kSamples * 2, '\0'));
    return wave;
}

TEST_F(WebBrowserPolicyTest, AWavLinkPlaysAndLeavesThePage)
{
    mServer.addResponse(
        QStringLiteral("/hello.wav"), { 200, { { "Content-Type", "audio/wav" } }, silentWave() });
    WebBrowser& browser = openLinkPage(mServer.url(QStringLiteral("/hello.wav")).toString());
    clickLink(browser);
    auto* page = qobject_cast<BrowserPage*>(browser.browserPane().webEngineView()->page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->soundPlayer() != nullptr; }, 20000));
    EXPECT_EQ(page->soundPlayer()->source(), mServer.url(QStringLiteral("/hello.wav")));
    // Such a short sound can pass from loaded to finished between two polls, so any of the three
    // states counts as proof that the player accepted the data.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QMediaPlayer::MediaStatus status = page->soundPlayer()->mediaStatus();
            return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
                || status == QMediaPlayer::EndOfMedia;
        },
        20000))
        << page->soundPlayer()->mediaStatus();
    EXPECT_EQ(browser.browserPane().webTitle(), QStringLiteral("Links"));
    EXPECT_TRUE(mDownloads.isEmpty());
}

// The name ends in .wav but the type is text/plain, so the name alone must not send a link to the
// player.
TEST_F(WebBrowserPolicyTest, AWavLinkThatIsNoSoundIsShownAsAPage)
{
    mServer.addResponse(QStringLiteral("/notes.wav"),
        { 200, { { "Content-Type", "text/plain" } }, "no sound at all" });
    WebBrowser& browser = openLinkPage(mServer.url(QStringLiteral("/notes.wav")).toString());
    clickLink(browser);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return browser.browserPane().webEngineView()->url() == mServer.url(QStringLiteral("/notes.wav")); },
        20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pagePlainText(browser).contains(QStringLiteral("no sound at all")); }, 20000));
    EXPECT_TRUE(mDownloads.isEmpty());
}

TEST_F(WebBrowserPolicyTest, MailLinksGoToTheMailProgram)
{
    MailCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    WebBrowser& browser = openLinkPage(QStringLiteral("mailto:someone@example.org"));
    clickLink(browser);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.opened.isEmpty(); }, 20000));
    // Comes before the ASSERT, whose failure would return from the test and leave the handler
    // registered.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_FALSE(catcher.opened.isEmpty());
    EXPECT_EQ(catcher.opened.front(), QUrl(QStringLiteral("mailto:someone@example.org")));
    EXPECT_EQ(browser.browserPane().webTitle(), QStringLiteral("Links"));
}

TEST_F(WebBrowserPolicyTest, OwnLinksAreHonouredFromOurPagesOnly)
{
    // Makes the temporary folder the data folder, so files in it count as the program's own pages
    // below.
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
    {
        // The program keeps its data folder with a final slash.
        const yomira::test::ScopedGlobal slashed(gDataFolder, mFolder.path().toStdString() + "/");
        // With the folder /tmp/x/, the first path lies in a subfolder and is accepted.
        // /tmp/x-other/list.html shares only the start of the name, and /tmp/x/../elsewhere.html
        // starts with the folder but resolves outside it, so a plain prefix comparison would not
        // do.
        EXPECT_TRUE(BrowserPage::isOwnPage(
            QUrl::fromLocalFile(mFolder.filePath(QStringLiteral("www/list.html")))));
        EXPECT_FALSE(BrowserPage::isOwnPage(
            QUrl::fromLocalFile(mFolder.path() + QStringLiteral("-other/list.html"))));
        EXPECT_FALSE(BrowserPage::isOwnPage(
            QUrl::fromLocalFile(mFolder.path() + QStringLiteral("/../elsewhere.html"))));
    }

    // A link is known only as a whole: a known name with an added path or query is refused, as is
    // the same name under another scheme.
    const struct {
        const char* link;
        bool known;
    } links[] = {
        { "yomira://edict", true },
        { "yomira://xdxf", true },
        { "yomira://stardict1", true },
        { "yomira://stardict3", true },
        { "yomira://stardict3/x", false },
        { "yomira://stardict4", false },
        { "yomira:install?key=edict", false },
        { "yomira://edict?write=/etc/passwd", false },
        { "http://edict", false },
    };
    for (const auto& [link, known] : links)
        EXPECT_EQ(BrowserPage::isKnownOwnLink(QUrl(QString::fromLatin1(link))), known) << link;

    // A page from the network asking for a known one is ignored, and nothing loads.
    QStringList handled;
    // The handler is static and holds a reference to the local list, so it is reset at the end of
    // the test. The checks until then are EXPECTs, which do not return early and skip that reset.
    BrowserPage::setOwnLinkHandler([&](QWebEngineView*, const QString& key) { handled << key; });
    WebBrowser& browser = openLinkPage(QStringLiteral("yomira://edict"));
    clickLink(browser);
    // Nothing signals that a link was ignored, so the test can only allow some time and then look.
    QTest::qWait(500);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(browser.browserPane().webTitle(), QStringLiteral("Links"));

    // Our own listing page: its known link is handled, an unknown one ignored.
    for (const auto& [link, known] :
        { std::pair { "yomira://stardict2", true }, std::pair { "yomira://unknown", false } }) {
        handled.clear();
        // Writes the page into the data folder, which makes it an own page, where the earlier one
        // came from the server.
        WebBrowser& own = openLinkPage(QString::fromLatin1(link), {}, mFolder.path());
        clickLink(own);
        // The click reaches the page's process and comes back: on a loaded machine that takes
        // longer than the half second an ignored link is given.
        if (known) // the check below says whether it came
            static_cast<void>(QTest::qWaitFor([&] { return !handled.isEmpty(); }, 30000));
        else
            QTest::qWait(500);
        // The handler receives the whole link as its key, scheme included.
        EXPECT_EQ(handled, known ? QStringList { QString::fromLatin1(link) } : QStringList())
            << link;
        EXPECT_EQ(own.browserPane().webTitle(), QStringLiteral("Links"));
        TearDown();
        SetUp();
    }
    BrowserPage::setOwnLinkHandler({});
}

} // namespace

#include "WebBrowserPolicyTest.moc"
