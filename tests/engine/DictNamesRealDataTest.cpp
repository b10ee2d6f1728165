/*
 * Runs the name functions on real dictionary files: language pairs are read from the paths of
 * dictd files, and titles from the first lines of EDICT files. The header lines are EUC-JP, so
 * they are converted to Shift-JIS before the title is taken.
 */
#include "engine/names/DictNames.h"

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "support/TestSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The first line of an EUC-JP file in the engine's Shift-JIS, as the loaders convert it.
std::string firstLineInShiftJIS(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened leaves the line empty.
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);
    const auto text
        = createCFStringFromBytes(line.data(), static_cast<int64_t>(line.size()), Encoding::EUCJP);
    // A failed conversion gives an empty string, which the title test rejects before looking for a
    // title.
    return text ? yomira::test::sjis(text->toStdString()) : std::string();
}

} // namespace

TEST(DictNamesRealData, LanguagesOfTheDictdFiles)
{
    const struct {
        const char* file;
        int16_t source;
        int16_t target;
    } cases[] = {
        { "freedict-jpn-eng.dict.dz", 1, 0 },
        { "freedict-jpn-rus.dict.dz", 1, 7 },
        { "freedict-eng-rus.dict.dz", 0, 7 },
    };
    for (const auto& c : cases) {
        YOMIRA_REQUIRE_REAL_DATA(path, c.file);
        // No row expects -2, so an output that was never written fails the comparison.
        int16_t source = -2;
        int16_t target = -2;
        EXPECT_TRUE(languagesFromDictName(path.c_str(), &source, &target)) << path;
        EXPECT_EQ(source, c.source) << path;
        EXPECT_EQ(target, c.target) << path;
    }
}

TEST(DictNamesRealData, TitlesOfTheEdictHeaders)
{
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        { "edict", "EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files" },
        { "enamdict", "ENAMDICT - Japanese Proper Name Dictionary File" },
    };
    for (const auto& c : cases) {
        YOMIRA_REQUIRE_REAL_DATA(path, c.file);
        const std::string line = firstLineInShiftJIS(path);
        ASSERT_FALSE(line.empty()) << path;
        char title[255];
        // The result is the title's length without the closing zero, 47 for the ENAMDICT row.
        // Despite the function's name, its input here is a header line and not a path.
        EXPECT_EQ(dictNameFromPath(line.c_str(), title, sizeof title),
            static_cast<int64_t>(std::strlen(c.title)))
            << path;
        EXPECT_STREQ(title, c.title) << path;
    }
}
