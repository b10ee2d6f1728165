#include "MemoryFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/mman.h>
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
    : mDescriptor(::memfd_create(name, MFD_CLOEXEC))
    , mPath(scratchFolder() + "/" + name)
{
    if (mDescriptor < 0)
        fail("memfd_create");
    if (!link())
        fail("symlink");
}

bool MemoryFile::link() const
{
    const std::string target = "/proc/self/fd/" + std::to_string(mDescriptor);
    return ::symlink(target.c_str(), mPath.c_str()) == 0;
}

MemoryFile::~MemoryFile()
{
    ::unlink(mPath.c_str());
    ::close(mDescriptor);
}

bool MemoryFile::write(const void* bytes, size_t size)
{
    // A reader that converts its file in place renames a new file over the link: without the
    // link back, every later input would read that file instead of its own bytes.
    struct stat status;
    if (::lstat(mPath.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        ::unlink(mPath.c_str());
        if (!link())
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
