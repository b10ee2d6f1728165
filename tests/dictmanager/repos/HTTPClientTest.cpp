// The sequential page fetcher against the loopback server: pages in list order, a failing page
// reported once and skipped, redirects handed over with their last address, a new list
// aborting the page in transfer.

#include "dictmanager/repos/HTTPClient.h"

#include <QTest>

#include <gtest/gtest.h>

#include "FakeUiBridge.h"
#include "support/LoopbackHttpServer.h"

namespace {

// One delivery to the target: the body, and the address the client gives as its base.
struct Page {
    QByteArray data;
    QUrl url;
};

// Deliveries are appended as they come, so the order of the vector is the order in which the
// client handed the pages over.
class RecordingTarget : public HTTPClientTarget {
public:
    void handleURLData(const QByteArray& data, const QUrl& baseURL) override
    {
        pages.push_back({ data, baseURL });
    }
    std::vector<Page> pages;
};

// Members are destroyed in reverse order, so the client goes first, while the target, the server
// and the bridge it works with still exist. Keep it declared last.
class HTTPClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        // The body repeats the path, as in "page /one", so a test can tell from the data which
        // page arrived.
        for (const char* name : { "/one", "/two", "/three" })
            server.addResponse(QString::fromLatin1(name), { 200, {}, QByteArray("page ") + name });
    }

    // Waits until the client has nothing left to fetch.
    bool waitIdle(int ms = 20000)
    {
        // qWaitFor runs the event loop while it waits, which lets the transfers go on. It returns
        // false when the time is up.
        return QTest::qWaitFor([&] { return !client.isFetching(); }, ms);
    }

    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    LoopbackHttpServer server;
    RecordingTarget target;
    HTTPClient client { target };
};

} // namespace

// An error status, a server that never answers and a refused connection must all end the same way:
// the client reports the page and goes on to the next.
TEST_F(HTTPClientTest, AFailingMiddlePageGivesOneAlertAndTheOthersInOrder)
{
    server.addResponse(QStringLiteral("/gone"), { 404, {}, "not here" });
    server.addSilentPath(QStringLiteral("/silent"));
    const QUrl refused(
        QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::refusedPort()));
    const struct {
        const char* what;
        QUrl failing;
    } cases[] = {
        { "HTTP error", server.url(QStringLiteral("/gone")) },
        { "timeout", server.url(QStringLiteral("/silent")) },
        { "refused", refused },
    };
    // Long enough for the answered pages on a loaded machine, short for the silent one.
    client.setTimeout(std::chrono::milliseconds(3000));
    // One client runs all three cases, so the recorded pages and alerts are emptied before each
    // list.
    for (const auto& c : cases) {
        target.pages.clear();
        bridge->alerts.clear();
        client.fetchURLArray({ server.url(QStringLiteral("/one")), c.failing,
            server.url(QStringLiteral("/three")) });
        // Two pages alone would not prove the end of the list, so the client must be idle as well.
        // The silent case first has to use up its 3000 ms.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return target.pages.size() == 2 && !client.isFetching(); }, 20000))
            << c.what;
        EXPECT_EQ(target.pages[0].data, "page /one") << c.what;
        EXPECT_EQ(target.pages[1].data, "page /three") << c.what;
        ASSERT_EQ(bridge->alerts.size(), 1u) << c.what;
        EXPECT_TRUE(bridge->alerts[0].message.contains(c.failing.toString())) << c.what;
    }
}

// Two hops lead from /old/ over /middle to /new/three. The target needs the last address as the
// base, since relative links in the page belong to that folder.
TEST_F(HTTPClientTest, ARedirectedPageComesWithItsLastAddress)
{
    server.addRedirect(QStringLiteral("/old/"), server.url(QStringLiteral("/middle")));
    server.addRedirect(QStringLiteral("/middle"), server.url(QStringLiteral("/new/three")));
    server.addResponse(QStringLiteral("/new/three"), { 200, {}, "moved page" });
    client.fetchURL(server.url(QStringLiteral("/old/")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.pages.size() == 1; }, 20000));
    EXPECT_EQ(target.pages[0].data, "moved page");
    EXPECT_EQ(target.pages[0].url, server.url(QStringLiteral("/new/three")));
    EXPECT_TRUE(bridge->alerts.empty());
}

TEST_F(HTTPClientTest, AnEmptyListOrAnAddressOtherThanTheWebFetchesNothing)
{
    client.fetchURLArray({});
    // Checked without a wait: an empty list must not leave the client busy even for a moment.
    EXPECT_FALSE(client.isFetching());
    client.fetchURLArray(
        { QUrl(QStringLiteral("file:///etc/passwd")), server.url(QStringLiteral("/two")) });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return target.pages.size() == 1 && !client.isFetching(); }, 20000));
    EXPECT_EQ(target.pages[0].data, "page /two");
    // The file: address is passed over and the list goes on. The server's own record shows that
    // /two was the one request made.
    EXPECT_EQ(server.requestedPaths(), QStringList { QStringLiteral("/two") });
}

TEST_F(HTTPClientTest, ANewListAbortsThePageInTransfer)
{
    // The first page trickles in; the second list must get its own page only.
    server.addResponse(QStringLiteral("/slow"), { 200, {}, QByteArray(4000, 's') });
    // At 100 bytes every 50 ms the 4000 bytes need about 2 seconds, so the page is still on its
    // way when the second list comes.
    server.setPacing(100, 50);
    client.fetchURL(server.url(QStringLiteral("/slow")));
    // The request must have reached the server first, otherwise the new list would replace a page
    // that was not yet in transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestedPaths().size() == 1; }, 20000));
    QTest::qWait(200);
    // Without this the second page would be slowed down too.
    server.setPacing(0, 0);
    client.fetchURL(server.url(QStringLiteral("/two")));
    ASSERT_TRUE(waitIdle());
    // A late delivery or alert from the aborted page gets time to show up before the counts are
    // checked.
    QTest::qWait(300);
    ASSERT_EQ(target.pages.size(), 1u);
    EXPECT_EQ(target.pages[0].data, "page /two");
    EXPECT_TRUE(bridge->alerts.empty());

    client.fetchURL(server.url(QStringLiteral("/slow")));
    // Stopping takes effect at once, before the event loop runs again, and the wait below shows
    // that no page follows later.
    client.stop();
    EXPECT_FALSE(client.isFetching());
    QTest::qWait(300);
    EXPECT_EQ(target.pages.size(), 1u);
}
