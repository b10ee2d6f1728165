/*
 * Checks how a download history is loaded from and saved to a property list, and how a single item
 * behaves on its own. The item tests need no file. The fixture tests write a list into a temporary
 * folder, load it through the history and look in two places: entries under a date stay in the
 * history as day groups, while those under "ActiveItems" end up in the download center that the
 * history was given.
 */
#include "dictmanager/downloads/DownloadHistory.h"

#include <QFile>

#include <gtest/gtest.h>

#include "dictmanager/downloads/DownloadCenter.h"
#include "gui/core/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/PropertyList.h"

using namespace yomira::test;

namespace {

// A negative length leaves its key out entirely, so a test can tell an unknown length from a
// stored 0.
QVariantMap entry(const char* url, qint64 downloaded = -1, qint64 expected = -1)
{
    QVariantMap item { { QStringLiteral("URLString"), QString::fromLatin1(url) } };
    if (downloaded >= 0)
        item.insert(QStringLiteral("DownloadedLength"), downloaded);
    if (expected >= 0)
        item.insert(QStringLiteral("ExpectedLength"), expected);
    return item;
}

class DownloadHistoryTest : public testing::Test {
protected:
    QString path(const char* name) const
    {
        return QString::fromStdString(mFolder.file(name).string());
    }
    bool write(const char* name, const QVariant& root)
    {
        return writePropertyListFile(path(name), root);
    }

    // Members are built in this order and destroyed in reverse, so the center exists before the
    // history that is constructed with it and outlives it.
    PrivateSettings mSettings;
    TempDir mFolder;
    DownloadCenter center;
    DownloadHistory history { center };
};

} // namespace

TEST(DownloadHistoryItemTest, LengthsStatusAndCopies)
{
    DownloadHistoryItem item;
    EXPECT_EQ(item.expectedLength(), -1);
    EXPECT_EQ(item.downloadedLength(), -1);
    EXPECT_EQ(item.status(), DownloadHistoryItem::NoStatus);
    // The unknown length is -1, so the first increase has to count from 0: adding to the marker
    // itself would give -1 + 100 = 99.
    item.increaseDownloadedLength(100);
    EXPECT_EQ(item.downloadedLength(), 100) << "not 99";
    item.increaseDownloadedLength(50);
    EXPECT_EQ(item.downloadedLength(), 150);
    item.setResponse(4000);
    // A reset is not a return to the initial state: the received length becomes a known 0, while
    // only the total goes back to -1.
    item.resetLength();
    EXPECT_EQ(item.downloadedLength(), 0);
    EXPECT_EQ(item.expectedLength(), -1);

    DownloadHistoryItem copy = item;
    EXPECT_EQ(copy, item);
    copy.setDownloadedLength(7);
    EXPECT_EQ(item.downloadedLength(), 7) << "copies share their data";
    EXPECT_NE(DownloadHistoryItem(), item);

    // File status values accumulate instead of replacing each other: 1 followed by 2 reads back as
    // 3, and the item is then no longer expandable.
    item.setFileStatus(1);
    EXPECT_TRUE(item.isExpandable());
    item.setFileStatus(2);
    EXPECT_FALSE(item.isExpandable());
    EXPECT_EQ(item.fileStatus(), 3);
}

TEST(DownloadHistoryItemTest, OnlyTheSavedKeysAreWritten)
{
    DownloadHistoryItem item;
    item.setRequest(QUrl(QStringLiteral("http://h/d/x.dict.dz")), QStringLiteral("http://h/page"));
    EXPECT_EQ(item.fileName(), QStringLiteral("x.dict.dz"));
    item.setDownloadedFilePath(QStringLiteral("/dl/x.dict.dz.download/x.dict.dz"));
    // Status, times, error and file status are set here so that their absence from the saved keys
    // below means something.
    item.setStatus(DownloadHistoryItem::Running);
    item.setStartTime(QDateTime::currentDateTime());
    item.setEndTime(QDateTime::currentDateTime());
    item.setError({ WebErrorDomain::UrlLoading, WebErrorCode::TimedOut, {} });
    item.setFileStatus(1);
    item.resetLength();
    item.setResumeInfo({ { QStringLiteral("DownloadedLength"), qint64(3) } });
    const QVariantMap saved = item.historyDictionary();
    // QVariantMap returns its keys in sorted order, so this list has to stay alphabetical when a
    // key is added.
    EXPECT_EQ(saved.keys(),
        (QStringList { "DownloadedLength", "ExpectedLength", "FileName", "FilePath",
            "RelatedURLString", "ResumeInfo", "URLString" }));

    // A hand-made status or UUID is not taken over.
    QVariantMap handMade = saved;
    handMade.insert(QStringLiteral("Status"), 0);
    handMade.insert(QStringLiteral("UUID"), item.uuid());
    const DownloadHistoryItem read = DownloadHistoryItem::fromHistoryDictionary(handMade);
    EXPECT_EQ(read.status(), DownloadHistoryItem::NoStatus);
    EXPECT_NE(read.uuid(), item.uuid());
    EXPECT_EQ(read.historyDictionary(), saved);
}

TEST_F(DownloadHistoryTest, DayGroupsKeepTheFirstItemOfAnAddress)
{
    // A day's key must survive the load as the same text, offset included, because it is compared
    // with dayKey() below and used again to look up the saved groups.
    const QString older = QStringLiteral("2026-12-01 10:00:00 +0100");
    const QString newer = QStringLiteral("2026-12-02 10:00:00 +0100");
    ASSERT_TRUE(write("Downloads.plist",
        QVariantMap { { newer, QVariantList { entry("http://h/a"), entry("http://h/c") } },
            { older, QVariantList { entry("http://h/a"), entry("http://h/b") } } }));
    int added = 0;
    QObject::connect(&history, &DownloadHistory::itemsAdded, [&] { ++added; });
    ASSERT_TRUE(history.loadFromFile(path("Downloads.plist")));
    // One signal covers the whole load, not one per day or per item.
    EXPECT_EQ(added, 1);
    const QList<QDateTime> days = history.orderedLastVisitedDays();
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(DownloadHistory::dayKey(days[0]), older) << "oldest first";
    EXPECT_EQ(history.orderedItemsLastVisitedOnDay(days[0]).size(), 2);
    ASSERT_EQ(history.orderedItemsLastVisitedOnDay(days[1]).size(), 1) << "http://h/a read first";
    EXPECT_EQ(history.orderedItemsLastVisitedOnDay(days[1]).first().URLString(), "http://h/c");
    EXPECT_TRUE(center.downloadItems().isEmpty());

    // Written back under the first day only.
    ASSERT_TRUE(history.saveToFile(path("again.plist")));
    const QVariantMap again = readPropertyListFile(path("again.plist"))->toMap();
    EXPECT_EQ(again.value(newer).toList().size(), 1);
    EXPECT_EQ(again.value(older).toList().size(), 2);
    EXPECT_EQ(again.value(QStringLiteral("ActiveItems")).toList().size(), 0);

    // Removing an item keeps the other day; removing a day rebuilds the list.
    history.removeItems({}, history.orderedItemsLastVisitedOnDay(days[1]));
    EXPECT_EQ(history.orderedLastVisitedDays().size(), 2);
    history.removeItems({ days[0] }, {});
    EXPECT_EQ(history.orderedLastVisitedDays(), QList<QDateTime> { days[1] });
}

TEST_F(DownloadHistoryTest, CurrentItemsComeBackPausedFinishedOrFailed)
{
    // Status is not stored, so loading derives it from the other keys. This entry has 10 of 100
    // bytes plus resume information and comes back paused; 40 of 100 without that information
    // comes back failed. With 100 of 100, or 100 and no total, it counts as finished.
    QVariantMap paused = entry("http://h/p", 10, 100);
    paused.insert(QStringLiteral("ResumeInfo"), QVariantMap { { "DownloadedLength", qint64(10) } });
    const struct {
        QVariantMap saved;
        DownloadHistoryItem::Status status;
    } cases[] = {
        { paused, DownloadHistoryItem::Paused },
        { entry("http://h/done", 100, 100), DownloadHistoryItem::Finished },
        { entry("http://h/unknown", 100), DownloadHistoryItem::Finished },
        // It was running without a way to continue: not "finished".
        { entry("http://h/broken", 40, 100), DownloadHistoryItem::Failed },
    };
    QVariantList active;
    for (const auto& c : cases)
        active.append(c.saved);
    ASSERT_TRUE(write("Downloads.plist", QVariantMap { { "ActiveItems", active } }));
    ASSERT_TRUE(history.loadFromFile(path("Downloads.plist")));
    EXPECT_TRUE(history.orderedLastVisitedDays().isEmpty());
    ASSERT_EQ(center.downloadItems().size(), std::size(cases));
    // Comparing by index also requires the center to keep the order of the saved list.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(center.downloadItems()[i].status(), cases[i].status) << i;
        // The round trip must add nothing: the entry saved without an expected length has to come
        // back without that key.
        EXPECT_EQ(center.downloadItems()[i].historyDictionary(), cases[i].saved) << i;
    }
}

TEST_F(DownloadHistoryTest, UnreadableFilesAndEntriesAreSkipped)
{
    // In the last case just one of the four active entries is usable. The others are a plain
    // string, an address that is a number, and an entry with no address and a text length. The bad
    // day key and the day without an array do not stop the load either.
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
        int items;
    } cases[] = {
        { "binary", "bplist00\x01\x02", false, 0 },
        { "malformed", "<?xml version=\"1.0\"?><plist><dict><key>ActiveItems</key>", false, 0 },
        { "not a dictionary", *writePropertyList(QVariantList { 1, 2 }), false, 0 },
        { "wrong types",
            *writePropertyList(QVariantMap {
                { "ActiveItems",
                    QVariantList { entry("http://h/good", 5, 5), QStringLiteral("junk"),
                        QVariantMap { { "URLString", 42 } },
                        QVariantMap { { "DownloadedLength", QStringLiteral("many") } } } },
                { "not a day", QVariantList { entry("http://h/x") } },
                { "2026-12-01 10:00:00 +0000", QStringLiteral("no array") } }),
            true, 1 },
    };
    for (const auto& c : cases) {
        QFile file(path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing flushes the buffered bytes, so the load that follows sees the full content.
        file.close();
        // The history and center are shared by all cases, so the center is emptied to make the
        // count below belong to this case alone.
        center.setDownloadItems({});
        bool skipped = false;
        EXPECT_EQ(history.loadFromFile(path(c.name), &skipped), c.loads) << c.name;
        // The flag is raised both when the whole file is refused and when a file loads with some
        // entries dropped.
        EXPECT_TRUE(skipped) << c.name;
        EXPECT_EQ(center.downloadItems().size(), c.items) << c.name;
    }
    EXPECT_FALSE(history.loadFromFile(path("missing")));
}
