/*
 * Gives a regular, non-empty file's bytes as one read-only block, read into memory up to 64 KiB
 * and mapped above that. mBytes points at either kind, so mCopy being set is what tells unmap() to
 * free memory rather than call munmap(). map() fills mBytes, mSize and mPath only once the bytes
 * are there.
 */
#include "util/files/MappedFile.h"

#include "util/files/PosixIO.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

MappedFile::~MappedFile()
{
    unmap();
}

bool MappedFile::map(const char* path)
{
    unmap();
    if (!path)
        return false;
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    void* bytes = MAP_FAILED;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        if (status.st_size <= kReadNotMapped) {
            mCopy = std::make_unique_for_overwrite<unsigned char[]>(
                static_cast<size_t>(status.st_size));
            const int64_t read = transferFully(status.st_size, [&](int64_t done) {
                return ::pread(
                    descriptor, mCopy.get() + done, static_cast<size_t>(status.st_size - done), done);
            });
            // A file cut since fstat() gives fewer bytes and counts as a failure. mCopy goes too,
            // so that nothing is held while isMapped() says false.
            if (read == status.st_size)
                bytes = mCopy.get();
            else
                mCopy.reset();
        } else {
            bytes = ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                descriptor, 0);
        }
    }
    // The mapping outlives the descriptor.
    ::close(descriptor);
    if (bytes == MAP_FAILED)
        return false;
    mBytes = static_cast<const unsigned char*>(bytes);
    mSize = status.st_size;
    mPath = path;
    return true;
}

void MappedFile::unmap()
{
    if (mCopy)
        mCopy.reset();
    else if (mBytes)
        ::munmap(const_cast<unsigned char*>(mBytes), static_cast<size_t>(mSize));
    mBytes = nullptr;
    mSize = 0;
    mPath.clear();
}

QString MappedFile::path() const
{
    return QFile::decodeName(mPath.c_str());
}
