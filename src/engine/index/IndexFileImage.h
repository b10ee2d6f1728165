#pragma once

// The bytes of a new index file of known size, written in place by several threads at once:
// the temporary file of a ReplacementFile mapped with its blocks reserved (a full disk fails
// here, never as a fault while the threads write), or, where the file system cannot do that,
// held in memory and written in one piece. No byte is copied through a writer's buffer.
//
//     ReplacementFile replacement(path);
//     IndexFileImage image(replacement, size);
//     if (image.data()) { fill(image.data()); ok = image.Store() && replacement.Commit(); }

#include <cstdint>
#include <memory>

class ReplacementFile;

class IndexFileImage {
public:
    // data() is null when the temporary is missing and no memory holds the size either.
    IndexFileImage(ReplacementFile& file, int64_t size);
    ~IndexFileImage();
    IndexFileImage(const IndexFileImage&) = delete;
    IndexFileImage& operator=(const IndexFileImage&) = delete;

    unsigned char* data() { return mBytes; }
    int64_t size() const { return mSize; }
    bool IsMapped() const { return mMapped; }
    // Leaves the bytes in the temporary (written, or unmapped to reach it with its sync):
    // false when they could not be written. data() is null afterwards.
    bool Store();

private:
    void Unmap();

    ReplacementFile& mFile;
    int64_t mSize;
    unsigned char* mBytes = nullptr;
    bool mMapped = false;
    std::unique_ptr<unsigned char[]> mHeld; // where the file could not be mapped
};
