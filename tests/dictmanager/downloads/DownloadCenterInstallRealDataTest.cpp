/*
 * Takes one real dictionary through the whole chain: convert, pack, serve over a local HTTP
 * server, download, install and search. The download list hands the finished file to its
 * dictionary handler, which passes it to a DownloadInstaller working on the fixture's dictionary
 * center. The handler's answer comes back as a signal, and the test waits for that before it looks
 * at the installed files.
 */
#include "dictmanager/downloads/DownloadCenter.h"

#include <filesystem>

#include <QDir>

#include <gtest/gtest.h>

#include "DictCenterSupport.h"
#include "dictmanager/ArchiveTools.h"
#include "dictmanager/install/DownloadInstaller.h"
#include "engine/styled/StyleTextHandler.h"
#include "support/LoopbackHttpServer.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// Separate folders keep the converted files, the served archive and the download apart, so the
// installer can only find what was really downloaded.
class DownloadCenterInstallRealData : public CenterTest {
protected:
    TempDir mWork;
    TempDir mServed;
    TempDir mDownloads;
};

} // namespace

// Debian's freedict-jpn-eng converted to StarDict and packed as the StarDict pages serve it:
// downloaded with "dict:autoInstall" on, it is installed and answers a search.
TEST_F(DownloadCenterInstallRealData, AFinishedStarDictArchiveIsInstalledAndSearches)
{
    YOMIRA_REQUIRE_REAL_DATA(index, "freedict-jpn-eng.index");
    YOMIRA_REQUIRE_REAL_DATA(data, "freedict-jpn-eng.dict.dz");
    ASSERT_TRUE(runTool(QStringLiteral(YOMIRA_DICTD2STARDICT_PROGRAM),
        { qpath(index), qpath(data), qpath(mWork.path()) }));
    std::string converted;
    // The converter chooses the name of its output folder, so it is read back from disk. The same
    // name is expected again below the installed dictionaries.
    for (const auto& entry : fs::directory_iterator(mWork.path())) {
        if (entry.is_directory())
            converted = entry.path().filename().string();
    }
    ASSERT_FALSE(converted.empty());
    const std::string archive = "stardict-freedict-jpn-eng.tar.bz2";
    ASSERT_TRUE(makeTar(mServed.file(archive), mWork.path(), { converted }));

    defaultsSetBoolForKey(1, QStringLiteral("dict:autoInstall"));
    LoopbackHttpServer server(qpath(mServed.path()));
    DownloadCenter downloads;
    downloads.setDownloadsFolder(qpath(mDownloads.path()));
    downloads.setDictionaryHandler([this](const QUrl& url, const QString& path) {
        return DownloadInstaller(center()).handleDictionary(url, path);
    });
    // Empty means no answer yet, which a plain bool could not tell from a refusal.
    std::optional<bool> installed;
    QObject::connect(&downloads, &DownloadCenter::dictionaryHandled,
        [&](const DownloadHistoryItem&, bool answer) { installed = answer; });
    const DownloadHistoryItem item
        = downloads.downloadURL(server.url(QString::fromStdString("/" + archive)));
    // Installing follows the transfer, so waiting for the Finished status would be too early.
    ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }, std::chrono::seconds(120)));
    EXPECT_TRUE(*installed);
    EXPECT_EQ(item.status(), DownloadHistoryItem::Finished);
    EXPECT_EQ(item.downloadedFilePath(), qpath(mDownloads.file(archive)));
    ASSERT_TRUE(fs::exists(dicts() / "stardict" / converted));
    ASSERT_EQ(center().countDicts(), 1);

    CStyleTextHandler output(0x10000, 100);
    EXPECT_GT(center().doSearch(QStringLiteral("食べる"), output, nullptr), 0);
    EXPECT_NE(std::string(output.GetText()).find("to eat"), std::string::npos);
}
