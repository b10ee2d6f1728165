/*
 * Checks the StarDict reader against a real Japanese-English dictionary, converted from its dictd
 * index and data files. The conversion runs once for the suite, and the tests share the resulting
 * folder and the open dictionary through static members. What the tests expect comes from the
 * dictd source files, from the loaded index itself or from recorded digests, so searches, viewer
 * lines and exports are compared with something other than their own output. Tests that replace or
 * truncate files work on a separate copy of the folder, because damage to the shared one would
 * reach the others. Without the source files every test is skipped.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StarDictTestSupport.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/StyledText.h"
#include "formats/stardict/DictdToStarDict.h"
#include "formats/stardict/StarDict.h"
#include "formats/stardict/StarDictFiles.h"
#include "support/Digest.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/DZFile.h"

#include <fcntl.h>

namespace {

using yomira::test::TempDir;

class StarDictRealData : public ::testing::Test {
protected:
    // freedict-jpn-eng converted once for the suite.
    static void SetUpTestSuite()
    {
        const auto index = yomira::test::realDataFile("freedict-jpn-eng.index");
        const auto data = yomira::test::realDataFile("freedict-jpn-eng.dict.dz");
        if (!index || !data)
            return;
        // The statics are filled only once both source files are found, so an empty sIndex later
        // means that the data is not installed.
        sFolder = new TempDir;
        sIndex = *index;
        sData = *data;
        const DictdConversion conversion
            = convertDictdToStarDict(index->c_str(), data->c_str(), sFolder->path().c_str());
        // A failed conversion returns from here with sIndex set and sDict still null, so SetUp
        // fails each test instead of skipping it.
        ASSERT_TRUE(conversion.ok) << conversion.error;
        sDict = new StarDict((sFolder->path() / "freedict-jpn-eng").c_str());
        sDict->MakeIndex(nullptr);
    }
    static void TearDownTestSuite()
    {
        // The dictionary goes before the folder that holds its files. After an early return in
        // SetUpTestSuite the pointers may be null, which delete accepts.
        delete sDict;
        delete sFolder;
        sDict = nullptr;
        sFolder = nullptr;
    }
    void SetUp() override
    {
        // The skip has to come before the assertion below: with no data sDict is null too, and the
        // tests would fail instead of being skipped.
        if (sIndex.empty())
            GTEST_SKIP() << "real data files \"freedict-jpn-eng.index\" and \".dict.dz\" are "
                            "missing: run scripts/setup.sh to install them";
        ASSERT_TRUE(sDict && sDict->IsValid());
    }

    static std::string search(const std::string& query, SearchMode mode, int32_t* count)
    {
        return search(*sDict, query, mode, count);
    }
    static std::string search(
        StarDict& dict, const std::string& query, SearchMode mode, int32_t* count)
    {
        return yomira::test::searchText(dict, query, mode, count);
    }

    static inline TempDir* sFolder = nullptr;
    static inline StarDict* sDict = nullptr;
    static inline std::filesystem::path sIndex;
    static inline std::filesystem::path sData;
};

TEST_F(StarDictRealData, OpensAsJapaneseEnglishAndFindsWords)
{
    EXPECT_EQ(sDict->GetSourceLanguage(), 1);
    EXPECT_EQ(sDict->GetTargetLanguage(), 0);
    EXPECT_EQ(sDict->GetEntryCount(), 364427);
    // The catalog file has a fixed size however many entries there are: 4 bytes, then 200 points
    // of 16 bytes, 4 + 200 * 16 = 3204.
    EXPECT_EQ(std::filesystem::file_size(sFolder->path() / "freedict-jpn-eng/freedict-jpn-eng.ctl"),
        3204u);

    yomira::test::expectOneRootRow(*sDict, QStringLiteral("食べる"), 1, 3);

    int32_t count = 0;
    const std::string html = search("食べる", SearchMode::WholeWord, &count);
    EXPECT_EQ(count, 1);
    EXPECT_NE(html.find("to eat"), std::string::npos) << html;

    const auto line = sDict->LookupWithReading(QStringLiteral("食べる"), QStringLiteral("たべる"));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startsWith(QStringLiteral("食べる [たべる]: "))) << line->toStdString();
}

TEST_F(StarDictRealData, EveryHeadwordShowsItsEntry)
{
    // 200 random index lines: a whole-word search of the headword shows the first line of the
    // text at that line's offset.
    std::vector<std::string> lines;
    // The lines come from the dictd index and not from the converted one, so a record lost or
    // altered by the conversion shows up as a missing text.
    std::ifstream index(sIndex);
    for (std::string line; std::getline(index, line);)
        lines.push_back(line);
    DZFile data(true);
    ASSERT_GE(data.Open(sData.c_str(), O_RDONLY), 0);
    // A fixed seed draws the same lines on each run over the same data, so a failure can be
    // repeated.
    std::mt19937 random(26);
    int checked = 0;
    while (checked < 200) {
        const std::string& line = lines[random() % lines.size()];
        // Lines that do not parse, metadata entries and empty or very long headwords are passed
        // over without being counted, so the loop still ends with 200 real checks.
        const auto parsed = parseDictdIndexLine(line);
        if (!parsed || parsed->headword.empty() || isDictdMetaHeadword(parsed->headword)
            || parsed->headword.size() > 200)
            continue;
        // Only the first line is compared, so at most 4,000 bytes of a long entry are read.
        // Without a line break in them, find gives npos and substr keeps the whole text.
        std::string text(static_cast<size_t>(std::min<int64_t>(parsed->size, 4000)), '\0');
        text.resize(static_cast<size_t>(
            data.dread(parsed->offset, text.data(), static_cast<int64_t>(text.size()))));
        const std::string firstLine = text.substr(0, text.find('\n'));
        // The search result is marked-up text, in which these characters need not appear as they
        // stand in the source, so such a line could not be looked for literally.
        if (firstLine.find_first_of("<>&") != std::string::npos)
            continue;
        ++checked;
        int32_t count = 0;
        const std::string html
            = search(std::string(parsed->headword), SearchMode::WholeWord, &count);
        EXPECT_NE(html.find(firstLine), std::string::npos) << line;
    }
}

TEST_F(StarDictRealData, ViewerLinesFollowTheIndex)
{
    // Line n of the viewer shows record n of the index, wherever it lies among the catalog
    // points; a run of lines shows the records that follow it.
    const auto index = sDict->LoadIdx();
    ASSERT_TRUE(index);
    std::vector<std::string> headwords;
    // The walker reads the loaded bytes in place, so index has to outlive it. The headwords are
    // copied into strings in record order, which makes a position in the vector the record number
    // that the viewer calls take.
    IdxRecordWalker walker(index->data(), static_cast<int64_t>(index->size()));
    while (const auto record = walker.next())
        headwords.emplace_back(record->headword);
    ASSERT_EQ(headwords.size(), 364427u);
    // Reducing a record to a plain line can change markup characters and tabs, so only headwords
    // without them are expected back byte for byte.
    const auto plainHeadword = [](const std::string& headword) {
        return headword.find_first_of("<>&\t") == std::string::npos;
    };

    std::mt19937 random(43);
    std::vector<char> line(4096);
    for (int checked = 0; checked < 200;) {
        const auto entry = static_cast<int32_t>(random() % headwords.size());
        if (!plainHeadword(headwords[entry]))
            continue;
        ++checked;
        ASSERT_GT(sDict->ReadEntryLine(entry, line.data(), 4096), 0) << entry;
        EXPECT_TRUE(std::string(line.data()).starts_with(headwords[entry] + ": "))
            << entry << " " << line.data();
    }
    const auto eat = std::find(headwords.begin(), headwords.end(), "食べる");
    ASSERT_NE(eat, headwords.end());
    const auto eatEntry = static_cast<int32_t>(eat - headwords.begin());
    sDict->ReadEntryLine(eatEntry, line.data(), 4096);
    EXPECT_NE(std::string(line.data()).find("to eat"), std::string::npos) << line.data();

    const int32_t last = static_cast<int32_t>(headwords.size()) - 1;
    // The last run ends exactly at the final record: with 364,427 records, last is 364426 and the
    // run covers 364417 to 364426.
    for (const int32_t first : { 0, eatEntry - 20, last - 9 }) {
        // A run that does not fit stops early at a whole line, so the buffer is 1 MiB to leave
        // room for all ten.
        std::vector<char> lines(1 << 20);
        ASSERT_GT(sDict->ReadEntryLines(first, 10, lines.data(), 1 << 20, true), 0);
        std::string run = lines.data();
        for (int32_t entry = first; entry < first + 10; ++entry) {
            // Each record ends in a carriage return. Its line is removed even when the headword is
            // not compared, which keeps the text in step with entry; an empty rest after the loop
            // proves that there were ten lines and no more.
            const size_t end = run.find('\r');
            ASSERT_NE(end, std::string::npos) << entry;
            if (plainHeadword(headwords[entry])) {
                EXPECT_TRUE(run.starts_with(headwords[entry] + ": ")) << entry << " " << run;
            }
            run.erase(0, end + 1);
        }
        EXPECT_EQ(run, "");
    }
}

TEST_F(StarDictRealData, SearchesWriteWhatTheRecordedBuildWrote)
{
    // The styled text, runs and counts of searches that read many scattered entries, into an
    // output of the size the set's search gives each dictionary (so that the longest fill
    // it), against digests recorded before the entry reading was made lazier.
    struct Row {
        const char* query;
        SearchMode mode;
        const char* digest;
    };
    const Row rows[] = {
        { "水", SearchMode::Contains, "0fba5b0c2979bba847c6d4f968a4040e" },
        { "館", SearchMode::Contains, "4c560f6b655abd2cf0a2cf52c84a46b0" },
        { "た", SearchMode::Contains, "dda488b093a791b1b6920147e5be6d00" },
        { "学校", SearchMode::Contains, "bed374c9cb97861cb3bb64c33ab456b4" },
        { "ねこ", SearchMode::Contains, "72759d571d5038fc229d79aa97964b84" },
        { "る", SearchMode::EndsWith, "9d0bad7ce6a5490cdd406819acd38121" },
        { "語", SearchMode::EndsWith, "9b272f216099662544583745b8d1c713" },
        { "ん", SearchMode::EndsWith, "4bd01619abe63361d9abb4a5aac7174a" },
        { "食べ", SearchMode::BeginsWith, "f06b1fe2c5a3d06e02e19f8405698d8e" },
        { "日本", SearchMode::WholeWord, "d563196a7bb17b6b1a7db24ff6f0dd07" },
    };
    std::string table;
    for (const Row& row : rows) {
        CStyleTextHandler output(0x20000, 10000);
        // The search takes a key led by one byte holding its length in bytes, not characters: 水 is
        // three bytes in UTF-8, so its key is four bytes starting with 3.
        const std::string key
            = std::string(1, static_cast<char>(std::strlen(row.query))) + row.query;
        SearchSettings settings;
        settings.mode = row.mode;
        int16_t fit = 0;
        int64_t total = 0;
        bool whole = false;
        const int32_t written = sDict->Search(reinterpret_cast<const unsigned char*>(key.data()),
            output, nullptr, &fit, &total, settings, &whole);
        yomira::test::Digest digest;
        digest.add(
            "text", std::string_view(output.GetText(), static_cast<size_t>(output.GetLength())));
        // The runs are hashed as raw memory from the first one on, so they must lie next to each
        // other, and a change to the size or layout of ScrpSTElement changes the digests even when
        // the styled text stays the same.
        digest.add("runs",
            std::string_view(reinterpret_cast<const char*>(&output.GetRun(0)),
                sizeof(ScrpSTElement) * static_cast<size_t>(output.GetRunCount())));
        digest.add("written", written);
        digest.add("fit", fit);
        digest.add("total", total);
        digest.add("whole", whole);
        EXPECT_EQ(digest.hex(), row.digest) << row.query << " " << static_cast<int>(row.mode);
        table += std::string(row.query) + "\t" + std::to_string(static_cast<int>(row.mode)) + "\t"
            + digest.hex() + "\t" + std::to_string(written) + "\t"
            + std::to_string(output.GetLength()) + (output.HasOverflowed() ? "\toverflowed" : "")
            + "\n";
    }
    // On a failure the table gives the new digest of each query beside its counts and text length,
    // to show which searches changed and whether the output overflowed.
    if (HasFailure())
        std::cout << table;
}

TEST_F(StarDictRealData, ReadsFromAnInflatedCopyThatFollowsItsDictzipFile)
{
    // The loaded dictionary made the copy; a copy of the folder gets its own, and its text
    // cut or replaced under it still fails the search that notices, by name.
    const std::filesystem::path made
        = sFolder->path() / "freedict-jpn-eng/freedict-jpn-eng.idx-text";
    ASSERT_TRUE(std::filesystem::exists(made));
    DZFile content(true);
    ASSERT_GE(content.Open(sDict->DataPath().c_str(), O_RDONLY), 0);
    // The copy is 40 bytes longer than the content size that DZFile reports.
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(made)), 40 + content.Size());

    TempDir folder;
    // Only the source files are copied, without the catalog and the inflated copy, so indexing in
    // the new folder has to make its own.
    for (const char* extension : { ".ifo", ".idx", ".dict.dz" }) {
        std::filesystem::copy_file(
            sFolder->path() / ("freedict-jpn-eng/freedict-jpn-eng" + std::string(extension)),
            folder.path() / ("freedict-jpn-eng" + std::string(extension)));
    }
    const std::filesystem::path data = folder.path() / "freedict-jpn-eng.dict.dz";
    const std::filesystem::path copy = folder.path() / "freedict-jpn-eng.idx-text";
    // Joins the text and the count into one string, so a single comparison covers both. A read
    // error becomes a marker that no expected result equals, and its message is passed on only
    // when asked for.
    const auto found = [](StarDict& dict, std::string* failure = nullptr) -> std::string {
        int32_t count = 0;
        try {
            return search(dict, "水", SearchMode::Contains, &count) + std::to_string(count);
        } catch (const DictReadError& error) {
            if (failure)
                *failure = error.what();
            return "<failed>";
        }
    };
    int32_t count = 0;
    const std::string expected = search("水", SearchMode::Contains, &count) + std::to_string(count);

    StarDict dict(data.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(found(dict), expected);

    // Replaced by the same text: the search that notices fails, the next reads the new file
    // through its chunks (the copy is stale), and indexing again makes the copy afresh.
    const std::string zipped = yomira::test::readFile(data);
    // The new file is written beside the old one and renamed over it. Its bytes are identical, so
    // what the search notices is the exchange of the file, not a difference in its text.
    yomira::test::writeFile(data.string() + ".new", zipped);
    std::filesystem::rename(data.string() + ".new", data);
    const auto staleCopy = std::filesystem::last_write_time(copy);
    EXPECT_EQ(found(dict), "<failed>");
    EXPECT_EQ(found(dict), expected);
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    EXPECT_NE(std::filesystem::last_write_time(copy), staleCopy);
    EXPECT_EQ(found(dict), expected);

    std::filesystem::resize_file(data, zipped.size() / 2);
    // Unlike the replaced file, which fails one search and then reads well, a truncated one has to
    // fail again on the second round.
    for (int round = 0; round < 2; ++round) {
        std::string failure;
        EXPECT_EQ(found(dict, &failure), "<failed>") << round;
        EXPECT_NE(failure.find("freedict-jpn-eng.dict.dz"), std::string::npos) << failure;
    }
}

TEST_F(StarDictRealData, IsOneFileSetAndExportsEveryRecord)
{
    const std::string dataPath = sDict->DataPath();
    EXPECT_EQ(findStarDictDataFile((sFolder->path() / "freedict-jpn-eng").string()), dataPath);
    EXPECT_EQ(starDictFilesAtPath(dataPath),
        std::vector<std::string> { (sFolder->path() / "freedict-jpn-eng").string() });

    // Has to exist before the export runs, since the exported file is looked for under its path.
    const yomira::test::TemporaryDataFolder data;
    EXPECT_EQ(sDict->ExportForMdict(), 364427);
    std::ifstream exported(data.path() / "MDICT_files/freedict-jpn-eng/freedict-jpn-eng.dict.txt");
    int lines = 0;
    std::string eat;
    for (std::string line; std::getline(exported, line); ++lines) {
        if (line.starts_with("食べる: "))
            eat = line;
    }
    // One line for each record: a line break left inside an exported entry would raise the count,
    // and a dropped record would lower it.
    EXPECT_EQ(lines, 364427);
    EXPECT_NE(eat.find("to eat"), std::string::npos) << eat;
}

} // namespace
