#pragma once

// The words of a word index build: every word met, by key (its bytes and the position byte),
// with the offsets of the records that hold it, until the build hands them to the sorter in
// key order. Filing a word is a hash lookup; the sorter's buckets, which keep their records in
// order by moving them, would make a large dictionary's build quadratic.
//
//   collector.AddKeyOffset(key("cat", 0), 4, 120);   // -> 29: a new record
//   collector.AddKeyOffset(key("cat", 0), 4, 120);   // -> 0: the same offset again, not stored
//   collector.MoveTo(sorter);                        // bucket 'c','a' holds [4]"cat\0"[1][120]

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class USorter;

class WordCollector {
public:
    // A record stops taking offsets once its in-memory form (length byte, key, 32-bit count and
    // room for the offsets, four at a time) has reached this size.
    static constexpr int64_t kMaxRecordBytes = 80244;
    static constexpr int kOffsetsPerStep = 4;
    static constexpr int kMaxKeyLength = 255;

    // Files the offset under the key (at most 255 bytes count) and returns the bytes its record
    // grew: key length + 25 for a new record, 16 when it took room for four more offsets, 0 when
    // the offset fitted, equalled the record's last one (not stored again) or was refused.
    int AddKeyOffset(const uint8_t* key, int keyLength, uint32_t offset);

    // Moves every record into the sorter's bucket of its word's first two bytes (the second 0
    // for a one-byte word), in key order, and empties the collector.
    void MoveTo(USorter& sorter);

    int64_t KeyCount() const { return static_cast<int64_t>(mRecords.size()); }

private:
    struct Record {
        std::vector<uint32_t> offsets;
        int64_t capacity = kOffsetsPerStep;
    };

    std::unordered_map<std::string, Record> mRecords;
};
