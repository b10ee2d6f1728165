/*
 * Checks the dictionary registry against the bytes of its file: how many records are read, how a
 * dictionary finds its record, and what a refused change leaves behind. Records are 32 bytes each
 * and are matched by a dictionary's size and modification time, not its path. The tests therefore
 * set times by hand and read the file back after changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/time.h>

#include "dictmanager/archive/DictNfo.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace yomira::test;

namespace {

// A record as the file holds it: little-endian integers, two-letter codes at 24 and 28.
std::string recordBytes(int64_t modified, int64_t size, int64_t encoding, const char* first,
    const char* second)
{
    std::string bytes(32, '\0');
    // Shifting gives the low byte first on any host: 0x0920 is stored as 20 09 and six zeros.
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((modified >> (8 * i)) & 0xFF);
        bytes[8 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        bytes[16 + i] = static_cast<char>((encoding >> (8 * i)) & 0xFF);
    }
    bytes.replace(24, 2, first, 2);
    bytes.replace(28, 2, second, 2);
    return bytes;
}

void setModified(const fs::path& path, time_t seconds)
{
    // Whole seconds, as the record keeps them. A failed assertion here leaves this helper but not
    // the calling test.
    const timeval times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST(DictNfo, RecordCountFollowsTheFileSize)
{
    const TemporaryDataFolder data;
    struct Case {
        size_t bytes;
        int records;
    };
    // 3300 bytes would hold 103 records, but the table ends at 100; 70 hold two and a partial
    // third, which is dropped; 31 hold none.
    for (const Case c : { Case { 3300, 100 }, Case { 70, 2 }, Case { 31, 0 }, Case { 3200, 100 } }) {
        std::string file;
        for (size_t i = 0; i * 32 < c.bytes; ++i)
            file += recordBytes(1000 + static_cast<int64_t>(i), 7, 0x0920, "en", "jp");
        // The loop rounds up to whole records, so this cuts the last one where needed: 96 bytes
        // down to 70.
        file.resize(c.bytes);
        writeFile(dictNfoPath(), file);
        DictNfoRegistry registry;
        readDictNfo(registry);
        EXPECT_EQ(registry.count, c.records) << c.bytes;
        if (c.records > 1) {
            EXPECT_EQ(registry.records[1].modified, 1001);
            EXPECT_EQ(registry.records[1].size, 7);
            EXPECT_EQ(registry.records[1].encoding, 0x0920);
            EXPECT_EQ(std::string(registry.records[1].secondLanguage, 2), "jp");
        }
    }
    fs::remove(dictNfoPath());
    DictNfoRegistry registry;
    // A stale count shows that reading a missing file resets the registry instead of leaving it
    // alone.
    registry.count = 5;
    readDictNfo(registry);
    EXPECT_EQ(registry.count, 0);
}

TEST(DictNfo, EntriesAreFoundBySizeAndTimeAndWrittenBack)
{
    const TemporaryDataFolder data;
    const fs::path edict = data.write("Dicts/edict", "edict text");
    setModified(edict, 1300000000);
    DictNfoRegistry registry;
    readDictNfo(registry);
    ASSERT_EQ(registry.count, 0);

    // The answer is the index of the record, so a first entry gives 0; -1 means failure.
    EXPECT_EQ(setDictNfoEntry(registry, edict.c_str(), 0x0920, "en", "jp"), 0);
    EXPECT_EQ(readFile(dictNfoPath()), recordBytes(1300000000, 10, 0x0920, "en", "jp"));

    // The same file again overwrites its record.
    EXPECT_EQ(setDictNfoEntry(registry, edict.c_str(), 0x08000100, "en", "jp"), 0);
    EXPECT_EQ(registry.count, 1);

    // Moved under another name, the file still finds its record, in a fresh registry too.
    const fs::path moved = data.path() / "Dicts" / "renamed";
    fs::rename(edict, moved);
    DictNfoRegistry reread;
    readDictNfo(reread);
    DictNfoRecord record;
    EXPECT_EQ(findDictNfoEntry(reread, moved.c_str(), &record), 0);
    EXPECT_EQ(record.encoding, 0x08000100);

    // Another file of the same size but another time is a new record.
    const fs::path other = data.write("Dicts/other", "other text");
    setModified(other, 1300000001);
    // Both texts are ten bytes long, so the time alone tells them apart. The record pointer may be
    // null when just the index is wanted.
    EXPECT_EQ(findDictNfoEntry(reread, other.c_str(), nullptr), -1);
    EXPECT_EQ(setDictNfoEntry(reread, other.c_str(), 1, "en", "jp"), 1);
    EXPECT_EQ(fs::file_size(dictNfoPath()), 64U);
    // A missing file has no size or time to record.
    EXPECT_EQ(setDictNfoEntry(reread, (data.path() / "missing").c_str(), 1, "en", "jp"), -1);
}

TEST(DictNfo, AFullTableOrAFailedWriteChangesNothing)
{
    const TemporaryDataFolder data;
    std::string file;
    // These records have size 1 and the dictionary has 10, so none matches and a new one would be
    // needed.
    for (int i = 0; i < 100; ++i)
        file += recordBytes(i, 1, 1, "en", "jp");
    writeFile(dictNfoPath(), file);
    DictNfoRegistry registry;
    readDictNfo(registry);
    const fs::path edict = data.write("Dicts/edict", "edict text");
    EXPECT_EQ(setDictNfoEntry(registry, edict.c_str(), 0x0920, "en", "jp"), -1);
    EXPECT_EQ(registry.count, 100);
    EXPECT_EQ(readFile(dictNfoPath()), file);

    // A registry whose file cannot be written keeps its old records.
    DictNfoRegistry unwritable;
    readDictNfo(unwritable, (data.path() / "no-such-folder" / "dict.nfo").string());
    EXPECT_EQ(setDictNfoEntry(unwritable, edict.c_str(), 0x0920, "en", "jp"), -1);
    // The count is still 0 after the failed write, so memory does not run ahead of the file.
    EXPECT_EQ(unwritable.count, 0);
}

} // namespace
