/*
 * Turns any integer into one of a fixed set of list names, and that name into a file path under
 * the data folder.
 */
#include "engine/index/EdictSubLists.h"

#include <array>

#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"

namespace {

constexpr std::array<const char*, 12> kSubListNames
    = { "kanji1", "kanji1Hira", "kanji2", "kanji2Hira", "kanji3", "kanji3Hira", "kanji4",
          "kanji4Hira", "kanji5", "kanji5Hira", "kanji6", "kanji6Hira" };

} // namespace

const char* edictSubListName(int n)
{
    const int count = static_cast<int>(kSubListNames.size());
    // In C++ % keeps the sign, so count is added before the second %: -1 gives 11, "kanji6Hira".
    return kSubListNames[((n % count) + count) % count];
}

std::string edictSubListPath(int n)
{
    if (gDataFolder.empty())
        return {};
    return joinedPath(gDataFolder, std::string("list/edict-") + edictSubListName(n) + ".list");
}
