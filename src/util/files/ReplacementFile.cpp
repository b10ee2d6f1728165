#include "util/files/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

std::string randomSuffix()
{
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[pick(device)];
    return suffix;
}

} // namespace

ReplacementFile::ReplacementFile(std::string targetPath)
    : mTargetPath(std::move(targetPath))
{
    if (mTargetPath.empty())
        return;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = mTargetPath + randomSuffix();
        // O_EXCL: never write into a file someone else made; 0666 lets the umask decide the
        // mode of a new list, as for any file the user creates.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            mTemporaryPath = std::move(candidate);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

ReplacementFile::~ReplacementFile()
{
    RemoveTemporary();
}

bool ReplacementFile::Commit()
{
    if (!IsValid())
        return false;
    bool synced = false;
    const int fd = ::open(mTemporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        synced = ::fsync(fd) == 0;
        struct stat target;
        if (synced && ::stat(mTargetPath.c_str(), &target) == 0)
            ::fchmod(fd, target.st_mode & 07777);
        ::close(fd);
    }
    if (!synced || std::rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0) {
        RemoveTemporary();
        return false;
    }
    mTemporaryPath.clear();
    return true;
}

void ReplacementFile::RemoveTemporary()
{
    if (!mTemporaryPath.empty())
        ::unlink(mTemporaryPath.c_str());
    mTemporaryPath.clear();
}
