/*
 * Stores items of differing sizes by keeping a table of end offsets in step with the byte block
 * that the base class manages. The base's adding, removing and sorting reach this layout through
 * the overridden storage operations, which move bytes and rewrite table entries together.
 * AdjustCount sets the counts and the closing entry, ShiftItems and StoreItems place whole items,
 * and ResizeItem changes one item's length. Block and table may both move when storage is resized,
 * so addresses are fetched again afterwards.
 */
#include "util/containers/LVariableArray.h"

#include <algorithm>
#include <cstring>

LVariableArray::LVariableArray(std::unique_ptr<LComparator> comparator, bool keepSorted)
    : LArray(0, std::move(comparator), keepSorted)
{
}

LVariableArray::~LVariableArray() = default;

LVariableArray& LVariableArray::operator=(const LVariableArray& source)
{
    if (this == &source)
        return *this;
    LArray::operator=(source);
    // With capacity back at 0, the next resize treats the table as new and writes entry 0 again.
    if (mItemCount == 0) {
        mOffsets.Dispose();
        mOffsetsCapacity = 0;
        return *this;
    }
    const int64_t tableBytes = (int64_t { mItemCount } + 1) * sizeof(uint32_t);
    mOffsets.SetSize(tableBytes);
    checkPointer(mOffsets.GetPtr());
    std::memcpy(mOffsets.GetPtr(), source.mOffsets.GetPtr(), tableBytes);
    mOffsetsCapacity = mItemCount;
    return *this;
}

uint32_t LVariableArray::GetItemSize(int32_t index) const
{
    // ValidIndex also rewrites kLastIndex to the current count, so ItemSizeAt gets a real index.
    return ValidIndex(index) ? ItemSizeAt(index) : 0;
}

uint32_t LVariableArray::ItemSizeAt(int32_t index) const
{
    // With entries 0, 2, 5, item 2 is 5 - 2 = 3 bytes long.
    return Offsets()[index] - Offsets()[index - 1];
}

int32_t LVariableArray::SetItems(int32_t count, int32_t index, const void* item, uint32_t size)
{
    if (count <= 0 || !ValidIndex(index))
        return 0;
    return ReplaceItems(count, index, item, size);
}

uint8_t* LVariableArray::ItemPtr(int32_t index)
{
    return mItemsH.GetPtr() + Offsets()[index - 1];
}

void LVariableArray::Reserve(int32_t count)
{
    Reserve(count, mDataAllocated - mDataStored);
}

void LVariableArray::Reserve(int32_t count, int32_t bytes)
{
    if (count < 0 || bytes < 0)
        return;
    SetStorageSize(CheckedTotal(int64_t { mItemCount } + count), int64_t { mDataStored } + bytes);
}

void LVariableArray::Sort()
{
    if (mIsSorted || mItemCount < 2)
        return;
    ShellSort();
    mIsSorted = true;
}

void LVariableArray::CopyItemIn(int32_t index, const void* src, uint32_t size)
{
    // Resizing comes first because it can move the block; ItemPtr is taken only afterwards.
    ResizeItem(index, size);
    CopyBytes(ItemPtr(index), src, size);
}

void LVariableArray::SetStorageSize(int32_t items, int64_t bytes)
{
    LArray::SetStorageSize(items, bytes);
    if (items == mOffsetsCapacity)
        return;
    const bool fresh = !mOffsets.GetPtr() || mOffsetsCapacity == 0;
    mOffsets.SetSize((int64_t { items } + 1) * sizeof(uint32_t));
    checkPointer(mOffsets.GetPtr());
    // The first item's start is read from entry 0, so a new table needs it set before any item is
    // stored.
    if (fresh)
        Offsets()[0] = 0;
    mOffsetsCapacity = items;
}

void LVariableArray::AdjustCount(int32_t n, int64_t bytes)
{
    const int32_t newCount = CheckedTotal(int64_t { mItemCount } + n);
    const int32_t newStored = CheckedTotal(int64_t { mDataStored } + bytes);
    // The room Reserve made is used first; past it, block and table at least double, so
    // that adding stays cheap. Removal gives back only what it releases.
    const auto grown = [](int64_t capacity, int64_t needed, int64_t change) {
        // Capacity 4 with 5 needed and a change of 1 becomes 8; with 20 needed and a change of 16
        // it becomes 20. A change of -3 takes capacity 10 to 7.
        if (needed > capacity)
            return std::min(capacity + std::max(change, capacity), kMaxTotal);
        return change < 0 ? capacity + change : capacity;
    };
    SetStorageSize(CheckedTotal(grown(mOffsetsCapacity, newCount, n)),
        grown(mDataAllocated, newStored, bytes));
    mItemCount = newCount;
    mDataStored = newStored;
    Offsets()[newCount] = static_cast<uint32_t>(newStored);
}

void LVariableArray::ShiftItems(int32_t first, int32_t last, int32_t delta, int64_t bytes)
{
    uint32_t* offsets = Offsets();
    const uint32_t start = offsets[first - 1];
    const uint32_t length = offsets[last] - start;
    CopyBytes(mItemsH.GetPtr() + start + bytes, mItemsH.GetPtr() + start, length);
    const auto moveEntry
        = [&](int32_t i) { offsets[i + delta] = static_cast<uint32_t>(offsets[i] + bytes); };
    // Entries move within one table, so the walk starts at the end that is moving away; the other
    // direction would overwrite entries not yet read.
    if (delta > 0) {
        for (int32_t i = last; i >= first; --i)
            moveEntry(i);
    } else {
        for (int32_t i = first; i <= last; ++i)
            moveEntry(i);
    }
}

void LVariableArray::StoreItems(int32_t count, int32_t first, const void* item, uint32_t size)
{
    uint32_t* offsets = Offsets();
    const int64_t start = offsets[first - 1];
    // Two 4-byte items stored at index 2 behind a 2-byte item get end entries 6 and 10. They are
    // written before the base stores the bytes, since ItemPtr finds each item through them.
    for (int32_t k = 0; k < count; ++k)
        offsets[first + k] = static_cast<uint32_t>(start + int64_t { k + 1 } * size);
    LArray::StoreItems(count, first, item, size);
}

void LVariableArray::CopyItem(int32_t from, int32_t to)
{
    // The size is read before the resize and both addresses after it, since resizing shifts the
    // items behind the target.
    const uint32_t size = ItemSizeAt(from);
    ResizeItem(to, size);
    CopyBytes(ItemPtr(to), ItemPtr(from), size);
}

uint32_t LVariableArray::BytesOfItems(int32_t first, int32_t last) const
{
    return Offsets()[last] - Offsets()[first - 1];
}

void LVariableArray::ResizeItem(int32_t index, uint32_t size)
{
    // Growing makes room before the tail moves up, and shrinking gives bytes back only after the
    // tail has moved down, so the tail always lies inside the block. Lengthening item 2 from 3 to
    // 5 bytes with entries 0, 2, 5, 9 moves the 4 tail bytes from 5 to 7 and leaves 0, 2, 7, 11.
    const int64_t growth = int64_t { size } - ItemSizeAt(index);
    if (growth == 0)
        return;
    const uint32_t tailStart = Offsets()[index];
    const uint32_t tailBytes = static_cast<uint32_t>(mDataStored) - tailStart;
    if (growth > 0)
        AdjustCount(0, growth);
    CopyBytes(mItemsH.GetPtr() + tailStart + growth, mItemsH.GetPtr() + tailStart, tailBytes);
    uint32_t* offsets = Offsets();
    // The last entry is left out because AdjustCount writes it from the new byte total; adding
    // growth here too would count it twice.
    for (int32_t i = index; i < mItemCount; ++i)
        offsets[i] = static_cast<uint32_t>(offsets[i] + growth);
    if (growth < 0)
        AdjustCount(0, growth);
}
