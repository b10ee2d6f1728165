/*
 * Records visits at fixed times and checks the order, the grouping by day, the signals and the
 * property list file of the history. Addresses are the keys: a repeated visit updates its item and
 * moves it, so most tests compare plain lists of addresses. The file tests write a good file, or
 * one with a single fault, and check both the result of loading and what the history holds
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "browser/bookmarks/WebHistory.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/files/PropertyList.h"

using namespace yomira::test;

namespace {

// A fixed moment, so the order of visits does not depend on the clock or on how fast the test
// runs.
const QDateTime kNoon(QDate(2026, 12, 14), QTime(12, 0));

QStringList addressesOf(const WebHistoryItems& items)
{
    QStringList addresses;
    for (const WebHistoryItem& item : items)
        addresses << item.urlString;
    return addresses;
}

class WebHistoryTest : public testing::Test {
protected:
    // Only names the file; it does not exist until a test writes it.
    QString path() const { return QString::fromStdString(mFolder.file("History.plist").string()); }

    TempDir mFolder;
    WebHistory mHistory;
    // Has to be declared after the history, whose address it takes when it is constructed.
    QSignalSpy mAdded { &mHistory, &WebHistory::itemsAdded };
};

TEST_F(WebHistoryTest, VisitsAreGroupedByWholeDatesNewestFirst)
{
    mHistory.recordVisit("https://a/", "A", kNoon.addDays(-1));
    mHistory.recordVisit("https://b/", "B", kNoon);
    mHistory.recordVisit("https://c/", "C", kNoon.addSecs(60));
    // One year back falls on the same day of the year, and is another day all the same.
    mHistory.recordVisit("https://old/", "Old", kNoon.addYears(-1));
    // The address was last visited the day before; this visit moves it to 11:59 of the main day.
    // The day before is left without items and drops out of the list of days.
    mHistory.recordVisit("https://a/", QString(), kNoon.addSecs(-60)); // a second visit

    const std::vector<QDate> days = mHistory.orderedLastVisitedDays();
    EXPECT_EQ(days, std::vector<QDate>({ kNoon.date(), kNoon.date().addYears(-1) }));
    // Newest first: 12:01, 12:00, 11:59.
    EXPECT_EQ(addressesOf(mHistory.orderedItemsLastVisitedOnDay(kNoon.date())),
        QStringList({ "https://c/", "https://b/", "https://a/" }));
    EXPECT_EQ(addressesOf(mHistory.orderedItemsLastVisitedOnDay(days.back())),
        QStringList({ "https://old/" }));
    EXPECT_EQ(mHistory.urlStrings(),
        QStringList({ "https://c/", "https://b/", "https://a/", "https://old/" }));

    const std::optional<WebHistoryItem> a = mHistory.itemForURLString("https://a/");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->visitCount, 2);
    EXPECT_EQ(a->title, "A") << "an empty title keeps the old one";
    // One signal for each of the five recorded visits, the repeated one included. A visit without
    // an address is not recorded and adds none.
    EXPECT_EQ(mAdded.size(), 5);
    mHistory.recordVisit(QString(), "nothing");
    EXPECT_EQ(mAdded.size(), 5);
}

TEST_F(WebHistoryTest, OfVisitsAtTheSameInstantTheOneRecordedLastComesFirst)
{
    // A clock that does not move between visits still leaves the latest on top.
    mHistory.recordVisit("https://a/", "A", kNoon);
    mHistory.recordVisit("https://b/", "B", kNoon);
    mHistory.recordVisit("https://c/", "C", kNoon);
    EXPECT_EQ(mHistory.urlStrings(), QStringList({ "https://c/", "https://b/", "https://a/" }));
    // A further visit at the same instant still brings the page to the front, ahead of the two
    // recorded after its first one.
    mHistory.recordVisit("https://a/", "A", kNoon);
    EXPECT_EQ(mHistory.urlStrings(), QStringList({ "https://a/", "https://c/", "https://b/" }));
}

TEST_F(WebHistoryTest, RemovalsAreAnnounced)
{
    QSignalSpy removed(&mHistory, &WebHistory::itemsRemoved);
    QSignalSpy cleared(&mHistory, &WebHistory::allItemsRemoved);
    mHistory.recordVisit("https://a/", "A", kNoon);
    mHistory.recordVisit("https://b/", "B", kNoon);
    // The unknown address is passed over: one signal for the call, carrying just the item that was
    // there. A call that removes nothing sends none.
    mHistory.removeItems({ "https://a/", "https://unknown/" });
    ASSERT_EQ(removed.size(), 1);
    // The first index picks the emission, the second its argument.
    EXPECT_EQ(addressesOf(removed.at(0).at(0).value<WebHistoryItems>()), QStringList({ "https://a/" }));
    mHistory.removeItems({ "https://unknown/" });
    EXPECT_EQ(removed.size(), 1);
    // One item is still left at this point, so there is something to clear.
    mHistory.removeAllItems();
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_TRUE(mHistory.items().isEmpty());
    EXPECT_TRUE(mHistory.orderedLastVisitedDays().empty());
}

TEST_F(WebHistoryTest, TheFileBringsTheHistoryBack)
{
    mHistory.recordVisit("https://jisho.org/", "辞書 Jisho", kNoon);
    // Gives the item a count of 2 and a later date, so both have to survive the file.
    mHistory.recordVisit("https://jisho.org/", "辞書 Jisho", kNoon.addSecs(5));
    // The address holds characters that XML has to escape, and the title is missing; both have to
    // come back equal.
    mHistory.recordVisit("http://127.0.0.1:8080/a?q=<&>", QString(), kNoon.addDays(-3));
    ASSERT_TRUE(mHistory.saveToFile(path()));

    WebHistory next;
    QSignalSpy loaded(&next, &WebHistory::itemsLoaded);
    ASSERT_TRUE(next.loadFromFile(path()));
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(next.items(), mHistory.items());
}

TEST_F(WebHistoryTest, AFileOfAnotherLayoutIsNotReadAndChangesNothing)
{
    const QVariantMap good { { "URLString", "https://a/" }, { "Title", "A" },
        { "LastVisitedDate", kNoon }, { "VisitCount", 1 } };
    // Wraps the items in the outer layout; the version is 1 unless a case asks for another.
    const auto file = [](const QVariant& items, const QVariant& version = 1) {
        return QVariantMap { { "WebHistoryFileVersion", version }, { "WebHistoryDates", items } };
    };
    // Each variant is a copy with one entry changed, so a refusal can be put down to that entry
    // and the good map stays as it was.
    QVariantMap noDate = good;
    noDate.remove("LastVisitedDate");
    QVariantMap textCount = good;
    textCount.insert("VisitCount", "many");
    QVariantMap emptyAddress = good;
    emptyAddress.insert("URLString", "");
    struct Case {
        const char* what;
        QVariant list;
    };
    // One faulty item spoils the whole file: in the case without a date a good item comes first,
    // and it must not be taken over either.
    const Case cases[] = {
        { "an array at the top", QVariantList { good } },
        { "no version", QVariantMap { { "WebHistoryDates", QVariantList { good } } } },
        { "a later version", file(QVariantList { good }, 2) },
        { "items not a list", file(good) },
        { "an item without a date", file(QVariantList { good, noDate }) },
        { "a count of text", file(QVariantList { textCount }) },
        { "an empty address", file(QVariantList { emptyAddress }) },
        { "an item of text", file(QVariantList { "https://a/" }) },
    };
    // This entry shows that a failed load leaves the earlier history in place.
    mHistory.recordVisit("https://kept/", "Kept", kNoon);
    for (const Case& c : cases) {
        ASSERT_TRUE(writePropertyListFile(path(), c.list)) << c.what;
        QString error;
        EXPECT_FALSE(mHistory.loadFromFile(path(), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(mHistory.urlStrings(), QStringList({ "https://kept/" })) << c.what;
    }
    QFile garbage(path());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes: 8 characters of header and 3 zeros
    // make 11. It starts like a binary property list and has no content.
    garbage.write("bplist00\0\0\0", 11);
    garbage.close();
    EXPECT_FALSE(mHistory.loadFromFile(path()));

    // The same page twice in a file: the newer visit is kept.
    QVariantMap older = good;
    older.insert("LastVisitedDate", kNoon.addDays(-1));
    older.insert("Title", "Old");
    // The older visit stands first in the file; the title "A" tells which of the two was kept. The
    // count of one also shows that a successful load replaces the earlier history.
    ASSERT_TRUE(writePropertyListFile(path(), file(QVariantList { older, good })));
    ASSERT_TRUE(mHistory.loadFromFile(path()));
    ASSERT_EQ(mHistory.items().size(), 1);
    EXPECT_EQ(mHistory.items().front().title, "A");
}

} // namespace
