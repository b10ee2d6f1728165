// Packing files and folder trees into zip archives. Entries carry the file's local
// modification time and its st_mode in the upper half of the external attributes, as Unix zip
// tools write them; links are stored with their target as data.

#include "dictmanager/archive/ZipArchive.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/zip.h>
#include <zlib.h>

#include "util/process/Progress.h"
#include "util/text/PascalStrings.h"
#include "util/text/Utf8Search.h"

CProgressT* gZipProgress = nullptr;
int64_t gZipAddedCount = 0;

namespace {

// addTopPath allocates one buffer of this size, and the whole recursion below it reuses that
// buffer.
constexpr size_t kCompressBufferBytes = 16 * 1024;
constexpr size_t kLinkTargetLimit = 16384;
// "Made by" Unix, so that other tools read the attributes as a mode and links as links.
constexpr uLong kVersionMadeByUnix = (3 << 8) | 20;

// Uses lstat, so a link is described by its own date and mode and not by its target's. When the
// path cannot be examined, the entry gets the date of time 0 and no attributes.
void zipEntryInfoForPath(const char* path, zip_fileinfo& info)
{
    info = zip_fileinfo {};
    struct stat status {};
    const bool examined = lstat(path, &status) == 0;
    const std::time_t modified = examined ? status.st_mtime : 0;
    std::tm local {};
    localtime_r(&modified, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm_year counts from 1900 while minizip takes the full year: 124 becomes 2024. The month
    // stays 0 to 11 in both.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // A regular file with mode 0644 has st_mode 0x81A4, which gives 0x81A40000 here.
    // ZipExtract.cpp shifts it back to tell links and folders from files.
    info.external_fa = examined ? static_cast<uLong>(status.st_mode) << 16 : 0;
}

// Level 0 selects method 0, plain storing; other levels deflate. The negative window bits ask for
// raw deflate data without a zlib header, as the zip format holds it. An entry must be closed
// before the next one is opened.
bool openEntry(zipFile archive, const char* name, const zip_fileinfo& info, int level, bool large)
{
    return zipOpenNewFileInZip4_64(archive, name, &info, nullptr, 0, nullptr, 0, nullptr,
               level == 0 ? 0 : Z_DEFLATED, level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
               Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeByUnix, 0, large ? 1 : 0)
        == ZIP_OK;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Adds one file or link as one entry: 1, or 0 on failure. Once openEntry has succeeded, each way
// out closes the entry, so that the archive itself can still be closed.
int zipAddFile(zipFile archive, const char* name, const char* path, int level, std::vector<char>& buffer)
{
    zip_fileinfo info;
    zipEntryInfoForPath(path, info);
    struct stat status {};
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        std::string target(kLinkTargetLimit, '\0');
        const ssize_t length = readlink(path, target.data(), target.size());
        // An unreadable or empty link gives up before an entry is opened, so there is nothing to
        // close here.
        if (length <= 0 || !openEntry(archive, name, info, 0, false))
            return 0;
        const bool written = zipWriteInFileInZip(archive, target.data(), static_cast<unsigned>(length)) == ZIP_OK;
        // The close stands first in the condition: with the operands swapped, a failed write would
        // skip it and leave the entry open.
        return zipCloseFileInZip(archive) == ZIP_OK && written ? 1 : 0;
    }
    if (isCompressedMediaFile(name))
        level = 0;
    // The zip format's 32-bit size fields reserve 0xFFFFFFFF as a marker, so a file of that many
    // bytes or more needs the zip64 form, which must be chosen before any data is written.
    if (!openEntry(archive, name, info, level, status.st_size >= 0xFFFFFFFFLL))
        return 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        zipCloseFileInZip(archive);
        return 0;
    }
    bool copied = true;
    for (;;) {
        const size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (read > 0 && zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(read)) != ZIP_OK) {
            copied = false;
            break;
        }
        // A short read means the end or an error, and ferror tells which. A file of 40000 bytes is
        // read as 16384, 16384 and 7232; one of exactly 32768 needs a third read that gives 0.
        if (read < buffer.size()) {
            copied = !std::ferror(file.get());
            break;
        }
    }
    return zipCloseFileInZip(archive) == ZIP_OK && copied ? 1 : 0;
}

// Adds what lies below the folder, depth first, and stops at the first failure. Folders get no
// entry of their own, so an empty one leaves no trace in the archive. The prefix "dicts/" and the
// item "a.txt" give the entry "/dicts/a.txt".
int zipAddFolder(zipFile archive, const char* prefix, const char* folder, int level, std::vector<char>& buffer)
{
    DIR* directory = opendir(folder);
    if (!directory)
        return 0;
    int result = 1;
    while (const dirent* item = readdir(directory)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        char zipName[kZipPathCapacity];
        char filePath[kZipPathCapacity];
        if (!combine_paths(zipName, { prefix ? prefix : "", item->d_name })
            || !combine_paths(filePath, { folder, item->d_name })) {
            // Failures leave the loop with break and not with return, so that closedir below still
            // runs at each level of the recursion.
            result = 0;
            break;
        }
        struct stat status {};
        // An item that can no longer be examined, such as one deleted since readdir listed it, is
        // skipped without failing the folder.
        if (lstat(filePath, &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            const std::string subPrefix = std::string(zipName) + '/';
            const std::string subFolder = std::string(filePath) + '/';
            if (!zipAddFolder(archive, subPrefix.c_str(), subFolder.c_str(), level, buffer)) {
                result = 0;
                break;
            }
        } else if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
            // Sockets, pipes and devices match neither branch and are passed over; opening a pipe
            // for reading could block.
            if (!zipAddFile(archive, zipName, filePath, level, buffer)) {
                result = 0;
                break;
            }
            ++gZipAddedCount;
            if (gZipProgress)
                gZipProgress->Update(0, static_cast<float>(gZipAddedCount));
        }
    }
    closedir(directory);
    return result;
}

// Closes the archive on early returns. A caller that closes it itself, to learn the result, must
// set the handle to null afterwards, or it would be closed twice.
struct ArchiveCloser {
    zipFile archive;
    ~ArchiveCloser()
    {
        if (archive)
            zipClose(archive, nullptr);
    }
};

// How a top-level path goes into an archive.
struct AddRequest {
    const char* path;
    int level;
    const char* reportedArchive; // null: the start text names the path
    bool printOutcome; // "Compress ..." or "Fail to compress ..."
};

// Adds a file or link under its bare name ("/data/a.txt" gives "a.txt") or a folder's tree under
// the folder's name. Only the folder case starts and stops the reporter.
int addTopPath(zipFile archive, const AddRequest& request)
{
    struct stat status {};
    if (lstat(request.path, &status) != 0)
        return 0;
    char name[kZipPathCapacity];
    lastPathComponentC(request.path, name);
    std::vector<char> buffer(kCompressBufferBytes);
    gZipAddedCount = 0;
    if (!S_ISDIR(status.st_mode)) {
        const int added = zipAddFile(archive, name, request.path, request.level, buffer);
        if (request.printOutcome)
            std::printf(added ? "Compress %s...\n" : "Fail to compress %s...\n", request.path);
        return added;
    }
    // The tree is walked once beforehand because the reporter needs its total at the start. An
    // unreadable folder gives -1 here, and zipAddFolder then fails on it.
    const auto count = static_cast<long>(countFolderItems(request.path));
    const char* subject = request.reportedArchive ? request.reportedArchive : request.path;
    char text[kZipPathCapacity + 64];
    std::snprintf(text, sizeof text, "Compressing %ld items from %s...", count, subject);
    if (gZipProgress) {
        unsigned char status[kPascalBufferSize];
        gZipProgress->Start(static_cast<float>(count), cToPascalString(text, status), nullptr);
    } else if (request.reportedArchive) {
        std::printf("%s\n", text);
    }
    const std::string prefix = std::string(name) + '/';
    const int added = zipAddFolder(archive, prefix.c_str(), request.path, request.level, buffer);
    if (request.printOutcome) {
        if (added)
            std::printf("Compress %ld items from %s...\n", count, request.path);
        else
            std::printf("Fail to compress %s...\n", request.path);
    }
    // Reached after a failed zipAddFolder as well, so each Start above has its Stop.
    if (gZipProgress)
        gZipProgress->Stop();
    return added;
}

} // namespace

int zipAddPath(const char* archivePath, const char* path)
{
    if (!archivePath || !path)
        return 0;
    const int append = access(archivePath, F_OK) == 0 ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE;
    ArchiveCloser archive { zipOpen64(archivePath, append) };
    if (!archive.archive)
        return 0;
    const int added = addTopPath(archive.archive, { path, 0, nullptr, true });
    // Closing writes the archive's central directory, without which the entries cannot be found,
    // so a failed close makes the whole call fail.
    const bool closed = zipClose(archive.archive, nullptr) == ZIP_OK;
    archive.archive = nullptr;
    return added && closed ? 1 : 0;
}

int zipCompressPath(const char* path, const char* archivePath, int level)
{
    // The path is examined before the archive is opened, because APPEND_STATUS_CREATE empties an
    // existing archive: a wrong path must not cost the caller the old one.
    struct stat status {};
    if (!archivePath || !path || lstat(path, &status) != 0)
        return 0;
    ArchiveCloser archive { zipOpen64(archivePath, APPEND_STATUS_CREATE) };
    if (!archive.archive)
        return 0;
    const int added = addTopPath(archive.archive, { path, level, archivePath, false });
    const bool closed = zipClose(archive.archive, nullptr) == ZIP_OK;
    archive.archive = nullptr;
    return added && closed ? 1 : 0;
}
