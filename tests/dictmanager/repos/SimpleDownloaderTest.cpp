// The EDICT update: its address, status text and file name, and the whole road from the
// dictionaries table's row menu through the loopback server to an installed dictionary, with
// Cancel and a damaged file.

#include "dictmanager/repos/SimpleDownloader.h"

#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "app/DLStatusController.h"
#include "app/DictionaryWindowHooks.h"
#include "dictmanager/ArchiveTools.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/dictionaries/DictListData.h"
#include "mainwindow/dictionaries/DictTableMenu.h"
#include "support/DataSlice.h"
#include "support/LoopbackHttpServer.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// EUC-JP line beginnings: 食べ (in both slices) and 飲む (only in the new one).
const std::string kEat = "\xBF\xA9\xA4\xD9";
const std::string kDrink = "\xB0\xFB\xA4\xE0";

// These static functions are checked without a transfer: the text for the status window, the file
// name for the disk and the address to fetch.
TEST(SimpleDownloaderNames, StatusTextAddressAndFileName)
{
    // The received part has one decimal and the expected part is rounded to a whole number, with
    // 1048576 bytes to the megabyte. So 3670016 bytes of 10.6 MB read "3.5 MB of 11 MB ". An
    // expected length of 0 means unknown and leaves out the second half together with its closing
    // space.
    struct Progress {
        double received;
        double expected;
        QString text;
    };
    for (const Progress& c : std::initializer_list<Progress> {
             { 1048576, 5242880, u"1.0 MB of 5 MB "_s },
             { 1048576, 0, u"1.0 MB"_s },
             { 0, 5242880, u"0.0 MB of 5 MB "_s },
             { 3 * 1048576 + 524288, 10.6 * 1048576, u"3.5 MB of 11 MB "_s },
         })
        EXPECT_EQ(SimpleDownloader::progressText(c.received, c.expected), c.text) << c.received;

    // No stored name means that the suggestion cannot be used as a file name.
    struct Name {
        QString suggested;
        std::optional<QString> stored;
    };
    // What follows the last slash or backslash counts, so ../../etc/edict.gz stays in the download
    // folder as edict.gz. A .txt ending is dropped and .gz is kept. An empty name, "." and ".."
    // are refused, also when ".." is what remains of a path.
    for (const Name& c : std::initializer_list<Name> {
             { u"edict.gz"_s, u"edict.gz"_s },
             { u"edict.txt"_s, u"edict"_s },
             { u"../../etc/edict.gz"_s, u"edict.gz"_s },
             { u"..\\x\\enamdict.gz"_s, u"enamdict.gz"_s },
             { u""_s, std::nullopt },
             { u"."_s, std::nullopt },
             { u".."_s, std::nullopt },
             { u"dir/.."_s, std::nullopt },
         })
        EXPECT_EQ(SimpleDownloader::destinationName(c.suggested), c.stored) << c.suggested.toStdString();

    PrivateSettings settings;
    // Read before the setting is written, so this is the default address.
    EXPECT_EQ(SimpleDownloader::updateUrl(u"edict"_s),
        QUrl(u"https://ftp.edrdg.org/pub/Nihongo/edict.gz"_s));
    // This folder has no closing slash, while the fixture below sets one that has. Both must give
    // a single slash before the file name.
    defaultsSetObjectForKey(u"http://127.0.0.1:8/mirror"_s, u"MonashURL"_s);
    EXPECT_EQ(SimpleDownloader::updateUrl(u"edict"_s), QUrl(u"http://127.0.0.1:8/mirror/edict.gz"_s));
    // A name stays one segment of the folder.
    EXPECT_EQ(SimpleDownloader::updateUrl(u"../x?y"_s).toString(QUrl::FullyEncoded),
        u"http://127.0.0.1:8/mirror/..%2Fx%3Fy.gz"_s);
}

// The members at the end are built in order after the base class, whose center() the rows need.
// The menu refers to the rows, the table and the commands, so it comes last and is destroyed
// first.
class SimpleDownloaderTest : public CenterTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        // Points the update at the loopback server, so the name edict leads to /pub/edict.gz
        // there.
        defaultsSetObjectForKey(server.url(u"/pub/"_s).toString(), u"MonashURL"_s);
        table.setModel(&rows);
    }
    // The handler set by updateFromMenu is shared by all menus and captures this fixture, so it
    // must not outlive it.
    ~SimpleDownloaderTest() override { DictTableMenu::setEdictUpdate({}); }

    // The installed "edict": a slice of Debian's EDICT with the lines of 食べ.
    bool installOldEdict(const fs::path& edict)
    {
        writeSlice(edict, mWork.file("edict"), { kEat }, SIZE_MAX);
        // The order matters: the install starts a run, the run has to end, and only then does the
        // count tell whether the dictionary is there.
        const bool installed
            = center().installDict(qpath(mWork.file("edict")), u"edict"_s, nullptr)
            && waitForRun() && center().countDicts() == 1;
        // Alerts of this first install must not be counted by the test that follows.
        bridge->alerts.clear();
        return installed;
    }
    // Serves the gzip of a slice with the lines of 食べ and 飲む.
    void serveNewEdict(const fs::path& edict)
    {
        writeSlice(edict, mWork.file("new-edict"), { kEat, kDrink }, SIZE_MAX);
        // The path has to equal the one that the setting from SetUp gives for edict.
        server.addResponse(u"/pub/edict.gz"_s,
            { 200, { { "Content-Type", "application/x-gzip" } },
                LoopbackHttpServer::gzip(QByteArray::fromStdString(readFile(mWork.file("new-edict")))) });
    }
    // "Update edict" chosen in the row's menu; the update it started.
    SimpleDownloader* updateFromMenu()
    {
        // The handler writes to this local through a reference. That works because trigger() calls
        // it directly, before this function returns. A later call sets a new handler with its own
        // local.
        SimpleDownloader* started = nullptr;
        DictTableMenu::setEdictUpdate([this, &started](const QString& name) {
            started = startEdictUpdate(center(), name);
        });
        rows.doSort();
        // The row menu is built into the new QMenu and handed back, and it may be null. It has to
        // stay alive until the action has been triggered.
        const std::unique_ptr<QMenu> shown = menu.menuForRow(0, std::make_unique<QMenu>());
        // Found by object name, so a missing entry gives null here and a changed text fails the
        // check below instead.
        QAction* update = shown ? shown->findChild<QAction*>(u"updateEdict"_s) : nullptr;
        if (!update)
            return nullptr;
        EXPECT_EQ(update->text(), u"Update edict"_s);
        update->trigger();
        return started;
    }
    // Looks the window up anew at each call, so no pointer to a closed window is kept. Null means
    // that no status window is showing.
    static DLStatusController* statusWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* status = qobject_cast<DLStatusController*>(window); status && status->isVisible())
                return status;
        }
        return nullptr;
    }
    // A new output for each search keeps earlier results out of this one.
    bool found(const QString& word)
    {
        CStyleTextHandler output(0x10000, 100);
        return center().doSearch(word, output, nullptr) > 0;
    }

    TempDir mWork;
    LoopbackHttpServer server;
    DictListData rows { center() };
    QTableView table;
    DictTableCommands noCommands;
    DictTableMenu menu { rows, table, noCommands };
};

TEST_F(SimpleDownloaderTest, UpdateFromTheRowMenuInstallsTheNewFile)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    ASSERT_TRUE(installOldEdict(edict));
    // The word must be missing first, otherwise finding it at the end would not prove that the new
    // file was installed.
    ASSERT_FALSE(found(u"飲む"_s));
    serveNewEdict(edict);
    // Slow enough to see the window while the file arrives.
    server.setPacing(200, 100);

    SimpleDownloader* update = updateFromMenu();
    ASSERT_NE(update, nullptr);
    std::optional<bool> installed;
    // An optional tells "not finished yet" from "finished with false". The later wait for a value
    // keeps this local alive until the signal has come.
    QObject::connect(update, &SimpleDownloader::finished, [&](bool ok) { installed = ok; });
    ASSERT_TRUE(waitUntil([] { return statusWindow() && statusWindow()->statusText().contains(u" MB"_s); }));
    DLStatusController* status = statusWindow();
    EXPECT_EQ(status->windowTitle(), u"Dictionary Update"_s);
    EXPECT_EQ(status->title(), u"Downloading edict..."_s);
    EXPECT_EQ(status->buttonTitle(), u"Cancel"_s);
    // Copied while the update runs, because the path is needed after the end to see that the
    // folder is gone.
    const QString folder = update->temporaryFolder();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    grabWhenAsked(*status, u"edict-update-status"_s);

    ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }, std::chrono::seconds(120)));
    EXPECT_TRUE(*installed);
    EXPECT_TRUE(bridge->messages().filter(u"Fail"_s).isEmpty()) << bridge->messages().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(statusWindow(), nullptr);
    // The center's run has to end before the list and the searches can show the new file.
    ASSERT_TRUE(waitForRun());
    // Still one entry: the update replaces the dictionary and does not add a second one.
    EXPECT_EQ(listed(), std::vector<std::string> { "edict" });
    EXPECT_TRUE(found(u"飲む"_s));
    EXPECT_TRUE(found(u"食べる"_s));
}

// A held transfer of a 5 MB file: the status counts megabytes of the reported length, and
// Cancel removes the folder and installs nothing.
TEST_F(SimpleDownloaderTest, CancelDuringAHeldTransferInstallsNothing)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    ASSERT_TRUE(installOldEdict(edict));
    const std::string before = readFile(dicts() / "edict");
    server.addResponse(u"/pub/edict.gz"_s, { 200, {}, QByteArray(5242880, 'x') });
    // The first piece is exactly 1048576 of 5242880 bytes, and 3 seconds pass before the next.
    // That holds the text at "1.0 MB of 5 MB " long enough to be seen and to press Cancel.
    server.setPacing(1048576, 3000);

    SimpleDownloader* update = updateFromMenu();
    ASSERT_NE(update, nullptr);
    std::optional<bool> installed;
    QObject::connect(update, &SimpleDownloader::finished, [&](bool ok) { installed = ok; });
    ASSERT_TRUE(waitUntil([] {
        return statusWindow() && statusWindow()->statusText() == u"1.0 MB of 5 MB "_s;
    }));
    grabWhenAsked(*statusWindow(), u"edict-update-status-held"_s);
    const QString folder = update->temporaryFolder();
    // The partial file must exist before the click, or its absence afterwards would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(update->downloadPath()));
    auto* cancel = statusWindow()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();

    // Cancel also ends in the finished signal, with false, so a listener hears of each outcome the
    // same way.
    ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }));
    EXPECT_FALSE(*installed);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(statusWindow(), nullptr);
    // Only the first install's own report, which may come late.
    EXPECT_EQ(bridge->messages().filter(u"successfully installed"_s), bridge->messages());
    EXPECT_EQ(readFile(dicts() / "edict"), before);
    EXPECT_EQ(center().countDicts(), 1);
}

TEST_F(SimpleDownloaderTest, AFileThatDoesNotUnpackLeavesTheInstalledDictionary)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    ASSERT_TRUE(installOldEdict(edict));
    const std::string before = readFile(dicts() / "edict");
    // A gzip header followed by damage.
    server.addResponse(u"/pub/edict.gz"_s,
        { 200, {}, LoopbackHttpServer::gzip("x").left(10) + QByteArray(4000, '\x7f') });
    server.setPacing(1000, 50);

    // A QPointer becomes null when the update is deleted, so the wait below can test it at each
    // turn.
    const QPointer<SimpleDownloader> update = updateFromMenu();
    ASSERT_NE(update, nullptr);
    std::optional<bool> installed;
    QString folder;
    QObject::connect(update, &SimpleDownloader::finished, [&](bool ok) { installed = ok; });
    // The condition also picks up the folder's path while the update is alive. The slow pacing,
    // about 4000 bytes in pieces of 1000, leaves time for that.
    ASSERT_TRUE(waitUntil([&] {
        if (update && folder.isEmpty())
            folder = update->temporaryFolder();
        return installed.has_value();
    }));
    EXPECT_FALSE(*installed);
    // Besides the first install's own report, which may come late.
    EXPECT_EQ(bridge->messages().filter(u"Fail"_s), QStringList { u"Fail to Unzip gz file.."_s });
    // An empty path would make the next check pass without meaning anything.
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readFile(dicts() / "edict"), before);
    EXPECT_EQ(listed(), std::vector<std::string> { "edict" });
}

// The downloader is used directly, without the menu or an installed dictionary. No earlier report
// can mix in, so the alerts can be counted exactly and the center must still be empty at the end.
TEST_F(SimpleDownloaderTest, ATransferFailureIsReportedAndCleanedUp)
{
    server.addResponse(u"/pub/gone.gz"_s, { 404, {}, "missing" });
    SimpleDownloader downloader(center(), makeUpdateStatusWindow());
    std::optional<bool> installed;
    QObject::connect(&downloader, &SimpleDownloader::finished, [&](bool ok) { installed = ok; });
    downloader.runDownloadThread(server.url(u"/pub/gone.gz"_s));
    ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }));
    EXPECT_FALSE(*installed);
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->alerts[0].message.startsWith(u"Download did fail with error."_s));
    EXPECT_EQ(statusWindow(), nullptr);
    EXPECT_EQ(center().countDicts(), 0);
}

} // namespace
