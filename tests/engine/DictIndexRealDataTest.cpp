// The key index over the whole Debian EDICT, converted to Shift-JIS in a temporary folder.

#include "engine/index/DictIndex.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/FileEncodingConversion.h"
#include "support/Digest.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"
#include "util/process/UserInput.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QThreadPool>

#include <gtest/gtest.h>

using yomira::test::Digest;
using yomira::test::readFile;
using yomira::test::RecordingProgress;
using yomira::test::ScopedGlobal;
using yomira::test::searchFor;
using yomira::test::SearchOutcome;
using yomira::test::sjis;
using yomira::test::TempDir;

namespace {

// The EDICT converted to Shift-JIS as "edict" in a temporary folder.
struct ConvertedEdict {
    explicit ConvertedEdict(const std::filesystem::path& source)
        : path(dir.file("edict").string())
        , converted(
              convertFileToShiftJIS(source.c_str(), Encoding::EUCJP, path.c_str(), nullptr, "edict")
              == 0)
    {
    }
    TempDir dir;
    std::string path;
    bool converted;
};

// The dictionary over the path with its index loaded (built when missing); null on failure.
std::unique_ptr<CDictIndex> loadedIndex(const std::string& path)
{
    auto dict = std::make_unique<CDictIndex>(path.c_str());
    RecordingProgress progress;
    return dict->LoadIndex(&progress) ? std::move(dict) : nullptr;
}

std::string searchText(CDictIndex& dict, const std::string& query, int32_t* written)
{
    const SearchOutcome outcome = searchFor(dict, query);
    *written = outcome.written;
    EXPECT_EQ(outcome.fit, static_cast<int16_t>(query.size())) << query;
    EXPECT_GE(outcome.total, *written);
    // Several runs: the matches are highlighted.
    EXPECT_GT(outcome.handler->GetRunCount(), 2 * *written);
    return outcome.text();
}

} // namespace

TEST(DictIndexRealData, IndexesAndSearchesTheWholeEdict)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const TempDir& dir = edict.dir;
    const std::string& path = edict.path;

    {
        CDictIndex dict(path.c_str());
        RecordingProgress progress;
        ASSERT_TRUE(dict.LoadIndex(&progress));
        const int64_t length = static_cast<int64_t>(std::filesystem::file_size(path + ".idxn"));
        EXPECT_EQ(dict.GetHeader().fields[DictHeader::kFileLength], length);
        EXPECT_EQ(dict.GetHeader().fields[DictHeader::kSection1Start], 256);
        EXPECT_GT(dict.GetHeader().fields[DictHeader::kLinesIndexed], 150000);
        EXPECT_EQ(dict.GetHeader().fields[DictHeader::kMaxAddressCount], IndexItem::kMaxAddresses);
        EXPECT_TRUE(std::filesystem::exists(path + ".idxl"));
    }

    CDictIndex dict(path.c_str());
    RecordingProgress progress;
    ASSERT_TRUE(dict.LoadIndex(&progress));
    EXPECT_TRUE(progress.events.empty()); // not rebuilt

    int32_t written = 0;
    const std::string dog = searchText(dict, "dog", &written);
    EXPECT_GT(written, 20);
    EXPECT_NE(dog.find(sjis("犬 [いぬ")), std::string::npos);
    EXPECT_NE(dog.find("\x87\x40"), std::string::npos); // ① before a sense
    const std::string japan = searchText(dict, sjis("日本"), &written);
    EXPECT_GT(written, 20);
    EXPECT_NE(japan.find(sjis("日本 [にほん")), std::string::npos);

    EXPECT_EQ(dict.FindCommonEntry(QStringLiteral("犬")).value_or(QString()).section('\t', 1),
        QStringLiteral("いぬ"));

    {
        const ScopedGlobal folder(gDataFolder, dir.path().string() + "/");
        EXPECT_EQ(dict.ReportUniqueWords(), 0);
        // Most suru verbs are marked "(n,vs)"; only a few hundred "(vs)" alone.
        EXPECT_GT(dict.ExportWordList("vs"), 15000);
    }
    const std::string kanji1 = readFile(dir.file("list/edict-kanji1.list"));
    EXPECT_NE(kanji1.find(sjis("犬\tいぬ")), std::string::npos);
    const std::string suruVerbs = readFile(dir.file("list/edict/vs"));
    EXPECT_NE(suruVerbs.find(sjis("勉強\tべんきょう\t")), std::string::npos);
}

// The PDF window's word glosses: a word's own entry, by headword or, for a word written in
// kana, by reading, before the common compounds that hold it (目 is not 引け目's "sense of
// inferiority", コーヒー not コーヒー・カップ's "coffee cup").
TEST(DictIndexRealData, AWordsCommonEntryIsItsOwn)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::unique_ptr<CDictIndex> dict = loadedIndex(edict.path);
    ASSERT_NE(dict, nullptr);
    const struct {
        const char* word;
        const char* gloss; // the first of the entry's glosses
        const char* reading;
    } cases[] = {
        { "目", "eye", "め" },
        { "コーヒー", "coffee", "コーヒー" },
        { "私", "I", "あたし" }, // the first of its common entries
        { "毎朝", "every morning", "まいあさ" },
        { "水", "water", "みず" },
        { "本", "book", "ほん" },
        { "猫", "cat", "ねこ" },
        { "学校", "school", "がっこう" },
        { "テレビ", "television", "" },
        { "電車", "train", "でんしゃ" },
    };
    for (const auto& c : cases) {
        const QString entry = dict->FindCommonEntry(QString::fromUtf8(c.word)).value_or(QString());
        EXPECT_EQ(entry.section(u'\t', 0, 0).section(u',', 0, 0).trimmed(),
            QString::fromUtf8(c.gloss))
            << c.word << ": " << entry.toStdString();
        EXPECT_EQ(entry.section(u'\t', 1), QString::fromUtf8(c.reading)) << c.word;
    }
    // Only longer words hold it: no entry of its own.
    EXPECT_FALSE(dict->FindOwnEntry(QStringLiteral("コーヒー・")));
}

namespace {

std::string fileDigest(const std::filesystem::path& path)
{
    Digest digest;
    digest.add(path.filename().string(), readFile(path));
    return digest.hex();
}

// The text, the style runs and the counts of one search's outcome.
void addOutcome(Digest& digest, const std::string& query, const SearchOutcome& outcome)
{
    const CStyleTextHandler& handler = *outcome.handler;
    digest.add(query, outcome.text());
    digest.add("runs",
        std::string_view(reinterpret_cast<const char*>(&handler.GetRun(0)),
            sizeof(ScrpSTElement) * static_cast<size_t>(handler.GetRunCount())));
    digest.add("written", outcome.written);
    digest.add("fit", outcome.fit);
    digest.add("total", outcome.total);
}

void addSearch(Digest& digest, CDictIndex& dict, const std::string& query,
    const SearchSettings& settings = currentSearchSettings())
{
    addOutcome(digest, query, searchFor(dict, query, settings));
}

std::string optionalText(const std::optional<QString>& text)
{
    return text ? text->toStdString() : std::string("<none>");
}

const std::vector<std::string>& digestQueries()
{
    static const std::vector<std::string> queries { "dog", "cat", "water", "to study", "a", "Japan",
        "black cat", "dog and cat", sjis("日本"), sjis("日本語"), sjis("犬"), sjis("勉強"),
        sjis("食べる"), sjis("たべる"), sjis("カメラ"), sjis("行く") };
    return queries;
}

} // namespace

// The index files and what searches, viewer lookups and word lists make of the whole EDICT,
// against digests recorded from an earlier build: a change in any of them shows here. The
// digests hold for the recorded EDICT only; with another one they are printed, not compared.
TEST(DictIndexRealData, IndexAndResultsMatchTheRecordedDigests)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::unique_ptr<CDictIndex> loaded = loadedIndex(edict.path);
    ASSERT_TRUE(loaded);
    CDictIndex& dict = *loaded;

    std::map<std::string, std::string> digests;
    digests["source"] = fileDigest(source);
    digests["idxn"] = fileDigest(edict.path + ".idxn");
    digests["idxl"] = fileDigest(edict.path + ".idxl");

    // The searches read their settings from the preferences, as the application's do.
    const ScopedGlobal mode(gShowCompound, int16_t(0));
    const ScopedGlobal romaji(gRomaji, int16_t(2));
    const ScopedGlobal speechPart(gSpeechPart, int16_t(0));
    const ScopedGlobal wordShown(gWordShown, int16_t(0));

    Digest searches;
    for (int16_t modeNumber = 0; modeNumber <= 6; ++modeNumber) {
        for (int16_t romajiSetting = 0; romajiSetting <= 2; ++romajiSetting) {
            gShowCompound = modeNumber;
            gRomaji = romajiSetting;
            for (const std::string& query : digestQueries())
                addSearch(searches, dict, query);
        }
    }
    gShowCompound = 0;
    gRomaji = 2;
    for (const int16_t speechPartSetting : { 1, 2, 3 }) {
        gSpeechPart = speechPartSetting;
        for (const std::string& query : digestQueries())
            addSearch(searches, dict, query);
    }
    gSpeechPart = 0;
    for (const int16_t wordShownSetting : { 2, 3, 4, 5, 6, 7, 8, 9 }) {
        gWordShown = wordShownSetting;
        for (const std::string& query : digestQueries())
            addSearch(searches, dict, query);
    }
    gWordShown = 0;
    digests["searches"] = searches.hex();

    Digest lookups;
    for (const int16_t modeNumber : { 0, 1, 2 }) {
        gShowCompound = modeNumber;
        for (const char* word : { "犬", "日本", "勉強", "食べる", "行く", "猫", "水" }) {
            const QString text = QString::fromUtf8(word);
            lookups.add("common", optionalText(dict.FindCommonEntry(text)));
            lookups.add("gloss", optionalText(dict.FindFirstGloss(text, QString())));
            lookups.add(
                "gloss reading", optionalText(dict.FindFirstGloss(text, QStringLiteral("にほん"))));
            COffsetArray offsets;
            lookups.add("offsets", dict.FindWordOffsets(text, offsets));
            for (int32_t i = 1; i <= offsets.GetCount(); ++i)
                lookups.add("offset", offsets.OffsetAt(i));
        }
    }
    digests["lookups"] = lookups.hex();

    Digest lists;
    {
        const ScopedGlobal folder(gDataFolder, edict.dir.path().string() + "/");
        lists.add("unique", dict.ReportUniqueWords());
        for (const char* mark : { "vs", "n", "adj-na", "v5k" })
            lists.add(mark, dict.ExportWordList(mark));
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(edict.dir.file("list")))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        lists.add(std::filesystem::relative(file, edict.dir.path()).string(), readFile(file));
    EdictStatistics statistics;
    dict.DumpKanjiStatistics(statistics);
    lists.add("statistics",
        std::string_view(reinterpret_cast<const char*>(&statistics), sizeof statistics));
    digests["lists"] = lists.hex();

    // Recorded from Debian's edict before the engine's search mode became a value; the searches
    // again once entries were formatted with the markings table of the resources, and once the
    // long-vowel mark doubled the vowel before it in romaji (the same entries found); the
    // look-ups again once a word's own entry came before the common compounds holding it.
    const std::map<std::string, std::string> recorded {
        { "source", "01e97f50d0bc13cf0bc70073c8fce5e1" },
        { "idxn", "91f346fab7018b551d672d32f61df4e1" },
        { "idxl", "d9631de8173922f1e161012ddeac45cf" },
        { "searches", "0ccb38bb3189cadec5b32f6649b5e01f" },
        { "lookups", "b1f65fd524a9612ad456b74293ff4880" },
        { "lists", "a355c00dc3a8d3581a2c29d18f6e42ae" },
    };
    for (const auto& [name, value] : digests)
        std::cout << "digest " << name << " " << value << "\n";
    if (recorded.at("source") != digests["source"])
        GTEST_SKIP() << "no digests recorded for this EDICT";
    EXPECT_EQ(digests, recorded);
}

// Long lists of entries are matched in pieces on several threads, each ranked apart and then
// merged: the text, runs and counts are those of one thread, for short keys reaching thousands
// of entries in each mode, with the usual number of kept entries and with few (the merge then
// drops most of every piece).
TEST(DictIndexRealData, LongSearchesOnSeveralThreadsWriteWhatOneThreadWrites)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::unique_ptr<CDictIndex> loaded = loadedIndex(edict.path);
    ASSERT_TRUE(loaded);
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    int64_t most = 0;
    const auto searchOn = [&](int allowed, const std::string& query,
                              const SearchSettings& settings) {
        pool.setMaxThreadCount(allowed);
        SearchOutcome outcome = searchFor(*loaded, query, settings);
        most = std::max(most, outcome.total);
        return outcome;
    };
    for (const char* word : { "た", "あ", "カ", "食", "st", "wa", "co", "com" }) {
        for (const SearchMode mode : { SearchMode::BeginsWith, SearchMode::Contains,
                 SearchMode::EndsWith, SearchMode::WholeWord }) {
            for (const int16_t kept : { 1000, 40 }) {
                SearchSettings settings;
                settings.mode = mode;
                settings.maxEntries = kept;
                const std::string query = sjis(word);
                const SearchOutcome alone = searchOn(1, query, settings);
                const SearchOutcome pieces = searchOn(4, query, settings);
                const std::string label
                    = std::string(word) + " mode " + std::to_string(static_cast<int>(mode))
                    + " keeping " + std::to_string(kept);
                EXPECT_EQ(pieces.text(), alone.text()) << label;
                EXPECT_EQ(pieces.written, alone.written) << label;
                EXPECT_EQ(pieces.fit, alone.fit) << label;
                EXPECT_EQ(pieces.total, alone.total) << label;
                EXPECT_EQ(pieces.wholeMatch, alone.wholeMatch) << label;
                ASSERT_EQ(pieces.handler->GetRunCount(), alone.handler->GetRunCount()) << label;
                for (int32_t run = 0; run < alone.handler->GetRunCount(); ++run)
                    EXPECT_EQ(std::memcmp(&pieces.handler->GetRun(run),
                                  &alone.handler->GetRun(run), sizeof(ScrpSTElement)),
                        0)
                        << label << " run " << run;
            }
        }
    }
    pool.setMaxThreadCount(threads);
    // Some lists were long enough for four pieces.
    EXPECT_GT(most, 4 * 1024);
}

namespace {

// One row of the benchmark's search fixture.
struct RecordedSearch {
    std::string word; // UTF-8
    std::string mode; // "any" (the default settings) or "whole" (WholeWord)
    std::string digest;
};

// The rows of "word<TAB>mode<TAB>digest" lines; "source<TAB>digest" names the EDICT they were
// recorded from; lines starting with "#" are comments.
std::vector<RecordedSearch> readRecordedSearches(const std::string& text, std::string* source)
{
    std::vector<RecordedSearch> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        RecordedSearch row;
        std::getline(fields, row.word, '\t');
        std::getline(fields, row.mode, '\t');
        std::getline(fields, row.digest, '\t');
        if (row.word == "source")
            *source = row.mode;
        else
            rows.push_back(row);
    }
    return rows;
}

} // namespace

// The searches of the key index benchmark, word by word, against digests of their text, style
// runs and counts recorded before its speed work: a faster search must write the same results.
// On a difference the fresh table is printed, to be compared or recorded again.
TEST(DictIndexRealData, BenchmarkSearchesMatchTheRecordedFixture)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    std::string recordedSource;
    const std::vector<RecordedSearch> recorded = readRecordedSearches(
        readFile(yomira::test::testSourceFile("engine/edict-benchmark-searches.tsv")),
        &recordedSource);
    ASSERT_EQ(recorded.size(), 200u);
    if (recordedSource != fileDigest(source))
        GTEST_SKIP() << "the searches were recorded from another EDICT";
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::unique_ptr<CDictIndex> loaded = loadedIndex(edict.path);
    ASSERT_TRUE(loaded);
    CDictIndex& dict = *loaded;

    std::string table = "source\t" + recordedSource + "\n";
    for (const RecordedSearch& row : recorded) {
        SearchSettings settings;
        if (row.mode == "whole")
            settings.mode = SearchMode::WholeWord;
        Digest digest;
        addSearch(digest, dict, sjis(row.word), settings);
        EXPECT_EQ(digest.hex(), row.digest) << row.word << " " << row.mode;
        table += row.word + "\t" + row.mode + "\t" + digest.hex() + "\n";
    }
    if (HasFailure())
        std::cout << table;
}

// Keys of one or two characters reach thousands of entries, of which a search keeps a
// thousand or a few: the text, runs, counts and whole-match flag of each in every mode, with
// and without romaji, of all entries or of one word type only, against digests recorded
// before such searches left out the entries that cannot be kept.
TEST(DictIndexRealData, ShortKeysKeepingFewMatchTheRecordedDigests)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    const std::map<std::string, std::string> recorded {
        { "た", "ed1ddb94f8b5bf01ccdb438e5d3468f9" },
        { "あ", "bb3eedd43feb21c6ca8638a203e36099" },
        { "い", "918d76550e877d70a69f9bb59dae54e1" },
        { "カ", "cf1d2844f39273c5b0b918c376fc46f5" },
        { "コ", "b2b86a3488b846c3699e360060af2608" },
        { "さ", "4f22c6650049aafb26d6fb98ee3f82a4" },
        { "食", "f66b7482795d4aa1f5a58f10f74b03f1" },
        { "st", "7211636c401ec9ccab7086a1c3ba9d6d" },
        { "wa", "21b84258047269e34f632f6ba979a53f" },
        { "co", "fb68d27326bbc6fdbd5b3ea72cf83c84" },
        { "te", "f321b385d11d99cab81edceb9307f63f" },
        { "com", "c268c5061eb5f2f52ba645e56777a76c" },
    };
    // The digests hold for the EDICT they were recorded from.
    if (fileDigest(source) != "01e97f50d0bc13cf0bc70073c8fce5e1")
        GTEST_SKIP() << "the searches were recorded from another EDICT";
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::unique_ptr<CDictIndex> loaded = loadedIndex(edict.path);
    ASSERT_TRUE(loaded);
    std::string table;
    for (const char* word :
        { "た", "あ", "い", "カ", "コ", "さ", "食", "st", "wa", "co", "te", "com" }) {
        Digest digest;
        const auto add = [&](const SearchSettings& settings) {
            const SearchOutcome outcome = searchFor(*loaded, sjis(word), settings);
            addOutcome(digest, sjis(word), outcome);
            digest.add("whole", outcome.wholeMatch ? 1 : 0);
        };
        for (const SearchMode mode : { SearchMode::BeginsWith, SearchMode::Contains,
                 SearchMode::EndsWith, SearchMode::WholeWord }) {
            for (const int16_t kept : { 1000, 40 }) {
                for (const int16_t romaji : { 2, 0 }) {
                    SearchSettings settings;
                    settings.mode = mode;
                    settings.maxEntries = kept;
                    settings.format.romaji = romaji;
                    add(settings);
                }
            }
        }
        for (const int16_t wordShown : { 2, 3 }) {
            SearchSettings settings;
            settings.format.wordShown = wordShown;
            add(settings);
        }
        table += std::string("{ \"") + word + "\", \"" + digest.hex() + "\" },\n";
        EXPECT_EQ(digest.hex(), recorded.at(word)) << word;
    }
    if (HasFailure())
        std::cout << table;
}

namespace {

// The digest of what the key look-up of a search finds for the Shift-JIS query: the best keys
// matched and the addresses, in their order.
std::string keyLookUpDigest(CDictIndex& dict, const std::string& query, SearchMode mode)
{
    unsigned char pascal[kPascalBufferSize] = {};
    cToPascalString(query.c_str(), pascal);
    QueryCandidates candidates {};
    const int count = dict.BestCandidate(pascal, candidates, nullptr, nullptr, mode);
    unsigned char matched[kPascalBufferSize] = {};
    COffsetArray found;
    dict.LookupCandidates(candidates, count, matched, nullptr, found, mode);
    Digest digest;
    digest.add("matched", std::string_view(reinterpret_cast<const char*>(matched + 1), matched[0]));
    digest.add("count", found.GetCount());
    for (int32_t i = 1; i <= found.GetCount(); ++i)
        digest.add("address", found.OffsetAt(i));
    return digest.hex();
}

} // namespace

// An index whose sections' keys are gathered by their first searches, as where the file of
// filed keys beside it cannot be used.
struct UnfiledIndex : CDictIndex {
    using CDictIndex::CDictIndex;
    // Opens the index again without the file: each section's next look-up scans its records.
    void DropFiledKeys()
    {
        IndexPart().OpenIndex(GetIndexPathString().c_str(), CPart::kLoadAlways);
    }
};

// The key look-up before a search's entries are read: the addresses found, in their order, and
// the best key matched, for short keys reaching thousands of keys and for longer ones, in every
// mode. A section's first look-up from the keys filed beside the index, its first one scanning
// its keys and the later ones using the lists that filed in memory must all find what digests
// recorded before those lists were narrowed by the mode.
TEST(DictIndexRealData, KeyLookupsMatchTheRecordedDigests)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    if (fileDigest(source) != "01e97f50d0bc13cf0bc70073c8fce5e1")
        GTEST_SKIP() << "the look-ups were recorded from another EDICT";
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::map<std::string, std::string> recorded {
        { "た", "73efa0b98d0a4b943fe31195292e4354" },
        { "い", "d9fa9f95e03857c2e33094a773ea9bf5" },
        { "カ", "e8f3b9f66e86b55a93b8ef903887cd8c" },
        { "ン", "55061662e3315b8a0d14eeccb7dc394b" },
        { "たべ", "cf360a392bacc0842c4a51751ee46ef3" },
        { "ータ", "133ca71312d6da4265a96be3613fc3e2" },
        { "食", "708faedaf672531afca539d91fd09fb9" },
        { "食べる", "d6da3521a6b9b3f3c000bff4173bd302" },
        { "水", "0b3d8b9ebaba4c77bebd793cdcf809bf" },
        { "wa", "1ecdcd7f05da8d3f4c3ab3467e50c9b7" },
        { "te", "5fd8b94a4a60777f8b6a86afe4dc60f0" },
        { "co", "c2e9fdc4647c024a9399641b7b74d6f3" },
        { "st", "b6a5bd472b8df08f6d1f7f371382eff8" },
        { "dog", "36b927ce38e3ae2425f1217e3ef4918d" },
        { "ing", "891a6fba214ad4e253c0e1cecefaa39e" },
        { "black cat", "e9575115c858930e26cdf97045f25a16" },
        { "waterfall", "e3b2b20022697ac2e388447128e86ee9" },
        { "ヴヴ", "541aea2d3e9e73a3487251303ad23abb" },
        { "xq", "b23b01c73e8ebbf5cdbf8bd0c0f19d4e" },
    };
    std::string table;
    // One and two kana, kanji, letters, two words, a long key held only in part, a miss.
    for (const char* word : { "た", "い", "カ", "ン", "たべ", "ータ", "食", "食べる", "水", "wa",
             "te", "co", "st", "dog", "ing", "black cat", "waterfall", "ヴヴ", "xq" }) {
        Digest digest;
        for (int16_t modeNumber = 0; modeNumber <= 6; ++modeNumber) {
            const auto mode = static_cast<SearchMode>(modeNumber);
            // Loaded, the index's first look-up reads the lists filed beside it.
            UnfiledIndex fresh(edict.path.c_str());
            RecordingProgress progress;
            ASSERT_TRUE(fresh.LoadIndex(&progress));
            const std::string filed = keyLookUpDigest(fresh, sjis(word), mode);
            fresh.DropFiledKeys();
            const std::string scanned = keyLookUpDigest(fresh, sjis(word), mode);
            EXPECT_EQ(filed, scanned) << word << " " << modeNumber;
            // The second look-up files the section's lists, the third uses them as filed.
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(keyLookUpDigest(fresh, sjis(word), mode), scanned)
                    << word << " " << modeNumber;
            digest.add(std::to_string(modeNumber), scanned);
        }
        table += std::string("        { \"") + word + "\", \"" + digest.hex() + "\" },\n";
        const auto expected = recorded.find(word);
        EXPECT_TRUE(expected != recorded.end() && expected->second == digest.hex()) << word;
    }
    if (HasFailure())
        std::cout << table;
}

// Filing ahead, a section's first look-up hands the filing of its lists to the pool: look-ups
// on several threads meanwhile (scanning the keys while they are filed, or filing them when the
// pool has not begun) find what one thread finds, and an index closed while its lists are being
// filed stops the filing before its keys go.
TEST(DictIndexRealData, LookUpsWhileTheKeysAreFiledFindWhatOneThreadFinds)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    struct FilingAhead {
        FilingAhead() { CPart::SetFilingAhead(true); }
        ~FilingAhead() { CPart::SetFilingAhead(false); }
        FilingAhead(const FilingAhead&) = delete;
        FilingAhead& operator=(const FilingAhead&) = delete;
    };
    const ConvertedEdict edict(source);
    ASSERT_TRUE(edict.converted);
    const std::vector<std::string> words = { sjis("た"), sjis("たべ"), sjis("カ"), sjis("ータ"),
        "te", "wat", sjis("食"), sjis("食べ") };
    const SearchMode modes[] = { SearchMode::BeginsWith, SearchMode::Contains, SearchMode::EndsWith,
        SearchMode::WholeWord };
    std::vector<std::string> expected;
    {
        const std::unique_ptr<CDictIndex> alone = loadedIndex(edict.path);
        ASSERT_TRUE(alone);
        for (const std::string& word : words) {
            for (const SearchMode mode : modes)
                expected.push_back(keyLookUpDigest(*alone, word, mode));
        }
    }
    const FilingAhead ahead;
    for (int round = 0; round < 3; ++round) {
        const std::unique_ptr<CDictIndex> dict = loadedIndex(edict.path);
        ASSERT_TRUE(dict);
        // The first look-up of each section: their lists go to the pool.
        for (const char* first : { "wa", "た", "水" })
            keyLookUpDigest(*dict, sjis(first), SearchMode::BeginsWith);
        std::vector<std::vector<std::string>> found(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < found.size(); ++t) {
            threads.emplace_back([&, t] {
                for (const std::string& word : words) {
                    for (const SearchMode mode : modes)
                        found[t].push_back(keyLookUpDigest(*dict, word, mode));
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (size_t t = 0; t < found.size(); ++t)
            EXPECT_EQ(found[t], expected) << "round " << round << ", thread " << t;
    }
    // Closed right after the first look-ups: the filings are stopped or waited for.
    for (int round = 0; round < 3; ++round) {
        const std::unique_ptr<CDictIndex> dict = loadedIndex(edict.path);
        ASSERT_TRUE(dict);
        for (const char* first : { "wa", "た", "水" })
            keyLookUpDigest(*dict, sjis(first), SearchMode::BeginsWith);
    }
}
