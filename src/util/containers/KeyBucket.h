#pragma once

// The key table of a universal dictionary's index build: one sorted bucket of records for
// each value of a key's first two bytes, created on first use.

#include <array>
#include <cstdint>
#include <memory>

#include "util/containers/LComparator.h"
#include "util/containers/LVariableArray.h"

// The 65535 slots of a table, made 256 at a time (those of one first byte) when a key first
// reaches them: a build of a few keys neither fills nor walks half a megabyte of empty slots.
class KeyBucketSlots {
public:
    // The slot, its page of 256 made when missing.
    std::unique_ptr<LVariableArray>& operator[](size_t slot)
    {
        std::unique_ptr<Page>& page = mPages[slot / kPageSlots];
        if (!page)
            page = std::make_unique<Page>();
        return (*page)[slot % kPageSlots];
    }
    // The bucket in the slot; null when none was made.
    LVariableArray* find(size_t slot) const
    {
        const std::unique_ptr<Page>& page = mPages[slot / kPageSlots];
        return page ? (*page)[slot % kPageSlots].get() : nullptr;
    }
    // The first slot from slot on that holds a bucket, or 65536 when none does; pages never
    // made are passed over whole.
    size_t nextMade(size_t slot) const
    {
        while (slot < kPageSlots * mPages.size()) {
            if (!mPages[slot / kPageSlots])
                slot = (slot / kPageSlots + 1) * kPageSlots;
            else if ((*mPages[slot / kPageSlots])[slot % kPageSlots])
                return slot;
            else
                ++slot;
        }
        return slot;
    }
    // Deletes every bucket.
    void clear()
    {
        for (std::unique_ptr<Page>& page : mPages)
            page.reset();
    }

private:
    static constexpr size_t kPageSlots = 256;
    using Page = std::array<std::unique_ptr<LVariableArray>, kPageSlots>;
    std::array<std::unique_ptr<Page>, 256> mPages;
};

struct KeyBucketTable {
    // Slots for the first two key bytes read as first × 256 + second; 0xFFFF shares 0xFFFE.
    static constexpr int32_t kSlotCount = 0xFFFF;

    // The comparator new buckets sort by; the table owns it, the buckets borrow it. Declared
    // before the buckets so that it outlives them.
    std::unique_ptr<LComparator> comparator;
    KeyBucketSlots buckets;
    // Bytes taken by bucket objects; each bucket made adds the size of one.
    int64_t memoryUsed = 0;
};

// The slot of a key's first two bytes: 0x41 0x42 gives 0x4142; 0xFF 0xFF gives 0xFFFE.
int32_t keyBucketSlot(const unsigned char* key);

// The bucket for the key's first two bytes (the key holds at least two), made on first use
// as a keep-sorted array that borrows the table's comparator.
LVariableArray& getKeyBucket(KeyBucketTable& table, const unsigned char* key);
