/*
 * A hash set with linear probing over a power-of-two table, where SlotOf ends on the value or on
 * the free slot it belongs in, and lookups, insertions and rehashing all work on that slot. Insert
 * grows the table before it passes half full, so a probe is sure to end.
 */
#include "util/containers/Int32Set.h"

#include <algorithm>
#include <bit>

void Int32Set::Reserve(int64_t count)
{
    // Count is the total to hold, not an addition: 5 values give bit_ceil(10) = 16 slots.
    const auto wanted = std::bit_ceil(static_cast<size_t>(std::max<int64_t>(count, 4)) * 2);
    if (wanted > mSlots.size())
        Rehash(wanted);
}

size_t Int32Set::SlotOf(int32_t value) const
{
    // Fibonacci hashing spreads neighbouring addresses over the table.
    const size_t mask = mSlots.size() - 1;
    size_t slot = (static_cast<uint32_t>(value) * 0x9E3779B9u) & mask;
    while (mSlots[slot] != kFree && mSlots[slot] != value)
        slot = (slot + 1) & mask;
    return slot;
}

bool Int32Set::Insert(int32_t value)
{
    // INT32_MIN cannot be stored in a slot, where it would read as free.
    if (value == kFree) {
        const bool added = !mHoldsFreeMark;
        mHoldsFreeMark = true;
        mSize += added ? 1 : 0;
        return added;
    }
    if (static_cast<size_t>(mSize + 1) * 2 > mSlots.size())
        Rehash(std::max<size_t>(mSlots.size() * 2, 16));
    const size_t slot = SlotOf(value);
    if (mSlots[slot] == value)
        return false;
    mSlots[slot] = value;
    ++mSize;
    return true;
}

bool Int32Set::Contains(int32_t value) const
{
    if (value == kFree)
        return mHoldsFreeMark;
    return !mSlots.empty() && mSlots[SlotOf(value)] == value;
}

void Int32Set::Clear()
{
    // The table keeps its size for the next filling.
    std::fill(mSlots.begin(), mSlots.end(), kFree);
    mSize = 0;
    mHoldsFreeMark = false;
}

void Int32Set::Rehash(size_t slots)
{
    std::vector<int32_t> old(slots, kFree);
    old.swap(mSlots);
    for (const int32_t value : old) {
        if (value != kFree)
            mSlots[SlotOf(value)] = value;
    }
}
