#pragma once

// The words of a word index build: every word met, by key (its bytes and the position byte),
// with the offsets of the records that hold it, until the build hands them to the sorter in
// key order. Filing a word is a look-up in one open-addressed table over keys stored back to
// back in large blocks; offsets go into small chunks of a shared pool: nothing is allocated
// per key. (The sorter's buckets, which keep their records in order by moving them, would make
// a large dictionary's build quadratic.)
//
//   collector.AddKeyOffset(key("cat", 0), 4, 120);   // -> 29: a new record
//   collector.AddKeyOffset(key("cat", 0), 4, 120);   // -> 0: the same offset again, not stored
//   collector.MoveTo(sorter);                        // bucket 'c','a' holds [4]"cat\0"[1][120]

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

class USorter;

class WordCollector {
public:
    // A record stops taking offsets once its in-memory form (length byte, key, 32-bit count and
    // room for the offsets, four at a time) has reached this size.
    static constexpr int64_t kMaxRecordBytes = 80244;
    static constexpr int kOffsetsPerStep = 4;
    static constexpr int kMaxKeyLength = 255;

    WordCollector();
    ~WordCollector();

    // Files the offset under the key (at most 255 bytes count) and returns the bytes its record
    // grew: key length + 25 for a new record, 16 when it took room for four more offsets, 0 when
    // the offset fitted, equalled the record's last one (not stored again) or was refused.
    int AddKeyOffset(const uint8_t* key, int keyLength, uint32_t offset);

    // Lets go of the look-up table once every key is in: AddKeyOffset is not called after it.
    void EndAdding() { mSlots = {}; }

    // Moves every record into the sorter's bucket of its word's first two bytes (the second 0
    // for a one-byte word), in key order (bytes as unsigned values, shorter prefixes first), and
    // empties the collector.
    void MoveTo(USorter& sorter);

    int64_t KeyCount() const { return static_cast<int64_t>(mRecords.size()); }

    // The sorter bucket of a key: the slot of its word's first two bytes.
    static int32_t BucketOf(const uint8_t* key, int keyLength);

private:
    struct Record {
        uint32_t key; // where its length byte and bytes start in the key blocks
        uint32_t count; // offsets held
        uint32_t first; // the offset itself while only one is held, else its first chunk
        uint32_t last; // the chunk that holds its last offset, once there are chunks
    };
    struct Chunk {
        uint32_t offsets[kOffsetsPerStep];
        uint32_t next;
    };
    struct Slot {
        uint32_t record = 0; // its number + 1, 0 for a free slot
        uint32_t hash = 0;
    };

    std::string_view KeyOf(const Record& record) const;
    uint32_t LastOffset(const Record& record) const;
    void AppendOffset(Record& record, uint32_t offset);
    uint32_t StoreKey(std::string_view key);
    // The slot holding the key, or the free slot where it belongs.
    size_t SlotOf(std::string_view key, uint32_t hash) const;
    void Grow();
    // The record's offsets in the order filed.
    void OffsetsOf(const Record& record, std::vector<uint32_t>& offsets) const;
    // Record numbers in key order.
    std::vector<uint32_t> Ordered() const;

    std::vector<std::unique_ptr<uint8_t[]>> mKeyBlocks;
    uint32_t mKeyBlockUsed = 0;
    // Numbered records and chunks, stored in pieces: growing never copies them all.
    std::deque<Record> mRecords;
    std::deque<Chunk> mChunks;
    std::vector<Slot> mSlots; // at most half full
};
