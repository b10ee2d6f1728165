// The handwriting data the build generated from KanjiVG (share/yomira), against the Debian
// kanjidic and the KanjiVG drawings it was made from.

#include "HandwritingTestSupport.h"

#include "handwriting/PadReplay.h"
#include "kanji/KanjiTables.h"
#include "support/MessageCapture.h"
#include "util/files/FileManagerUtils.h"

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The kanjidic must hold exactly this many kanji, and the generated files must have one record or
// line for each.
constexpr int kKanji = 6355;
// The database file is a plain row of these structs, so record n starts at byte n * kRecord.
constexpr size_t kRecord = sizeof(CompactKanjiData);

std::filesystem::path generated(const char* name)
{
    // The name is added without a separator, so resourcesPath() has to end in one.
    return resourcesPath().toStdString() + name;
}

// The strokes of the character's main KanjiVG drawing, counted from its stroke ids.
int kanjiVgStrokeCount(char16_t character)
{
    char name[16];
    // KanjiVG names its files by five hex digits: 子, U+5B50, is in 05b50.svg.
    std::snprintf(name, sizeof name, "%05x", static_cast<unsigned>(character));
    const std::string text
        = readFile(std::filesystem::path(YOMIRA_KANJIVG_SVG_DIR) / (std::string(name) + ".svg"));
    // The "-s" keeps to strokes such as kvg:05b50-s1; groups have ids with "-g" and are not
    // counted.
    const std::string strokeId = "id=\"kvg:" + std::string(name) + "-s";
    int strokes = 0;
    for (size_t at = text.find(strokeId); at != std::string::npos; at = text.find(strokeId, at + 1))
        ++strokes;
    return strokes;
}

// Shares one loaded dictionary and one copy of the database bytes among the tests, while the kanji
// map is loaded anew for each. A null sDict means that some of the data is missing.
class HandwritingDataRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto kanjidic = realDataFile("kanjidic");
        std::error_code error;
        // Returning early leaves sDict null, which SetUp takes as the sign to skip each test. The
        // error code keeps a failing file check from throwing.
        if (!kanjidic || !std::filesystem::is_regular_file(generated("kanjiData.cdb"), error)
            || std::string(YOMIRA_KANJIVG_SVG_DIR).empty())
            return;
        sFolder = std::make_unique<TempDir>();
        std::filesystem::copy_file(*kanjidic, sFolder->file("kanjidic"));
        sDict = loadKanjiDictionary(sFolder->file("kanjidic"));
        sCompact = readFile(generated("kanjiData.cdb"));
    }
    static void TearDownTestSuite()
    {
        // The dictionary goes first, before the folder that holds the kanjidic it was loaded from.
        sDict.reset();
        removeKanjiHooks();
        sFolder.reset();
    }

    void SetUp() override
    {
        if (!sDict)
            GTEST_SKIP() << "the kanjidic, KanjiVG or the generated handwriting data is missing: "
                            "run scripts/setup.sh, then build";
        ASSERT_EQ(sDict->kanjiCount(), kKanji);
        ASSERT_GT(loadKanjiMap(gKanjiMap), 0);
    }

    // The position counts in stroke-count order and is not a kanji number; it must lie in 0 to
    // 6354, as nothing is checked here. The record is copied out because the bytes of a string
    // need not be aligned for the struct.
    CompactKanjiData stored(int position) const
    {
        CompactKanjiData record;
        std::memcpy(&record, sCompact.data() + static_cast<size_t>(position) * kRecord, kRecord);
        return record;
    }

    static inline std::unique_ptr<TempDir> sFolder;
    static inline std::unique_ptr<TKanjiDict> sDict;
    static inline std::string sCompact;
    HandwritingStateGuard mState;
};

TEST_F(HandwritingDataRealData, TheBuildWroteItsFilesAndTheDatabaseLoadsQuietly)
{
    EXPECT_EQ(sCompact.size(), kKanji * kRecord);
    EXPECT_TRUE(std::filesystem::is_regular_file(generated("handwriting.LICENSE")));
    std::istringstream samples(readFile(generated("handwriting-ja.txt")));
    int lines = 0;
    for (std::string line; std::getline(samples, line);)
        ++lines;
    EXPECT_EQ(lines, kKanji);

    // With the variants file missing, the 21 variants are built into the data folder.
    const TemporaryDataFolder folder;
    const HandwritingDatabasePaths paths { generated("kanjiData.cdb").string(),
        folder.file("kanjiData.cdbv").string(), folder.file("kanjiData.cdbv").string() };
    auto db = std::make_unique<CKanjiDataBase>();
    // Captures from here on, so that any message logged by the load fails the test.
    const MessageCapture messages;
    EXPECT_TRUE(db->load(paths));
    EXPECT_TRUE(messages.lines().isEmpty()) << messages.lines().join('\n').toStdString();
    EXPECT_EQ(db->kanjiCount(), kKanji);
    EXPECT_EQ(db->variantCount(), 21);

    // 子's variant is found by 子's record index.
    const int child = 1083;
    // Makes sure that the number 1083 still means this kanji before the checks below build on it.
    ASSERT_EQ(kUnicode[child], u'子');
    const CompactKanjiData* variant = KanjiData::VariantOf(*db, gVariantTable[0].databaseIndex);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->character, u'子');
    // databaseIndex is a position in stroke-count order, so kByStrokes has to lead back from it to
    // kanji number 1083.
    EXPECT_EQ(kByStrokes[static_cast<size_t>(gVariantTable[0].databaseIndex)], child);
}

TEST_F(HandwritingDataRealData, EveryStoredRecordHasItsKanjiVgStrokeCount)
{
    int differFromKanjidic = 0;
    for (int position = 0; position < kKanji; ++position) {
        const int kanji = kByStrokes[static_cast<size_t>(position)];
        // A negative entry stands for no kanji and must not be used as an index into kUnicode.
        ASSERT_GE(kanji, 0) << position;
        const CompactKanjiData record = stored(position);
        const char16_t character = kUnicode[static_cast<size_t>(kanji)];
        // Comes before the stroke count, since the drawing to compare with is looked up by this
        // character.
        ASSERT_EQ(record.character, character) << position;
        ASSERT_EQ(record.strokeCount, kanjiVgStrokeCount(character)) << kanji;
        // The two sources may disagree on a kanji, so a difference adds one to the count and fails
        // nothing.
        differFromKanjidic += record.strokeCount != kStrokes[static_cast<size_t>(kanji)];
    }
    RecordProperty("strokeCountsDifferingFromKanjidic", differFromKanjidic);
}

TEST_F(HandwritingDataRealData, RedrawingTheKanjiMapOnThePadGivesTheStoredRecords)
{
    // Every 20th kanji of the stroke-count order, drawn as the generator drew it.
    for (int position = 0; position < kKanji; position += 20) {
        // Positions 0, 20 and so on up to 6340 make 318 kanji.
        const int kanji = kByStrokes[static_cast<size_t>(position)];
        KanjiData map;
        ASSERT_TRUE(kanjiMapStrokes(gKanjiMap, kanji, map)) << kanji;
        StrokeContext drawing;
        replayStrokesOnPad(
            drawing, strokesOfPointList(map.Entries()), kDataPadWidth, kDataPadHeight);
        KanjiData input;
        input.FromStrokes(drawing, kDataPadWidth, kDataPadHeight);
        // FromStrokes is given only the drawing, so the character has to be filled in before the
        // records are compared.
        input.compact.character = kUnicode[static_cast<size_t>(kanji)];
        const CompactKanjiData record = stored(position);
        // Every byte of the record is compared, so any change in how strokes are replayed or
        // reduced shows up here until the data is generated again.
        EXPECT_EQ(std::memcmp(&input.compact, &record, kRecord), 0) << "kanji " << kanji;
    }
}

} // namespace
