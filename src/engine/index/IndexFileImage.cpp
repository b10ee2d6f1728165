#include "engine/index/IndexFileImage.h"

#include "util/files/ReplacementFile.h"

#include <new>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

IndexFileImage::IndexFileImage(ReplacementFile& file, int64_t size)
    : mFile(file)
    , mSize(size)
{
    if (!file.IsValid() || size <= 0)
        return;
    const int fd = ::open(file.TemporaryPath().c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        // Blocks reserved before the first write: a shared mapping that runs out of them would
        // fault the writing thread.
        if (::posix_fallocate(fd, 0, size) == 0) {
            void* mapped = ::mmap(
                nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (mapped != MAP_FAILED) {
                mBytes = static_cast<unsigned char*>(mapped);
                mMapped = true;
            }
        }
        // The mapping keeps the file; the replacement's own descriptor syncs and renames it.
        ::close(fd);
    }
    if (!mMapped) {
        // Whatever was reserved is written over from the start.
        mHeld.reset(new (std::nothrow) unsigned char[static_cast<size_t>(size)]);
        mBytes = mHeld.get();
    }
}

IndexFileImage::~IndexFileImage()
{
    Unmap();
}

bool IndexFileImage::Store()
{
    if (!mBytes)
        return false;
    if (mMapped) {
        Unmap();
        return true;
    }
    const bool written = mFile.Write(
        std::string_view(reinterpret_cast<const char*>(mBytes), static_cast<size_t>(mSize)));
    mHeld.reset();
    mBytes = nullptr;
    return written;
}

void IndexFileImage::Unmap()
{
    if (mMapped)
        ::munmap(mBytes, static_cast<size_t>(mSize));
    mMapped = false;
    mBytes = nullptr;
}
