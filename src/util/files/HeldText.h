#pragma once

// A dictionary's text held in memory block by block, each block read once when a search first
// reaches it. A one-off look-up reads only the blocks its entries lie in (not the whole text),
// and a run of searches soon reads from memory alone. Blocks are read with positional reads,
// never mapped: the text is the user's file and may be cut while it is held. A block that
// cannot be read whole ends the content where its bytes end. Once open, any number of threads
// may read lines at once: threads that need a block not yet held read it side by side, and the
// first copy published is the one kept (waiting for one reader at a time made parallel
// searches of a text not yet held take turns).
//
//     HeldText text;
//     if (text.open("/data/Dicts/edict")) text.readLineAt(line, sizeof line, address);

#include <atomic>
#include <cstdint>
#include <memory>

#include "util/files/DZFile.h"

class HeldText {
public:
    static constexpr int64_t kBlockSize = 4096;

    HeldText();
    ~HeldText();
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;

    // Opens the path (plain or dictzip) after closing what was open: false when it cannot be
    // opened or is empty. Opening and closing are not to overlap a read.
    bool open(const char* path);
    // Drops the blocks and closes the file.
    void close();
    bool isOpen() const { return mFile != nullptr; }
    int64_t size() const { return mSize; }
    // The bytes of the blocks read so far.
    int64_t heldBytes() const { return mHeldBytes.load(std::memory_order_relaxed); }

    // The line at offset, as CZFile::ReadLine reads it: it ends at NUL, LF or CR, at most
    // capacity - 1 bytes are stored and a NUL after them. The bytes stored, -1 when the content
    // ends before any byte (or offset or capacity is out of range).
    int64_t readLineAt(char* text, int64_t capacity, int64_t offset);
    // Asks the processor for the held bytes from offset on, ahead of a read that wants them.
    void prefetch(int64_t offset, int64_t count) const;

private:
    // The block's bytes (blockLength(index) of them), read now if not held; null when none
    // can be read.
    const unsigned char* block(int64_t index);

    int64_t blockLength(int64_t index) const;

    // Each block's bytes, published once whole (a reader that sees the pointer sees the bytes)
    // and owned by the array.
    struct Blocks {
        explicit Blocks(size_t count);
        ~Blocks();
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;

        const size_t count;
        const std::unique_ptr<std::atomic<unsigned char*>[]> bytes;
    };
    std::unique_ptr<DZFile> mFile; // positional reads are safe on several threads
    int64_t mSize = 0;
    std::atomic<int64_t> mHeldBytes { 0 };
    std::unique_ptr<Blocks> mBlocks;
};
