/*
 * Reads lines of a plain or dictzip file out of blocks that are loaded on first use and then kept
 * in memory until close. A line read walks the blocks it spans, and each block comes from its
 * atomic slot or, when the slot is null, from the file. Threads may read at the same time, since a
 * filled slot never changes while the file is open. open and close replace the slots without any
 * lock, so no reader may be running then.
 */
#include "util/files/HeldText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <fcntl.h>

// make_unique zeroes the array, and a null slot means a block not read yet.
HeldText::Blocks::Blocks(size_t count)
    : count(count)
    , bytes(std::make_unique<std::atomic<unsigned char*>[]>(count))
{
}

HeldText::Blocks::~Blocks()
{
    for (size_t i = 0; i < count; ++i)
        delete[] bytes[i].load(std::memory_order_relaxed);
}

HeldText::HeldText() = default;

HeldText::~HeldText() = default;

bool HeldText::open(const char* path)
{
    close();
    if (!path)
        return false;
    auto file = std::make_unique<DZFile>(isDictzipPath(path));
    // Empty files are refused, so an open file has at least one block.
    if (file->Open(path, O_RDONLY) < 0 || file->Size() <= 0)
        return false;
    mSize = file->Size();
    // Rounded up, so a file one byte longer than a block gets two slots.
    mBlocks = std::make_unique<Blocks>(static_cast<size_t>((mSize + kBlockSize - 1) / kBlockSize));
    mFile = std::move(file);
    return true;
}

void HeldText::close()
{
    mFile.reset();
    mBlocks.reset();
    mSize = 0;
    mHeldBytes = 0;
}

int64_t HeldText::blockLength(int64_t index) const
{
    // Full size for each block but the last, which may be shorter.
    return std::min(kBlockSize, mSize - index * kBlockSize);
}

const unsigned char* HeldText::block(int64_t index)
{
    std::atomic<unsigned char*>& held = mBlocks->bytes[static_cast<size_t>(index)];
    if (unsigned char* bytes = held.load(std::memory_order_acquire))
        return bytes;
    const int64_t start = index * kBlockSize;
    const int64_t length = blockLength(index);
    // Not zero-filled: only the bytes read are ever looked at.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[length]);
    // A short read counts as a failure and leaves the slot null, so a later call tries again.
    if (!bytes || mFile->positionalRead(start, bytes.get(), length) != length)
        return nullptr;
    unsigned char* published = nullptr;
    // Another thread read the same block meanwhile: its copy stays, this one is dropped.
    if (!held.compare_exchange_strong(
            published, bytes.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return published;
    // Only the thread whose copy was kept gets here, so no block is counted twice.
    mHeldBytes.fetch_add(length, std::memory_order_relaxed);
    return bytes.release();
}

namespace {

// The first line end (NUL, LF or CR) in [from, to), else to. One compare for most bytes: a
// search reads every byte of hundreds of lines this way.
const unsigned char* lineEndIn(const unsigned char* from, const unsigned char* to)
{
    // One bit for each line-end value. The test against CR comes first and also keeps the shift
    // below 32.
    constexpr uint32_t kLineEnds = (1U << 0) | (1U << '\n') | (1U << '\r');
    while (from < to && (*from > '\r' || ((kLineEnds >> *from) & 1U) == 0))
        ++from;
    return from;
}

} // namespace

int64_t HeldText::readLineAt(char* text, int64_t capacity, int64_t offset)
{
    if (capacity < 1 || offset < 0 || !mFile)
        return -1;
    int64_t stored = 0;
    bool stopped = false; // a line end was read
    for (int64_t at = offset; at < mSize && !stopped;) {
        const int64_t index = at / kBlockSize;
        const unsigned char* bytes = block(index);
        if (!bytes)
            break;
        const int64_t start = index * kBlockSize;
        const unsigned char* from = bytes + (at - start);
        const unsigned char* blockEnd = bytes + blockLength(index);
        const unsigned char* lineEnd = lineEndIn(from, blockEnd);
        // Bytes past the capacity are dropped up to the line end.
        const int64_t taken = std::min<int64_t>(lineEnd - from, capacity - 1 - stored);
        // With a capacity of 4, "abcdef" stores "abc"; later rounds then copy 0 bytes but still
        // look for the line end.
        std::memcpy(text + stored, from, static_cast<size_t>(taken));
        stored += taken;
        at += lineEnd - from;
        // Reaching the block's end is no line end: the line goes on in the next block.
        stopped = lineEnd < blockEnd;
    }
    text[stored] = 0;
    // An empty line gives 0, while an offset at or past the end gives -1. If a later block cannot
    // be read, the part already stored is returned.
    return !stopped && stored == 0 ? -1 : stored;
}

void HeldText::prefetch(int64_t offset, int64_t count) const
{
    // With no file open the size is 0, so this returns before the missing slots are touched.
    if (offset < 0 || offset >= mSize)
        return;
    const int64_t end = std::min(offset + count, mSize);
    for (int64_t at = offset; at < end; at += 64) {
        const int64_t index = at / kBlockSize;
        // A block not loaded yet is passed over, so this never reads the file.
        const unsigned char* bytes
            = mBlocks->bytes[static_cast<size_t>(index)].load(std::memory_order_acquire);
        if (bytes && at % kBlockSize < blockLength(index))
            __builtin_prefetch(bytes + at % kBlockSize);
    }
}
