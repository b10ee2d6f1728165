#include "browser/CacheManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "support/LoopbackHttpServer.h"

using namespace Qt::StringLiterals;

namespace {

// Whether the profile loads a page of a loopback server again within a minute. Emptying the
// cache of a profile that has loaded pages loses the load that follows, so each try is a page
// of its own.
bool loadsAPageAgain(QWebEngineProfile& profile)
{
    LoopbackHttpServer server;
    server.addResponse(u"/probe"_s, { 200, {}, "<title>probe</title>" });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        QWebEnginePage page(&profile);
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        page.load(server.url(u"/probe"_s));
        if (QTest::qWaitFor([&] { return !finished.isEmpty(); }, 5000)
            && finished.last().first().toBool())
            return true;
    }
    return false;
}

// Each test starts as the program does: no cache window yet, the manager not started.
class CacheManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }
    CacheManagerTest() { CacheManager::forgetProcessState(); }
    ~CacheManagerTest() override { CacheManager::forgetProcessState(); }

    PrivateSettings settings;
};

TEST(CacheUsageTest, ShareAndTexts)
{
    constexpr uint64_t kMB = 1024 * 1024;
    const struct {
        uint64_t usage;
        uint64_t capacity;
        double fraction;
        const char* percent;
        const char* texts;
    } cases[] = {
        { 25 * kMB, 50 * kMB, 0.5, "50%", "(25.00 MB / 50.00 MB)" },
        { 80 * kMB, 50 * kMB, 1.0, "100%", "(50.00 MB / 50.00 MB)" }, // above the capacity
        { 0, 0, 0.0, "0%", "(0 B / 0 B)" }, // no capacity: nothing is full
        { 999, 1000, 0.999, "99%", "(999 B / 1000 B)" }, // the whole part of the percentage
    };
    for (const auto& c : cases) {
        const CacheUsage shown = cacheUsage(c.usage, c.capacity);
        EXPECT_DOUBLE_EQ(shown.fraction, c.fraction) << c.usage << "/" << c.capacity;
        EXPECT_EQ(shown.percentText, QString::fromLatin1(c.percent));
        EXPECT_EQ(shown.usageText, QString::fromLatin1(c.texts));
    }
}

TEST(CacheUsageTest, FolderSizeCountsFilesAtAnyDepth)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"a/b"_s));
    for (const auto& [name, size] : { std::pair { "one", 100 }, { "a/two", 20 }, { "a/b/.three", 3 } }) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    EXPECT_EQ(folderSize(folder.path()), 123u);
    EXPECT_EQ(folderSize(QString()), 0u);
}

TEST_F(CacheManagerTest, WindowStoresCapacitiesAndTheManagerAppliesThem)
{
    QWebEngineProfile& profile = browserProfile();
    profile.setHttpCacheMaximumSize(0);
    CacheController& window = CacheController::sharedController();
    EXPECT_TRUE(defaultsObjectForKey(QString::fromLatin1(kCacheDiskCapacityKey)).isValid())
        << "opening the window writes the capacities it shows";
    EXPECT_TRUE(defaultsObjectForKey(QString::fromLatin1(kCacheMemoryCapacityKey)).isValid());

    window.setMemoryCapacity(8u << 20);
    window.setDiskCapacity(50u << 20);
    EXPECT_EQ(profile.httpCacheMaximumSize(), 50 << 20) << "at once";
    EXPECT_EQ(defaultsIntegerForKey(QString::fromLatin1(kCacheDiskCapacityKey)), 50 << 20);
    EXPECT_EQ(defaultsIntegerForKey(QString::fromLatin1(kCacheMemoryCapacityKey)), 8 << 20);

    // The next start: the profile begins with its own size, the manager puts the stored one.
    profile.setHttpCacheMaximumSize(0);
    CacheManager::startCacheManager();
    EXPECT_EQ(profile.httpCacheMaximumSize(), 50 << 20);
    CacheManager::applyStoredCapacities();
    EXPECT_EQ(profile.httpCacheMaximumSize(), 50 << 20);
    EXPECT_EQ(defaultsIntegerForKey(QString::fromLatin1(kCacheMemoryCapacityKey)), 8 << 20);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CacheController::removeAllCache();
    EXPECT_EQ(window.diskUsagePercent(), u"0%"_s) << "this profile keeps nothing on disk";
    EXPECT_EQ(window.diskUsageString(), u"(0 B / 50.00 MB)"_s);
    if (const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(u"cache-window.png"_s)));
    }
    window.close();
    // Emptying the cache holds back the shared profile's next load for a while: the next test
    // in this process gets a profile that loads again.
    EXPECT_TRUE(loadsAPageAgain(profile));
}

// The window has no menu bar of its own: Ctrl+W and Escape close it.
TEST_F(CacheManagerTest, CtrlWAndEscapeCloseTheWindow)
{
    CacheController& window = CacheController::sharedController();
    for (const QKeySequence& key :
        { QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape) }) {
        SCOPED_TRACE(key.toString().toStdString());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(window.windowHandle(), key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    }
}

} // namespace
