/*
 * A growable array of items in one memory block, indexed from 1, with 0 standing for not found or
 * not added. Additions and removals first check the lock count, then combine AdjustCount for the
 * room, ShiftItems to open or close a gap and the copy functions to fill it. Two flags steer the
 * rest: mIsSorted says whether a lookup may bisect or has to walk, and mKeepSorted makes additions
 * choose their own place and bars swaps and moves. Searches hold the lock while comparators run,
 * except in the read-only variants, which write no member.
 */
#include "util/containers/LArray.h"

#include "util/process/FatalError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Bisection {
    int32_t hit = 0; // index of the item that compared equal, 0 when none did
    int32_t lastMid = 0; // last probed index, 0 when nothing was probed
    int lastOrder = 0; // the comparator's answer at lastMid
};

// Bisection over 1..count: order(mid) compares item mid with the target; narrowed(bound)
// sees every new lower or upper bound.
template <typename Order, typename Narrowed>
Bisection bisect(int32_t count, Order order, Narrowed narrowed)
{
    Bisection result;
    int32_t lo = 1;
    int32_t hi = count;
    while (lo <= hi) {
        // Halving the distance avoids the overflow that lo + hi could give.
        const int32_t mid = lo + (hi - lo) / 2;
        result.lastMid = mid;
        result.lastOrder = order(mid);
        if (result.lastOrder == 0) {
            result.hit = mid;
            break;
        }
        // The assignment moves the bound and hands the new value to the caller in one step.
        if (result.lastOrder < 0)
            narrowed(lo = mid + 1);
        else
            narrowed(hi = mid - 1);
    }
    return result;
}

void ignoreBound(int32_t) { }

// An item goes before the equal item it hit, or next to the last one probed.
int32_t insertionPlace(const Bisection& search)
{
    // Nothing was probed, so the array is empty and the item becomes the first.
    if (search.lastMid == 0)
        return 1;
    // With items 10, 20, 30, a target of 25 probes 2 and then 3, where the answer is positive:
    // place 3. A target of 35 ends at 3 with a negative answer: place 4.
    return search.lastOrder < 0 ? search.lastMid + 1 : search.lastMid;
}

} // namespace

LArray::LArray()
    : LArray(8, nullptr, false)
{
}

LArray::LArray(uint32_t itemSize, std::unique_ptr<LComparator> comparator, bool keepSorted)
    : mItemSize(itemSize)
    , mKeepSorted(keepSorted)
{
    // The shared comparator is borrowed and serves only when none is passed in; four-byte items
    // get the LLongComparator one.
    LComparator* shared = itemSize == 4 ? LLongComparator::GetShared() : LComparator::GetShared();
    UseComparator(std::move(comparator), shared);
}

LArray::LArray(
    int32_t capacity, uint32_t itemSize, std::unique_ptr<LComparator> comparator, bool keepSorted)
    : LArray(itemSize, std::move(comparator), keepSorted)
{
    Reserve(capacity);
}

LArray::~LArray() = default;

LArray& LArray::operator=(const LArray& source)
{
    if (this == &source)
        return *this;
    mItemsH.SetSize(source.mDataStored);
    if (source.mDataStored > 0) {
        checkPointer(mItemsH.GetPtr());
        std::memcpy(mItemsH.GetPtr(), source.mItemsH.GetPtr(), source.mDataStored);
    }
    mItemSize = source.mItemSize;
    mItemCount = source.mItemCount;
    mDataStored = source.mDataStored;
    // The block was sized to the stored bytes, so the source's spare room is not taken over.
    mDataAllocated = source.mDataStored;
    mIsSorted = source.mIsSorted;
    mKeepSorted = source.mKeepSorted;
    // An owned comparator is cloned, so that each array deletes its own. A borrowed one is shared
    // and must outlive both arrays.
    if (source.OwnsComparator())
        UseComparator(source.mComparator->Clone(), nullptr);
    else
        UseComparator(nullptr, source.mComparator);
    // Locks belong to the users of one array, so the source's count is not copied.
    mLockCount = 0;
    return *this;
}

bool LArray::ValidIndex(int32_t& index) const
{
    // Replaces kLastIndex in the caller's variable, so the caller goes on with a real index. In an
    // empty array it becomes 0 and fails the test below.
    if (index == kLastIndex)
        index = mItemCount;
    return index >= 1 && index <= mItemCount;
}

void LArray::Unlock()
{
    // An unbalanced unlock must not wrap the count and lock the array for good.
    if (mLockCount > 0)
        --mLockCount;
}

void LArray::SetKeepSorted(bool keepSorted)
{
    // Turning the flag off leaves the items and mIsSorted as they are; turning it on sorts at
    // once.
    mKeepSorted = keepSorted;
    if (keepSorted)
        Sort();
}

void LArray::SetComparator(std::unique_ptr<LComparator> comparator)
{
    if (!comparator) {
        std::fputs("nil Comparator not allowed\n", stdout);
        // The present comparator stays in use.
        return;
    }
    UseComparator(std::move(comparator), nullptr);
    ComparatorChanged();
}

void LArray::SetComparator(LComparator& comparator)
{
    UseComparator(nullptr, &comparator);
    ComparatorChanged();
}

void LArray::RemoveItemsAfter(int32_t index)
{
    // Index 0 removes everything; index 3 of 5 items removes two, starting at 4.
    if (index >= 0 && index < mItemCount)
        RemoveItems(mItemCount - index, index + 1);
}

uint32_t LArray::GetItemSize(int32_t) const
{
    return mItemSize;
}

uint32_t LArray::ItemSizeAt(int32_t) const
{
    return mItemSize;
}

bool LArray::GetItem(int32_t index, void* dst) const
{
    if (!ValidIndex(index))
        return false;
    CopyItemOut(index, dst);
    return true;
}

bool LArray::GetItemBytes(int32_t index, void* dst, uint32_t& size) const
{
    if (!ValidIndex(index)) {
        size = 0;
        return false;
    }
    const uint32_t itemSize = ItemSizeAt(index);
    if (itemSize == size) {
        CopyItemOut(index, dst);
    } else {
        // On entry size is the room at dst, on return the bytes copied: an 8-byte item read with
        // size 4 is cut to its first 4 bytes.
        size = std::min(itemSize, size);
        CopyBytes(dst, ItemPtr(index), size);
    }
    return true;
}

int32_t LArray::FindIndex(const void* item, uint32_t size)
{
    // Locked so that a comparator cannot change the array under the search.
    LArrayLocker lock(*this);
    return SearchItem(item, size, &mFoundIndex);
}

int32_t LArray::FindIndexReadOnly(const void* item, uint32_t size) const
{
    return SearchItem(item, size, nullptr);
}

int32_t LArray::AddItem(const void* item, uint32_t size)
{
    // The index 0 is a placeholder, since InsertItems looks up the place itself in a keep-sorted
    // array.
    if (mKeepSorted)
        return InsertItems(1, 0, item, size);
    if (RefuseWhenLocked("Can't add item to a locked Array"))
        return 0;
    if (size == 0)
        size = mItemSize;
    mIsSorted = false;
    // Raises mItemCount as well, so the copy below goes to the new last place.
    AdjustCount(1, size);
    CopyItemIn(mItemCount, item, size);
    return mItemCount;
}

int32_t LArray::AddItems(const void* items, int32_t count)
{
    if (count <= 0 || !items || mItemSize == 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(items);
    // Each item needs its own sorted place, so they go in one by one. The first refusal ends the
    // loop, and the result is the number already added.
    if (mKeepSorted) {
        for (int32_t i = 0; i < count; ++i) {
            if (AddItem(bytes + int64_t { i } * mItemSize, mItemSize) == 0)
                return i;
        }
        return count;
    }
    if (RefuseWhenLocked("Can't add items to a locked Array"))
        return 0;
    const int32_t first = mItemCount + 1;
    const int64_t size = int64_t { count } * mItemSize;
    // The block may move when it grows, so the address of the first new item is taken only
    // afterwards.
    AdjustCount(count, size);
    mIsSorted = false;
    CopyBytes(ItemPtr(first), bytes, static_cast<uint32_t>(size));
    return count;
}

int32_t LArray::InsertItems(int32_t count, int32_t index, const void* item, uint32_t size)
{
    if (count <= 0)
        return 0;
    if (RefuseWhenLocked("Can't insert into a locked Array\n"))
        return 0;
    if (mKeepSorted && !item) {
        std::fputs("Can't insert nil item into a sorted Array\n", stdout);
        return 0;
    }
    if (size == 0)
        size = mItemSize;
    if (mKeepSorted) {
        // The bisection for the place is valid only in sorted items.
        if (!mIsSorted)
            Sort();
        index = FindInsertIndex(item, size);
    }
    const int32_t oldCount = mItemCount;
    // An index below 1 inserts in front and one past the end appends: with 5 items, index 9
    // becomes 6.
    index = std::clamp(index, 1, oldCount + 1);
    const int64_t bytes = int64_t { count } * size;
    // Room is made before the shift, which writes beyond the old last item.
    AdjustCount(count, bytes);
    if (oldCount != 0 && index <= oldCount)
        ShiftItems(index, oldCount, count, bytes);
    // An insertion at a place the caller chose may break the order, so only a keep-sorted array
    // still counts as sorted.
    mIsSorted = mKeepSorted;
    StoreItems(count, index, item, size);
    return index;
}

void LArray::RemoveItems(int32_t count, int32_t index)
{
    if (RefuseWhenLocked("Can't remove from a locked Array\n"))
        return;
    if (count <= 0 || !ValidIndex(index))
        return;
    const int32_t oldCount = mItemCount;
    // Cut to the items there are: 10 items from index 4 of 5 become 2.
    count = std::min(count, oldCount - index + 1);
    const int32_t last = index + count - 1;
    // Measured before the shift, while the removed items are still in place.
    const int64_t bytes = BytesOfItems(index, last);
    // The tail moves down before AdjustCount, which may shrink the block and cut off its end.
    if (last < oldCount)
        ShiftItems(last + 1, oldCount, -count, -bytes);
    AdjustCount(-count, -bytes);
}

bool LArray::PopLastItem(void* dst)
{
    // Checked before copying, so a refused call leaves dst untouched.
    if (!CanPopLast())
        return false;
    GetItem(mItemCount, dst);
    RemoveItems(1, mItemCount);
    return true;
}

bool LArray::PopLastItemBytes(void* dst, uint32_t& size)
{
    if (!CanPopLast())
        return false;
    GetItemBytes(mItemCount, dst, size);
    RemoveItems(1, mItemCount);
    return true;
}

int32_t LArray::SetItems(int32_t count, int32_t index, const void* item, uint32_t size)
{
    if (count <= 0 || !ValidIndex(index))
        return 0;
    // Overwriting in place could break the order. The items are removed and inserted anew, and the
    // returned index may differ from the one passed in.
    if (mKeepSorted)
        return ReplaceItems(count, index, item, size);
    if (size == 0)
        size = mItemSize;
    // Added in 64 bits because index + count may exceed an int32_t; items past the end are
    // ignored.
    const int32_t last
        = static_cast<int32_t>(std::min<int64_t>(int64_t { index } + count - 1, mItemCount));
    for (int32_t i = index; i <= last; ++i)
        CopyItemIn(i, item, size);
    mIsSorted = false;
    return index;
}

void LArray::SwapItems(int32_t i, int32_t j)
{
    // A keep-sorted array ignores the call, as a swap could break its order.
    if (mKeepSorted || !ValidIndex(i) || !ValidIndex(j))
        return;
    Pointer buffer = Pointer::OrEnd(ItemSizeAt(i));
    SwapItemsRaw(i, j, buffer.GetPtr());
    mIsSorted = false;
}

void LArray::MoveItem(int32_t from, int32_t to)
{
    // The same rule as for swaps; moving an item onto itself also leaves mIsSorted alone.
    if (mKeepSorted || !ValidIndex(from) || !ValidIndex(to) || from == to)
        return;
    Pointer buffer = Pointer::OrEnd(ItemSizeAt(from));
    MoveItemRaw(from, to, buffer.GetPtr());
    mIsSorted = false;
}

void LArray::RemoveItem(const void* item, uint32_t size)
{
    // FindIndex has released its lock by now, so it does not block the removal. Of several equal
    // items only the one found goes.
    if (const int32_t found = FindIndex(item, size))
        RemoveItems(1, found);
}

uint8_t* LArray::ItemPtr(int32_t index)
{
    // The offset is computed in 64 bits, and index 1 is the start of the block.
    return mItemsH.GetPtr() + int64_t { index - 1 } * mItemSize;
}

void LArray::Reserve(int32_t count)
{
    if (count < 0)
        return;
    // Count is room beyond the items held. The storage is set to that size, not merely raised to
    // it, so Reserve(0) gives back all spare room.
    const int32_t items = CheckedTotal(int64_t { mItemCount } + count);
    SetStorageSize(items, int64_t { items } * mItemSize);
}

void LArray::Sort()
{
    // Fewer than two items are in order already, and the flag makes repeated calls cost nothing.
    if (!mIsSorted && mItemCount >= 2)
        ShellSort();
    mIsSorted = true;
}

int32_t LArray::FindIndexOfKey(const void* key)
{
    LArrayLocker lock(*this);
    return FindIndexOfKeyReadOnly(key);
}

int32_t LArray::FindIndexOfKeyReadOnly(const void* key) const
{
    if (mItemCount == 0)
        return 0;
    // Bisection may return any of several matches, while the walk over unsorted items returns the
    // first.
    if (mIsSorted) {
        const auto order = [&](int32_t mid) {
            return mComparator->CompareToKey(ItemPtr(mid), ItemSizeAt(mid), key);
        };
        return bisect(mItemCount, order, ignoreBound).hit;
    }
    for (int32_t i = 1; i <= mItemCount; ++i) {
        if (mComparator->IsEqualToKey(ItemPtr(i), ItemSizeAt(i), key))
            return i;
    }
    return 0;
}

int32_t LArray::FindInsertIndex(const void* item, uint32_t size)
{
    if (size == 0)
        size = mItemSize;
    // Without an order or an item to compare there is no sorted place, so the answer is the end
    // marker.
    if (!mIsSorted || !item)
        return kLastIndex;
    LArrayLocker lock(*this);
    const auto order = [&](int32_t mid) {
        return mComparator->Compare(ItemPtr(mid), item, ItemSizeAt(mid), size);
    };
    return insertionPlace(bisect(mItemCount, order, ignoreBound));
}

int32_t LArray::FindInsertIndexForKey(const void* key)
{
    // In unsorted items a bisection would mean nothing.
    if (!mIsSorted)
        return kLastIndex;
    LArrayLocker lock(*this);
    const auto order = [&](int32_t mid) {
        return mComparator->CompareToKey(ItemPtr(mid), ItemSizeAt(mid), key);
    };
    return insertionPlace(bisect(mItemCount, order, ignoreBound));
}

void LArray::CopyItemOut(int32_t index, void* dst) const
{
    CopyBytes(dst, ItemPtr(index), ItemSizeAt(index));
}

void LArray::CopyItemIn(int32_t index, const void* src, uint32_t size)
{
    // A size beyond the item's would write into the next item or past the block.
    CopyBytes(ItemPtr(index), src, std::min(size, mItemSize));
}

void LArray::SetStorageSize(int32_t, int64_t bytes)
{
    const int32_t total = CheckedTotal(bytes);
    // Avoids a reallocation when the size stays the same.
    if (total == mDataAllocated)
        return;
    mItemsH.SetSize(total);
    // A null pointer is a failure only when bytes were asked for.
    if (total > 0 && !mItemsH.GetPtr())
        ExitMemoryFull();
    mDataAllocated = total;
}

void LArray::AdjustCount(int32_t n, int64_t)
{
    const int32_t newCount = CheckedTotal(int64_t { mItemCount } + n);
    const int32_t newTotal = CheckedTotal(int64_t { newCount } * mItemSize);
    if (newTotal > mDataAllocated) {
        // At least double, so that appending stays cheap.
        const int64_t grown = int64_t { mDataAllocated }
            + std::max(int64_t { n } * mItemSize, int64_t { mDataAllocated });
        // Adding one 4-byte item to a full block of 40 bytes gives 40 + max(4, 40) = 80. The cap
        // cannot fall below the bytes needed, as newTotal was checked against the same limit.
        SetStorageSize(newCount, std::min(grown, kMaxTotal));
    } else if (n < 0) {
        // Give back only the bytes released: the spare room stays as it was.
        SetStorageSize(newCount, int64_t { newTotal } + mDataAllocated - mDataStored);
    }
    // Updated last because the shrinking sum needs the old mDataStored: removing 2 of ten 4-byte
    // items from an 80-byte block leaves 32 + 80 - 40 = 72 bytes.
    mItemCount = newCount;
    mDataStored = newTotal;
}

void LArray::ShiftItems(int32_t first, int32_t last, int32_t delta, int64_t)
{
    const uint32_t bytes = BytesOfItems(first, last);
    // Source and target may overlap, which memmove allows. A negative delta closes a gap, a
    // positive one opens it.
    if (bytes > 0)
        std::memmove(ItemPtr(first + delta), ItemPtr(first), bytes);
}

void LArray::StoreItems(int32_t count, int32_t first, const void* item, uint32_t size)
{
    // With a null item the new places are opened but not filled.
    if (!item)
        return;
    for (int32_t i = first; i < first + count; ++i)
        CopyItemIn(i, item, size);
}

void LArray::SwapItemsRaw(int32_t i, int32_t j, void* buffer)
{
    // Read first, because place i is about to be overwritten.
    const uint32_t size = ItemSizeAt(i);
    CopyItemOut(i, buffer);
    CopyItem(j, i);
    CopyItemIn(j, buffer, size);
}

void LArray::MoveItemRaw(int32_t from, int32_t to, void* buffer)
{
    const uint32_t size = ItemSizeAt(from);
    CopyItemOut(from, buffer);
    // The items between step one place towards the gap, nearest first, so that each is copied
    // before it is overwritten. Moving 2 to 5 copies 3 to 2, 4 to 3 and 5 to 4.
    if (from < to) {
        for (int32_t i = from + 1; i <= to; ++i)
            CopyItem(i, i - 1);
    } else {
        for (int32_t i = from - 1; i >= to; --i)
            CopyItem(i, i + 1);
    }
    CopyItemIn(to, buffer, size);
}

void LArray::CopyItem(int32_t from, int32_t to)
{
    CopyBytes(ItemPtr(to), ItemPtr(from), mItemSize);
}

uint32_t LArray::BytesOfItems(int32_t first, int32_t last) const
{
    return static_cast<uint32_t>(last - first + 1) * mItemSize;
}

void LArray::ShellSort()
{
    // Knuth's gaps 1, 4, 13, 40 ... below a ninth of the count.
    int32_t gap = 1;
    // For 100 items the limit is 11, so the gap grows 1, 4, 13 and the passes use 13, 4 and 1.
    while (gap < mItemCount / 9)
        gap = 3 * gap + 1;
    Pointer buffer;
    for (; gap > 0; gap /= 3) {
        for (int32_t i = gap + 1; i <= mItemCount; ++i) {
            const uint32_t size = ItemSizeAt(i);
            // The buffer is replaced only when an item is larger than any before it.
            if (buffer.GetSize() < size)
                buffer = Pointer::OrEnd(size);
            // The item is held aside because the shifts below overwrite its place.
            CopyItemOut(i, buffer.GetPtr());
            int32_t c = i - gap;
            while (c > 0
                && mComparator->Compare(buffer.GetPtr(), ItemPtr(c), size, ItemSizeAt(c)) < 0) {
                CopyItem(c, c + gap);
                c -= gap;
            }
            // Skipped when nothing was shifted and the item is still in its place.
            if (c + gap != i)
                CopyItemIn(c + gap, buffer.GetPtr(), size);
        }
    }
}

int32_t LArray::ReplaceItems(int32_t count, int32_t index, const void* item, uint32_t size)
{
    // In a keep-sorted array InsertItems ignores the index and finds the place by comparing. On a
    // locked array both steps refuse and the result is 0.
    RemoveItems(count, index);
    return InsertItems(count, index, item, size);
}

void LArray::CopyBytes(void* dst, const void* src, uint32_t size)
{
    // Most engine items are 4-byte offsets: a constant-size move becomes one word copy.
    if (size == 4)
        std::memmove(dst, src, 4);
    else if (size > 0)
        std::memmove(dst, src, size);
}

int32_t LArray::CheckedTotal(int64_t total)
{
    // Both counts and byte totals pass through here before being narrowed to 32 bits; one out of
    // range ends the process.
    if (total < 0 || total > kMaxTotal)
        ExitMemoryFull();
    return static_cast<int32_t>(total);
}

void LArray::ExitMemoryFull()
{
    endProcessFatally("MemFullError\n");
}

int32_t LArray::SearchItem(const void* item, uint32_t size, int32_t* foundIndex) const
{
    if (size == 0)
        size = mItemSize;
    if (mItemCount == 0)
        return 0;
    if (mIsSorted) {
        const auto order = [&](int32_t mid) {
            return mComparator->Compare(ItemPtr(mid), item, ItemSizeAt(mid), size);
        };
        // In sorted items foundIndex gets the bounds as they narrow, not the hit itself, which is
        // the return value.
        const auto narrowed = [foundIndex](int32_t bound) {
            if (foundIndex)
                *foundIndex = bound;
        };
        return bisect(mItemCount, order, narrowed).hit;
    }
    int32_t i = 1;
    while (i <= mItemCount && !mComparator->IsEqualTo(item, ItemPtr(i), size, ItemSizeAt(i)))
        ++i;
    // In unsorted items this is the match, or one more than the count when there is none.
    if (foundIndex)
        *foundIndex = i;
    return i <= mItemCount ? i : 0;
}

void LArray::UseComparator(std::unique_ptr<LComparator> owned, LComparator* borrowed)
{
    // The raw pointer is taken before the move empties owned. The move then deletes the previous
    // owned comparator, which mComparator no longer points to.
    mComparator = owned ? owned.get() : borrowed;
    mOwnedComparator = std::move(owned);
}

void LArray::ComparatorChanged()
{
    // A single item is in order under any comparator.
    if (mItemCount > 1)
        mIsSorted = false;
    if (mKeepSorted)
        Sort();
}

bool LArray::RefuseWhenLocked(const char* message) const
{
    if (mLockCount == 0)
        return false;
    std::fputs(message, stdout);
    return true;
}

bool LArray::CanPopLast() const
{
    // Emptiness is tested first, so popping from an empty array prints no message.
    return mItemCount > 0 && !RefuseWhenLocked("Can't remove from a locked Array\n");
}
