#pragma once

// The engine's raw storage block: the bytes behind every array, resized in place with
// realloc semantics. Exhausting memory here is fatal, so callers never see a half-built block.

#include <cstdint>

// Resizes a malloc'ed block like realloc, keeping the old contents up to the smaller size.
// When realloc fails it says so on standard output ("smart_realloc::realloc fails. bytes= N"),
// then tries a fresh block, copies and frees the old one. Returns null only when both attempts
// fail, and then the old block is freed too. A null block just allocates; a new size of 0 or
// less frees the block and returns null. oldSize 0 means "unknown": the allocator's own
// record of the block's size bounds the copy.
void* smart_realloc(void* block, int64_t newSize, int64_t oldSize);

// Exchanges the two pointers: swapPointers(&a, &b) leaves a at b's old target and b at a's.
template <typename T> void swapPointers(T** a, T** b)
{
    T* const held = *a;
    *a = *b;
    *b = held;
}

// Ends the process through endProcessFatally with "Zero Pointer" when p is null; otherwise
// does nothing. Used where an allocation must succeed.
void checkPointer(const void* p);

// An owned block of bytes allocated with malloc. Move-only; an allocation that fails leaves
// the block empty (null, size 0).
//
//   Pointer bytes = Pointer::Zeroed(16);    // 16 zero bytes, or empty when memory ran out
//   Pointer scratch = Pointer::OrEnd(n);    // n bytes, or the process ends
class Pointer {
public:
    Pointer() = default;
    // size <= 0 gives an empty block in each of them.
    // Uninitialised bytes.
    static Pointer Allocate(int64_t size);
    // Zero-filled bytes.
    static Pointer Zeroed(int64_t size);
    // Uninitialised bytes; a failed allocation ends the process (checkPointer).
    static Pointer OrEnd(int64_t size);
    ~Pointer();

    Pointer(Pointer&& other) noexcept;
    Pointer& operator=(Pointer&& other) noexcept;
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    uint8_t* GetPtr() const { return mPtr; }
    int64_t GetSize() const { return mSize; }

    // Resizes to n bytes keeping the contents up to the smaller size; n <= 0 empties the
    // block. Returns the new address, null when the resize failed (the block is then empty).
    uint8_t* SetSize(int64_t n);

    // Frees the bytes; the block becomes empty.
    void Dispose();

private:
    // Takes the malloc'ed bytes over; null gives an empty block.
    Pointer(uint8_t* bytes, int64_t size);

    uint8_t* mPtr = nullptr;
    int64_t mSize = 0;
};
