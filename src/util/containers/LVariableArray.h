#pragma once

// LArray for items of differing sizes, stored back to back. A table of end offsets finds
// them: entry 0 is 0 and entry i is the byte just past item i, so item i spans entries
// i - 1 .. i. Callers pass each item's real size (a size of 0 adds an empty item).
//
//   LVariableArray words(nullptr, true);   // kept in bytewise order, shorter prefixes first
//   words.AddItem("abc", 3); words.AddItem("ab", 2);
//   words.GetItemSize(1);                  // -> 2 ("ab")

#include "util/containers/LArray.h"

class LVariableArray : public LArray {
public:
    // A given comparator is owned; without one the shared bytewise comparator is used.
    explicit LVariableArray(
        std::unique_ptr<LComparator> comparator = nullptr, bool keepSorted = false);
    ~LVariableArray() override;

    LVariableArray(const LVariableArray&) = delete;
    // As LArray's assignment, and takes a copy of the offsets table.
    LVariableArray& operator=(const LVariableArray& source);

    // 0 for a bad index.
    uint32_t GetItemSize(int32_t index) const override;
    uint32_t ItemSizeAt(int32_t index) const override;
    // Always by removal and insertion, since the new items may differ in size.
    int32_t SetItems(int32_t count, int32_t index, const void* item, uint32_t size) override;
    using LArray::ItemPtr;
    uint8_t* ItemPtr(int32_t index) override;
    // Room for count more items, keeping the spare bytes the block has now.
    void Reserve(int32_t count) override;
    // Room for count more items and exactly bytes more bytes: adds that fit never move the
    // block. Past the reserved room the block and the offsets table at least double.
    void Reserve(int32_t count, int32_t bytes);
    // Leaves the sorted flag alone when there are fewer than two items.
    void Sort() override;

protected:
    void CopyItemIn(int32_t index, const void* src, uint32_t size) override;
    void SetStorageSize(int32_t items, int64_t bytes) override;
    void AdjustCount(int32_t n, int64_t bytes) override;
    void ShiftItems(int32_t first, int32_t last, int32_t delta, int64_t bytes) override;
    void StoreItems(int32_t count, int32_t first, const void* item, uint32_t size) override;
    void CopyItem(int32_t from, int32_t to) override;
    uint32_t BytesOfItems(int32_t first, int32_t last) const override;

private:
    uint32_t* Offsets() { return reinterpret_cast<uint32_t*>(mOffsets.GetPtr()); }
    const uint32_t* Offsets() const { return reinterpret_cast<const uint32_t*>(mOffsets.GetPtr()); }
    // Makes item index size bytes long, moving the items behind it.
    void ResizeItem(int32_t index, uint32_t size);

    Pointer mOffsets; // mOffsetsCapacity + 1 entries; empty until the first item
    int32_t mOffsetsCapacity = 0;
};
