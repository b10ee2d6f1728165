#include "util/files/ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>

#include "util/files/PosixIO.h"

namespace {

constexpr int kNameAttempts = 100;
constexpr size_t kCopyBlock = 1 << 20;

std::string randomSuffix()
{
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded once per thread: a device per file costs more than the small files written
    // at a time (index files at each load). O_EXCL, not the name, keeps the file ours.
    thread_local std::mt19937_64 generator { std::random_device {}() };
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[pick(generator)];
    return suffix;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "<folder>/.<name>": beside the target, and passed over by the folder scans.
std::string hiddenStem(const std::string& target)
{
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return "." + target;
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1);
}

// A link is followed to the file it names, so that a user file kept elsewhere through a link
// is replaced there and the link stays; a dangling link is replaced itself.
std::string followedLink(std::string path)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    path = resolved;
    std::free(resolved);
    return path;
}

// renameat2 where the file system knows its flags; where it does not know "no replace"
// (EINVAL), a plain rename after a look that the name is free.
int systemRename(const char* from, const char* to, unsigned flags)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) == 0)
        return 0;
    if (flags != RENAME_NOREPLACE || errno != EINVAL)
        return -1;
    struct stat existing;
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}

// Moves the element beside the target under a unique hidden name: that name, or empty with
// errno set.
std::string movedBeside(
    const std::string& element, const std::string& target, const RenameCall& rename)
{
    const std::string stem = hiddenStem(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = stem + randomSuffix();
        if (rename(element.c_str(), candidate.c_str(), RENAME_NOREPLACE) == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool writeAll(int fd, std::string_view bytes)
{
    const auto size = static_cast<int64_t>(bytes.size());
    return transferFully(size, [&](int64_t done) {
        return ::write(fd, bytes.data() + done, static_cast<size_t>(size - done));
    }) == size;
}

// The written file on disk with the target's mode, then renamed over the target and the
// rename itself on disk. errno tells what failed.
bool replaceTarget(int fd, const std::string& written, const std::string& target)
{
    if (::fsync(fd) != 0)
        return false;
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    if (std::rename(written.c_str(), target.c_str()) != 0)
        return false;
    // The new file is in place; a folder that cannot be synced (some file systems refuse)
    // does not undo that.
    syncFolderOf(target);
    return true;
}

} // namespace

bool replaceFileWith(const std::string& path, std::string_view bytes, std::string* error)
{
    ReplacementFile file(path);
    if (file.Write(bytes) && file.Commit())
        return true;
    if (error)
        *error = file.ErrorText();
    return false;
}

bool replaceFolderWith(const std::string& element, const std::string& target, std::string* error)
{
    return replaceFolderWith(element, target, error, systemRename);
}

bool replaceFolderWith(const std::string& element, const std::string& target, std::string* error,
    const RenameCall& rename)
{
    const auto failed = [error](int failure) {
        if (error)
            *error = std::generic_category().message(failure);
        return false;
    };
    // Beside the target first: the swap below stays inside one folder.
    const std::string moving = movedBeside(element, target, rename);
    if (moving.empty())
        return failed(errno);
    const auto givenBack = [&](int failure) {
        rename(moving.c_str(), element.c_str(), RENAME_NOREPLACE);
        return failed(failure);
    };
    const auto done = [&](const std::string& replaced) {
        std::error_code ignored;
        if (!replaced.empty())
            std::filesystem::remove_all(replaced, ignored); // a link goes as a link
        syncFolderOf(target);
        syncFolderOf(element);
        return true;
    };
    if (rename(moving.c_str(), target.c_str(), RENAME_NOREPLACE) == 0)
        return done({});
    if (errno != EEXIST)
        return givenBack(errno);
    if (rename(moving.c_str(), target.c_str(), RENAME_EXCHANGE) == 0)
        return done(moving); // the old one is where the new one waited
    if (errno != EINVAL)
        return givenBack(errno);
    // No swap on this file system: the old one aside, the new one in, or the old one back.
    const std::string aside = movedBeside(target, target, rename);
    if (aside.empty())
        return givenBack(errno);
    if (rename(moving.c_str(), target.c_str(), RENAME_NOREPLACE) == 0)
        return done(aside);
    const int failure = errno;
    rename(aside.c_str(), target.c_str(), RENAME_NOREPLACE);
    return givenBack(failure);
}

bool commitSaveFile(QSaveFile& file)
{
    // A buffered write that fails while commit() flushes would not stop its rename: flushed
    // here first, a failure drops the temporary.
    if (!file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit())
        return false;
    syncFolderOf(QFile::encodeName(file.fileName()).toStdString());
    return true;
}

bool syncFolderOf(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

ReplacementFile::ReplacementFile(std::string targetPath)
    : mTargetPath(followedLink(std::move(targetPath)))
{
    if (mTargetPath.empty() || mTargetPath.back() == '/') {
        mError = EINVAL;
        return;
    }
    const std::string stem = hiddenStem(mTargetPath);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = stem + randomSuffix();
        // O_EXCL: never write into a file someone else made, such as a leftover of a crash;
        // 0666 lets the umask decide the mode of a new file, as for any file the user creates.
        mFd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mFd >= 0) {
            mTemporaryPath = std::move(candidate);
            return;
        }
        mError = errno;
        if (errno != EEXIST)
            return;
    }
}

ReplacementFile::~ReplacementFile()
{
    RemoveTemporary();
}

bool ReplacementFile::Write(std::string_view bytes)
{
    if (!IsValid())
        return false;
    return writeAll(mFd, bytes) || Fail();
}

bool ReplacementFile::CopyFrom(const std::string& sourcePath)
{
    if (!IsValid())
        return false;
    const int source = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return Fail();
    struct stat status;
    bool copied = ::fstat(source, &status) == 0 && ::ftruncate(mFd, 0) == 0
        && ::lseek(mFd, 0, SEEK_SET) == 0;
    std::vector<char> block(kCopyBlock);
    while (copied) {
        const int64_t got = transferFully(static_cast<int64_t>(block.size()),
            [&](int64_t done) { return ::read(source, block.data() + done, block.size() - done); });
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = writeAll(mFd, std::string_view(block.data(), static_cast<size_t>(got)));
    }
    if (copied) {
        const struct timespec times[2] = { status.st_atim, status.st_mtim };
        copied = ::fchmod(mFd, status.st_mode & 07777) == 0 && ::futimens(mFd, times) == 0;
    }
    if (!copied)
        mError = errno;
    ::close(source);
    return copied;
}

bool ReplacementFile::Commit()
{
    if (!IsValid())
        return false;
    if (!replaceTarget(mFd, mTemporaryPath, mTargetPath))
        return Fail();
    ::close(mFd);
    mFd = -1;
    mTemporaryPath.clear();
    return true;
}

std::string ReplacementFile::ErrorText() const
{
    return std::generic_category().message(mError);
}

bool ReplacementFile::MoveIntoPlace(
    const std::string& writtenPath, const std::string& targetPath, std::string* error)
{
    const int fd = ::open(writtenPath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool moved = fd >= 0 && replaceTarget(fd, writtenPath, targetPath);
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    if (moved)
        return true;
    ::unlink(writtenPath.c_str());
    if (error)
        *error = std::generic_category().message(failure);
    return false;
}

bool ReplacementFile::Fail()
{
    mError = errno;
    RemoveTemporary();
    return false;
}

void ReplacementFile::RemoveTemporary()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    if (!mTemporaryPath.empty())
        ::unlink(mTemporaryPath.c_str());
    mTemporaryPath.clear();
}
