#include "engine/index/GramIndex.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QThreadPool>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "util/process/CancelToken.h"

using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

using Codes = std::vector<uint64_t>;

bool holdsInARow(const Codes& text, const Codes& query)
{
    return std::search(text.begin(), text.end(), query.begin(), query.end()) != text.end();
}

// Records of random codes from a small alphabet, so that pairs repeat across records, at
// positions 10 apart; the index written beside "indexed" (a file whose stamp it carries).
struct RandomRecords {
    explicit RandomRecords(int count)
    {
        std::mt19937 random(7);
        writeFile(indexed, "the indexed file");
        for (int i = 0; i < count; ++i) {
            Codes codes(1 + random() % 8);
            for (uint64_t& code : codes)
                code = 0x3000 + random() % 40;
            builder.add(static_cast<uint32_t>(i * 10), codes);
            records.push_back(codes);
        }
        EXPECT_TRUE(builder.write(path, IndexedFileStamp::of(indexed)));
    }
    TempDir dir;
    GramIndexBuilder builder;
    std::string indexed = dir.file("words.idx").string();
    std::string path = gramIndexPath(indexed);
    std::vector<Codes> records;
};

} // namespace

TEST(GramIndex, TheCandidatesHoldEveryRecordWithTheCodesInARowInPositionOrder)
{
    const RandomRecords made(3000);
    GramIndex grams;
    ASSERT_TRUE(grams.open(made.path, IndexedFileStamp::of(made.indexed)));
    ASSERT_TRUE(grams.intact());
    std::mt19937 random(11);
    size_t narrowed = 0;
    for (int round = 0; round < 300; ++round) {
        // Queries taken from a record (always found) and made up (often not).
        Codes query;
        if (round % 2 == 0) {
            const Codes& record = made.records[random() % made.records.size()];
            const size_t from = random() % record.size();
            query.assign(record.begin() + static_cast<std::ptrdiff_t>(from),
                record.begin()
                    + static_cast<std::ptrdiff_t>(
                        std::min(record.size(), from + 1 + random() % 4)));
        } else {
            query.resize(1 + random() % 4);
            for (uint64_t& code : query)
                code = 0x3000 + random() % 40;
        }
        const auto candidates = grams.candidates(query);
        ASSERT_TRUE(candidates);
        EXPECT_TRUE(std::is_sorted(candidates->begin(), candidates->end()));
        for (size_t i = 0; i < made.records.size(); ++i) {
            if (holdsInARow(made.records[i], query)) {
                EXPECT_TRUE(std::binary_search(candidates->begin(), candidates->end(), i * 10))
                    << "record " << i << " is missing for a query of " << query.size();
            }
        }
        narrowed += candidates->size() < made.records.size() / 2;
    }
    // It is an index: most look-ups name far fewer records than there are.
    EXPECT_GT(narrowed, 250u);
    EXPECT_FALSE(grams.candidates({}));
}

TEST(GramIndex, AnIndexBuiltAnswersAsTheFileItWroteReadBackWhetherHeldOrMapped)
{
    // 300 records make an index small enough to be held, 20,000 one that is mapped.
    for (const int count : { 300, 20000 }) {
        const RandomRecords made(count);
        const IndexedFileStamp stamp = IndexedFileStamp::of(made.indexed);
        const std::string path = made.dir.file("built-grams").string();
        GramIndex built;
        ASSERT_TRUE(built.build(made.builder, path, stamp));
        EXPECT_EQ(built.sizeInBytes() > MappedFile::kReadNotMapped, count > 300);
        EXPECT_EQ(readFile(path), readFile(made.path)) << "the bytes write() gives";
        EXPECT_TRUE(built.intact());
        GramIndex reopened;
        ASSERT_TRUE(reopened.open(path, stamp));
        for (size_t i = 0; i < made.records.size(); i += made.records.size() / 100)
            EXPECT_EQ(built.candidates(made.records[i]), reopened.candidates(made.records[i]));
        // A file opened after the build is checked as any other.
        std::string garbled = readFile(path);
        garbled[garbled.size() - 3] ^= 0x10;
        writeFile(path, garbled);
        ASSERT_TRUE(built.open(path, IndexedFileStamp::of(made.indexed)));
        EXPECT_FALSE(built.intact());
    }
    // Where the file cannot be written nothing is kept, as the index would not last.
    const RandomRecords made(10);
    const std::filesystem::path taken = made.dir.file("taken-grams");
    std::filesystem::create_directory(taken);
    GramIndex nowhere;
    EXPECT_FALSE(nowhere.build(made.builder, taken.string(), IndexedFileStamp::of(made.indexed)));
    EXPECT_FALSE(nowhere.isOpen());
}

TEST(GramIndex, AFileThatIsCutGarbledStaleOrOfAnotherVersionIsNotTrusted)
{
    const RandomRecords made(500);
    const std::string intact = readFile(made.path);
    const IndexedFileStamp stamp = IndexedFileStamp::of(made.indexed);
    struct Case {
        const char* name;
        std::string bytes;
        IndexedFileStamp stamp;
    };
    std::string garbled = intact;
    garbled[garbled.size() - 3] ^= 0x10; // a posting
    std::string garbledTable = intact;
    garbledTable[100] ^= 0x01; // a bucket start
    std::string otherVersion = intact;
    otherVersion[8] = static_cast<char>(GramIndex::kVersion + 1);
    const IndexedFileStamp changed { stamp.size + 1, stamp.modifiedNanoseconds };
    const IndexedFileStamp touched { stamp.size, stamp.modifiedNanoseconds + 1 };
    const Case cases[] = {
        { "cut in the header", intact.substr(0, 20), stamp },
        { "cut in the postings", intact.substr(0, intact.size() - 4), stamp },
        { "empty", std::string(), stamp },
        { "a posting garbled", garbled, stamp },
        { "a bucket start garbled", garbledTable, stamp },
        { "another version", otherVersion, stamp },
        { "the indexed file grew", intact, changed },
        { "the indexed file was rewritten", intact, touched },
        { "no index at all", "", IndexedFileStamp {} },
    };
    for (const Case& c : cases) {
        writeFile(made.path, c.bytes);
        GramIndex grams;
        const bool opened = grams.open(made.path, c.stamp);
        EXPECT_FALSE(opened && grams.intact()) << c.name;
        EXPECT_FALSE(grams.candidates(Codes { 0x3001 })) << c.name;
    }
    // The file as written is accepted again.
    writeFile(made.path, intact);
    GramIndex grams;
    EXPECT_TRUE(grams.open(made.path, stamp) && grams.intact());
}

TEST(GramIndex, TheFileIsTheSameWhateverRoomWasReservedBeforehand)
{
    // Too little room makes the hashes grow past it; too much is left unused.
    const RandomRecords made(2000);
    const std::string expected = readFile(made.path);
    const std::string path = made.dir.file("again.idx-grams").string();
    for (const size_t reserved : { size_t { 1 }, size_t { 700 }, size_t { 100000 } }) {
        GramIndexBuilder builder;
        builder.reserve(reserved, reserved);
        for (size_t i = 0; i < made.records.size(); ++i)
            builder.add(static_cast<uint32_t>(i * 10), made.records[i]);
        ASSERT_TRUE(builder.write(path, IndexedFileStamp::of(made.indexed)));
        EXPECT_EQ(readFile(path), expected) << reserved;
    }
}

TEST(GramIndex, WritingReplacesTheOldFileWholeAndFailsCleanlyWhereItCannotWrite)
{
    const RandomRecords made(10);
    GramIndex mapped;
    ASSERT_TRUE(mapped.open(made.path, IndexedFileStamp::of(made.indexed)));
    const auto before = mapped.candidates(made.records[3]);

    GramIndexBuilder other;
    other.add(0, Codes { 1, 2, 3 });
    ASSERT_TRUE(other.write(made.path, IndexedFileStamp::of(made.indexed)));
    // The old mapping still reads the old index; a new one reads the new file.
    EXPECT_EQ(mapped.candidates(made.records[3]), before);
    GramIndex reopened;
    ASSERT_TRUE(reopened.open(made.path, IndexedFileStamp::of(made.indexed)));
    EXPECT_EQ(reopened.candidates(Codes { 2, 3 }), std::vector<uint32_t> { 0 });

    EXPECT_FALSE(other.write((made.dir.path() / "missing" / "x.grams").string(), {}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(made.dir.path()),
                  std::filesystem::directory_iterator()),
        2);
}

TEST(GramIndex, ACheckStoppedByACancelRemovesNothingAndIsMadeAgainLater)
{
    const RandomRecords made(3000);
    const std::string intact = readFile(made.path);
    const IndexedFileStamp stamp = IndexedFileStamp::of(made.indexed);
    std::string garbled = intact;
    garbled[garbled.size() - 3] ^= 0x10;
    for (const bool sound : { true, false }) {
        writeFile(made.path, sound ? intact : garbled);
        GramIndex grams;
        ASSERT_TRUE(grams.open(made.path, stamp));
        {
            const CancelToken token;
            const CancelScope scope(token);
            token.cancel();
            EXPECT_FALSE(grams.intact()) << sound;
            EXPECT_FALSE(grams.candidates(Codes { 0x3001 })) << sound;
        }
        EXPECT_TRUE(std::filesystem::exists(made.path)) << sound;
        EXPECT_EQ(grams.intact(), sound);
        EXPECT_EQ(grams.candidates(Codes { 0x3001 }).has_value(), sound);
        // A garbled file is removed once the check was made whole.
        EXPECT_EQ(std::filesystem::exists(made.path), sound);
    }
}

// A large index is checked on a thread of its own after checkSoon(): the first call that
// needs the check answers as a check of its own would, whether it finds the check made,
// running or not begun, and an index dropped while its check runs stops it.
TEST(GramIndex, ACheckBegunEarlyAnswersAsTheCheckOfTheFirstCall)
{
    const RandomRecords made(200000);
    const std::string intact = readFile(made.path);
    ASSERT_GT(intact.size(), 256u * 1024);
    const IndexedFileStamp stamp = IndexedFileStamp::of(made.indexed);
    std::string garbled = intact;
    garbled[garbled.size() / 2] ^= 0x04;
    for (const bool sound : { true, false }) {
        for (const auto pause : { std::chrono::milliseconds(0), GramIndex::kCheckPause }) {
            // A dropped check that ended first removed a garbled file.
            writeFile(made.path, sound ? intact : garbled);
            GramIndex dropped;
            ASSERT_TRUE(dropped.open(made.path, stamp));
            dropped.checkSoon(pause);
        }
        // Whether the dropped check ended or not, a sound file is never removed.
        if (sound) {
            EXPECT_TRUE(std::filesystem::exists(made.path));
        }
        writeFile(made.path, sound ? intact : garbled);
        GramIndex grams;
        ASSERT_TRUE(grams.open(made.path, stamp));
        grams.checkSoon(std::chrono::milliseconds(0));
        // Most often the check has begun by now; the answers are the same if not.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(grams.candidates(Codes { 0x3001 }).has_value(), sound);
        EXPECT_EQ(grams.intact(), sound);
        EXPECT_EQ(std::filesystem::exists(made.path), sound);
        // Opened again, the index checks afresh.
        writeFile(made.path, intact);
        ASSERT_TRUE(grams.open(made.path, stamp));
        grams.checkSoon();
        EXPECT_TRUE(grams.intact());
    }
}

// The check of a large index is a call on the process's pool, not a thread of its own; an index
// dropped during the pause takes it back or stops it.
TEST(GramIndex, ABackgroundCheckRunsOnTheProcesssPool)
{
    const RandomRecords made(200000);
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int busy = pool.activeThreadCount();
    {
        GramIndex grams;
        ASSERT_TRUE(grams.open(made.path, IndexedFileStamp::of(made.indexed)));
        grams.checkSoon(std::chrono::seconds(30));
        EXPECT_EQ(pool.activeThreadCount(), busy + 1);
    }
    EXPECT_TRUE(pool.waitForDone(5000)) << "the dropped check does not sit out its pause";
}
