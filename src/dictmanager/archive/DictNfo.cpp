/*
 * Keeps a table of fixed-size records in memory and mirrors it in one file. Reading comes first,
 * as it also sets the path that later writes go to. Records are looked up by a file's size and
 * modification time, not by its name; setting one overwrites the match or appends, then writes the
 * whole table out. A failed write puts the table in memory back as it was.
 */
#include "dictmanager/archive/DictNfo.h"

#include <cstdio>
#include <cstring>

#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"

namespace {

// The file's integers are little-endian whatever the host.
int64_t readLittle64(const unsigned char* bytes)
{
    // Goes from the highest byte down, so the first byte ends up lowest: 01 02 followed by six
    // zeros gives 0x0201, which is 513.
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<int64_t>(value);
}

void writeLittle64(int64_t value, unsigned char* bytes)
{
    // Shifting an unsigned value brings in zeros, and a negative number keeps its bit pattern for
    // the way back.
    auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(bits & 0xFF);
        bits >>= 8;
    }
}

// The integers stand at offsets 0, 8 and 16, the two-byte languages at 24 and 28; bytes 26 and 27
// are not read. recordToBytes must keep the same offsets.
DictNfoRecord recordFromBytes(const unsigned char* bytes)
{
    DictNfoRecord record;
    record.modified = readLittle64(bytes);
    record.size = readLittle64(bytes + 8);
    record.encoding = readLittle64(bytes + 16);
    std::memcpy(record.firstLanguage, bytes + 24, 2);
    std::memcpy(record.secondLanguage, bytes + 28, 2);
    return record;
}

void recordToBytes(const DictNfoRecord& record, unsigned char* bytes)
{
    // Clears the bytes no field covers, so that equal records give equal bytes.
    std::memset(bytes, 0, kDictNfoRecordBytes);
    writeLittle64(record.modified, bytes);
    writeLittle64(record.size, bytes + 8);
    writeLittle64(record.encoding, bytes + 16);
    std::memcpy(bytes + 24, record.firstLanguage, 2);
    std::memcpy(bytes + 28, record.secondLanguage, 2);
}

// The field holds two characters without a terminator: "en-US" is stored as "en", and null or ""
// as two zeros. The second character is read only when the first is not the end of the string.
void copyLanguage(char (&field)[2], const char* code)
{
    field[0] = code && code[0] ? code[0] : 0;
    field[1] = code && code[0] ? code[1] : 0;
}

} // namespace

std::string dictNfoPath()
{
    // An empty path means there is no file: reading then yields an empty table and writing is
    // refused.
    return gDataFolder.empty() ? std::string() : joinedPath(gDataFolder, "dict.nfo");
}

void readDictNfo(DictNfoRegistry& registry, const std::string& path)
{
    // Count and path are set before the file is opened, so a missing file leaves an empty table
    // that can still be written to that path.
    registry.count = 0;
    registry.path = path;
    if (path.empty())
        return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    unsigned char bytes[kDictNfoRecordBytes];
    // Stops at a full table or a short read; an incomplete record at the end of the file is
    // dropped.
    while (registry.count < kDictNfoMaxRecords
        && std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
        registry.records[static_cast<size_t>(registry.count)] = recordFromBytes(bytes);
        ++registry.count;
    }
    std::fclose(file);
}

// A renamed file is still found if its size and date are unchanged, while an edited one no longer
// matches. Of several records alike in both, the first is returned; without a match the caller's
// record is left untouched.
int findDictNfoEntry(const DictNfoRegistry& registry, const char* path, DictNfoRecord* record)
{
    if (!fileExists(path))
        return -1;
    const int64_t size = fileSize(path);
    const int64_t modified = fileDateString(path, nullptr);
    for (int i = 0; i < registry.count; ++i) {
        const DictNfoRecord& candidate = registry.records[static_cast<size_t>(i)];
        if (candidate.size == size && candidate.modified == modified) {
            if (record)
                *record = candidate;
            return i;
        }
    }
    return -1;
}

int setDictNfoEntry(DictNfoRegistry& registry, const char* path, uint32_t encoding,
    const char* firstLanguage, const char* secondLanguage)
{
    if (!fileExists(path))
        return -1;
    int index = findDictNfoEntry(registry, path, nullptr);
    if (index < 0) {
        // A full table refuses new files, but a file already in it can still be updated.
        if (registry.count >= kDictNfoMaxRecords)
            return -1;
        index = registry.count;
    }
    // The whole table is copied because a failed write has to undo both the record and the count.
    const DictNfoRegistry before = registry;
    DictNfoRecord& record = registry.records[static_cast<size_t>(index)];
    record = DictNfoRecord {};
    record.modified = fileDateString(path, nullptr);
    record.size = fileSize(path);
    record.encoding = encoding;
    copyLanguage(record.firstLanguage, firstLanguage);
    copyLanguage(record.secondLanguage, secondLanguage);
    // Grows the table only for an appended record; an overwritten one keeps its index.
    if (index == registry.count)
        ++registry.count;
    // Without a path the entry is kept in memory alone, and that counts as success.
    if (!registry.path.empty() && !writeDictNfo(registry)) {
        registry = before;
        return -1;
    }
    return index;
}

bool writeDictNfo(const DictNfoRegistry& registry)
{
    if (registry.path.empty())
        return false;
    // The file is built whole, with record i starting at i times the record size, and an empty
    // table gives an empty file.
    std::string bytes(static_cast<size_t>(registry.count) * kDictNfoRecordBytes, '\0');
    for (int i = 0; i < registry.count; ++i)
        recordToBytes(registry.records[static_cast<size_t>(i)],
            reinterpret_cast<unsigned char*>(bytes.data()) + static_cast<size_t>(i) * kDictNfoRecordBytes);
    return replaceFileWith(registry.path, bytes, nullptr);
}
