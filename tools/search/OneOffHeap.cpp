#include "OneOffHeap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The sanitizers bring their own allocator: glibc's settings do not reach it, and the block
// kept below would count as a leak.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr uintptr_t kHugePage = uintptr_t { 1 } << 21;
// Room the heap grows by at once: a look-up of the whole set fits without growing again.
constexpr int kGrowth = 64 << 20;
// Larger than any free block at the start: taken from the heap's end.
constexpr size_t kProbe = size_t { 1 } << 20;

// Holds the heap below its first huge page boundary, never freed: untouched, it costs no
// memory, and the look-up's blocks start on huge pages instead of filling it page by page.
void* gBelowHugePages = nullptr;

} // namespace

void useOneOffHeap()
{
    if constexpr (kSanitized)
        return;
    // One heap for every thread: each thread's own heap would be fresh small pages again.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, kGrowth);
    // Large blocks come from the heap too, and freed memory stays for the next allocation.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, kGrowth * 4);

    // Grows the heap now, so that the advice covers the room ahead: the probe is taken from
    // the heap's free end, which then lies after it.
    void* const probe = std::malloc(kProbe);
    if (!probe)
        return;
    gBelowHugePages = probe;
    const auto freeFrom = reinterpret_cast<uintptr_t>(probe);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const size_t held = mallinfo2().arena;
    // Another allocator, or a heap not in one piece: nothing to advise.
    if (held > end || freeFrom < end - held || freeFrom >= end)
        return;
    // Growing the heap wrote the header of its free rest just past the probe, before the
    // advice: the huge page around it already holds a small page and would fill page by page
    // (half the calls, as the heap's start falls). The first huge page begins after it.
    constexpr uintptr_t kHeader = 2 * sizeof(size_t);
    const uintptr_t touched = freeFrom + malloc_usable_size(probe) + kHeader;
    const uintptr_t first = (touched + kHugePage - 1) & ~(kHugePage - 1);
    if (first >= end)
        return;
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    // The probe, stretched in place to end at the boundary, keeps the small pages below it out
    // of use (its header lies just below its address: a few bytes either way do not matter).
    if (void* const below = std::realloc(probe, first - freeFrom - kHeader))
        gBelowHugePages = below;
}
