#include "engine/index/IndexPart.h"

#include "support/TestSupport.h"
#include "util/process/UserInput.h"

#include "support/HeldKeys.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

std::string coded(const std::string& word)
{
    const CDictCoder coder;
    unsigned char key[256] = {};
    key[0] = static_cast<unsigned char>(word.size());
    word.copy(reinterpret_cast<char*>(key + 1), word.size());
    coder.NormalizeKey(key, key, true);
    return std::string(reinterpret_cast<char*>(key + 1), key[0]);
}

std::vector<unsigned char> pascal(const std::string& bytes)
{
    std::vector<unsigned char> p(256, 0);
    p[0] = static_cast<unsigned char>(bytes.size());
    bytes.copy(reinterpret_cast<char*>(p.data() + 1), bytes.size());
    return p;
}

// One index record: big-endian count, key length, key, big-endian addresses.
std::string record(const std::string& key, const std::vector<int32_t>& addresses, int16_t count)
{
    std::string bytes;
    bytes += static_cast<char>(static_cast<uint16_t>(count) >> 8);
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(key.size());
    bytes += key;
    for (const int32_t address : addresses) {
        for (int b = 0; b < 4; ++b)
            bytes += static_cast<char>(static_cast<uint32_t>(address) >> (24 - 8 * b));
    }
    return bytes;
}

std::string record(const std::string& key, const std::vector<int32_t>& addresses)
{
    return record(key, addresses, static_cast<int16_t>(addresses.size()));
}

std::vector<int32_t> itemsOf(const COffsetArray& array)
{
    std::vector<int32_t> items;
    for (int32_t i = 1; i <= array.GetCount(); ++i)
        items.push_back(array.OffsetAt(i));
    return items;
}

// An index file: an empty 256-byte header and the records, read from the file or whole.
class IndexPartTest : public ::testing::TestWithParam<int> {
protected:
    int64_t write(const std::string& records)
    {
        writeFile(mPath, std::string(256, '\0') + records);
        mPart.OpenIndex(mPath.c_str(), GetParam());
        return 256 + static_cast<int64_t>(records.size());
    }
    std::vector<int32_t> find(const std::string& word, int64_t last, std::string* best = nullptr,
        SearchMode mode = SearchMode::AnyMatch)
    {
        COffsetArray result;
        unsigned char bestKey[256] = {};
        mPart.FindWord(pascal(coded(word)).data(), 256, last, bestKey, result, mode);
        if (best)
            *best = std::string(reinterpret_cast<char*>(bestKey + 1), bestKey[0]);
        return itemsOf(result);
    }

    TempDir mDir;
    std::string mPath = mDir.file("dict.idxn").string();
    CPart mPart;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(LoadModes, IndexPartTest,
    ::testing::Values(CPart::kLoadNever, CPart::kLoadAlways),
    [](const auto& info) { return info.param == CPart::kLoadNever ? "FromFile" : "Whole"; });

TEST_P(IndexPartTest, KeepsTheLongestMatchesAndMergesEqualOnes)
{
    const int64_t end = write(record(coded("do"), { 1, 2 }) + record(coded("dog"), { 3, 7 })
        + record(coded("hotdog"), { 4, 7 }) + record(coded("dot"), { 5 }));
    EXPECT_EQ(mPart.IsWholeFile(), GetParam() == CPart::kLoadAlways);
    std::string best;
    // "do" is replaced by the longer "dog"; "hotdog" holds it as well; "dot" is shorter.
    EXPECT_EQ(find("dog", end, &best), (std::vector<int32_t> { 3, 7, 4 }));
    EXPECT_EQ(best, coded("dog"));
    EXPECT_EQ(find("dox", end, &best), (std::vector<int32_t> { 1, 2, 3, 7, 4, 5 }));
    EXPECT_EQ(best, coded("do"));
    EXPECT_TRUE(find("cat", end).empty());
    // A seven-byte query needs a match of 4 bytes at least.
    EXPECT_TRUE(find("dolphin", end).empty());
    EXPECT_EQ(find("dogs", end), (std::vector<int32_t> { 3, 7, 4 }));
    // Whole-word mode: only the key that is the whole word.
    EXPECT_EQ(find("dog", end, nullptr, SearchMode::WholeWord), (std::vector<int32_t> { 3, 7 }));
    EXPECT_TRUE(find("dox", end, nullptr, SearchMode::WholeWord).empty());
    EXPECT_EQ(find("dog", end, nullptr, SearchMode::BeginsWith), (std::vector<int32_t> { 3, 7 }));
    // A section of fewer than 4 bytes is not read.
    COffsetArray result;
    EXPECT_EQ(
        mPart.FindWord(pascal(coded("do")).data(), 256, 259, nullptr, result, SearchMode::AnyMatch),
        0);
}

// A section's first search scans every key; later ones go by its filed byte pairs. Both find
// the same addresses and best key, in every mode.
TEST_P(IndexPartTest, TheFirstSearchOfASectionFindsWhatLaterOnesFind)
{
    const int64_t end = write(record(coded("catalog"), { 9 }) + record(coded("do"), { 1, 2 })
        + record(coded("dog"), { 3, 7 }) + record(coded("dogma"), { 6 })
        + record(coded("hotdog"), { 4, 7 }) + record(coded("dot"), { 5 })
        + record(coded("undo"), { 8 }));
    const std::vector<std::string> words { "dog", "dox", "do", "dogs", "cat", "dolphin", "undone",
        "hot", "tdo", "zzz" };
    const std::vector<SearchMode> modes { SearchMode::AnyMatch, SearchMode::WholeWord,
        SearchMode::BeginsWith, SearchMode::Contains, SearchMode::EndsWith, SearchMode::WholeText,
        SearchMode::WholeString };
    find("warm", end);
    for (const SearchMode mode : modes) {
        for (const std::string& word : words) {
            CPart fresh;
            fresh.OpenIndex(mPath.c_str(), GetParam());
            COffsetArray first;
            unsigned char firstBest[256] = {};
            fresh.FindWord(pascal(coded(word)).data(), 256, end, firstBest, first, mode);
            std::string best;
            EXPECT_EQ(itemsOf(first), find(word, end, &best, mode))
                << word << " in mode " << static_cast<int>(mode);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(firstBest + 1), firstBest[0]), best)
                << word << " in mode " << static_cast<int>(mode);
        }
    }
}

// The keys and pair lists of the sections filed beside an index held whole serve each
// section's first search with what a scan finds. A file made for another state of the index,
// cut or garbled is not used: it is filed again, or the sections are scanned, never misread.
TEST(IndexPart, FiledKeysServeFirstSearchesAndMisfitFilesAreFiledAgain)
{
    const TempDir dir;
    const std::string path = dir.file("dict.idxn").string();
    const std::string keysPath = sectionKeysPath(path);
    const std::string latin = record(coded("catalog"), { 9 }) + record(coded("do"), { 1, 2 })
        + record(coded("dog"), { 3, 7 }) + record(coded("hotdog"), { 4, 7 })
        + record(coded("undo"), { 8 });
    const std::string kana = record("\x82\xa0\x82\xa2", { 11 }) + record("\x82\xa2", { 12, 13 });
    const std::string index = std::string(256, '\0') + latin + kana;
    writeFile(path, index);
    const int64_t kanaStart = 256 + static_cast<int64_t>(latin.size());
    const CPart::SectionBounds sections[]
        = { { 256, kanaStart }, { kanaStart, static_cast<int64_t>(index.size()) } };
    const struct {
        std::string word;
        size_t section;
    } words[] = { { coded("dog"), 0 }, { coded("dox"), 0 }, { coded("do"), 0 },
        { coded("undone"), 0 }, { coded("zzz"), 0 }, { "\x82\xa2", 1 }, { "\x82\xa0", 1 } };
    const SearchMode modes[] = { SearchMode::AnyMatch, SearchMode::WholeWord,
        SearchMode::BeginsWith, SearchMode::Contains, SearchMode::EndsWith };
    // Every word's first search in every mode, each on a freshly opened index.
    const auto firstSearches = [&](bool filed) {
        std::vector<std::string> found;
        for (const SearchMode mode : modes) {
            for (const auto& word : words) {
                CPart part;
                part.OpenIndex(path.c_str(), CPart::kLoadAlways);
                if (filed)
                    part.OpenFiledKeys(sections);
                COffsetArray result;
                unsigned char best[256] = {};
                const CPart::SectionBounds& bounds = sections[word.section];
                part.FindWord(
                    pascal(word.word).data(), bounds.first, bounds.last, best, result, mode);
                std::string line(reinterpret_cast<char*>(best + 1), best[0]);
                for (const int32_t address : itemsOf(result))
                    line += " " + std::to_string(address);
                found.push_back(line);
            }
        }
        return found;
    };
    const std::vector<std::string> scanned = firstSearches(false);
    EXPECT_FALSE(std::filesystem::exists(keysPath));
    {
        CPart part;
        part.OpenIndex(path.c_str(), CPart::kLoadAlways);
        ASSERT_TRUE(part.OpenFiledKeys(sections));
    }
    const std::string filedBytes = readFile(keysPath);
    const auto filedAt = std::filesystem::last_write_time(keysPath);
    EXPECT_EQ(firstSearches(true), scanned);
    // Opened as it is, not filed again.
    EXPECT_EQ(std::filesystem::last_write_time(keysPath), filedAt);

    const auto cut = [](std::string bytes, size_t size) { return bytes.substr(0, size); };
    const auto changed = [](std::string bytes, size_t at, char to) {
        if (at < bytes.size())
            bytes[at] = to;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } misfits[] = {
        { "empty", "" },
        { "the header cut", cut(filedBytes, 20) },
        { "the last list cut", cut(filedBytes, filedBytes.size() - 4) },
        { "grown", filedBytes + std::string(4, '\0') },
        { "another version", changed(filedBytes, 8, 9) },
        { "another index size", changed(filedBytes, 16, 1) },
        { "a key count beyond the file", changed(filedBytes, 40 + 27, 0x40) },
        { "too many sections", changed(filedBytes, 15, 1) },
    };
    for (const auto& misfit : misfits) {
        writeFile(keysPath, misfit.bytes);
        CPart part;
        part.OpenIndex(path.c_str(), CPart::kLoadAlways);
        EXPECT_TRUE(part.OpenFiledKeys(sections)) << misfit.what;
        EXPECT_EQ(readFile(keysPath), filedBytes) << misfit.what;
    }
    // Lists garbled behind a header that fits: each section is refused as it is first searched
    // and scanned instead.
    std::string garbled = filedBytes;
    std::fill(garbled.begin() + 40 + 2 * 64, garbled.end(), '\xFF');
    writeFile(keysPath, garbled);
    EXPECT_EQ(firstSearches(true), scanned);
    // The index replaced since: its keys are filed again.
    writeFile(path, index);
    writeFile(keysPath, filedBytes);
    EXPECT_EQ(firstSearches(true), scanned);
    EXPECT_NE(readFile(keysPath), filedBytes);

    // A file that cannot be written: the sections are filed in memory all the same.
    std::filesystem::remove(keysPath);
    std::filesystem::create_directory(keysPath);
    EXPECT_EQ(firstSearches(true), scanned);
    // An index read from the file has none filed beside it.
    CPart fromFile;
    fromFile.OpenIndex(path.c_str(), CPart::kLoadNever);
    EXPECT_FALSE(fromFile.OpenFiledKeys(sections));
}

TEST_P(IndexPartTest, TheLargestLegalRecordIsRead)
{
    // 255 key bytes and 8096 addresses: a body of 32639 bytes.
    std::string longKey(254, '\x0B');
    longKey += '\x0C';
    std::vector<int32_t> many(8096);
    for (int32_t i = 0; i < 8096; ++i)
        many[static_cast<size_t>(i)] = 1000 + i;
    const int64_t end = write(record(longKey, many) + record(coded("dog"), { 3 }));
    EXPECT_EQ(find("dog", end), (std::vector<int32_t> { 3 }));
    EXPECT_EQ(find("ab", end).size(), 8096u);
}

TEST_P(IndexPartTest, DamagedRecordsEndTheScanKeepingWhatWasFound)
{
    const std::string first = record(coded("dog"), { 3 });
    const struct {
        const char* what;
        std::string records;
        int64_t lastCut; // bytes of the file's end left outside the section
    } cases[] = {
        { "truncated last record", first + record(coded("hotdog"), { 4, 5 }).substr(0, 12), 0 },
        { "record past the section end", first + record(coded("hotdog"), { 4, 5 }), 4 },
        { "negative count", first + record(coded("hotdog"), { 4, 5, 6 }, -1), 0 },
        { "oversized body", first + record(coded("hotdog"), {}, 8200), 0 },
    };
    for (const auto& c : cases) {
        const int64_t end = write(c.records);
        EXPECT_EQ(find("dog", end - c.lastCut), (std::vector<int32_t> { 3 })) << c.what;
    }
    // A section reaching past the file reads what is there.
    const int64_t end = write(first);
    EXPECT_EQ(find("dog", end + 1000), (std::vector<int32_t> { 3 }));
}

// The section's end comes from the index's header, which a damaged file can make anything.
TEST(IndexPart, TheSectionBufferIsBoundedByWhatTheFileHolds)
{
    TempDir dir;
    const std::string path = dir.file("dict.idxn").string();
    const std::string records = record(coded("dog"), { 3 });
    writeFile(path, std::string(256, '\0') + records);
    const auto fileSize = static_cast<int64_t>(256 + records.size());
    for (const int64_t claimedEnd : { fileSize, fileSize + 900000, int64_t(1) << 40 }) {
        SCOPED_TRACE(claimedEnd);
        CPart part(path.c_str(), 256, claimedEnd);
        ASSERT_GE(part.OpenSection(), 0);
        EXPECT_LE(part.bufferSize(), fileSize - 256);
        COffsetArray result;
        EXPECT_EQ(part.FindWord(pascal(coded("dog")).data(), 256, claimedEnd, nullptr, result,
                      SearchMode::AnyMatch),
            1);
        EXPECT_EQ(itemsOf(result), (std::vector<int32_t> { 3 }));
        part.CloseSection();
    }
}

TEST_P(IndexPartTest, FindStringScansTheSetSection)
{
    const int64_t end = write(
        record(coded("do"), { 1 }) + record(coded("dog"), { 3 }) + record(coded("hotdog"), { 4 }));
    mPart.SetSection(256, end);
    int16_t best = 0;
    const SearchMode any = SearchMode::AnyMatch;
    auto result = mPart.FindString(pascal(coded("dog")).data(), &best, nullptr, any);
    EXPECT_EQ(itemsOf(*result), (std::vector<int32_t> { 3, 4 }));
    EXPECT_EQ(best, 3);
    {
        // Only the search mode's own test applies: the whole key "do" counts as a part of
        // "dox", which FindWord would refuse.
        const SearchMode wholeWords = SearchMode::WholeWord;
        result = mPart.FindString(pascal(coded("dox")).data(), &best, nullptr, wholeWords);
        EXPECT_EQ(itemsOf(*result), (std::vector<int32_t> { 1 }));
        COffsetArray words;
        EXPECT_EQ(
            mPart.FindWord(pascal(coded("dox")).data(), 256, end, nullptr, words, wholeWords), 0);
    }
    const ForegroundJob search;
    search.token().cancel();
    result = mPart.FindString(pascal(coded("dog")).data(), &best, nullptr, any);
    EXPECT_EQ(result->GetCount(), 0);
}

TEST_P(IndexPartTest, FindStringLooksAtTheCancelKeysOnlyEveryFewThousandRecords)
{
    constexpr int kRecords = 10000;
    std::string records;
    for (int32_t address = 1; address <= kRecords; ++address)
        records += record(coded(address % 2 ? "cat" : "hotdog"), { address });
    const int64_t end = write(records);
    mPart.SetSection(256, end);
    const auto query = pascal(coded("dog"));
    const ForegroundJob search;
    {
        const InstalledKeys noKeys;
        EXPECT_EQ(
            mPart.FindString(query.data(), nullptr, nullptr, SearchMode::AnyMatch)->GetCount(),
            kRecords / 2);
        // Two questions (Escape, Command) per look; a look at every record would be 20,000.
        EXPECT_LE(noKeys.keys().questions(), 2 * (kRecords / CancelPoll::kKeyInterval + 1));
    }
    {
        const InstalledKeys escape({ kKeyCodeEscape });
        EXPECT_EQ(
            mPart.FindString(query.data(), nullptr, nullptr, SearchMode::AnyMatch)->GetCount(), 0);
    }
}

namespace {

// Escape held from the given look at the keys on: a cancel in the middle of a long loop.
class EscapeFromLook : public UserInput {
public:
    explicit EscapeFromLook(int look)
        : mLook(look)
    {
    }
    bool isKeyDown(int keyCode) const override
    {
        return keyCode == kKeyCodeEscape && ++mEscapeLooks >= mLook;
    }

private:
    int mLook;
    mutable std::atomic<int> mEscapeLooks { 0 };
};

} // namespace

TEST_P(IndexPartTest, ASearchCancelledWhileTheKeysAreGatheredOrFiledLeavesThemWhole)
{
    // Long enough for the second look at the keys to fall inside each step.
    const char* const words[] = { "cat", "hotdog", "dogma", "undo", "dot", "catalog" };
    std::string records;
    for (int32_t address = 1; address <= 3 * CancelPoll::kKeyInterval; ++address)
        records += record(coded(words[address % std::size(words)]), { address });
    const int64_t end = write(records);
    const struct {
        const char* word;
        SearchMode mode;
    } searches[] = { { "dog", SearchMode::AnyMatch }, { "do", SearchMode::Contains },
        { "og", SearchMode::EndsWith }, { "cat", SearchMode::BeginsWith },
        { "zzz", SearchMode::Contains } };
    std::vector<std::vector<int32_t>> expected;
    for (const auto& search : searches)
        expected.push_back(find(search.word, end, nullptr, search.mode));

    // Cancelled searches before the first (keys gathered) and the second (keys filed) whole one.
    for (const int wholeBefore : { 0, 1 }) {
        CPart part;
        part.OpenIndex(mPath.c_str(), GetParam());
        const auto search = [&](const char* word, SearchMode mode) {
            COffsetArray result;
            part.FindWord(pascal(coded(word)).data(), 256, end, nullptr, result, mode);
            return itemsOf(result);
        };
        for (int whole = 0; whole < wholeBefore; ++whole)
            EXPECT_EQ(search(searches[0].word, searches[0].mode), expected[0]);
        {
            const ForegroundJob job;
            const UserInput::Installed escape(std::make_shared<EscapeFromLook>(2));
            search("dog", SearchMode::AnyMatch);
            EXPECT_TRUE(job.isCancelled());
        }
        // Each later search gathers, files and uses the keys in turn.
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 0; i < std::size(searches); ++i) {
                EXPECT_EQ(search(searches[i].word, searches[i].mode), expected[i])
                    << searches[i].word << ", cancelled after " << wholeBefore
                    << " whole searches, round " << round;
            }
        }
    }
}

TEST_P(IndexPartTest, DumpKeysSkipsInflectedForms)
{
    const int64_t end = write(record(coded("dog"), { 1 }) + record(coded("dogs"), { 2 })
        + record(coded("walk"), { 3 }) + record(coded("walked"), { 4 })
        + record(coded("walker"), { 5 }));
    mPart.SetSection(256, end);
    CZFile output(mDir.file("keys.txt").c_str());
    EXPECT_EQ(mPart.DumpKeys(output, CDictCoder()), 3);
    std::string dumped;
    CZFile reader(mDir.file("keys.txt").c_str());
    reader.OpenRead(0);
    char line[64];
    while (reader.ReadLine(line, sizeof line) > 0)
        dumped += std::string(line) + "|";
    EXPECT_EQ(dumped, "dog|walk|walker|");
}

TEST(IndexPart, EntryMarkerWidthGrowsWithTheKeyUpToFour)
{
    const struct {
        const char* key;
        int width;
    } cases[] = {
        { "", 0 }, { "a", 1 }, { "ab", 2 }, { "abc", 2 }, { "cats", 3 }, { "catalog", 4 },
        { "\x93\xFA", 2 }, // one Shift-JIS character
        { "\x93\xFA\x96\x7B\x8C\xEA", 2 }, // three: still the first one
        { "\xE3\x81\x82", 2 }, { "\x80xyz", 3 }, // 0x80 is not above 0x80
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryMarkerWidth(pascal(c.key).data()), c.width) << c.key;
}

TEST(IndexPart, OffsetArrayKeepsItsRange)
{
    COffsetArray offsets;
    for (const int32_t address : { 40, 7, 90 })
        offsets.AddOffset(address);
    EXPECT_EQ(offsets.GetMinimum(), 7);
    EXPECT_EQ(offsets.GetMaximum(), 90);
    EXPECT_EQ(offsets.GetSpan(), 83);
    COffsetArray copy;
    copy.CopyFrom(offsets);
    EXPECT_EQ(itemsOf(copy), (std::vector<int32_t> { 40, 7, 90 }));
    EXPECT_EQ(copy.GetSpan(), 83);
    copy.RemoveItemsAfter(0);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetSpan(), 83); // the range stays
    EXPECT_EQ(copy.OffsetAt(1), -1);

    OffsetMerger merger(offsets);
    const int32_t more[] = { 7, 8, 8, 40 };
    EXPECT_EQ(merger.Merge(more, 4), 4);
    EXPECT_EQ(itemsOf(offsets), (std::vector<int32_t> { 40, 7, 90, 8 }));
}
