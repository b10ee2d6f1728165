/*
 * Checks that the download list passes from one launch to the next through a property list file,
 * and that a file which cannot be fully read is not lost. A Launch wires a download center and its
 * history to the file through connectDownloadHooks; the tests then act as the application would,
 * calling the hooks to pause, save and load. The file and the downloads folder belong to the
 * fixture, so they outlast each Launch.
 */
#include "app/DownloadHooks.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "dictmanager/downloads/DownloadCenter.h"
#include "dictmanager/downloads/DownloadHistory.h"
#include "gui/core/GuiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "util/files/PropertyList.h"
#include "util/process/Defaults.h"

using namespace yomira::test;

namespace {

// One launch's download list, history and hooks over the file.
struct Launch {
    explicit Launch(const QString& path, const QString& downloads)
    {
        center.setDownloadsFolder(downloads);
        connectDownloadHooks(hooks, center, history, path);
    }
    // The order of these members matters: history is built from center, and hooks, declared last,
    // is destroyed first, while the two objects it was connected to still exist.
    DownloadCenter center;
    DownloadHistory history { center };
    AppHooks hooks;
};

class DownloadHooksTest : public testing::Test {
protected:
    QString path() const
    {
        return QString::fromStdString(mFolder.file("Downloads.plist").string());
    }
    QString downloads() const { return QString::fromStdString(mDownloads.path().string()); }

    PrivateSettings mSettings;
    TempDir mFolder;
    TempDir mDownloads;
};

} // namespace

// Quitting with one download paused and one finished, with "web:removeDownloads" 1: the next
// launch shows the paused one, paused, and it completes.
TEST_F(DownloadHooksTest, APausedDownloadSurvivesQuittingAndRelaunching)
{
    LoopbackHttpServer server;
    QByteArray body(768 * 1024, 'y');
    // One byte differs from the rest, so that a resumed file whose parts were joined at the wrong
    // place does not compare equal by chance.
    body[1000] = 'z';
    server.addResponse(QStringLiteral("/big.bin"), { 200, { { "ETag", "\"1\"" } }, body });
    server.addResponse(QStringLiteral("/small.txt"), { 200, {}, "small" });
    defaultsSetIntegerForKey(1, QStringLiteral("web:removeDownloads"));
    {
        Launch first(path(), downloads());
        const DownloadHistoryItem small
            = first.center.downloadURL(server.url(QStringLiteral("/small.txt")));
        ASSERT_TRUE(waitUntil([&] { return small.status() == DownloadHistoryItem::Finished; }));
        // The pacing starts only after the small file is done, and keeps the big one unfinished
        // until it is paused.
        server.setPacing(16 * 1024, 20);
        const DownloadHistoryItem big
            = first.center.downloadURL(server.url(QStringLiteral("/big.bin")));
        ASSERT_TRUE(waitUntil([&] { return big.downloadedLength() > 64 * 1024; }));
        EXPECT_EQ(first.hooks.runningDownloads(), 1);
        // Pausing comes before saving, so that the file records the download as paused, the state
        // the second launch expects.
        first.hooks.pauseDownloads(); // the quit question was answered OK
        EXPECT_EQ(first.hooks.runningDownloads(), 0);
        first.hooks.saveDownloads();
    }
    server.setPacing(0, 0);
    Launch second(path(), downloads());
    second.hooks.loadDownloads();
    ASSERT_EQ(second.center.downloadItems().size(), 1) << "the finished one was cleared";
    DownloadHistoryItem restored = second.center.downloadItems().first();
    EXPECT_EQ(restored.URLString(), server.url(QStringLiteral("/big.bin")).toString());
    EXPECT_EQ(restored.status(), DownloadHistoryItem::Paused);
    second.center.resumeDownloadForItem(restored);
    ASSERT_TRUE(waitUntil([&] { return restored.status() == DownloadHistoryItem::Finished; }));
    QFile file(restored.downloadedFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 768 KB bodies on a failure.
    EXPECT_TRUE(file.readAll() == body);
    EXPECT_FALSE(QFileInfo::exists(path() + QStringLiteral(".bad")));
}

TEST_F(DownloadHooksTest, AnUnreadableFileIsKeptAsideInsteadOfOverwritten)
{
    // A well-formed entry. In the last case it stands beside the number 3, and it must still load
    // although its neighbour is dropped: one item, not none.
    const QVariantMap good { { QStringLiteral("URLString"), QStringLiteral("http://h/a") },
        { QStringLiteral("DownloadedLength"), qint64(1) },
        { QStringLiteral("ExpectedLength"), qint64(1) } };
    const struct {
        const char* what;
        QByteArray bytes;
        int loaded;
    } cases[] = {
        { "binary", "bplist00\x01", 0 },
        { "malformed", "<plist><dict><key>ActiveItems", 0 },
        { "a wrong-typed entry",
            *writePropertyList(QVariantMap { { "ActiveItems", QVariantList { good, 3 } } }), 1 },
    };
    for (const auto& c : cases) {
        QFile file(path());
        // The cases share one folder, so each replaces the list saved by the case before it, and
        // the .bad file must then hold the new bytes and not the earlier ones.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        Launch launch(path(), downloads());
        launch.hooks.loadDownloads();
        EXPECT_EQ(launch.center.downloadItems().size(), c.loaded) << c.what;
        QFile bad(path() + QStringLiteral(".bad"));
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(bad.readAll(), c.bytes) << c.what;
        // Saving after a failed load has to leave a readable list again, holding just the items
        // that were loaded: 0, 0 and 1.
        launch.hooks.saveDownloads();
        const std::optional<QVariant> saved = readPropertyListFile(path());
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(saved->toMap().value(QStringLiteral("ActiveItems")).toList().size(), c.loaded);
    }
}
