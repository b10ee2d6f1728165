/*
 * Drives a DownloadCenter against a local HTTP server and checks both the list's state and the
 * bytes on disk. An address starts at once or joins a waiting list; its data grows in a
 * ".download" wrapper folder, and the finished file moves out into the downloads folder. Pausing,
 * failing or removing an item frees one of five slots, which the next waiting address takes. The
 * server's pacing is the main tool: slow answers hold a transfer open long enough to pause or cut
 * it, and quick ones let it finish. Later tests cover saved lists, settings and downloads begun by
 * the web engine.
 */
#include "dictmanager/downloads/DownloadCenter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <QThreadPool>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "dictmanager/downloads/DownloadHistory.h"
#include "dictmanager/downloads/DownloadName.h"
#include "gui/core/GuiTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The seed makes the bytes the same on each run, and random content shows up lost, doubled or
// swapped pieces. Whole 32-bit numbers are written, so the size should be a multiple of 4: up to
// three bytes left over would stay zero.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A file that cannot be opened gives an empty array, so it shows up as a mismatch with the
// expected content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The order of the members matters. They are built from the top and destroyed from the bottom, so
// the settings and the folder exist before the list does, and the list goes before the server and
// the folder it uses.
class DownloadCenterTest : public testing::Test {
protected:
    DownloadCenterTest() { center.setDownloadsFolder(folder()); }

    QString folder() const { return QString::fromStdString(mDownloads.path().string()); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }

    // Gives false once the limit is over. An item that settles in some other status is not noticed
    // early, so such a failure takes the full 30 seconds.
    bool waitForStatus(const DownloadHistoryItem& item, DownloadHistoryItem::Status status,
        std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        return waitUntil([&] { return item.status() == status; }, limit);
    }

    PrivateSettings mSettings;
    TempDir mDownloads;
    LoopbackHttpServer server;
    DownloadCenter center;
};

} // namespace

TEST_F(DownloadCenterTest, ThreeLargeFilesArriveWholeOutsideTheirWrappers)
{
    QList<QByteArray> bodies;
    DownloadHistoryItems items;
    for (int i = 0; i < 3; ++i) {
        // The seeds 7, 8 and 9 give three different bodies, so data written to the wrong file
        // would be noticed.
        bodies << randomBytes(2 * 1024 * 1024, 7 + i);
        const QString path = QStringLiteral("/big%1.bin").arg(i);
        server.addResponse(
            path, { 200, { { "Content-Type", "application/octet-stream" } }, bodies[i] });
        items << center.downloadURL(server.url(path));
    }
    // All three count as running as soon as downloadURL returns, before the test has waited for
    // anything.
    EXPECT_EQ(center.runningCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitForStatus(items[i], DownloadHistoryItem::Finished)) << i;
        const QString expected = inFolder(QStringLiteral("big%1.bin").arg(i));
        EXPECT_EQ(items[i].downloadedFilePath(), expected);
        // Comparing inside EXPECT_TRUE keeps two megabytes of binary data out of the failure
        // message.
        EXPECT_TRUE(fileBytes(expected) == bodies[i]) << "byte-identical " << i;
        EXPECT_FALSE(QFileInfo::exists(expected + QStringLiteral(".download"))) << "wrapper gone";
        EXPECT_EQ(items[i].downloadedLength(), 2 * 1024 * 1024);
        EXPECT_EQ(items[i].expectedLength(), 2 * 1024 * 1024);
    }
    EXPECT_EQ(center.runningCount(), 0);
}

// A finished file goes to the installer on a thread of the shared pool (none is started for
// it), and the answer reaches the list on the main thread.
TEST_F(DownloadCenterTest, TheInstallerRunsOnAPoolThread)
{
    server.addResponse(QStringLiteral("/words.txt"), { 200, {}, "cat\tkoshka\n" });
    QThread* installedOn = nullptr;
    center.setDictionaryHandler([&](const QUrl&, const QString& path) {
        installedOn = QThread::currentThread();
        // The answer is true only for the right file name, so the single true expected below also
        // proves which path was handed over.
        return QFileInfo(path).fileName() == QStringLiteral("words.txt");
    });
    std::vector<bool> answers;
    QThread* answeredOn = nullptr;
    QObject::connect(&center, &DownloadCenter::dictionaryHandled,
        [&](const DownloadHistoryItem&, bool installed) {
            answeredOn = QThread::currentThread();
            answers.push_back(installed);
        });
    center.downloadURL(server.url(QStringLiteral("/words.txt")));
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool> { true });
    // This variable is written on the pool thread and read here only after the answer has arrived,
    // so the two accesses do not overlap.
    EXPECT_TRUE(QThreadPool::globalInstance()->contains(installedOn));
    EXPECT_EQ(answeredOn, QThread::currentThread());
}

TEST_F(DownloadCenterTest, APausedDownloadContinuesWithARangeRequest)
{
    const QByteArray body = randomBytes(2 * 1024 * 1024, 3);
    const auto served = [&](bool ranges) {
        server.setRangesServed(ranges);
        server.addResponse(QStringLiteral("/x.bin"),
            { 200, { { "Content-Type", "application/octet-stream" }, { "ETag", "\"v1\"" } },
                body });
    };
    // A server that serves ranges continues the file; one that ignores them sends it again.
    for (const bool ranges : { true, false }) {
        served(ranges);
        // The transfer is slowed so that it is still under way when half of the body has arrived.
        server.setPacing(64 * 1024, 10);
        const int before = static_cast<int>(server.requestHeaders().size());
        DownloadHistoryItem item = center.downloadURL(server.url(QStringLiteral("/x.bin")));
        ASSERT_TRUE(waitUntil([&] { return item.downloadedLength() >= body.size() / 2; }));
        center.pauseDownloadForItem(item);
        EXPECT_EQ(item.status(), DownloadHistoryItem::Paused);
        const QVariantMap info = item.resumeInfo();
        // The ETag has to be kept with the paused item, since the resume sends it back as If-Range
        // to make sure the file is still the same one.
        EXPECT_EQ(info.value(QStringLiteral("ETag")).toString(), QStringLiteral("\"v1\""));
        // The size on disk is what counts for the resume: the range must start at the first byte
        // that the partial file lacks.
        const qint64 kept = QFileInfo(item.downloadedFilePath()).size();
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, body.size());
        EXPECT_TRUE(isInDownloadWrapper(item.downloadedFilePath())) << "the partial file waits";
        EXPECT_EQ(center.runningCount(), 0);

        server.setPacing(256 * 1024, 1);
        center.resumeDownloadForItem(item);
        EXPECT_EQ(item.status(), DownloadHistoryItem::Running);
        ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Finished)) << ranges;
        const auto headers = server.requestHeaders();
        // One request for the start and one for the resume, with nothing repeated in between.
        ASSERT_EQ(headers.size(), before + 2);
        // The range is open at the end: with 1,048,576 bytes kept it reads "bytes=1048576-".
        EXPECT_EQ(headers.last().value("range"), "bytes=" + QByteArray::number(kept) + '-');
        EXPECT_EQ(headers.last().value("if-range"), "\"v1\"");
        // When the server ignores the range it sends the body from the first byte, so the kept
        // part must be replaced. Appending would leave a file that is too long.
        EXPECT_TRUE(fileBytes(item.downloadedFilePath()) == body) << "byte-identical " << ranges;
        // The second round uses the same address and must find the name x.bin free again.
        QFile::remove(item.downloadedFilePath());
    }
}

TEST_F(DownloadCenterTest, NamesAndDecodingFollowTheAddressAndTheServer)
{
    const QByteArray text = "dictionary text\n";
    const QByteArray packed = LoopbackHttpServer::gzip(text);
    const QByteArray gzipType = "application/x-gzip";
    server.addResponse(
        QStringLiteral("/x.dict.dz.gz"), { 200, { { "Content-Type", gzipType } }, packed });
    // The content type is the same as for the .gz files, so only the name can tell that this one
    // must stay packed.
    server.addResponse(
        QStringLiteral("/y.dict.dz"), { 200, { { "Content-Type", gzipType } }, packed });
    server.addResponse(
        QStringLiteral("/edict.gz"), { 200, { { "Content-Type", gzipType } }, packed });
    server.addResponse(QStringLiteral("/escape"),
        { 200, { { "Content-Disposition", "attachment; filename=\"../../x\"" } }, text });
    // Decoded output larger than one piece of the decoder, from two gzip members.
    QByteArray large;
    // The lines add up to 1,268,890 bytes. Cut at 700,000 they make two gzip members, and a
    // decoder that stopped after the first would lose the remaining 568,890 bytes.
    for (int i = 0; i < 40000; ++i)
        large += "line " + QByteArray::number(i) + " of a large word list\n";
    server.addResponse(QStringLiteral("/large.txt.gz"),
        { 200, { { "Content-Type", gzipType } },
            LoopbackHttpServer::gzip(large.left(700000))
                + LoopbackHttpServer::gzip(large.mid(700000)) });
    // %01 and %0A are control characters in the encoded name, and they are dropped from the stored
    // one.
    server.addResponse(QStringLiteral("/control"),
        { 200, { { "Content-Disposition", "attachment; filename*=UTF-8''%01evil%0A.txt" } },
            text });
    // ".." is no usable file name, so the stored name falls back to "download".
    server.addResponse(QStringLiteral("/dots"),
        { 200, { { "Content-Disposition", "attachment; filename=\"..\"" } }, text });
    const struct {
        const char* path;
        const char* stored; // in the downloads folder
        QByteArray content;
    } cases[] = {
        { "/x.dict.dz.gz", "x.dict.dz", text }, // decoded, the .gz dropped
        { "/y.dict.dz", "y.dict.dz", packed }, // dictzip stays compressed
        { "/edict.gz", "edict", text },
        { "/escape", "x", text }, // only the last component
        { "/dots", "download", text },
        { "/control", "evil.txt", text },
        { "/large.txt.gz", "large.txt", large },
    };
    for (const auto& c : cases) {
        DownloadHistoryItem item = center.downloadURL(server.url(QString::fromLatin1(c.path)));
        ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Finished)) << c.path;
        EXPECT_EQ(item.downloadedFilePath(), inFolder(QString::fromLatin1(c.stored))) << c.path;
        EXPECT_TRUE(fileBytes(item.downloadedFilePath()) == c.content) << c.path;
    }
    // Seven cases leave seven entries. Folders are listed as well, so a wrapper left behind would
    // be counted.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 7)
        << "nothing written elsewhere";
}

TEST_F(DownloadCenterTest, WrapperFoldersGetFreeNames)
{
    server.addResponse(QStringLiteral("/x.dict.dz.gz"),
        { 200, { { "Content-Type", "application/x-gzip" } }, LoopbackHttpServer::gzip("x") });
    // The server is slowed so far that both downloads are still in their wrappers when the paths
    // are compared.
    server.setPacing(1, 5000);
    const DownloadHistoryItem first
        = center.downloadURL(server.url(QStringLiteral("/x.dict.dz.gz")));
    const DownloadHistoryItem second
        = center.downloadURL(server.url(QStringLiteral("/x.dict.dz.gz")));
    // The path stays empty until the list has settled on a name for the download, so both are
    // awaited.
    ASSERT_TRUE(waitUntil([&] {
        return !first.downloadedFilePath().isEmpty() && !second.downloadedFilePath().isEmpty();
    }));
    // The .gz is dropped from the name while the file is still partial. For the second download
    // the number goes into the wrapper's name before ".download", and the file inside keeps its
    // plain name.
    EXPECT_EQ(first.downloadedFilePath(), inFolder(QStringLiteral("x.dict.dz.download/x.dict.dz")));
    EXPECT_EQ(
        second.downloadedFilePath(), inFolder(QStringLiteral("x.dict.dz-1.download/x.dict.dz")));
}

TEST_F(DownloadCenterTest, AtMostFiveRunAndPausesFreeTheirSlots)
{
    for (int i = 0; i < 8; ++i)
        server.addSilentPath(QStringLiteral("/slow%1").arg(i));
    server.addResponse(QStringLiteral("/quick"), { 200, {}, "done" });
    DownloadHistoryItems items;
    for (int i = 0; i < 5; ++i)
        items << center.downloadURL(server.url(QStringLiteral("/slow%1").arg(i)));
    center.addURLToWaitingList(server.url(QStringLiteral("/slow5")));
    EXPECT_EQ(center.runningCount(), 5);
    EXPECT_EQ(center.waitingCount(), 1) << "no slot free";
    // With five running there is nothing to hand out, even though an address is waiting.
    EXPECT_FALSE(center.getNext());

    // A removal frees its slot at once.
    center.removeDownloadForItem(items[0]);
    EXPECT_EQ(center.waitingCount(), 0) << "the removal started the waiting one";
    EXPECT_EQ(center.runningCount(), 5);

    // Five pauses, then a sixth address still starts.
    for (const DownloadHistoryItem& item : center.runningItems())
        center.pauseDownloadForItem(item);
    EXPECT_EQ(center.runningCount(), 0);
    // Paused items stay in the list but hold no slot, so this address skips the waiting list and
    // starts directly.
    center.addURLToWaitingList(server.url(QStringLiteral("/quick")));
    EXPECT_EQ(center.waitingCount(), 0);
    ASSERT_TRUE(waitUntil(
        [&] { return center.downloadItems().last().status() == DownloadHistoryItem::Finished; }));
}

TEST_F(DownloadCenterTest, AFailureFreesItsSlotAtTheNextTick)
{
    for (int i = 0; i < 4; ++i) {
        server.addSilentPath(QStringLiteral("/slow%1").arg(i));
        // Four open downloads and the refused one below fill the five slots, so "/next" has to
        // wait.
        center.downloadURL(server.url(QStringLiteral("/slow%1").arg(i)));
    }
    const DownloadHistoryItem refused = center.downloadURL(
        QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::refusedPort())));
    server.addSilentPath(QStringLiteral("/next"));
    center.addURLToWaitingList(server.url(QStringLiteral("/next")));
    EXPECT_EQ(center.waitingCount(), 1);
    ASSERT_TRUE(waitForStatus(refused, DownloadHistoryItem::Failed));
    // The tick is called by hand, so the test does not depend on when the timer fires. Afterwards
    // the four open downloads and "/next" make five again.
    center.updateTimerExpired();
    EXPECT_EQ(center.waitingCount(), 0);
    EXPECT_EQ(center.runningCount(), 5);
}

TEST_F(DownloadCenterTest, TheWaitingListKeepsOneEntryPerAddressAndFolder)
{
    for (int i = 0; i < 5; ++i) {
        server.addSilentPath(QStringLiteral("/slow%1").arg(i));
        // All five slots are taken, so whatever is added below stays in the waiting list and can
        // be counted.
        center.downloadURL(server.url(QStringLiteral("/slow%1").arg(i)));
    }
    const QUrl a = server.url(QStringLiteral("/a"));
    const struct {
        QUrl url;
        std::optional<QString> folder;
        int waiting;
    } steps[] = {
        { a, QStringLiteral("one"), 1 },
        { a, QStringLiteral("one"), 1 }, // the same entry
        { a, QStringLiteral("two"), 2 }, // another folder
        { a, std::nullopt, 2 }, // the subfolder field, now "two"
        { server.url(QStringLiteral("/b")), std::nullopt, 3 },
    };
    for (const auto& step : steps) {
        center.addURLToWaitingList(step.url, step.folder);
        EXPECT_EQ(center.waitingCount(), step.waiting) << step.url.toString().toStdString();
    }
    // Adding an address with a folder also makes that folder the current subfolder for later
    // additions.
    EXPECT_EQ(center.downloadSubFolder(), QStringLiteral("two"));
}

TEST_F(DownloadCenterTest, FailuresKeepThePartialFileAndReachTheWindow)
{
    server.addResponse(QStringLiteral("/missing.zip"), { 404, {}, "not here" });
    DownloadHistoryItems changes;
    QObject::connect(&center, &DownloadCenter::statusChanged,
        [&](const DownloadHistoryItems& items) { changes += items; });
    bool installed = false;
    // The handler notes that it was called. None of the downloads in this test may reach it.
    center.setDictionaryHandler([&](const QUrl&, const QString&) { return installed = true; });

    // The three ways to fail are an HTTP error status, a port that refuses the connection and a
    // scheme the list does not fetch. Each has its own error code.
    const struct {
        QUrl url;
        int code;
    } cases[] = {
        { server.url(QStringLiteral("/missing.zip")), WebErrorCode::ResourceUnavailable },
        { QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::refusedPort())),
            WebErrorCode::CannotConnectToHost },
        { QUrl(QStringLiteral("file:///etc/passwd")), WebErrorCode::UnsupportedURL },
    };
    for (const auto& c : cases) {
        DownloadHistoryItem item = center.downloadURL(c.url);
        ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Failed))
            << c.url.toString().toStdString();
        // The error is optional and is dereferenced on the next line, so its absence must stop the
        // test.
        ASSERT_TRUE(item.error());
        EXPECT_EQ(item.error()->code, c.code);
        EXPECT_FALSE(item.errorText().isEmpty());
        // The change is announced at a tick of the status timer, and calling it directly saves the
        // wait.
        center.updateTimerExpired();
        EXPECT_TRUE(changes.contains(item)) << "the window hears of it";
    }

    // A transfer cut off half-way keeps its partial file in the wrapper for a retry.
    auto cutting = std::make_unique<LoopbackHttpServer>();
    cutting->addResponse(QStringLiteral("/cut.bin"), { 200, {}, QByteArray(512 * 1024, 'c') });
    cutting->setPacing(16 * 1024, 10);
    DownloadHistoryItem cut = center.downloadURL(cutting->url(QStringLiteral("/cut.bin")));
    // More than 32 of the 512 KiB must have arrived, so that there is a partial file to keep.
    ASSERT_TRUE(waitUntil([&] { return cut.downloadedLength() > 32 * 1024; }));
    cutting.reset();
    ASSERT_TRUE(waitForStatus(cut, DownloadHistoryItem::Failed));
    EXPECT_TRUE(isInDownloadWrapper(cut.downloadedFilePath()));
    EXPECT_GT(QFileInfo(cut.downloadedFilePath()).size(), 0);

    // A full disk (writes past a size limit fail as they would there).
    server.addResponse(QStringLiteral("/full.bin"), { 200, {}, QByteArray(512 * 1024, 'f') });
    server.setPacing(0, 0);
    {
        // The 100 KiB limit is well below the 512 KiB body, so writing fails part of the way
        // through. The block keeps the limit to this one download.
        const FileSizeLimit limit(100 * 1024);
        DownloadHistoryItem full = center.downloadURL(server.url(QStringLiteral("/full.bin")));
        ASSERT_TRUE(waitForStatus(full, DownloadHistoryItem::Failed));
        EXPECT_EQ(full.errorText(), QString::fromLocal8Bit(std::strerror(EFBIG))) << "the reason";
        EXPECT_TRUE(isInDownloadWrapper(full.downloadedFilePath()));
    }

    EXPECT_FALSE(installed);
    // Only plain files are listed. The wrappers with their partial files are folders and do not
    // count.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 0) << "nothing finished";
}

TEST_F(DownloadCenterTest, ARestoredItemTouchesNoFileOutsideADownloadWrapper)
{
    // A hand-edited Downloads.plist names a file of the user's as the partial file.
    const QString own = inFolder(QStringLiteral("notes.txt"));
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    server.addResponse(
        QStringLiteral("/notes.txt"), { 200, { { "ETag", "\"n\"" } }, "0123456789" });
    // The record holds all that a resume would need: 4 of 10 bytes loaded and an ETag that matches
    // the server's. Only the path, which is not inside a download wrapper, speaks against
    // continuing.
    const QVariantMap saved { { QStringLiteral("URLString"),
                                  server.url(QStringLiteral("/notes.txt")).toString() },
        { QStringLiteral("FilePath"), own }, { QStringLiteral("DownloadedLength"), qint64(4) },
        { QStringLiteral("ExpectedLength"), qint64(10) },
        { QStringLiteral("ResumeInfo"),
            QVariantMap { { QStringLiteral("ETag"), QStringLiteral("\"n\"") } } } };
    for (const bool retry : { false, true }) {
        DownloadHistoryItem item = DownloadHistoryItem::fromHistoryDictionary(saved);
        // Paused and failed items can both be resumed, and neither way may touch the user's file.
        item.setStatus(retry ? DownloadHistoryItem::Failed : DownloadHistoryItem::Paused);
        center.setDownloadItems({ item });
        center.resumeDownloadForItem(item);
        ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Finished)) << retry;
        // Without a range the file is fetched from its first byte. A range would mean that the
        // four bytes of notes.txt had been taken for the start of the download.
        EXPECT_FALSE(server.requestHeaders().last().contains("range")) << retry;
        EXPECT_EQ(fileBytes(own), "mine") << retry;
        // The name notes.txt is taken by the user's file, so the download must end up under
        // another one.
        EXPECT_NE(item.downloadedFilePath(), own);
        EXPECT_EQ(fileBytes(item.downloadedFilePath()), "0123456789") << retry;
    }
}

TEST_F(DownloadCenterTest, APausedItemIsSavedAndComesBackPaused)
{
    const QByteArray body = randomBytes(1024 * 1024, 11);
    server.addResponse(QStringLiteral("/p.bin"), { 200, { { "ETag", "\"p\"" } }, body });
    server.setPacing(32 * 1024, 10);
    DownloadHistoryItem item = center.downloadURL(server.url(QStringLiteral("/p.bin")));
    // Over 100 KiB of the 1 MiB body is loaded before the pause, so there is something to save and
    // continue.
    ASSERT_TRUE(waitUntil([&] { return item.downloadedLength() > 100 * 1024; }));
    center.pauseDownloadForItem(item);
    DownloadHistory history(center);
    const QString plist = inFolder(QStringLiteral("Downloads.plist"));
    ASSERT_TRUE(history.saveToFile(plist));

    // A fresh list and history, as after a relaunch.
    DownloadCenter relaunched;
    // The saved path leads into the same downloads folder, so the second list finds the partial
    // file that the first one left.
    relaunched.setDownloadsFolder(folder());
    DownloadHistory fresh(relaunched);
    ASSERT_TRUE(fresh.loadFromFile(plist));
    ASSERT_EQ(relaunched.downloadItems().size(), 1);
    DownloadHistoryItem restored = relaunched.downloadItems().first();
    EXPECT_EQ(restored.status(), DownloadHistoryItem::Paused);
    EXPECT_EQ(restored.URLString(), item.URLString());
    EXPECT_EQ(restored.downloadedFilePath(), item.downloadedFilePath());
    server.setPacing(0, 0);
    relaunched.resumeDownloadForItem(restored);
    ASSERT_TRUE(waitForStatus(restored, DownloadHistoryItem::Finished));
    // The range shows that the restored item went on from the saved part. The comparison below
    // shows that the old and new parts fit together.
    EXPECT_TRUE(server.requestHeaders().last().contains("range"));
    EXPECT_TRUE(fileBytes(restored.downloadedFilePath()) == body);
}

TEST_F(DownloadCenterTest, FinishedItemsLeaveAtOnceWhenTheSettingsSaySo)
{
    server.addResponse(QStringLiteral("/f.txt"), { 200, {}, "file" });
    // Of the settings 0, 1 and 2 only 2 removes a finished item at once, and private browsing does
    // so even with 0.
    const struct {
        int removeDownloads;
        bool privateBrowsing;
        bool stays;
    } cases[] = { { 0, false, true }, { 1, false, true }, { 2, false, false }, { 0, true, false } };
    for (const auto& c : cases) {
        defaultsSetIntegerForKey(c.removeDownloads, QStringLiteral("web:removeDownloads"));
        setPrivateBrowsingEnabled(c.privateBrowsing);
        DownloadHistoryItems removed;
        // The slot writes to a variable that lives for one round, so the connection is kept and
        // cut at the end of the round.
        const QMetaObject::Connection heard
            = QObject::connect(&center, &DownloadCenter::downloadsRemoved,
                [&](const DownloadHistoryItems& items) { removed += items; });
        const DownloadHistoryItem item = center.downloadURL(server.url(QStringLiteral("/f.txt")));
        ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Finished));
        EXPECT_EQ(center.downloadItems().contains(item), c.stays) << c.removeDownloads;
        EXPECT_EQ(removed.contains(item), !c.stays) << c.removeDownloads;
        // Leaving the list is not deletion: the downloaded file must be there in all four cases.
        EXPECT_TRUE(QFileInfo::exists(item.downloadedFilePath())) << "the file stays";
        QObject::disconnect(heard);
    }
    // Private browsing is switched by a free function and not through the fixture's list, so it is
    // turned off again for whatever runs next.
    setPrivateBrowsingEnabled(false);
}

TEST_F(DownloadCenterTest, OnlyTheFirstDownloadAsksForTheWindow)
{
    server.addResponse(QStringLiteral("/f.txt"), { 200, {}, "file" });
    const struct {
        int notification;
        int asked;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 2, 0 } };
    for (const auto& c : cases) {
        defaultsSetIntegerForKey(c.notification, QStringLiteral("web:downloadNotification"));
        // Whether a download is the first is a matter for each list, so each setting gets a new
        // one.
        DownloadCenter fresh;
        fresh.setDownloadsFolder(folder());
        int asked = 0;
        QObject::connect(&fresh, &DownloadCenter::showWindowRequested, [&] { ++asked; });
        const DownloadHistoryItem first = fresh.downloadURL(server.url(QStringLiteral("/f.txt")));
        const DownloadHistoryItem second = fresh.downloadURL(server.url(QStringLiteral("/f.txt")));
        // The count is taken before any waiting, so the request for the window must come from
        // within downloadURL.
        EXPECT_EQ(asked, c.asked) << c.notification;
        ASSERT_TRUE(waitForStatus(second, DownloadHistoryItem::Finished));
    }
}

TEST_F(DownloadCenterTest, BrowserDownloadsRunThroughTheList)
{
    const QByteArray body = randomBytes(512 * 1024, 5);
    server.addResponse(QStringLiteral("/dict.dz"),
        { 200,
            { { "Content-Type", "application/octet-stream" },
                { "Content-Disposition", "attachment; filename=\"../web.dict.dz\"" } },
            body });
    // A profile made without a storage name keeps its data off the record. It is declared before
    // the page because it must outlive it.
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested,
        [&](QWebEngineDownloadRequest* request) { center.addBrowserDownload(request); });
    page.download(server.url(QStringLiteral("/dict.dz")));
    // The request arrives from the web engine later, through the event loop, so the row is not
    // there yet when download returns.
    ASSERT_TRUE(waitUntil([&] { return center.downloadItems().size() == 1; }));
    const DownloadHistoryItem item = center.downloadItems().first();
    EXPECT_EQ(item.URLString(), server.url(QStringLiteral("/dict.dz")).toString());
    ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Finished));
    // The name comes from the server's header and not from the address, and the "../" in front of
    // it is dropped.
    EXPECT_EQ(item.downloadedFilePath(), inFolder(QStringLiteral("web.dict.dz")));
    EXPECT_TRUE(fileBytes(item.downloadedFilePath()) == body);
    EXPECT_EQ(item.downloadedLength(), body.size());
}

// A browser download paused and resumed in place keeps its row up to date; removing an
// unfinished one from the list keeps its partial file unless the user chose to delete it, and
// then its wrapper folder goes too.
TEST_F(DownloadCenterTest, BrowserDownloadsPausedInPlaceReportAndKeepTheirFilesWhenRemoved)
{
    const QByteArray body = randomBytes(4 * 1024 * 1024, 6);
    server.addResponse(QStringLiteral("/slow.bin"),
        { 200, { { "Content-Type", "application/octet-stream" } }, body });
    server.setPacing(32 * 1024, 50);
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested,
        [&](QWebEngineDownloadRequest* request) { center.addBrowserDownload(request); });
    // Starts another download, waits until its row and its first bytes are there, and pauses it.
    // The checks are EXPECT because ASSERT returns without a value, which a function that returns
    // an item cannot do.
    const auto pausedDownload = [&] {
        const qsizetype listed = center.downloadItems().size();
        page.download(server.url(QStringLiteral("/slow.bin")));
        EXPECT_TRUE(waitUntil([&] { return center.downloadItems().size() > listed; }));
        DownloadHistoryItem item = center.downloadItems().last();
        EXPECT_TRUE(waitUntil([&] { return item.downloadedLength() > 0; }));
        center.pauseDownloadForItem(item);
        EXPECT_EQ(item.status(), DownloadHistoryItem::Paused);
        return item;
    };

    const DownloadHistoryItem resumed = pausedDownload();
    // Long enough for the status timer to come to rest.
    QTest::qWait(2 * DownloadCenter::kStatusIntervalMs + 200);
    int64_t reported = resumed.downloadedLength();
    // The value is raised only from within the signal. Asking the item directly would show
    // progress even if the list had stopped announcing it.
    QObject::connect(
        &center, &DownloadCenter::statusChanged, &center, [&](const DownloadHistoryItems& items) {
            if (items.contains(resumed))
                reported = std::max(reported, resumed.downloadedLength());
        });
    const int64_t atPause = resumed.downloadedLength();
    center.resumeDownloadForItem(resumed);
    EXPECT_TRUE(waitUntil([&] { return reported > atPause; }, std::chrono::seconds(10)))
        << "the row moves on after a resume";
    // It is paused again so that the removal below meets an unfinished download.
    center.pauseDownloadForItem(resumed);

    // The web engine writes the partial file under a name of its own inside the wrapper.
    const auto removed = [&](const DownloadHistoryItem& item, DownloadCenter::PartialFile partial,
                             bool filesStay) {
        // The wrapper's path is taken before the removal, since the folder is examined again
        // afterwards.
        const QString wrapper = QFileInfo(item.downloadedFilePath()).path();
        ASSERT_TRUE(isInDownloadWrapper(item.downloadedFilePath()));
        // Lists the folder anew on each call and includes hidden files, because the name of the
        // partial file is not known here.
        const auto written = [&] {
            return QDir(wrapper).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
        };
        ASSERT_FALSE(written().empty());
        center.removeDownloadForItem(item, partial);
        EXPECT_FALSE(center.downloadItems().contains(item));
        // Deleting may finish only after the call returns, so the folder is judged after two
        // status intervals. The wait also gives a file that should stay the chance to vanish
        // wrongly.
        QTest::qWait(2 * DownloadCenter::kStatusIntervalMs);
        EXPECT_EQ(!written().empty(), filesStay) << written();
        EXPECT_EQ(QFileInfo::exists(wrapper), filesStay);
    };
    removed(resumed, DownloadCenter::PartialFile::Keep, true);
    // The first item is gone from the list by now, so deleting needs a second paused download.
    removed(pausedDownload(), DownloadCenter::PartialFile::Delete, false);
}

TEST_F(DownloadCenterTest, DatedFoldersWhenAsked)
{
    server.addResponse(QStringLiteral("/d.txt"), { 200, {}, "dated" });
    // The setting must be in place before the download starts, as the test expects it to decide
    // the folder.
    defaultsSetBoolForKey(1, QStringLiteral("web:downloadInDateSubDirEnabled"));
    const DownloadHistoryItem item = center.downloadURL(server.url(QStringLiteral("/d.txt")));
    ASSERT_TRUE(waitForStatus(item, DownloadHistoryItem::Finished));
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The day's folder comes between the downloads folder and the file name. Nothing here creates
    // it, so the list has to.
    EXPECT_EQ(item.downloadedFilePath(), inFolder(day + QStringLiteral("/d.txt")));
}
