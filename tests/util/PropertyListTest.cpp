/*
 * Checks reading and writing of XML property lists as QVariant values. The plist() helper wraps a
 * fragment in the header and root element, so each reading case shows only the value it is about.
 * Reading tests compare against expected values or demand a refusal with an error text; writing
 * tests send values through writePropertyList and back through readPropertyList. The file tests
 * use a temporary folder and also check that a refused write leaves the earlier file as it was.
 */
#include "util/files/PropertyList.h"

#include <fstream>
#include <limits>

#include <QDateTime>
#include <QPoint>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// The body goes in as it is, so the caller must escape characters such as & and <. An empty body
// gives a root element without a value, which one of the refusal cases uses.
QByteArray plist(const char* body)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)")
        + body + "</plist>\n";
}

TEST(PropertyListTest, ReadsEveryKindOfValue)
{
    // 8589934592 is 2 to the 33rd and needs more than 32 bits, so integers are expected as qint64
    // throughout. The data case has line breaks and spaces inside its base64 text, which must not
    // count as content.
    const struct {
        const char* body;
        QVariant expected;
    } cases[] = {
        { "<string>例会 れいかい</string>", QStringLiteral("例会 れいかい") },
        { "<string>a &amp; b &lt;c&gt;</string>", QStringLiteral("a & b <c>") },
        { "<string/>", QString() },
        { "<integer>-42</integer>", qint64(-42) },
        { "<integer>8589934592</integer>", qint64(8589934592LL) },
        { "<real>2.5</real>", 2.5 },
        { "<true/>", true },
        { "<false/>", false },
        { "<date>2026-12-10T19:10:00Z</date>",
            QDateTime(QDate(2026, 12, 10), QTime(19, 10), Qt::UTC) },
        { "<data>\n  AAEC\n  /w==\n</data>", QByteArray("\x00\x01\x02\xff", 4) },
        { "<array><integer>1</integer><string>two</string><array/></array>",
            QVariantList { qint64(1), QStringLiteral("two"), QVariantList {} } },
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<QVariant> value = readPropertyList(plist(c.body), &error);
        // This asks whether the optional holds a value, not what the value is, so the <false/>
        // case passes here too.
        ASSERT_TRUE(value) << c.body << ": " << error.toStdString();
        EXPECT_EQ(*value, c.expected) << c.body;
        // QVariant can call numbers of different types equal, so the type is compared separately.
        EXPECT_EQ(value->typeId(), c.expected.typeId()) << c.body;
    }
}

TEST(PropertyListTest, ReadsNestedDictionariesLikeTheVersionList)
{
    const std::optional<QVariant> value = readPropertyList(plist(R"(
<dict>
  <key>com.yomirax</key>
  <dict>
    <key>version</key><string>2.0.0</string>
    <key>url</key><string>https://example.org/Yomira.dmg</string>
    <key>sizes</key><array><dict><key>n</key><integer>3</integer></dict></array>
  </dict>
  <key>empty</key><dict/>
</dict>)"));
    ASSERT_TRUE(value);
    const QVariantMap top = value->toMap();
    const QVariantMap entry = top.value(QStringLiteral("com.yomirax")).toMap();
    EXPECT_EQ(entry.value(QStringLiteral("version")).toString(), QStringLiteral("2.0.0"));
    EXPECT_EQ(entry.value(QStringLiteral("url")).toString(),
        QStringLiteral("https://example.org/Yomira.dmg"));
    // A missing level yields an empty list, map or invalid value here, so a reading fault shows as
    // a failed comparison and not as a crash.
    EXPECT_EQ(entry.value(QStringLiteral("sizes")).toList().value(0).toMap().value(u"n"_s),
        QVariant(qint64(3)));
    // The value of a missing key would also turn into an empty map, so the key's presence is
    // checked first.
    EXPECT_TRUE(top.contains(QStringLiteral("empty")));
    EXPECT_TRUE(top.value(QStringLiteral("empty")).toMap().isEmpty());
}

TEST(PropertyListTest, RefusesWhatIsNoSafeXmlPropertyList)
{
    // Documents that declare entities are refused whether the entity names a file or expands to
    // text inside the document. An undeclared name such as &nbsp; is refused too, since XML
    // predefines only a few, among them the &amp; and &lt; read above. The binary case gives its
    // length explicitly because its bytes are not plain text.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        { "binary list", QByteArray("bplist00\xd1\x01\x02", 11) },
        { "external entity", R"(<?xml version="1.0"?>
<!DOCTYPE plist [ <!ENTITY secret SYSTEM "file:///etc/passwd"> ]>
<plist version="1.0"><string>&secret;</string></plist>)" },
        { "internal entity", R"(<?xml version="1.0"?>
<!DOCTYPE plist [ <!ENTITY a "aaaaaaaaaa"> <!ENTITY b "&a;&a;&a;&a;"> ]>
<plist version="1.0"><string>&b;</string></plist>)" },
        { "undeclared entity", plist("<string>&nbsp;</string>") },
        { "HTML page", "<html><body>Not found</body></html>" },
        { "empty", "" },
        { "cut short", plist("<dict><key>a</key><string>b</string>").left(90) + "<dict><key>a" },
        { "key without value", plist("<dict><key>a</key></dict>") },
        { "value without key", plist("<dict><string>a</string></dict>") },
        { "bad integer", plist("<integer>12a</integer>") },
        { "bad date", plist("<date>yesterday</date>") },
        { "bad data", plist("<data>@@@@</data>") },
        { "unknown element", plist("<blob>1</blob>") },
        { "two values", plist("<string>a</string><string>b</string>") },
        { "no value", plist("") },
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(readPropertyList(c.data, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(PropertyListTest, ReadsFilesAndReportsMissingOnes)
{
    yomira::test::TempDir folder;
    const auto path = folder.file("list.plist");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read.
    std::ofstream(path) << plist("<string>ok</string>").toStdString();
    EXPECT_EQ(readPropertyListFile(QString::fromStdString(path.string())),
        QVariant(QStringLiteral("ok")));
    QString error;
    EXPECT_FALSE(readPropertyListFile(QString::fromStdString(folder.file("none").string()), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot read")));
}

} // namespace

TEST(PropertyListTest, WrittenListsReadBackAsTheyWere)
{
    const QDateTime date(QDate(2026, 12, 14), QTime(17, 30, 5), Qt::UTC);
    // An invalid read value means that the written one must come back equal. It is filled in where
    // the format keeps less than QVariant does: the int 42 returns as qint64, a local time as the
    // same moment in UTC, a string list as a plain list and a hash as a map. The smallest 64-bit
    // integer is written as a subtraction because its digits without the sign do not fit a signed
    // literal.
    const struct {
        const char* what;
        QVariant written;
        QVariant read; // when the reader gives it back in another type
    } cases[] = {
        { "Japanese text", QStringLiteral("食べる たべる <&> \"x\""), {} },
        { "empty string", QString(), {} },
        { "64-bit integers", QVariantList { qint64(-9223372036854775807LL - 1), qint64(8589934592LL) }, {} },
        { "narrow integer", 42, qint64(42) },
        { "real", 0.1, {} },
        { "booleans", QVariantList { true, false }, {} },
        { "date", date, {} },
        { "local date", date.toLocalTime(), date },
        { "data", QByteArray("\x00\x01\xff<", 4), {} },
        { "empty containers", QVariantMap { { "a", QVariantList {} }, { "b", QVariantMap {} } }, {} },
        { "nesting",
            QVariantMap { { "ActiveItems",
                QVariantList { QVariantMap { { "URLString", QStringLiteral("http://h/x.dz") },
                    { "ResumeInfo", QVariantMap { { "DownloadedLength", qint64(5) } } } } } } },
            {} },
        { "string list", QStringList { "a", "b" }, QVariantList { "a", "b" } },
        { "hash", QVariantHash { { "k", QStringLiteral("v") } }, QVariantMap { { "k", "v" } } },
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<QByteArray> bytes = writePropertyList(c.written, &error);
        ASSERT_TRUE(bytes) << c.what << ": " << error.toStdString();
        const std::optional<QVariant> read = readPropertyList(*bytes, &error);
        ASSERT_TRUE(read) << c.what << ": " << error.toStdString();
        EXPECT_EQ(*read, c.read.isValid() ? c.read : c.written) << c.what;
    }
}

TEST(PropertyListTest, RefusesValuesAListCannotHoldAndKeepsTheOldFile)
{
    // The point and the infinity sit inside a map and a list, so a refusal deep in a container
    // must make the whole write fail.
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        { "nothing", QVariant() },
        { "a point", QVariantMap { { "p", QPoint(1, 2) } } },
        { "infinity", QVariantList { std::numeric_limits<double>::infinity() } },
        { "invalid date", QDateTime() },
    };
    yomira::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("kept.plist").string());
    // Gives the file a known content that every refused write below must leave in place.
    ASSERT_TRUE(writePropertyListFile(path, QStringLiteral("old")));
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(writePropertyList(c.value, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_FALSE(writePropertyListFile(path, c.value)) << c.what;
        // Reading back after each failure shows that the file was neither emptied nor partly
        // overwritten.
        EXPECT_EQ(readPropertyListFile(path), QVariant(QStringLiteral("old"))) << c.what;
    }
    // The number 1 can be written, so only the missing folder can cause this failure.
    EXPECT_FALSE(writePropertyListFile(
        QString::fromStdString(folder.file("no/such/folder/x.plist").string()), 1));
}
