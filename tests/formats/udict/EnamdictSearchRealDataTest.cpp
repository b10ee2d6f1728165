// Styled searches and text decoding over a sample of Debian's ENAMDICT (EUC-JP): every tenth
// line, so that the sample holds kanji, kana and Latin keys of every kind.

#include "formats/udict/UDict.h"
#include "formats/udict/UDictCreator.h"

#include "support/Digest.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "engine/styled/StyleTextHandler.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

constexpr int kSampleEvery = 10;

class EnamdictSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto source = realDataFile("enamdict");
        if (!source)
            GTEST_SKIP() << "real data file \"enamdict\" is missing: run scripts/setup.sh";
        std::ifstream in(*source, std::ios::binary);
        std::string line;
        for (int number = 0; std::getline(in, line); ++number) {
            if (number % kSampleEvery == 0)
                mSample += line + '\n';
        }
        mPath = mData.file("enamdict");
        writeFile(mPath, mSample);
    }

    const TempDir mData;
    std::filesystem::path mPath;
    std::string mSample;
};

// What a styled search wrote and reported, as one digest; overflowed (may be null) gets
// whether the text ran out of room.
std::string searchDigest(UDict& dict, const QString& query, SearchMode mode,
    int16_t maxEntries = 1000, int64_t capacity = 0x200000, bool* overflowed = nullptr)
{
    SearchSettings settings = currentSearchSettings();
    settings.mode = mode;
    settings.maxEntries = maxEntries;
    CStyleTextHandler output(capacity, 30000);
    int16_t fit = 0;
    int64_t total = 0;
    bool whole = false;
    const int32_t written
        = dict.SearchString(query, output, nullptr, &fit, &total, settings, &whole);
    Digest digest;
    digest.add("written", written);
    digest.add("fit", fit);
    digest.add("total", total);
    digest.add("whole", whole ? 1 : 0);
    digest.add("text", std::string_view(output.GetText(), static_cast<size_t>(output.GetLength())));
    for (int i = 0; i < output.GetRunCount(); ++i)
        digest.add("run",
            std::string_view(reinterpret_cast<const char*>(&output.GetRun(i)), sizeof(ScrpSTElement)));
    if (overflowed)
        *overflowed = output.HasOverflowed();
    return digest.hex();
}

} // namespace

// Searches in every mode that reads the word index its own way, against what an earlier build
// wrote for the same sample. (Recorded again when entries of several senses came to be written
// with EUC-JP's own separator and "(1)" numbers instead of Shift-JIS bytes.)
TEST_F(EnamdictSample, StyledSearchesMatchTheRecordedDigests)
{
    const auto dict = createUDict(mPath.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_NE(dict, nullptr);
    RecordingProgress progress;
    ASSERT_TRUE(dict->MakeIndex(&progress));

    struct Case {
        const char* query;
        SearchMode mode;
        const char* digest;
    };
    const Case cases[] = {
        { "た", SearchMode::AnyMatch, "919188be6fa2b93162368df16ee52112" },
        { "たなか", SearchMode::AnyMatch, "98b8701eb7bd93ca3899836391c17252" },
        { "田", SearchMode::AnyMatch, "e23e8fe6a02e5d6ea830aeebdcb6cfa6" },
        { "田中", SearchMode::AnyMatch, "8e4ab208843f429349440e0eff49f809" },
        { "水", SearchMode::AnyMatch, "dfc5edcae2becb1ebf00b67107538fc2" },
        { "ヤマ", SearchMode::AnyMatch, "7d1b4fb8cd2a93a620742930a3ce117f" },
        { "tanaka", SearchMode::AnyMatch, "8f1783cef4aa0cd728bb9360c85ab8e0" },
        { "st", SearchMode::AnyMatch, "9970281a231a0d2c4cc68f35ebefce81" },
        { "田中 一郎", SearchMode::AnyMatch, "097bd5edfbe73ae72fbb048b5ccddbb1" },
        { "yama kawa", SearchMode::AnyMatch, "2a8998d1d2b100a532bbbf6bd2c67a44" },
        { "zzqx", SearchMode::AnyMatch, "f32047f6e275089ee4ac850642bffd32" },
        { "やま", SearchMode::BeginsWith, "8881588af49f56732038f87b0c8d544a" },
        { "た", SearchMode::Contains, "7b1732ce8a1d35922d31244c9aa5daa7" },
        { "中", SearchMode::Contains, "4cb723ddccde8d217178f07fee1d915f" },
        { "なか", SearchMode::Contains, "9808a261fb52f9cf419338815530a06e" },
        { "た", SearchMode::EndsWith, "a2effb1be5c8d0d954c08862f7865510" },
        { "子", SearchMode::EndsWith, "e45e78ea2ff269c060e4a574bdb197ab" },
        { "tanaka", SearchMode::WholeWord, "375c4b255991b1d433d8c029635ee971" },
    };
    Digest sample;
    sample.add("sample", mSample);
    std::cout << "digest sample " << sample.hex() << "\n";
    for (const Case& c : cases) {
        const std::string digest
            = searchDigest(*dict, QString::fromUtf8(c.query), c.mode);
        std::cout << "digest " << c.query << " " << static_cast<int>(c.mode) << " " << digest
                  << "\n";
        if (sample.hex() == "2ab3e6851c8f64c20cde994f089d70b8") {
            EXPECT_EQ(digest, c.digest) << c.query << " mode " << static_cast<int>(c.mode);
        }
    }
}

// Long result lists are read and matched ahead on several threads and written in order; a text
// that runs out of room within the first entries ends where a search of fewer entries, which
// reads them one by one, ends it.
TEST_F(EnamdictSample, EntriesReadAheadEndWhereEntriesReadOneByOneEnd)
{
    const auto dict = createUDict(mPath.c_str(), DictKind::Enamdic, UDictRoad::Factory);
    ASSERT_NE(dict, nullptr);
    RecordingProgress progress;
    ASSERT_TRUE(dict->MakeIndex(&progress));
    const std::pair<const char*, SearchMode> searches[]
        = { { "た", SearchMode::AnyMatch }, { "た", SearchMode::Contains },
              { "子", SearchMode::EndsWith }, { "st", SearchMode::AnyMatch } };
    for (const auto& [query, mode] : searches) {
        for (const int64_t capacity : { 1500, 4000 }) {
            bool readAheadOverflowed = false;
            bool oneByOneOverflowed = false;
            const std::string readAhead = searchDigest(
                *dict, QString::fromUtf8(query), mode, 1000, capacity, &readAheadOverflowed);
            const std::string oneByOne = searchDigest(
                *dict, QString::fromUtf8(query), mode, 100, capacity, &oneByOneOverflowed);
            EXPECT_TRUE(readAheadOverflowed) << query << " " << capacity;
            EXPECT_TRUE(oneByOneOverflowed) << query << " " << capacity;
            EXPECT_EQ(readAhead, oneByOne)
                << query << " mode " << static_cast<int>(mode) << " " << capacity;
        }
    }
}
