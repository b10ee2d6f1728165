#pragma once

// The key table of a universal dictionary's index build: one sorted bucket of records for
// each value of a key's first two bytes, created on first use. The table is large (65535
// slots): make it on the heap.

#include <array>
#include <cstdint>
#include <memory>

#include "util/containers/LComparator.h"
#include "util/containers/LVariableArray.h"

struct KeyBucketTable {
    // Slots for the first two key bytes read as first × 256 + second; 0xFFFF shares 0xFFFE.
    static constexpr int32_t kSlotCount = 0xFFFF;

    // The comparator new buckets sort by; the table owns it, the buckets borrow it. Declared
    // before the buckets so that it outlives them.
    std::unique_ptr<LComparator> comparator;
    std::array<std::unique_ptr<LVariableArray>, kSlotCount> buckets;
    // Bytes taken by bucket objects; each bucket made adds the size of one.
    int64_t memoryUsed = 0;
};

// The slot of a key's first two bytes: 0x41 0x42 gives 0x4142; 0xFF 0xFF gives 0xFFFE.
int32_t keyBucketSlot(const unsigned char* key);

// The bucket for the key's first two bytes (the key holds at least two), made on first use
// as a keep-sorted array that borrows the table's comparator.
LVariableArray& getKeyBucket(KeyBucketTable& table, const unsigned char* key);
