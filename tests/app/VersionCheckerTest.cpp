/*
 * Tests the update check from the version comparison to the archive in the downloads folder. The
 * first tests call the free functions for versions, addresses, file names and dates with tables of
 * cases. The others drive a VersionChecker against a local HTTP server: offer() publishes a
 * version list, check() fetches it and waits for the finished signal, and the scripted bridge
 * answers the alerts and records them. What a test then examines is the alerts shown, the paths
 * requested, the stored next check date and the files left on disk.
 */
#include "app/VersionChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/DLStatusController.h"
#include "dictset/FakeUiBridge.h"
#include "support/LoopbackHttpServer.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNextCheck = u"app:nextCheckDate"_s;

// Builds a version list with two programs in it. The entry com.other offers 9.9.9, so a reader
// that took the first version it met would give the wrong answer. The arguments go into the XML
// unescaped and must not contain characters such as & or <.
QByteArray versionList(const QString& version, const QString& url)
{
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>com.other</key><dict><key>version</key><string>9.9.9</string></dict>
  <key>com.yomirax</key><dict>
    <key>version</key><string>%1</string>
    <key>url</key><string>%2</string>
  </dict>
</dict></plist>
)"_s.arg(version, url))
        .toUtf8();
}

// One check against the loopback server: private settings, a running version of 1.2.3, alerts
// answered from a script and a downloads folder of its own.
class VersionCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(downloads.isValid());
        // The application version belongs to the whole process, so the old one is kept here and
        // put back in TearDown.
        mVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(u"1.2.3"_s);
        checker.setDownloadsFolder(downloads.path());
        checker.setReveal([this](const QString& path) { revealed << path; });
        // The finished signal is what ends the wait in check(). It sets done but nothing clears
        // it, so a test that checks more than once has to reset done itself.
        QObject::connect(&checker, &VersionChecker::finished, [this] { done = true; });
    }
    void TearDown() override { QCoreApplication::setApplicationVersion(mVersion); }

    void offer(const QString& version, const QString& url)
    {
        server.addResponse(u"/version"_s, { 200, {}, versionList(version, url) });
    }
    // Runs one check to its end, including a download if the scripted answer asks for one. A
    // failed assertion here leaves only this helper; the calling test goes on.
    void check(bool userAsked, const QUrl& list)
    {
        checker.checkVersion(list, userAsked);
        ASSERT_TRUE(QTest::qWaitFor([this] { return done; }, 20000));
    }
    QStringList downloaded() const { return QDir(downloads.path()).entryList(QDir::Files); }

    // The order of these members matters: the private settings and the installed bridge are in
    // place before checker is built, and they outlive it because members are destroyed in reverse
    // order.
    PrivateSettings settings;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    LoopbackHttpServer server;
    QTemporaryDir downloads;
    VersionChecker checker;
    QStringList revealed;
    bool done = false;
    QString mVersion;
};

// The first part that differs decides, and a missing part does not make the offer newer. For
// 1.2.10 against 1.3.0 the second parts, 2 and 3, settle it; weights of 100, 10 and 1 would give
// 130 for both.
TEST(VersionNumbers, ComparedPartByPart)
{
    const struct {
        const char* running;
        const char* offered;
        bool modifier;
        bool upToDate;
    } cases[] = {
        { "1.2.3", "1.2.3", false, true },
        { "2.0", "1.9.9", false, true },
        { "1.2.10", "1.3.0", false, false }, // a weighted sum called these equal
        { "1.10.0", "2.0.0", false, false },
        { "1.2.3", "1.2.4", false, false },
        { "1.2.3", "1.2", false, true },
        { "1.2.3", "1.2.3", true, false }, // a held key offers the same version again
        { "1.2.3", "", false, false },
        { "1.2.3", "x.y", false, true },
        { "1.2.3", "1.3.0beta", false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isUpToDate(QString::fromLatin1(c.running), QString::fromLatin1(c.offered), c.modifier),
            c.upToDate)
            << c.running << " against " << c.offered;
    // Only the leading digits of a part count, so "7-rc1" is read as 7.
    EXPECT_EQ(parseVersionNumber(u"4.12.7-rc1"_s), (VersionNumber { 4, 12, 7 }));
}

TEST(UpdateAddresses, HttpsOnlyButLoopback)
{
    const struct {
        const char* url;
        bool permitted;
    } cases[] = {
        { "https://yomirax.com/yomira/version", true },
        { "http://yomirax.com/yomira/version", false },
        { "http://127.0.0.1:8080/version", true },
        { "http://localhost/version", true },
        { "http://[::1]/version", true },
        { "http://127.0.0.1.evil.example/version", false },
        { "ftp://yomirax.com/version", false },
        { "file:///etc/passwd", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPermittedUpdateUrl(QUrl(QString::fromLatin1(c.url))), c.permitted) << c.url;
}

// Only the last path component is kept, with both slash and backslash as separators, control
// characters are dropped and a final ".txt" is cut off. If that leaves nothing usable, as with
// ".txt" or "dir/..", the name is update.zip.
TEST(UpdateAddresses, ServerFileNamesBecomeSafeBaseNames)
{
    const struct {
        const char* suggested;
        const char* name;
    } cases[] = {
        { "Yomira.zip.txt", "Yomira.zip" },
        { "Yomira.zip", "Yomira.zip" },
        { "../../.bashrc", ".bashrc" },
        { "/etc/passwd", "passwd" },
        { "..\\..\\evil.zip", "evil.zip" },
        { "bad\x01\nname.zip", "badname.zip" },
        { "", "update.zip" },
        { ".", "update.zip" },
        { "..", "update.zip" },
        { "dir/..", "update.zip" },
        { ".txt", "update.zip" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateArchiveFileName(QString::fromLatin1(c.suggested)), QString::fromLatin1(c.name))
            << c.suggested;
}

// The stored date moves by the difference between the two intervals, where 0, 1 and 2 stand for 1,
// 7 and 30 days. From 1 to 2 that is 23 days, so 10 December becomes 2 January.
TEST(UpdateSchedule, IntervalChangesMoveTheStoredDate)
{
    const PrivateSettings settings;
    const struct {
        int from;
        int to;
        const char* before;
        const char* after;
    } cases[] = {
        { 1, 2, "2026-12-10 19:10:00 +0000", "2027-01-02 19:10:00 +0000" }, // 7 to 30 days
        { 2, 0, "2026-12-10 19:10:00 +0000", "2026-11-11 19:10:00 +0000" }, // 30 to 1 day
        { 0, 1, "2026-12-10 21:10:00 +0200", "2026-12-16 19:10:00 +0000" },
        { 9, 1, "2026-12-10 19:10:00 +0000", "2026-12-16 19:10:00 +0000" }, // 9 counts as 1 day
    };
    for (const auto& c : cases) {
        defaultsSetIntegerForKey(c.from, u"app:updateCheckInterval"_s);
        defaultsSetObjectForKey(QString::fromLatin1(c.before), kNextCheck);
        // This call must find the old interval still stored, since it needs both to work out the
        // shift. It then stores the new one, which the last expectation in the loop reads back.
        moveNextCheckDate(c.to);
        EXPECT_EQ(defaultsObjectForKey(kNextCheck).toString(), QString::fromLatin1(c.after))
            << c.from << " to " << c.to;
        EXPECT_EQ(defaultsIntegerForKey(u"app:updateCheckInterval"_s), c.to);
    }
    // An invalid QVariant leaves no date under the key, and a change of interval must not invent
    // one.
    defaultsSetObjectForKey(QVariant(), kNextCheck);
    moveNextCheckDate(0);
    EXPECT_FALSE(defaultsObjectForKey(kNextCheck).isValid()) << "no date stored, none made";
    EXPECT_FALSE(parseCheckDate(u"next week"_s));
}

TEST_F(VersionCheckerTest, AnOfferIgnoredSchedulesTheNextCheckAWeekAhead)
{
    offer(u"2.0.0"_s, server.url(u"/Yomira.dmg"_s).toString());
    bridge->answers = { kAlertFirstButton }; // Ignore
    const QDateTime before = QDateTime::currentDateTimeUtc();
    check(true, server.url(u"/version"_s));

    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->alerts[0].message.startsWith(u"A new version of Yomira is available!"_s));
    EXPECT_TRUE(bridge->alerts[0].message.contains(u"Yomira 2.0.0 now?"_s));
    EXPECT_EQ(bridge->alerts[0].buttons, (QStringList { u"Ignore"_s, u"Download"_s }));
    const std::optional<QDateTime> next = parseCheckDate(defaultsObjectForKey(kNextCheck).toString());
    ASSERT_TRUE(next);
    // A week is 604800 seconds. The five seconds of tolerance cover the time the check itself
    // takes, because before was read ahead of it.
    EXPECT_NEAR(before.secsTo(*next), 7 * 86400, 5);
    EXPECT_EQ(server.requestedPaths(), QStringList { u"/version"_s }) << "nothing downloaded";
}

// The same up-to-date answer is given to a check the user asked for and to an automatic one. Only
// the first may show a message, but both set the next date.
TEST_F(VersionCheckerTest, UpToDateIsSaidOnlyToTheUser)
{
    for (const bool userAsked : { true, false }) {
        bridge->alerts.clear();
        done = false;
        // Cleared in each pass, so the date found at the end can only come from this check.
        defaultsSetObjectForKey(QVariant(), kNextCheck);
        offer(u"1.2.3"_s, server.url(u"/Yomira.zip"_s).toString());
        check(userAsked, server.url(u"/version"_s));
        EXPECT_EQ(bridge->messages().size(), userAsked ? 1 : 0);
        if (userAsked) {
            EXPECT_TRUE(bridge->messages()[0].contains(u"Current version of Yomira is up to date."_s));
        }
        EXPECT_TRUE(parseCheckDate(defaultsObjectForKey(kNextCheck).toString())) << "scheduled";
    }
}

// Each address in the list fails in its own way, and each is tried as a user's check and as an
// automatic one. The user gets one message, the automatic check stays silent, and the stored date
// must come out unchanged.
TEST_F(VersionCheckerTest, FailedChecksLeaveTheScheduleAlone)
{
    const QString stored = u"2026-12-10 19:10:00 +0000"_s;
    server.addResponse(u"/html"_s, { 200, {}, "<html><body>moved</body></html>" });
    // The length is given explicitly: eight characters of header and three more bytes make 11.
    server.addResponse(u"/binary"_s, { 200, {}, QByteArray("bplist00\xd1\x01\x02", 11) });
    // The version here is an external entity that points to a local file. The list has to be
    // rejected as a whole, not read with the entity filled in.
    server.addResponse(u"/entity"_s, { 200, {}, R"(<?xml version="1.0"?>
<!DOCTYPE plist [ <!ENTITY v SYSTEM "file:///etc/hostname"> ]>
<plist version="1.0"><dict><key>com.yomirax</key><dict><key>version</key><string>&v;</string>
<key>url</key><string>https://example.org/a.zip</string></dict></dict></plist>)" });
    server.addResponse(u"/gone"_s, { 404, {}, "missing" });
    // The list itself arrives without trouble and offers a higher version. It fails because the
    // download address is plain HTTP on a host that is not loopback.
    server.addResponse(u"/plain-http-offer"_s,
        { 200, {}, versionList(u"9.0.0"_s, u"http://example.org/Yomira.zip"_s) });
    const QUrl refused(u"http://127.0.0.1:%1/version"_s.arg(LoopbackHttpServer::refusedPort()));
    const QUrl lists[] = { refused, server.url(u"/html"_s), server.url(u"/binary"_s),
        server.url(u"/entity"_s), server.url(u"/gone"_s), server.url(u"/plain-http-offer"_s),
        QUrl(u"http://example.org/version"_s) };
    for (const QUrl& list : lists) {
        for (const bool userAsked : { true, false }) {
            bridge->alerts.clear();
            done = false;
            // Stored again before each check, so a date changed by one case cannot hide or cause a
            // failure in the next.
            defaultsSetObjectForKey(stored, kNextCheck);
            check(userAsked, list);
            EXPECT_EQ(bridge->messages().size(), userAsked ? 1 : 0) << list.toString().toStdString();
            if (userAsked && !bridge->messages().isEmpty()) {
                EXPECT_TRUE(bridge->messages()[0].startsWith(u"The version check was unsuccessful."_s));
            }
            EXPECT_EQ(defaultsObjectForKey(kNextCheck).toString(), stored) << list.toString().toStdString();
        }
    }
}

TEST_F(VersionCheckerTest, DownloadLeavesTheArchiveInTheDownloadsFolder)
{
    // Six megabytes make it likely that progress is reported while part of the file is still to
    // come. The fixed seed gives the same bytes in each run, and fillRange counts in 32-bit words,
    // hence the division by 4.
    QByteArray archive(6 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(76);
    generator.fillRange(reinterpret_cast<quint32*>(archive.data()), archive.size() / 4);
    // The list names a .dmg, but the server is set up for the .zip of the same base name, and that
    // is the path the checker requests.
    offer(u"2.0.0"_s, server.url(u"/Yomira.dmg"_s).toString());
    server.addResponse(u"/Yomira.zip"_s,
        { 200, { { "Content-Disposition", "attachment; filename=\"Yomira.zip.txt\"" } }, archive });
    // Takes the name the archive would get, so the download has to settle for "Yomira 1.zip". The
    // empty file must also survive.
    QFile(QDir(downloads.path()).filePath(u"Yomira.zip"_s)).open(QIODevice::WriteOnly);
    bridge->answers = { kAlertSecondButton }; // Download

    QString temporary;
    bool grabbed = false;
    QObject::connect(&checker, &VersionChecker::downloadProgressed, [&](double received, double expected) {
        // Noted during the download, as the test needs the path later to see that the folder is
        // gone.
        temporary = checker.temporaryFolder();
        EXPECT_EQ(checker.statusController()->title(), u"Downloading update..."_s);
        EXPECT_EQ(expected, archive.size());
        // The status text is examined once, at a report that comes before the last byte.
        if (grabbed || received >= expected)
            return;
        grabbed = true;
        EXPECT_TRUE(checker.statusController()->statusText().endsWith(u" MB of 6 MB "_s));
        if (const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR"); !folder.isEmpty())
            checker.statusController()->grab().save(QDir(folder).filePath(u"update-download.png"_s));
    });
    check(true, server.url(u"/version"_s));

    EXPECT_EQ(server.requestedPaths(), (QStringList { u"/version"_s, u"/Yomira.zip"_s }));
    EXPECT_EQ(downloaded(), (QStringList { u"Yomira 1.zip"_s, u"Yomira.zip"_s })) << "a free name";
    QFile result(QDir(downloads.path()).filePath(u"Yomira 1.zip"_s));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_TRUE(result.readAll() == archive) << "byte-identical";
    EXPECT_EQ(revealed, QStringList { result.fileName() });
    // The first message is the offer, the second the note that the download is finished.
    ASSERT_EQ(bridge->messages().size(), 2);
    EXPECT_TRUE(bridge->messages()[1].startsWith(u"Please find new Yomira in your download folder"_s));
    // An empty path would mean that no progress was ever reported, and then the checks inside the
    // handler would not have run at all.
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temporary)) << "the temporary folder is removed";
    EXPECT_EQ(checker.statusController(), nullptr);
}

TEST_F(VersionCheckerTest, CancelledOrFailedDownloadsLeaveNothing)
{
    offer(u"2.0.0"_s, server.url(u"/Yomira.dmg"_s).toString());
    // The request is received but not answered, which keeps the download running until the test
    // cancels it.
    server.addSilentPath(u"/Yomira.zip"_s);
    bridge->answers = { kAlertSecondButton };
    // Called directly because check() would wait for an end that only cancelDownload() brings
    // about.
    checker.checkVersion(server.url(u"/version"_s), true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestedPaths().size() == 2; }, 20000));
    ASSERT_NE(checker.statusController(), nullptr);
    const QString temporary = checker.temporaryFolder();
    EXPECT_TRUE(QFileInfo(temporary).isDir());
    // In Qt's permission flags the mask 0x0077 covers the group and other bits, so neither may
    // have any access.
    EXPECT_EQ(QFile::permissions(temporary) & 0x0077, 0) << "private to the user";
    EXPECT_EQ(checker.statusController()->buttonTitle(), u"Cancel"_s);
    checker.cancelDownload();
    // No event loop runs between the cancel and this line: finished has to be emitted, and the
    // folder removed, before cancelDownload() returns.
    EXPECT_TRUE(done);
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_EQ(bridge->messages().size(), 1) << "no alert for Cancel";
    EXPECT_TRUE(downloaded().isEmpty());

    // A second checker with a flag of its own, since done is already true from the cancelled
    // download.
    VersionChecker failing;
    failing.setDownloadsFolder(downloads.path());
    bool failed = false;
    QObject::connect(&failing, &VersionChecker::finished, [&] { failed = true; });
    server.addResponse(u"/broken.zip"_s, { 500, {}, "partial" });
    // The .txt address is requested as /broken.zip, the path that answers with status 500.
    offer(u"2.0.0"_s, server.url(u"/broken.txt"_s).toString());
    bridge->alerts.clear();
    bridge->answers = { kAlertSecondButton };
    failing.checkVersion(server.url(u"/version"_s), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, 20000));
    ASSERT_EQ(bridge->messages().size(), 2);
    EXPECT_TRUE(bridge->messages()[1].startsWith(u"Download did fail with error.\n\n"_s));
    // The message must be longer than its fixed opening, so some reason follows it.
    EXPECT_GT(bridge->messages()[1].size(), u"Download did fail with error.\n\n"_s.size()) << "the reason";
    EXPECT_TRUE(downloaded().isEmpty());
}

} // namespace
