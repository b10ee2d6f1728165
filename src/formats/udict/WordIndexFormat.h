#pragma once

// The word index file of a universal dictionary ("<dictionary>.idxn"); integers big-endian:
//
//   header          256 bytes of text: "dictSize=… entries=… … catItems==… catLen==…\n",
//                   padded with blanks, byte 255 a line feed
//   catalog record  when catLen > 0: L, C (16-bit), ";;;;;", then catLen bytes of catalog
//                   text; read as a word record it is one record of key ";"×L and C offsets
//   word records    to the end: K, count (16-bit), K key bytes, count 32-bit entry offsets,
//                   ordered by key bytes and, within one key, by the word's position in the
//                   record's key text (not stored)

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace WordIndex {
inline constexpr int64_t kHeaderSize = 256;
inline constexpr int64_t kCatalogRecordHeaderSize = 8;
// 3: a file named as UTF-8 was checked for the encoding its text holds before it was indexed.
inline constexpr int kVersion = 3;
inline constexpr int kFirstVersionCheckingUtf8 = 3;
inline constexpr int64_t kRecordHeaderSize = 3; // K and the count
inline constexpr int64_t kOffsetSize = 4;
// Bytes of one word's key, as the build files it and a look-up encodes it.
inline constexpr int64_t kMaxWordBytes = 127;
inline constexpr char kCatalogKeyByte = ';';
} // namespace WordIndex

struct WordIndexHeader {
    int64_t dictSize = 0; // bytes of the dictionary file the index was built from
    int64_t entries = 0;
    int64_t words = 0;
    int64_t headwords = 0;
    int64_t maxEntryLen = 0;
    int64_t maxCount = 0;
    int64_t maxWordLen = 0;
    int64_t doubles = 0;
    std::string encoding; // IANA name of the dictionary's encoding
    int64_t version = WordIndex::kVersion;
    int64_t catItems = 0;
    int64_t catLen = 0;
};

// The fields of a header as far as they parse, in order, and how many did.
struct ParsedWordIndexHeader {
    WordIndexHeader header;
    int fields = 0;
};

// The 256 header bytes; nothing when the text with its line feed takes more than 255 bytes.
std::optional<std::array<char, WordIndex::kHeaderSize>> formatWordIndexHeader(
    const WordIndexHeader& header);

// Reads the fields in order, as the text gives them, up to the first that does not parse: a
// number out of the 64-bit range, an encoding name longer than 255 bytes or a text that differs
// from the format ends the reading. Reads at most size bytes; no terminator needed.
ParsedWordIndexHeader parseWordIndexHeader(const char* bytes, int64_t size);

// The 8 bytes before a catalog text of catLen bytes: L = catLen + 5 - 4 × C,
// C = (catLen + 3) / 4 (16-bit), five ';'. 100 gives 5, 0, 25, ";;;;;".
std::array<uint8_t, WordIndex::kCatalogRecordHeaderSize> catalogRecordHeader(int64_t catLen);

// Where the word records start for a catalog text of that length.
int64_t firstWordRecordOffset(int64_t catalogLength);

// A word record inside a buffer.
struct WordIndexRecord {
    const uint8_t* key = nullptr;
    int keyLength = 0;
    int count = 0;
    const uint8_t* offsets = nullptr;
    int64_t size = 0; // 3 + K + 4 × count

    // Inline, as readWordIndexRecord: a one-character search reads tens of thousands of
    // records.
    uint32_t OffsetAt(int index) const
    {
        const uint8_t* bytes = offsets + WordIndex::kOffsetSize * index;
        return uint32_t { bytes[0] } << 24 | uint32_t { bytes[1] } << 16
            | uint32_t { bytes[2] } << 8 | bytes[3];
    }
};

// The record at bytes when the available bytes hold all of it; nothing otherwise.
inline std::optional<WordIndexRecord> readWordIndexRecord(const uint8_t* bytes, int64_t available)
{
    if (!bytes || available < WordIndex::kRecordHeaderSize)
        return std::nullopt;
    WordIndexRecord record;
    record.keyLength = bytes[0];
    record.count = bytes[1] << 8 | bytes[2];
    record.size = WordIndex::kRecordHeaderSize + record.keyLength
        + WordIndex::kOffsetSize * int64_t { record.count };
    if (record.size > available)
        return std::nullopt;
    record.key = bytes + WordIndex::kRecordHeaderSize;
    record.offsets = record.key + record.keyLength;
    return record;
}

// Appends a record: K, the count and the offsets big-endian.
void appendWordIndexRecord(
    std::string& out, const uint8_t* key, int keyLength, const uint32_t* offsets, int count);
