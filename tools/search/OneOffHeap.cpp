#include "OneOffHeap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePage = size_t { 2 } << 20;
// Room the heap grows by at once: a look-up of the whole set fits without growing again.
constexpr size_t kGrowth = size_t { 64 } << 20;

} // namespace

void useOneOffHeap()
{
    // One heap for every thread: each thread's own heap would be fresh small pages again.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, static_cast<int>(kGrowth));
    // Large blocks come from the heap too, and freed memory stays for the next allocation.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kGrowth * 4));

    // Grows the heap now, so that the advice covers the room ahead.
    void* volatile probe = std::malloc(1 << 20);
    std::free(probe);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const size_t held = mallinfo2().arena;
    if (held > end)
        return;
    const uintptr_t first = (end - held + kHugePage - 1) & ~(kHugePage - 1);
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
