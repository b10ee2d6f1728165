/*
 * Owns malloc'ed blocks through a move-only handle and resizes them by way of smart_realloc.
 * Construction, moves, resizing and disposal keep the two fields in step, so a null address goes
 * with size 0. Blocks come from malloc, calloc or realloc, which is what lets free and realloc
 * take them back.
 */
#include "util/containers/Pointer.h"

#include "util/process/FatalError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <utility>

void* smart_realloc(void* block, int64_t newSize, int64_t oldSize)
{
    // realloc(p, 0) frees p itself; the fallback below would free it a second time.
    if (newSize <= 0) {
        std::free(block);
        return nullptr;
    }
    const auto bytes = static_cast<size_t>(newSize);
    if (void* resized = std::realloc(block, bytes))
        return resized;

    std::printf("smart_realloc::realloc fails. bytes= %ld\n", static_cast<long>(newSize));
    // A failed realloc leaves the old block intact, so its contents can still be copied.
    void* fresh = std::malloc(bytes);
    if (fresh && block) {
        const size_t oldBytes
            = oldSize > 0 ? static_cast<size_t>(oldSize) : malloc_usable_size(block);
        // Going from 40 to 100 bytes copies 40 and leaves the last 60 uninitialised; going from
        // 100 to 40 copies 40.
        std::memcpy(fresh, block, std::min(oldBytes, bytes));
    }
    std::free(block);
    return fresh;
}

void checkPointer(const void* p)
{
    if (p)
        return;
    endProcessFatally("Zero Pointer\n");
}

Pointer::Pointer(uint8_t* bytes, int64_t size)
    : mPtr(bytes)
    , mSize(bytes ? size : 0)
{
}

Pointer Pointer::Allocate(int64_t size)
{
    if (size <= 0)
        return {};
    return { static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size))), size };
}

Pointer Pointer::Zeroed(int64_t size)
{
    if (size <= 0)
        return {};
    return { static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(size))), size };
}

Pointer Pointer::OrEnd(int64_t size)
{
    Pointer block = Allocate(size);
    // Allocate also gives null for a size of 0 or less, which is no failure.
    if (size > 0)
        checkPointer(block.GetPtr());
    return block;
}

Pointer::~Pointer()
{
    std::free(mPtr);
}

Pointer::Pointer(Pointer&& other) noexcept
    : mPtr(std::exchange(other.mPtr, nullptr))
    , mSize(std::exchange(other.mSize, 0))
{
}

Pointer& Pointer::operator=(Pointer&& other) noexcept
{
    // Without this test a self-move would free the bytes and then keep their address.
    if (this != &other) {
        std::free(mPtr);
        mPtr = std::exchange(other.mPtr, nullptr);
        mSize = std::exchange(other.mSize, 0);
    }
    return *this;
}

uint8_t* Pointer::SetSize(int64_t n)
{
    if (n <= 0) {
        Dispose();
        return nullptr;
    }
    mPtr = static_cast<uint8_t*>(smart_realloc(mPtr, n, mSize));
    // On null the old block is already freed, so size 0 is the true state.
    mSize = mPtr ? n : 0;
    return mPtr;
}

void Pointer::Dispose()
{
    std::free(mPtr);
    mPtr = nullptr;
    mSize = 0;
}
