// The compact database with its variants, the kanji map and the full database image.

#include "HandwritingTestSupport.h"

#include "handwriting/SampleDatabaseBuild.h"
#include "kanji/KanjiTables.h"
#include "support/MessageCapture.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

constexpr int kRecord = sizeof(CompactKanjiData);

// A compact file of `count` records whose stroke counts run 1..31, then `extra` bytes.
void writeCompactFile(const std::filesystem::path& path, int count, int extra = 0)
{
    std::string bytes(static_cast<size_t>(count) * kRecord + static_cast<size_t>(extra), '\0');
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i) * kRecord + offsetof(CompactKanjiData, strokeCount)]
            = static_cast<char>(i % 31 + 1);
    writeFile(path, bytes);
}

// A kanji map of `count` records, each a figure of three strokes: a hook of five points,
// a bar and a slant (a stroke's first x carries 10000).
KanjiMap kanjiMapOf(int count)
{
    const std::vector<int16_t> record { 19, 100, 100, 500, 100, 900, 100, 900, 400, 850, 500, 10200,
        600, 800, 600, 10500, 200, 500, 900 };
    KanjiMap map;
    for (int n = 0; n < count; ++n)
        map.words.insert(map.words.end(), record.begin(), record.end());
    return map;
}

class HandwritingDatabaseTest : public testing::Test {
protected:
    HandwritingDatabasePaths paths() const
    {
        return { mFolder.file("kanjiData.cdb").string(), mFolder.file("kanjiData.cdbv").string(),
            mFolder.file("kanjiData.cdbv").string() };
    }

    HandwritingStateGuard mState;
    TemporaryDataFolder mFolder;
    std::unique_ptr<CKanjiDataBase> mDb = std::make_unique<CKanjiDataBase>();
};

TEST_F(HandwritingDatabaseTest, CompactFilesOfEverySize)
{
    struct Case {
        int records;
        int extra;
        int loaded;
        bool many; // more than 6000 kanji
        int messages;
    };
    const Case cases[] = {
        { 6355, 100, 6355, true, 0 }, // a trailing partial record is ignored
        { 6400, 0, 6400, true, 1 }, // more than the kanji dictionary holds: logged
        { 7000, 0, 6555, true, 2 }, // more than the window: logged and limited
        { 5000, 0, 5000, false, 0 },
        { 0, 0, 0, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        writeCompactFile(paths().compact, c.records, c.extra);
        const MessageCapture messages;
        EXPECT_EQ(mDb->load(paths()), c.many);
        EXPECT_EQ(mDb->kanjiCount(), c.loaded);
        EXPECT_EQ(messages.lines().size(), c.messages) << messages.lines().join('\n').toStdString();
        if (c.messages > 0) {
            EXPECT_EQ(messages.lines()[0],
                QStringLiteral("CKanjiDataBase::load, kanjiCount=%1").arg(c.records));
        }
        if (c.loaded > 0) {
            EXPECT_EQ(mDb->strokeCountOf(0), 1);
            EXPECT_EQ(mDb->strokeCountOf(c.loaded - 1), (c.loaded - 1) % 31 + 1);
            EXPECT_EQ(mDb->GetRecord(30)->strokeCount, 31);
        }
        EXPECT_EQ(mDb->strokeCountOf(c.loaded), 0);
        mDb = std::make_unique<CKanjiDataBase>();
    }

    // Records past the file's end stay empty in the window, also after a longer file.
    writeCompactFile(paths().compact, 7000);
    mDb->load(paths());
    writeCompactFile(paths().compact, 6400);
    mDb->load(paths());
    EXPECT_EQ(mDb->GetRecord(6400)->strokeCount, 0);
    EXPECT_EQ(mDb->GetRecord(6399)->strokeCount, 6399 % 31 + 1);
}

TEST_F(HandwritingDatabaseTest, AMissingCompactFileGivesNoRecord)
{
    const MessageCapture messages;
    EXPECT_FALSE(mDb->load(paths()));
    EXPECT_EQ(mDb->kanjiCount(), 0);
    EXPECT_EQ(mDb->GetRecord(0), nullptr);
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("CKanjiDataBase::file.OpenForRead ==-1")));
}

TEST_F(HandwritingDatabaseTest, VariantsAreBuiltFromTheKanjiMapWhenTheirFileIsEmpty)
{
    writeCompactFile(paths().compact, 10);
    const std::filesystem::path variants = paths().variants;

    // Without the kanji map nothing is built: an empty file, tried again at the next load.
    writeFile(variants, "");
    mDb->load(paths());
    EXPECT_EQ(mDb->variantCount(), 0);
    EXPECT_EQ(std::filesystem::file_size(variants), 0u);

    gKanjiMap = kanjiMapOf(3496);
    {
        const MessageCapture messages;
        mDb->load(paths());
        EXPECT_TRUE(messages.lines().isEmpty()) << messages.lines().join('\n').toStdString();
    }
    EXPECT_EQ(mDb->variantCount(), 21);
    EXPECT_EQ(std::filesystem::file_size(variants), 11'970u);
    EXPECT_EQ(mDb->variant(0).strokeCount, 4); // kanji 1083, stroke 0 split
    EXPECT_EQ(mDb->variant(1).strokeCount, 2); // kanji 3485, strokes 0 and 1 joined
    EXPECT_EQ(mDb->variant(3).strokeCount, 3); // kanji 3486: stroke 2 has none after it

    // Read back as they were written.
    CKanjiDataBase reread;
    reread.load(paths());
    EXPECT_EQ(reread.variantCount(), 21);
    EXPECT_EQ(std::memcmp(&reread.variant(20), &mDb->variant(20), kRecord), 0);

    // The map lacks kanji 3495 (entry 10): it is skipped and the later variants move up.
    writeFile(variants, "");
    gKanjiMap = kanjiMapOf(3495);
    mDb->load(paths());
    EXPECT_EQ(mDb->variantCount(), 20);
    EXPECT_EQ(std::filesystem::file_size(variants), 11'400u);

    // A longer file than the table: the first 100 are used.
    writeFile(variants, std::string(101 * kRecord, '\0'));
    const MessageCapture messages;
    mDb->load(paths());
    EXPECT_EQ(mDb->variantCount(), 100);
    EXPECT_EQ(messages.lines().size(), 1);
}

TEST_F(HandwritingDatabaseTest, VariantsAreFoundByTheirRecordIndexOnceResolved)
{
    writeCompactFile(paths().compact, 10);
    gKanjiMap = kanjiMapOf(3496);
    mDb->load(paths());
    ASSERT_EQ(mDb->variantCount(), 21);
    // No kanji data: the table is not resolved.
    EXPECT_EQ(gVariantTable[0].databaseIndex, 0);
    EXPECT_EQ(KanjiData::VariantOf(*mDb, 0), nullptr);

    for (size_t i = 0; i < gVariantTable.size(); ++i)
        gVariantTable[i].databaseIndex = static_cast<int16_t>(100 + i);
    gVariantTable[5].databaseIndex = 100; // a second entry for record 100 is never reached
    EXPECT_EQ(KanjiData::VariantOf(*mDb, 100), &mDb->variant(0));
    EXPECT_EQ(KanjiData::VariantOf(*mDb, 120), &mDb->variant(20));
    EXPECT_EQ(KanjiData::VariantOf(*mDb, 99), nullptr);

    // A variant number beyond the variants loaded finds nothing.
    writeFile(paths().variants, std::string(3 * kRecord, '\0'));
    mDb->load(paths());
    EXPECT_EQ(KanjiData::VariantOf(*mDb, 102), &mDb->variant(2));
    EXPECT_EQ(KanjiData::VariantOf(*mDb, 103), nullptr);
}

TEST(KanjiMapTest, StrokesOfAnEntry)
{
    KanjiMap map;
    // Entry 0: two strokes; entry 1: empty; entry 2: one point; then filler to pass 100 bytes.
    map.words = { 7, 100, 200, 10300, 400, 500, 600, 1, 3, 7, 8 };
    map.words.resize(60, 1);
    KanjiData record;
    ASSERT_TRUE(kanjiMapStrokes(map, 0, record));
    EXPECT_EQ(
        entriesOf(record), (std::vector { pt(100, 200), pt(-1, -1), pt(300, 400), pt(500, 600) }));
    ASSERT_TRUE(kanjiMapStrokes(map, 1, record));
    EXPECT_TRUE(entriesOf(record).empty());
    ASSERT_TRUE(kanjiMapStrokes(map, 2, record));
    EXPECT_EQ(entriesOf(record), (std::vector { pt(7, 8) }));
    EXPECT_TRUE(kanjiMapStrokes(map, 40, record)); // filler records of one word
    EXPECT_FALSE(kanjiMapStrokes(map, 60, record)); // past the map
    EXPECT_FALSE(kanjiMapStrokes(map, -1, record));

    // Several at once, in any order and repeated, each as it comes alone; one that cannot be
    // read fails them all.
    const std::vector numbers { 40, 2, 0, 2 };
    std::vector<KanjiData> records(numbers.size());
    ASSERT_TRUE(kanjiMapStrokes(map, numbers, records));
    for (size_t k = 0; k < numbers.size(); ++k) {
        ASSERT_TRUE(kanjiMapStrokes(map, numbers[k], record));
        EXPECT_EQ(entriesOf(records[k]), entriesOf(record)) << numbers[k];
    }
    for (const int unreadable : { 60, -1 }) {
        const std::vector withUnreadable { 2, unreadable, 0 };
        EXPECT_FALSE(kanjiMapStrokes(map, withUnreadable, std::span(records).first(3)));
    }

    KanjiMap damaged = map;
    damaged.words[7] = 0; // a length word of 0 would never move on
    EXPECT_FALSE(kanjiMapStrokes(damaged, 2, record));
    damaged.words[7] = 200; // past the end
    EXPECT_FALSE(kanjiMapStrokes(damaged, 1, record));

    KanjiMap small;
    small.words = { 3, 1, 1 };
    EXPECT_FALSE(kanjiMapStrokes(small, 0, record)); // under 100 bytes counts as no map

    TempDir dir;
    // An odd length: the last byte is no word.
    const std::string bytes(reinterpret_cast<const char*>(map.words.data()), map.words.size() * 2);
    writeFile(dir.file("kanjimap.dat"), bytes + '\x7f');
    KanjiMap loaded;
    EXPECT_EQ(loadKanjiMap(loaded, dir.file("kanjimap.dat").string()), 121);
    EXPECT_EQ(loaded.words.size(), 60u); // the odd byte is dropped
    EXPECT_EQ(loadKanjiMap(loaded, dir.file("none").string()), 0);
}

class FullDatabaseTest : public testing::Test {
protected:
    HandwritingStateGuard mState;
    TemporaryDataFolder mFolder;
    FixtureKanjiDictionary mKanji;
};

TEST_F(FullDatabaseTest, WritesTheImageAndTheCompactRecordsInStrokeCountOrder)
{
    for (int k = 0; k < 9; ++k)
        gFullKanjiDB.records[static_cast<size_t>(k)].compact.character
            = static_cast<uint16_t>(0x4E00 + k);
    gFullKanjiDB.recordCount = 20; // more than the order lists: the write ends with the order
    gFullKanjiDB.maxPoints = 42;
    const std::string full = mFolder.file("dev/kaniData.db").string();
    const std::string compact = mFolder.file("kanjiData.cdb").string();
    EXPECT_EQ(fullDatabasePath(), full);
    EXPECT_EQ(writableCompactDatabasePath(), compact);

    const int64_t written = CKanjiDataBase::Write(gFullKanjiDB);
    int listed = 0;
    while (listed < 9 && kByStrokes[static_cast<size_t>(listed)] >= 0)
        ++listed;
    ASSERT_GT(listed, 1);
    EXPECT_EQ(written, listed * kRecord);
    EXPECT_EQ(std::filesystem::file_size(full), 23'505'696u);
    const std::string records = readFile(compact);
    ASSERT_EQ(records.size(), static_cast<size_t>(listed * kRecord));
    for (int i = 0; i < listed; ++i) {
        CompactKanjiData record;
        std::memcpy(&record, records.data() + i * kRecord, kRecord);
        EXPECT_EQ(record.character, 0x4E00 + kByStrokes[static_cast<size_t>(i)]) << i;
    }

    // The image reads back whole; every record is cleared first.
    std::memset(static_cast<void*>(&gFullKanjiDB), 0, sizeof gFullKanjiDB);
    gFullKanjiDB.records[3].compact.strokeCount = 5;
    EXPECT_EQ(readFullDatabase(gFullKanjiDB), 23'505'696);
    EXPECT_EQ(gFullKanjiDB.maxPoints, 42);
    EXPECT_EQ(gFullKanjiDB.records[3].compact.character, 0x4E03);
    EXPECT_EQ(gFullKanjiDB.records[3].compact.strokeCount, 0);
}

TEST_F(FullDatabaseTest, AnImageOfAnotherSizeIsNotRead)
{
    gFullKanjiDB.records[3].compact.strokeCount = 5;
    std::filesystem::create_directories(mFolder.file("dev"));
    writeFile(mFolder.file("dev/kaniData.db"), std::string(1000, 'x'));
    EXPECT_EQ(readFullDatabase(gFullKanjiDB), 0);
    EXPECT_EQ(gFullKanjiDB.records[3].compact.strokeCount, 0);
    EXPECT_EQ(gFullKanjiDB.maxPoints, 0);

    // A folder where the image should go: nothing is written.
    std::filesystem::create_directories(mFolder.file("blocked"));
    EXPECT_EQ(CKanjiDataBase::Write(gFullKanjiDB, mFolder.file("blocked").string()), 0);
}

} // namespace

// The recogniser reads the kanji tables on workers: while a rebuild's tables are taken in,
// it waits and then reads the new ones.
TEST(HandwritingKanjiTables, ReadsWaitWhileTheKanjidicChanges)
{
    const LoadedFixtureKanji kanji;
    const int first = kanjiAtStrokeOrder(0);
    ASSERT_GE(first, 0);
    const ScopedGlobal<uint16_t> unicode(
        kUnicode[static_cast<size_t>(first)], kUnicode[static_cast<size_t>(first)]);
    uint16_t read = 0;
    EXPECT_TRUE(readWaitsForKanjidicChange([&] { read = kanjiCharacter(first); },
        [&] { kUnicode[static_cast<size_t>(first)] = 0x732B; }));
    EXPECT_EQ(read, 0x732B);
}
