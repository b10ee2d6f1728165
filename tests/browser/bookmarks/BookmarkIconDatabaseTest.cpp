/*
 * Checks the table that maps favicon addresses to pictures: what it accepts, how it comes back
 * from its file and how it is filled over HTTP. Accepted pictures are scaled to 16 by 16 and
 * announced with faviconAdded. Loading the file and fetching icons run in the background, so the
 * tests wait for signals, loadFinished telling by its argument whether the file could be read. A
 * loopback server with prepared answers stands in for the web.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

class BookmarkIconDatabaseTest : public testing::Test {
protected:
    QString path() const { return QString::fromStdString(mFolder.file("Icons.sav").string()); }
    // Replaces the old content, so a case leaves nothing for the next. A failed ASSERT_TRUE leaves
    // only this helper; the calling test goes on.
    void writeFile(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TempDir mFolder;
    BookmarkIconDatabase mIcons;
    // Declared after mIcons, as members are built in this order and the spy needs a living object.
    QSignalSpy mAdded { &mIcons, &BookmarkIconDatabase::faviconAdded };
};

TEST_F(BookmarkIconDatabaseTest, OnlyRealPicturesAreRegisteredAtSixteenPixels)
{
    struct Case {
        const char* what;
        QImage image;
        QString address;
    };
    // fromData() cannot decode HTML and gives a null image, which is what an error page fetched as
    // an icon turns into.
    const Case refused[] = {
        { "a null picture", QImage(), "https://a/" },
        { "a zero-sized picture", QImage(0, 0, QImage::Format_ARGB32), "https://a/" },
        { "an undecodable picture", QImage::fromData(QByteArray("<html>404</html>")), "https://a/" },
        { "no address", filledPicture(16, 16, Qt::red), QString() },
    };
    for (const Case& c : refused) {
        mIcons.registerIcon(c.image, c.address);
        EXPECT_TRUE(mIcons.allFavicons().isEmpty()) << c.what;
    }
    EXPECT_TRUE(mAdded.isEmpty());

    mIcons.registerIcon(filledPicture(64, 64, Qt::blue), "https://jisho.org/");
    ASSERT_EQ(mAdded.size(), 1);
    EXPECT_EQ(mAdded.at(0).at(0).toString(), "https://jisho.org/");
    EXPECT_EQ(mIcons.allFavicons().value("https://jisho.org/").size(), QSize(16, 16));
    EXPECT_FALSE(mIcons.iconForFaviconURLString("https://jisho.org/").isNull());
    // Lookup goes by the exact address, so one more letter finds nothing; the OrDefault variant
    // fills in for an unknown one.
    EXPECT_TRUE(mIcons.iconForFaviconURLString("https://jisho.org/x").isNull());
    EXPECT_FALSE(mIcons.iconOrDefaultIconForURLString("https://unknown/").isNull());
}

TEST_F(BookmarkIconDatabaseTest, TheFileBringsTheIconsBackAndIconsRegisteredMeanwhileWin)
{
    mIcons.registerIcon(filledPicture(16, 16, Qt::red), "https://a/");
    mIcons.registerIcon(filledPicture(32, 32, Qt::green), "https://b/");
    ASSERT_TRUE(mIcons.saveToFile(path()));

    BookmarkIconDatabase next;
    next.registerIcon(filledPicture(16, 16, Qt::blue), "https://a/"); // before the file is merged
    QSignalSpy finished(&next, &BookmarkIconDatabase::loadFinished);
    next.loadFromFileInBackground(path());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    // The first address is in both the file and the table and counts once; its blue from the table
    // beats the file's red.
    EXPECT_EQ(next.allFavicons().size(), 2);
    EXPECT_EQ(next.allFavicons().value("https://a/").pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(next.allFavicons().value("https://b/").pixelColor(8, 8), QColor(Qt::green));
}

TEST_F(BookmarkIconDatabaseTest, ADamagedFileIsIgnored)
{
    const auto header = [](quint32 magic, quint32 version, quint32 count) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << magic << version << count;
        return bytes;
    };
    // Valid fields, but the header promises one entry and nothing follows its 12 bytes.
    const QByteArray good = header(0x59494344, 1, 1);
    QByteArray truncated = good;
    {
        QDataStream out(&truncated, QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        // An address and then a length of 1000 with no bytes behind it.
        out << QStringLiteral("https://a/") << quint32(1000);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "empty", QByteArray() },
        { "another program's archive", "typedstream\x81\x03\x84" },
        { "another magic", header(0x12345678, 1, 0) },
        { "a later version", header(0x59494344, 2, 0) },
        { "more entries than it holds", good },
        { "a picture cut short", truncated },
        { "a huge count", header(0x59494344, 1, 0xFFFFFFFF) },
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        EXPECT_FALSE(BookmarkIconDatabase::readIconFile(path())) << c.what;
    }
    EXPECT_FALSE(BookmarkIconDatabase::readIconFile(path() + ".missing"));

    mIcons.registerIcon(filledPicture(16, 16, Qt::red), "https://a/");
    // Index 1 is the foreign archive, so reordering the table changes what is tested here.
    writeFile(cases[1].bytes);
    QSignalSpy finished(&mIcons, &BookmarkIconDatabase::loadFinished);
    mIcons.loadFromFileInBackground(path());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(mIcons.allFavicons().size(), 1) << "the table as it was";
}

TEST_F(BookmarkIconDatabaseTest, FetchedFaviconsAreStoredUnderTheirOwnAddress)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.addResponse("/a.png", { 200, { { "Content-Type", "image/png" } }, pngBytes(filledPicture(32, 32, Qt::red)) });
    server.addResponse("/b.png", { 200, { { "Content-Type", "image/png" } }, pngBytes(filledPicture(16, 16, Qt::green)) });
    server.addResponse("/missing.ico", { 404, { { "Content-Type", "text/html" } }, "<html>Not found</html>" });
    // Status 200, so the status alone cannot turn this one down, unlike the 404 before it.
    server.addResponse("/page.ico", { 200, { { "Content-Type", "text/html" } }, "<html>an error page</html>" });
    const QString a = server.url("/a.png").toString();
    const QString b = server.url("/b.png").toString();
    // Four requests start without waiting for each other, so an answer has to find its own address
    // whatever order they come in.
    for (const char* path : { "/a.png", "/b.png", "/missing.ico", "/page.ico" })
        mIcons.loadFaviconURLString(server.url(QString::fromLatin1(path)).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestedPaths().size() == 4 && mAdded.size() == 2; }, 10000));
    // Refused answers emit no faviconAdded; the pause gives a wrong third entry time to appear.
    QTest::qWait(200);
    EXPECT_EQ(mIcons.allFavicons().size(), 2);
    EXPECT_EQ(mIcons.allFavicons().value(a).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(mIcons.allFavicons().value(b).pixelColor(8, 8), QColor(Qt::green));
}

} // namespace
