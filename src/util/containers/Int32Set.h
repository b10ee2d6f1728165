#pragma once

// A set of 32-bit integers in one open-addressed table: no node per value, so that collecting
// thousands of line addresses costs a few nanoseconds each.
//
//   Int32Set held;
//   held.Insert(480);   // -> true
//   held.Insert(480);   // -> false: held already
//   held.Contains(120); // -> false

#include <cstddef>
#include <cstdint>
#include <vector>

class Int32Set {
public:
    // Room for count values before the table grows.
    void Reserve(int64_t count);
    // Adds the value: whether it was not held before.
    bool Insert(int32_t value);
    bool Contains(int32_t value) const;
    void Clear();
    int64_t Size() const { return mSize; }

private:
    // The slot holding the value, or the free slot where it belongs.
    size_t SlotOf(int32_t value) const;
    void Rehash(size_t slots);

    static constexpr int32_t kFree = INT32_MIN; // marks a free slot; held apart when inserted
    std::vector<int32_t> mSlots; // a power of two in size, at most half full
    int64_t mSize = 0;
    bool mHoldsFreeMark = false;
};
