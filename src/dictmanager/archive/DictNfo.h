#pragma once

// dict.nfo in the data folder remembers, per dictionary file, the text encoding the user chose
// when installing it, with a language pair. Files are known by size and modification time, not
// by name, so a file moved under another name keeps its record. The file is at most 100
// records of 32 bytes, little-endian, with no header.
//
//   DictNfoRegistry registry;
//   readDictNfo(registry);
//   setDictNfoEntry(registry, "/data/Dicts/edict", 0x0920, "en", "jp");  // written back

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kDictNfoRecordBytes = 32;
inline constexpr int kDictNfoMaxRecords = 100;

struct DictNfoRecord {
    int64_t modified = 0; // seconds since 1970
    int64_t size = 0;
    int64_t encoding = 0; // a CFStringEncoding in the low 32 bits
    char firstLanguage[2] = {}; // two ASCII letters, such as "en"
    char secondLanguage[2] = {};
};

struct DictNfoRegistry {
    int16_t count = 0;
    std::array<DictNfoRecord, kDictNfoMaxRecords> records {};
    // The file it was read from and is written back to; empty: kept in memory only.
    std::string path;
};

// gDataFolder + "dict.nfo".
std::string dictNfoPath();

// Loads the file into the registry: file size / 32 records, at most 100; none when the file is
// missing or unreadable.
void readDictNfo(DictNfoRegistry& registry, const std::string& path = dictNfoPath());

// The index of the first record with the file's size and modification time (copied into record
// when given), or -1.
int findDictNfoEntry(const DictNfoRegistry& registry, const char* path, DictNfoRecord* record);

// Records the encoding and the two two-letter language codes for the file, in its existing
// record or a new one at the end, and writes the registry back to its file atomically. The
// record's index, or -1 (the registry and its file unchanged) when the table is full, the file
// cannot be examined or the write-back fails.
int setDictNfoEntry(DictNfoRegistry& registry, const char* path, uint32_t encoding,
    const char* firstLanguage, const char* secondLanguage);

// The registry written to its file atomically: false (the file unchanged) on failure.
bool writeDictNfo(const DictNfoRegistry& registry);
