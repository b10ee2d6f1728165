// Contains and ends-with searches of StarDict headwords through the character-pair index give
// what reading every record gives: a small fixture with the characters the matcher folds and
// skips, Debian's freedict-jpn-eng, and index files that are cut or garbled.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StarDictTestSupport.h"
#include "engine/index/GramIndex.h"
#include "engine/dict/Results.h"
#include "formats/stardict/DictdToStarDict.h"
#include "formats/stardict/StarDict.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;
using yomira::test::writeStarDict;

// What a search gives: the articles written and their count, the headword row's items.
struct Found {
    std::string text;
    int32_t written = 0;
    int items = 0;
    bool operator==(const Found&) const = default;
};

Found searchBoth(StarDict& dict, const std::string& query, SearchMode mode)
{
    Found found;
    found.text = yomira::test::searchText(dict, query, mode, &found.written);
    SearchSettings settings;
    settings.mode = mode;
    int16_t matched = 0;
    const SearchResult result
        = dict.FindEntries(QString::fromStdString(query), nullptr, &matched, settings);
    Result row {};
    if (result.hasRows() && result.rows->GetRow(0, row))
        found.items = row.items;
    return found;
}

// The same dictionary files in a second folder where the index cannot be written (a folder
// stands at its path), so that its searches read every record.
std::unique_ptr<StarDict> withoutGrams(const fs::path& folder, const fs::path& copy)
{
    fs::copy(folder, copy, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(copy)) {
        if (entry.path().string().ends_with("-grams"))
            fs::remove(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(copy)) {
        if (entry.path().extension() == ".idx")
            fs::create_directory(gramIndexPath(entry.path().string()));
    }
    auto dict = std::make_unique<StarDict>(copy.c_str());
    dict->MakeIndex(nullptr);
    EXPECT_EQ(dict->HeadwordGrams(), nullptr);
    return dict;
}

const SearchMode kInsideModes[] = { SearchMode::Contains, SearchMode::EndsWith };

void expectSameResults(StarDict& indexed, StarDict& scanned, const std::vector<std::string>& queries)
{
    ASSERT_NE(indexed.HeadwordGrams(), nullptr);
    for (const SearchMode mode : kInsideModes) {
        for (const std::string& query : queries) {
            const Found expected = searchBoth(scanned, query, mode);
            EXPECT_EQ(searchBoth(indexed, query, mode), expected)
                << query << " in mode " << static_cast<int>(mode) << " (" << expected.items
                << " found by reading every record)";
        }
    }
}

std::vector<std::pair<std::string, std::string>> fixtureEntries()
{
    return {
        { "ice-cream", "frozen" },
        { "ICE CREAM", "upper case" },
        { "icecream", "run together" },
        { "aïce", "two-byte Latin" },
        { "Мороженое", "Cyrillic capital" },
        { "мороженое", "Cyrillic small" },
        { "Ёлка", "yo" },
        { "ёлка", "small yo" },
        { "食べる", "to eat" },
        { "食べ物", "food" },
        { "たべる", "kana" },
        { "タベル", "katakana" },
        { "a.b*c", "regex-like" },
        { "(x)+[y]", "brackets" },
        { "東京、大阪", "ideographic comma" },
        { "東京大阪", "no comma" },
        { "x", "one character" },
        { "𠀋字", "four-byte character" },
    };
}

const std::vector<std::string> kFixtureQueries = {
    "ice", "cream", "icecream", "ice cream", "ICE-CREAM", "ïce", "Ïce", "морож", "ОЖЕНОЕ",
    "ёлка", "Ёлк", "лка", "食べ", "べる", "べ", "タベ", "ル", "a.b", "b*c", ".", "*", "(x)",
    "x)+", "[y]", "東京大阪", "京、大", "、", "𠀋", "字", "x", "-", " ", "zzz",
    "a very long query that is longer than any headword of this dictionary",
};

} // namespace

TEST(StarDictGrams, InsideHeadwordsTheIndexFindsWhatReadingEveryRecordFinds)
{
    TempDir dir;
    const fs::path folder = dir.path() / "fixture";
    writeStarDict(folder, "fixture", fixtureEntries());
    StarDict indexed(folder.c_str());
    ASSERT_TRUE(indexed.MakeIndex(nullptr));
    EXPECT_TRUE(fs::is_regular_file(folder / "fixture.idx-grams"));
    const auto scanned = withoutGrams(folder, dir.path() / "copy");
    expectSameResults(indexed, *scanned, kFixtureQueries);
    // The table finds something for most queries, or it would prove little.
    int found = 0;
    for (const std::string& query : kFixtureQueries)
        found += searchBoth(indexed, query, SearchMode::Contains).items > 0;
    EXPECT_GT(found, 25);
}

TEST(StarDictGrams, ACutOrGarbledIndexIsNeverTrustedAndMadeAgainAndAChangedIdxIsNotAnsweredFromIt)
{
    TempDir dir;
    const fs::path folder = dir.path() / "fixture";
    writeStarDict(folder, "fixture", fixtureEntries());
    const std::string gramsPath = (folder / "fixture.idx-grams").string();
    std::string written;
    {
        StarDict first(folder.c_str());
        ASSERT_TRUE(first.MakeIndex(nullptr));
        written = readFile(gramsPath);
    }
    std::string garbled = written;
    garbled[garbled.size() - 5] ^= 0x40;
    const std::pair<const char*, std::string> damages[] = {
        { "cut", written.substr(0, written.size() / 2) },
        { "garbled", garbled },
        { "empty", std::string() },
    };
    const auto scanned = withoutGrams(folder, dir.path() / "copy");
    for (const auto& [name, bytes] : damages) {
        writeFile(gramsPath, bytes);
        {
            // A cut file is made again at once; a garbled one is found out by the first search,
            // which reads every record instead.
            StarDict dict(folder.c_str());
            ASSERT_TRUE(dict.MakeIndex(nullptr)) << name;
            expectSameResults(dict, *scanned, { "ice", "食べ", "морож" });
        }
        StarDict next(folder.c_str());
        ASSERT_TRUE(next.MakeIndex(nullptr)) << name;
        EXPECT_EQ(readFile(gramsPath), written) << name;
    }

    // The .idx replaced under an open dictionary (an entry more): its searches read the new
    // records rather than trust positions made for the old ones.
    StarDict open(folder.c_str());
    ASSERT_TRUE(open.MakeIndex(nullptr));
    auto entries = fixtureEntries();
    entries.emplace_back("dice", "added");
    writeStarDict(folder, "fixture", entries);
    // The first search after the change finds the data file changed and fails for it; the next
    // one reopens it.
    EXPECT_THROW(searchBoth(open, "ice", SearchMode::Contains), DictReadError);
    EXPECT_NE(searchBoth(open, "ice", SearchMode::Contains).text.find("added"), std::string::npos);
}

TEST(StarDictGrams, FreedictJapaneseEnglishGivesTheSameResultsWithAndWithoutTheIndex)
{
    const auto index = yomira::test::realDataFile("freedict-jpn-eng.index");
    const auto data = yomira::test::realDataFile("freedict-jpn-eng.dict.dz");
    if (!index || !data)
        GTEST_SKIP() << "freedict-jpn-eng is missing: run scripts/setup.sh";
    TempDir dir;
    const DictdConversion conversion
        = convertDictdToStarDict(index->c_str(), data->c_str(), dir.path().c_str());
    ASSERT_TRUE(conversion.ok) << conversion.error;
    const fs::path folder = conversion.folder;
    StarDict indexed(folder.c_str());
    ASSERT_TRUE(indexed.MakeIndex(nullptr));
    const auto scanned = withoutGrams(folder, dir.path() / "copy");
    expectSameResults(indexed, *scanned,
        { "水", "食べ", "べる", "たべ", "ねこ", "コン", "ータ", "日本語", "学", "あ", "ン", "water",
            "ing", "e", "Tokyo", "東京都", "(", "-", "・", "ー", "москва",
            "a query far longer than any headword in this dictionary at all" });
}
