/*
 * Orders raw item bytes, either as unsigned bytes or as signed 32-bit integers, and publishes one
 * lazily made instance of each order. Equality and key tests go through the virtual Compare and
 * CompareToKey, so a subclass that overrides the ordering gets matching answers from both. The two
 * shared instances live in atomic slots: GetShared fills a slot once, and the destructors empty it
 * if the dying object is the one it holds.
 */
#include "util/containers/LComparator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

// Arrays on several threads may ask for the first time at once; a lost race drops its copy.
template <typename T> T* sharedInstance(std::atomic<T*>& slot)
{
    T* instance = slot.load(std::memory_order_acquire);
    if (instance)
        return instance;
    auto fresh = std::make_unique<T>();
    // The exchange fills the slot only while it is still null. On failure it writes the winner's
    // pointer into instance, which is returned below while fresh deletes the losing copy.
    if (slot.compare_exchange_strong(instance, fresh.get(), std::memory_order_acq_rel))
        return fresh.release();
    return instance;
}

// Whoever destroys a shared instance (an array told to own it) must not leave it dangling.
template <typename T> void forgetIfShared(std::atomic<T*>& slot, T* instance)
{
    // A failed exchange overwrites expected, hence the copy. Comparators that are not in the slot
    // leave it unchanged.
    T* expected = instance;
    slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

std::atomic<LComparator*> sSharedComparator { nullptr };
std::atomic<LLongComparator*> sSharedLongComparator { nullptr };

int32_t readInt32(const void* item)
{
    // Items are packed bytes with no promised alignment, so the value is copied out instead of
    // read through a cast pointer.
    int32_t value;
    std::memcpy(&value, item, sizeof value);
    return value;
}

} // namespace

int compareByteBlocks(const void* a, const void* b, uint32_t n)
{
    const auto* bytesA = static_cast<const unsigned char*>(a);
    const auto* bytesB = static_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        if (bytesA[i] != bytesB[i])
            return bytesA[i] - bytesB[i];
    }
    return 0;
}

int compareBytesThenLength(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB)
{
    if (const int order = compareByteBlocks(a, b, std::min(sizeA, sizeB)))
        return order;
    // Subtracting in 64 bits and clamping keeps the sign: sizes 0 and 3000000000 give -2147483648,
    // still negative.
    const int64_t difference = static_cast<int64_t>(sizeA) - static_cast<int64_t>(sizeB);
    return static_cast<int>(std::clamp<int64_t>(
        difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

LComparator::~LComparator()
{
    forgetIfShared(sSharedComparator, this);
}

int LComparator::Compare(const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    return compareBytesThenLength(item1, item2, size1, size2);
}

bool LComparator::IsEqualTo(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    return Compare(item1, item2, size1, size2) == 0;
}

int LComparator::CompareToKey(const void*, uint32_t, const void*) const
{
    return 1;
}

bool LComparator::IsEqualToKey(const void* item, uint32_t itemSize, const void* key) const
{
    return CompareToKey(item, itemSize, key) == 0;
}

std::unique_ptr<LComparator> LComparator::Clone() const
{
    return std::make_unique<LComparator>();
}

LComparator* LComparator::GetShared()
{
    return sharedInstance(sSharedComparator);
}

LLongComparator::~LLongComparator()
{
    forgetIfShared(sSharedLongComparator, this);
}

int LLongComparator::Compare(const void* item1, const void* item2, uint32_t, uint32_t) const
{
    // A plain 32-bit subtraction wraps for far-apart values and would misorder them.
    const int64_t difference = int64_t { readInt32(item1) } - readInt32(item2);
    // For example, -2000000000 against 2000000000 differs by -4000000000, which clamps to
    // -2147483648; wrapped to 32 bits it would be +294967296.
    return static_cast<int>(std::clamp<int64_t>(
        difference, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool LLongComparator::IsEqualTo(const void* item1, const void* item2, uint32_t, uint32_t) const
{
    return readInt32(item1) == readInt32(item2);
}

std::unique_ptr<LComparator> LLongComparator::Clone() const
{
    return std::make_unique<LLongComparator>();
}

LLongComparator* LLongComparator::GetShared()
{
    return sharedInstance(sSharedLongComparator);
}
