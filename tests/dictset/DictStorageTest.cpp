#include "dictset/DictStorage.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "support/DictionaryFolders.h"
#include "support/TestSupport.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The files an indexed text dictionary leaves beside itself, the pair and key lists included.
const std::vector<std::string> kMadeSuffixes { ".idxn", ".idxn-grams", ".idxn-keys", ".idxl",
    ".idx", ".idx-grams" };

void writeDictionary(const fs::path& path)
{
    std::ofstream(path) << "data\n";
    for (const std::string& suffix : kMadeSuffixes)
        std::ofstream(path.string() + suffix) << "made\n";
}

} // namespace

// Whether deleted or moved into Unused, nothing made from the dictionary stays in Dicts; a
// neighbour whose name only begins the same is left alone.
TEST(DictStorage, TheFilesMadeFromADictionaryGoWithIt)
{
    TempDir data;
    TempDir system;
    const fs::path dicts = data.path() / "Dicts";
    fs::create_directories(dicts);
    const ScopedDictionaryFolders folders(dicts, system.path());
    std::ofstream(dicts / "names2") << "neighbour\n";
    std::ofstream(dicts / "names2.idxn-grams") << "neighbour's\n";

    for (const bool moveToUnused : { false, true }) {
        writeDictionary(dicts / "names");
        ASSERT_TRUE(removeDictFiles(QString::fromStdString((dicts / "names").string()), moveToUnused))
            << moveToUnused;
        EXPECT_FALSE(fs::exists(dicts / "names"));
        for (const std::string& suffix : kMadeSuffixes) {
            EXPECT_FALSE(fs::exists(dicts / ("names" + suffix))) << suffix << " " << moveToUnused;
            EXPECT_EQ(fs::exists(dicts / "Unused" / ("names" + suffix)), moveToUnused) << suffix;
        }
        EXPECT_TRUE(fs::exists(dicts / "names2"));
        EXPECT_TRUE(fs::exists(dicts / "names2.idxn-grams"));
    }
    EXPECT_TRUE(fs::exists(dicts / "Unused" / "names"));
}
