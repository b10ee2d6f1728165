#pragma once

// The engine's list container: fixed-size items stored back to back in one growable block,
// addressed by 1-based indexes (0 means "not found" or "refused"). A comparator orders the
// items; the array can keep itself sorted on every insertion and then searches by bisection.
// Many engine lists derive from it and override its virtual operations.
//
//   LArray offsets(4, nullptr, true);        // 4-byte items, kept sorted as signed integers
//   int32_t v = 7; offsets.AddItem(&v, 0);   // -> 1
//   offsets.FindIndex(&v, 0);                // -> 1

#include "util/containers/LComparator.h"
#include "util/containers/Pointer.h"

#include <cstdint>
#include <memory>

class LArray {
public:
    // As an index: the last item (GetItem, RemoveItems) or "append" (InsertItems). As an
    // answer of FindInsertIndex: the array is not sorted, append.
    static constexpr int32_t kLastIndex = 0x7fffffff;

    // 8-byte items, the shared bytewise comparator, not keep-sorted.
    LArray();
    // A given comparator is owned; without one, 4-byte items use the shared
    // LLongComparator and other sizes the shared LComparator.
    LArray(uint32_t itemSize, std::unique_ptr<LComparator> comparator, bool keepSorted);
    // As above, with room for capacity items.
    LArray(int32_t capacity, uint32_t itemSize, std::unique_ptr<LComparator> comparator,
        bool keepSorted);
    virtual ~LArray();

    LArray(const LArray&) = delete;
    // Takes the source's items, counts and flags; clones the comparator when the source owns
    // it, else shares the source's. The lock count starts again at 0. Both sides must have
    // the same layout: LVariableArray brings its own assignment.
    LArray& operator=(const LArray& source);

    int32_t GetCount() const { return mItemCount; }
    bool IsSorted() const { return mIsSorted; }

    // Turns kLastIndex into the current count, then answers whether 1 <= index <= count.
    bool ValidIndex(int32_t& index) const;

    // While locked, adding and removing items is refused (with a message). Searches lock the
    // array so that a comparator cannot change it under them.
    void Lock() { ++mLockCount; }
    void Unlock();

    // Turning keep-sorted on sorts at once.
    void SetKeepSorted(bool keepSorted);
    // Replaces the comparator with one the array owns; null is refused with a message.
    void SetComparator(std::unique_ptr<LComparator> comparator);
    // Replaces the comparator with one the caller keeps alive for as long as the array uses it.
    void SetComparator(LComparator& comparator);

    // Removes every item after index; 0 empties the array.
    void RemoveItemsAfter(int32_t index);

    // Sizes are in bytes; a size of 0 means the item size (which stays 0 in a variable-size
    // array, so its callers always pass the real size).
    virtual uint32_t GetItemSize(int32_t index) const;
    virtual uint32_t ItemSizeAt(int32_t index) const;
    // Copies item index into dst, which has room for it; false for a bad index.
    virtual bool GetItem(int32_t index, void* dst) const;
    // Copies at most size bytes of item index and stores the count copied in size; a bad
    // index stores 0 and answers false.
    virtual bool GetItemBytes(int32_t index, void* dst, uint32_t& size) const;
    // Index of an item the comparator finds equal, 0 when none. Bisection when sorted, else
    // a walk; GetFoundIndex then tells where the search stopped.
    virtual int32_t FindIndex(const void* item, uint32_t size);
    // The same answers as FindIndex and FindIndexOfKey, writing nothing to the array (no lock
    // count, no found index): the lookups for an array that several threads read at once
    // while none of them changes it.
    int32_t FindIndexReadOnly(const void* item, uint32_t size) const;
    int32_t FindIndexOfKeyReadOnly(const void* key) const;
    virtual int32_t GetFoundIndex() const { return mFoundIndex; }
    // Appends (or inserts in order when keep-sorted) one copy of item; its index, 0 when
    // refused. item must not be null.
    virtual int32_t AddItem(const void* item, uint32_t size);
    // Appends count items of the item size stored back to back (each in its sorted place
    // when keep-sorted): the items added, 0 when refused (a variable-size array refuses).
    virtual int32_t AddItems(const void* items, int32_t count);
    // Inserts count copies of item at index, clamped to 1..count + 1 (0 puts them first,
    // kLastIndex appends); keep-sorted arrays choose the sorted place. A null item leaves the
    // new places' contents unspecified. Returns the index, 0 when refused.
    virtual int32_t InsertItems(int32_t count, int32_t index, const void* item, uint32_t size);
    // Removes count items from index on, cut at the end: RemoveItems(5, 5) of 6 items removes
    // items 5 and 6.
    virtual void RemoveItems(int32_t count, int32_t index);
    // Copies the last item out and removes it; false when empty or locked.
    virtual bool PopLastItem(void* dst);
    virtual bool PopLastItemBytes(void* dst, uint32_t& size);
    // Overwrites items index.. in place (a keep-sorted array removes them and inserts the
    // new ones in order). Returns where the items are, 0 for a bad index or count.
    virtual int32_t SetItems(int32_t count, int32_t index, const void* item, uint32_t size);
    // Exchange or move items; keep-sorted arrays and bad indexes are ignored.
    virtual void SwapItems(int32_t i, int32_t j);
    virtual void MoveItem(int32_t from, int32_t to);
    // Removes the first item FindIndex finds equal, if any.
    virtual void RemoveItem(const void* item, uint32_t size);
    // Address of item index (1..count), not checked.
    virtual uint8_t* ItemPtr(int32_t index);
    const uint8_t* ItemPtr(int32_t index) const
    {
        return const_cast<LArray*>(this)->ItemPtr(index);
    }
    // Makes the storage exactly big enough for count more items.
    virtual void Reserve(int32_t count);
    // Shell sort in comparator order; nothing to do when already sorted.
    virtual void Sort();
    // Index of an item that matches key (CompareToKey), 0 when none.
    virtual int32_t FindIndexOfKey(const void* key);
    // Where item belongs in a sorted array: before an equal item; kLastIndex when unsorted.
    virtual int32_t FindInsertIndex(const void* item, uint32_t size);
    virtual int32_t FindInsertIndexForKey(const void* key);

protected:
    // Counts and byte totals stay below the index that means "the last item".
    static constexpr int64_t kMaxTotal = kLastIndex - 1;

    // The storage operations that derived layouts replace.
    virtual void CopyItemOut(int32_t index, void* dst) const;
    virtual void CopyItemIn(int32_t index, const void* src, uint32_t size);
    // Resizes the byte block to exactly bytes; running out of memory ends the process.
    virtual void SetStorageSize(int32_t items, int64_t bytes);
    // Grows (n > 0) or shrinks the item count, managing the room in the block.
    virtual void AdjustCount(int32_t n, int64_t bytes);
    // Moves items first..last so that they start at first + delta.
    virtual void ShiftItems(int32_t first, int32_t last, int32_t delta, int64_t bytes);
    virtual void StoreItems(int32_t count, int32_t first, const void* item, uint32_t size);
    virtual void SwapItemsRaw(int32_t i, int32_t j, void* buffer);
    virtual void MoveItemRaw(int32_t from, int32_t to, void* buffer);
    virtual void CopyItem(int32_t from, int32_t to);
    virtual uint32_t BytesOfItems(int32_t first, int32_t last) const;

    const LComparator& GetComparator() const { return *mComparator; }
    bool OwnsComparator() const { return mOwnedComparator != nullptr; }

    // The sort both layouts share; callers decide what the sorted flag becomes.
    void ShellSort();
    // SetItems by removal and sorted insertion.
    int32_t ReplaceItems(int32_t count, int32_t index, const void* item, uint32_t size);
    // Copies size bytes; the two ranges may overlap.
    static void CopyBytes(void* dst, const void* src, uint32_t size);
    // A byte or item total beyond the 32-bit counters is as fatal as exhausted memory.
    static int32_t CheckedTotal(int64_t total);
    [[noreturn]] static void ExitMemoryFull();

    uint32_t mItemSize;
    int32_t mItemCount = 0;
    int32_t mDataStored = 0;
    int32_t mDataAllocated = 0;
    Pointer mItemsH;
    bool mIsSorted = true;
    bool mKeepSorted;
    int32_t mFoundIndex = 0;

private:
    // FindIndex, storing the bounds of the search in foundIndex when given.
    int32_t SearchItem(const void* item, uint32_t size, int32_t* foundIndex) const;
    void UseComparator(std::unique_ptr<LComparator> owned, LComparator* borrowed);
    void ComparatorChanged();
    // Prints the message and answers true while the array is locked.
    bool RefuseWhenLocked(const char* message) const;
    bool CanPopLast() const;

    uint32_t mLockCount = 0;
    std::unique_ptr<LComparator> mOwnedComparator; // set when the array owns its comparator
    LComparator* mComparator = nullptr; // the one in use: the owned one or a borrowed one
};

// Locks an array for the life of the scope.
class LArrayLocker {
public:
    explicit LArrayLocker(LArray& array)
        : mArray(array)
    {
        mArray.Lock();
    }
    ~LArrayLocker() { mArray.Unlock(); }
    LArrayLocker(const LArrayLocker&) = delete;
    LArrayLocker& operator=(const LArrayLocker&) = delete;

private:
    LArray& mArray;
};
