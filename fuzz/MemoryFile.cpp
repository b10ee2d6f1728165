#include "MemoryFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::perror(what);
    std::abort();
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        // Files the readers write beside their inputs (indexes, conversions) are synced to
        // disk when committed: in memory that costs nothing per input.
        const char* temp = std::getenv("TMPDIR");
        const char* base = temp && *temp ? temp
            : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                              : "/tmp";
        std::string pattern = std::string(base) + "/yomira-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            fail("mkdtemp");
        mPath = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace

const std::string& scratchFolder()
{
    static const ScratchFolder folder;
    return folder.path();
}

MemoryFile::MemoryFile(const char* name)
    : mPath(scratchFolder() + "/" + name)
{
    if (!open())
        fail(mPath.c_str());
}

bool MemoryFile::open()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    mDescriptor = ::open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct stat status;
    if (mDescriptor < 0 || ::fstat(mDescriptor, &status) != 0)
        return false;
    mDevice = status.st_dev;
    mInode = status.st_ino;
    return true;
}

MemoryFile::~MemoryFile()
{
    ::unlink(mPath.c_str());
    ::close(mDescriptor);
}

bool MemoryFile::write(const void* bytes, size_t size)
{
    // A reader that converts or saves its file in place renames a new file over the path:
    // without taking that one, every later input would go to the replaced file, unread.
    struct stat status;
    if (::lstat(mPath.c_str(), &status) != 0 || status.st_dev != mDevice
        || status.st_ino != mInode) {
        ::unlink(mPath.c_str());
        if (!open())
            return false;
    }
    if (::ftruncate(mDescriptor, static_cast<off_t>(size)) != 0)
        return false;
    const auto* next = static_cast<const char*>(bytes);
    off_t offset = 0;
    while (size > 0) {
        const ssize_t wrote = ::pwrite(mDescriptor, next, size, offset);
        if (wrote <= 0)
            return false;
        next += wrote;
        offset += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}
