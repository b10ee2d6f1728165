#include "util/files/HeldText.h"

#include <algorithm>
#include <new>

#include <fcntl.h>

bool HeldText::open(const char* path)
{
    close();
    if (!path)
        return false;
    auto file = std::make_unique<DZFile>(isDictzipPath(path));
    if (file->Open(path, O_RDONLY) < 0 || file->Size() <= 0)
        return false;
    mSize = file->Size();
    mBlocks.resize(static_cast<size_t>((mSize + kBlockSize - 1) / kBlockSize));
    mFile = std::move(file);
    return true;
}

void HeldText::close()
{
    mFile.reset();
    mBlocks.clear();
    mBlocks.shrink_to_fit();
    mSize = 0;
    mHeldBytes = 0;
}

const unsigned char* HeldText::block(int64_t index)
{
    Block& held = mBlocks[static_cast<size_t>(index)];
    if (held.bytes)
        return held.bytes.get();
    const int64_t start = index * kBlockSize;
    const int64_t length = std::min(kBlockSize, mSize - start);
    // Not zero-filled: only the bytes read are ever looked at.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[length]);
    if (!bytes || mFile->positionalRead(start, bytes.get(), length) != length)
        return nullptr;
    held.bytes = std::move(bytes);
    held.length = length;
    mHeldBytes += length;
    return held.bytes.get();
}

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
        const int64_t end = start + mBlocks[static_cast<size_t>(index)].length;
        for (; at < end; ++at) {
            const unsigned char byte = bytes[at - start];
            if (byte == 0 || byte == '\n' || byte == '\r') {
                stopped = true;
                break;
            }
            // Bytes past the capacity are dropped up to the line end.
            if (stored < capacity - 1)
                text[stored++] = static_cast<char>(byte);
        }
    }
    text[stored] = 0;
    return !stopped && stored == 0 ? -1 : stored;
}

void HeldText::prefetch(int64_t offset, int64_t count) const
{
    if (offset < 0 || offset >= mSize)
        return;
    const int64_t end = std::min(offset + count, mSize);
    for (int64_t at = offset; at < end; at += 64) {
        const Block& held = mBlocks[static_cast<size_t>(at / kBlockSize)];
        if (held.bytes && at % kBlockSize < held.length)
            __builtin_prefetch(held.bytes.get() + at % kBlockSize);
    }
}
