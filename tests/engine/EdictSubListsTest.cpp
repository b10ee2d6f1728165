/*
 * Checks how an index becomes a sub-list name and then a file path under the data folder, with an
 * empty path while that folder is unset.
 */
#include "engine/index/EdictSubLists.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTestSupport.h"
#include "util/files/DataFolder.h"

namespace {

TEST(EdictSubLists, NamesRepeatEveryTwelve)
{
    const std::vector<std::pair<int, std::string>> cases = {
        { 0, "kanji1" },
        { 1, "kanji1Hira" },
        { 6, "kanji4" },
        { 11, "kanji6Hira" },
        { 12, "kanji1" },
        { 13, "kanji1Hira" },
        { -1, "kanji6Hira" },
    };
    for (const auto& [index, name] : cases)
        EXPECT_EQ(edictSubListName(index), name) << index;
}

TEST(EdictSubLists, PathsLieInTheListFolderOfTheDataFolder)
{
    {
        // The inner block ends this override before the next one begins.
        const yomira::test::ScopedGlobal unset(gDataFolder, std::string());
        EXPECT_EQ(edictSubListPath(0), "");
    }
    const yomira::test::ScopedGlobal folder(gDataFolder, "/home/user/.local/share/Yomira/");
    EXPECT_EQ(edictSubListPath(0), "/home/user/.local/share/Yomira/list/edict-kanji1.list");
    // 15 wraps to 3: 3 / 2 = 1, the second kanji number, and the odd index adds Hira.
    EXPECT_EQ(edictSubListPath(15), "/home/user/.local/share/Yomira/list/edict-kanji2Hira.list");
}

} // namespace
