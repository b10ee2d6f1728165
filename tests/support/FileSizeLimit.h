#pragma once

// Writes past the limit fail (EFBIG) while it lives, as on a full disk, instead of raising
// SIGXFSZ.

#include <csignal>

#include <sys/resource.h>

namespace yomira::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : mPreviousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit limited = mSaved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mSaved {};
    void (*mPreviousHandler)(int);
};

} // namespace yomira::test
