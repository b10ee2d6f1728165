// One open data file per dictionary, shared by its searches: a file cut or replaced under it
// fails the search that notices (logged by name, and failed as unreadable rather than as
// nothing found), and a later search reads the file afresh.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DictzipFixture.h"
#include "StarDictTestSupport.h"
#include "formats/stardict/StarDict.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

// A dictionary of 300 entries, its text in a dictzip file of small chunks when zipped.
std::filesystem::path writeDictionary(const std::filesystem::path& folder, bool zipped)
{
    const auto plain = writeStarDict(folder, "cut", numberedEntries(300));
    if (!zipped)
        return plain;
    DictzipOptions options;
    options.chunkLength = 500;
    const std::filesystem::path data = plain.string() + ".dz";
    writeFile(data, makeDictzip(readFile(plain), options));
    std::filesystem::remove(plain);
    return data;
}

constexpr int32_t kFailed = -1;

// The entries found, or kFailed when the search failed for a file it could not read.
int32_t countFound(StarDict& dict, const std::string& query, std::string* reason = nullptr)
{
    int32_t count = 0;
    try {
        searchText(dict, query, SearchMode::AnyMatch, &count);
    } catch (const DictReadError& error) {
        if (reason)
            *reason = error.what();
        return kFailed;
    }
    return count;
}

} // namespace

TEST(StarDictDataFile, ACutOrReplacedFileFailsTheSearchThatNoticesByName)
{
    enum class Change { Cut, Replaced };
    struct Case {
        const char* name;
        bool zipped;
        Change change;
    };
    const Case cases[] = { { "plain cut", false, Change::Cut },
        { "dictzip cut", true, Change::Cut }, { "plain replaced", false, Change::Replaced },
        { "dictzip replaced", true, Change::Replaced } };
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = writeDictionary(dir.path(), c.zipped);
        const std::string original = readFile(path);
        StarDict dict(path.c_str());
        ASSERT_TRUE(dict.MakeIndex(nullptr)) << c.name;
        ASSERT_EQ(countFound(dict, "w002"), 100) << c.name;

        if (c.change == Change::Cut) {
            std::filesystem::resize_file(path, original.size() / 3);
        } else {
            writeFile(path.string() + ".new", original);
            std::filesystem::rename(path.string() + ".new", path);
        }
        MessageCapture messages;
        std::string reason;
        EXPECT_EQ(countFound(dict, "w002", &reason), kFailed) << c.name;
        EXPECT_EQ(reason, "cannot read " + path.filename().string()) << c.name;
        ASSERT_FALSE(messages.lines().isEmpty()) << c.name;
        EXPECT_TRUE(messages.lines().front().contains(QString::fromStdString(path.string())))
            << c.name << ": " << messages.lines().front().toStdString();

        // Whole again (or still): the next search opens it afresh and finds everything.
        writeFile(path.string() + ".new", original);
        std::filesystem::rename(path.string() + ".new", path);
        EXPECT_EQ(countFound(dict, "w002"), 100) << c.name;
    }
}

TEST(StarDictDataFile, SearchesOnThreadsSurviveTheFileBeingCutUnderThem)
{
    TempDir dir;
    const auto path = writeDictionary(dir.path(), true);
    const std::string original = readFile(path);
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));

    std::atomic<bool> done = false;
    std::atomic<int> wrongCounts = 0;
    std::vector<std::thread> searchers;
    for (int i = 0; i < 3; ++i) {
        searchers.emplace_back([&] {
            while (!done) {
                // Whatever the file holds at the moment, a search either fails for it or finds
                // what exists, never more.
                const int32_t found = countFound(dict, "w001");
                if (found < kFailed || found > 100)
                    ++wrongCounts;
            }
        });
    }
    {
        // The searchers' warnings are dropped: the capture's list is not for several threads.
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        for (int round = 0; round < 30; ++round) {
            std::filesystem::resize_file(path, original.size() / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            writeFile(path, original);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
        for (std::thread& searcher : searchers)
            searcher.join();
        qInstallMessageHandler(previous);
    }
    EXPECT_EQ(wrongCounts, 0);
    // The file whole again: after at most one search that notices the last change, all is found.
    countFound(dict, "w001");
    EXPECT_EQ(countFound(dict, "w001"), 100);
}
