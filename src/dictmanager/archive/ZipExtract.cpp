// Unpacking zip archives. Every entry goes through one routine that keeps it inside the
// destination: names are made relative (entryRelativePath), the folders on the way are checked
// as they are walked (a link among them must lead inside), links are made only to targets
// inside, and files are created without following a link at their own name.

#include "dictmanager/archive/ZipArchive.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <minizip/unzip.h>

#include <QFileInfo>

#include "dictmanager/archive/ZipEntryNames.h"
#include "util/files/FileManagerUtils.h"
#include "util/files/FilePaths.h"
#include "util/files/PosixIO.h"
#include "util/process/Progress.h"
#include "util/text/PascalStrings.h"

namespace {

constexpr size_t kEntryBufferBytes = 8192;
constexpr size_t kFolderBufferBytes = 16 * 1024;
constexpr size_t kLinkTargetLimit = 16383;
// Permissions taken from an archive never give others or the group write access, nor set-id.
constexpr mode_t kEntryModeMask = 0777 & ~022;

enum class EntryType { File, Folder, Link };

// One entry as readEntry fills it in. The mode holds the permission bits alone, without the file
// type, and is 0 when the archive carries no Unix attributes.
struct Entry {
    std::string name;
    unz_file_info64 info {};
    EntryType type = EntryType::File;
    mode_t mode = 0;
};

// Where the entries go: the destination without links, and how entries are written there.
struct Destination {
    // Must be a realpath result: pathIsInsideFolder compares against resolved paths, and
    // physicalRelative cuts this text off the front of one.
    std::string folder;
    // What the entries may still write (util/files/FileManagerUtils.h: unpackingRoom).
    int64_t room = 0;
    // For folders made on the way. destinationFolder puts the destination's own permissions here;
    // unzipAllWithProgress sets 0775 again.
    mode_t folderMode = 0775;
    bool overwrite = true;
    bool applyModes = false;
    bool verbose = false;
    const char* password = nullptr;
};

// Closes the archive's current entry on every way out.
class OpenEntry {
public:
    // A failed opening is kept in error(), which callers must check before reading. A null
    // password opens the entry without decryption.
    OpenEntry(unzFile archive, const char* password)
        : mArchive(archive)
        , mError(unzOpenCurrentFilePassword(archive, password))
    {
    }
    ~OpenEntry()
    {
        if (mError == UNZ_OK && !mClosed)
            unzCloseCurrentFile(mArchive);
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;

    int error() const { return mError; }
    // Closing checks the entry's CRC: a damaged entry shows here.
    int close()
    {
        // Set before closing, so that the destructor does not close a second time even when this
        // close reports an error.
        mClosed = true;
        return unzCloseCurrentFile(mArchive);
    }

private:
    unzFile mArchive;
    int mError;
    bool mClosed = false;
};

// Reads the directory record of the entry the archive stands on, without opening its data, and
// sets all fields of entry on success, so one Entry can be reused in a loop.
int readEntry(unzFile archive, Entry& entry)
{
    char name[kZipPathCapacity] = {};
    // minizip adds no terminator when a name fills the space it is given, so the last byte of the
    // zeroed buffer is held back.
    const int error = unzGetCurrentFileInfo64(
        archive, &entry.info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    if (error != UNZ_OK)
        return error;
    // A longer name would be cut: never unpack under a name the archive does not hold.
    if (entry.info.size_filename >= sizeof name - 1)
        return kZipUnsafeEntry;
    entry.name = name;
    // Unix tools keep st_mode in the upper 16 bits: 0xA1FF0000 gives the kind 0xA000, a link, and
    // the mode 0777.
    const auto attributes = static_cast<mode_t>(entry.info.external_fa >> 16);
    const mode_t kind = attributes & 0xF000;
    // Archives without Unix attributes mark a folder only by the separator at the end of its name.
    const bool endsAsFolder
        = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
    // The link kind is tested first, so it wins over a trailing separator.
    entry.type = kind == 0xA000 ? EntryType::Link
        : (kind == 0x4000 || endsAsFolder) ? EntryType::Folder
                                           : EntryType::File;
    entry.mode = attributes & 07777;
    return UNZ_OK;
}

// "a/b/c" gives "a/b"; "c" gives an empty string, which inside() and makeFoldersInside take as the
// destination itself.
std::string parentOf(const std::string& relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string inside(const Destination& destination, const std::string& relative)
{
    return relative.empty() ? destination.folder : destination.folder + '/' + relative;
}

// Makes the folders of the relative path one by one; a link on the way must lead to a folder
// inside the destination.
bool makeFoldersInside(const Destination& destination, const std::string& relative)
{
    size_t end = 0;
    while (end < relative.size()) {
        // The search starts one past the last end, so "a/b/c" is checked as "a", "a/b" and
        // "a/b/c". Starting at 1 in the first round skips no separator, because entryRelativePath
        // never gives a leading '/'.
        end = relative.find('/', end + 1);
        if (end == std::string::npos)
            end = relative.size();
        const std::string path = inside(destination, relative.substr(0, end));
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            if (mkdir(path.c_str(), destination.folderMode) != 0 && errno != EEXIST)
                return false;
        } else if (S_ISLNK(info.st_mode)) {
            // The first test resolves the whole chain of links, and a dangling one fails it; the
            // second refuses a link to a file.
            if (!pathIsInsideFolder(path, destination.folder) || !isDirectory(path.c_str()))
                return false;
        } else if (!S_ISDIR(info.st_mode)) {
            // A file standing where a folder is needed fails the entry; it is not replaced.
            return false;
        }
    }
    return true;
}

// Where the folder really is, relative to the destination ("" for the destination itself).
std::optional<std::string> physicalRelative(const Destination& destination, const std::string& relative)
{
    char real[PATH_MAX];
    // Fails for a folder that does not exist, so the parents must have been made before this is
    // called.
    if (!realpath(inside(destination, relative).c_str(), real))
        return std::nullopt;
    const std::string path(real);
    if (path == destination.folder)
        return std::string();
    if (!pathIsInsideFolder(path, destination.folder))
        return std::nullopt;
    // With the destination "/data/a", the path "/data/a/x/y" loses 8 characters and gives "x/y". A
    // destination of "/" already ends in the separator, so only that one character goes.
    return path.substr(destination.folder.size() + (destination.folder == "/" ? 0 : 1));
}

// Zip dates are local times without a zone, so mktime reads them in the zone of this machine. A
// date that cannot be set is ignored: the contents are already in place.
void setFileDateFromZip(const char* path, const tm_unz& date)
{
    std::tm local {};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    // 2024 becomes 124; a value of 1900 or less is taken as already counted from 1900.
    local.tm_year = static_cast<int>(date.tm_year > 1900 ? date.tm_year - 1900 : date.tm_year);
    // Lets mktime find out whether daylight saving time applied on that date; 0 would move summer
    // dates by an hour.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    const timeval times[2] = { { seconds, 0 }, { seconds, 0 } };
    utimes(path, times);
}

// Copies the open entry into the descriptor, taking what it writes from the room: 0, the
// reading error, kZipWriteFailed or kZipTooLarge.
int copyEntryData(unzFile archive, int descriptor, std::vector<char>& buffer, int64_t& room)
{
    for (;;) {
        const int read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (read < 0) {
            std::printf("error %d with zipfile in unzReadCurrentFile\n", read);
            return read;
        }
        if (read == 0)
            return 0;
        // Counts the bytes really unpacked, not the size the archive states, and checks before
        // writing. With a room of 10000 and two reads of 8192, the first leaves 1808 and the
        // second is refused.
        if (read > room) {
            std::printf("refusing to unpack more: the entries outgrow the room for them\n");
            return kZipTooLarge;
        }
        // The room is the caller's variable: for a whole archive it is Destination::room, so the
        // limit holds for all entries together, and a file removed after a failure gives nothing
        // back.
        room -= read;
        // done is the offset already written, so a partial write can go on from there.
        const int64_t written = transferFully(read, [&](int64_t done) {
            return ::write(descriptor, buffer.data() + done, static_cast<size_t>(read - done));
        });
        if (written != read) {
            std::printf("error in writing extracted file\n");
            return kZipWriteFailed;
        }
    }
}

// Creates the file (replacing what is there, never following a link at its name), copies the
// open entry into it and closes it: 0 or an error, the file removed on failure.
int writeEntryFile(unzFile archive, const std::string& path, std::vector<char>& buffer,
    bool followLink, int64_t& room)
{
    // O_NOFOLLOW makes open fail when a link stands at the name, instead of writing into the
    // link's target. It covers the last component only; makeFoldersInside checks the ones before
    // it.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0) {
        std::printf("error opening %s\n", path.c_str());
        return kZipCannotCreate;
    }
    int result = copyEntryData(archive, descriptor, buffer, room);
    // Some write errors show only when the file is closed. An earlier error is kept, since it
    // tells more.
    if (::close(descriptor) != 0 && result == 0)
        result = kZipWriteFailed;
    if (result != 0)
        ::unlink(path.c_str());
    return result;
}

// A link's target is stored as its entry data, so the entry must be open already. An empty target
// is refused by linkTargetStaysInside.
int extractLink(unzFile archive, const Destination& destination, const std::string& relative,
    const std::string& path)
{
    std::string target(kLinkTargetLimit, '\0');
    const int read = unzReadCurrentFile(archive, target.data(), static_cast<unsigned>(target.size()));
    if (read < 0)
        return read;
    target.resize(static_cast<size_t>(read));
    // Judged from where the link's folder really is: a link among its parents may move it.
    const std::optional<std::string> folder = physicalRelative(destination, parentOf(relative));
    // Without a '/', rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
    const std::string name = relative.substr(relative.rfind('/') + 1);
    // Suppose "a/b" is a link to "../c". The entry "a/b/l" then really lands at "c/l", one folder
    // deep, so the target "../../x" is refused, although the name as written would allow two steps
    // up.
    if (!folder || !linkTargetStaysInside(folder->empty() ? name : *folder + '/' + name, target)) {
        std::printf("refusing link %s -> %s: it leads outside %s\n", relative.c_str(),
            target.c_str(), destination.folder.c_str());
        return kZipUnsafeEntry;
    }
    // symlink never replaces an existing name, which is why extractEntry removes it first. The
    // target itself need not exist yet.
    return ::symlink(target.c_str(), path.c_str()) == 0 ? 0 : kZipCannotCreate;
}

// One entry below the destination: 0 or an error.
int extractEntry(
    unzFile archive, Destination& destination, const Entry& entry, std::vector<char>& buffer)
{
    const std::optional<std::string> relative = entryRelativePath(entry.name);
    if (!relative) {
        std::printf("refusing %s: it leads outside %s\n", entry.name.c_str(),
            destination.folder.c_str());
        return kZipUnsafeEntry;
    }
    // A folder entry has no data to open. Its stored permissions and date are not applied; new
    // folders get folderMode.
    if (entry.type == EntryType::Folder) {
        if (destination.verbose)
            std::printf("creating directory: %s\n", entry.name.c_str());
        return makeFoldersInside(destination, *relative) ? 0 : kZipCannotCreate;
    }
    const std::string path = inside(destination, *relative);
    // The length is checked before any folder is made. The parents are made here because an
    // archive need not list a folder before the files in it.
    if (path.size() >= kZipPathCapacity || !makeFoldersInside(destination, parentOf(*relative)))
        return kZipCannotCreate;
    OpenEntry open(archive, destination.password);
    if (open.error() != UNZ_OK) {
        std::printf("error %d with zipfile in unzOpenCurrentFilePassword\n", open.error());
        return open.error();
    }
    // What is at the name goes only once the entry is known to be readable.
    struct stat existing {};
    // lstat sees a link itself, even a dangling one, so the unlink below removes the link and
    // leaves its target alone.
    if (lstat(path.c_str(), &existing) == 0) {
        // A file or link entry never replaces an existing folder.
        if (S_ISDIR(existing.st_mode))
            return kZipCannotCreate;
        // Without overwrite the existing item stays as it is and the entry counts as done, so the
        // extraction goes on.
        if (!destination.overwrite)
            return 0;
        ::unlink(path.c_str());
    }
    if (destination.verbose)
        std::printf(" extracting: %s\n", entry.name.c_str());
    int result = entry.type == EntryType::Link
        ? extractLink(archive, destination, *relative, path)
        : writeEntryFile(archive, path, buffer, false, destination.room);
    // Closed explicitly, and not left to the destructor, because the answer is needed here. It
    // counts only when the copy succeeded, so the first error is the one returned.
    const int closed = open.close();
    if (result == 0 && closed != UNZ_OK) {
        std::printf("error %d with zipfile in unzCloseCurrentFile\n", closed);
        ::unlink(path.c_str());
        result = closed;
    }
    // Links are left out because utimes and chmod follow them and would change the target. The
    // date comes after the file is closed, since writing would move it on again.
    if (result == 0 && entry.type == EntryType::File) {
        setFileDateFromZip(path.c_str(), entry.info.tmu_date);
        // A mode of 0 means that the archive gave none, and the file keeps what it was created
        // with. Otherwise 0777 becomes 0755 and 0666 becomes 0644.
        if (destination.applyModes && entry.mode != 0)
            ::chmod(path.c_str(), entry.mode & kEntryModeMask);
    }
    return result;
}

// The destination made and resolved, or nothing when it cannot be made.
std::optional<Destination> destinationFolder(const char* path, bool made)
{
    // made is the answer of the caller's own folder-making call, passed in so that both unpacking
    // functions share the resolving and measuring below.
    char real[PATH_MAX];
    if (!made || !realpath(path, real) || !isDirectory(real))
        return std::nullopt;
    Destination destination;
    destination.folder = real;
    // Measured once, before anything is written; copyEntryData counts down from it.
    destination.room = FileManagerAdditions::unpackingRoom(QString::fromUtf8(real));
    struct stat info {};
    if (stat(real, &info) == 0)
        destination.folderMode = info.st_mode & 0777;
    return destination;
}

// Closes the archive on every way out.
struct ArchiveCloser {
    unzFile archive;
    ~ArchiveCloser()
    {
        if (archive)
            unzClose(archive);
    }
};

unsigned char* pascalText(const std::string& text, unsigned char* buffer)
{
    return cToPascalString(text.c_str(), buffer);
}

// The format must hold exactly one %s. A result longer than 1151 characters is cut.
std::string formatted(const char* format, const char* text)
{
    char line[kZipPathCapacity + 128];
    std::snprintf(line, sizeof line, format, text);
    return line;
}

} // namespace

int unzipFirstEntryToFile(const char* archivePath, const char* outputPath)
{
    if (!outputPath)
        return kZipNoArchive;
    // The room is asked for the folder, as the output file itself may not exist yet.
    return unzipEntryToFile(archivePath, nullptr, outputPath,
        FileManagerAdditions::unpackingRoom(
            QFileInfo(QString::fromUtf8(outputPath)).absolutePath()));
}

int unzipEntryToFile(
    const char* archivePath, const char* entryName, const char* outputPath, int64_t room)
{
    if (!archivePath || !outputPath)
        return kZipNoArchive;
    const ArchiveCloser archive { unzOpen64(archivePath) };
    if (!archive.archive)
        return kZipNoArchive;
    // With no name given, the archive is used where unzOpen64 leaves it, at its first entry.
    if (entryName) {
        // The 1 asks for a case-sensitive comparison, so "A.txt" does not find "a.txt".
        const int located = unzLocateFile(archive.archive, entryName, 1);
        if (located != UNZ_OK)
            return located;
    }
    Entry entry;
    // Read before the data is opened: it supplies the date set at the end, and a name too long for
    // the buffer stops the call before the output is touched.
    int result = readEntry(archive.archive, entry);
    if (result != UNZ_OK) {
        std::printf("error %d with zipfile in unzGetCurrentFileInfo\n", result);
        return result;
    }
    OpenEntry open(archive.archive, nullptr);
    if (open.error() != UNZ_OK) {
        std::printf("error %d with zipfile in unzOpenCurrentFilePassword\n", open.error());
        return open.error();
    }
    std::vector<char> buffer(kEntryBufferBytes);
    std::printf(" extracting: %s\n", outputPath);
    // The output path is the caller's own: a link there is followed as the caller meant.
    result = writeEntryFile(archive.archive, outputPath, buffer, true, room);
    const int closed = open.close();
    if (result == 0 && closed != UNZ_OK) {
        std::printf("error %d with zipfile in unzCloseCurrentFile\n", closed);
        ::unlink(outputPath);
        // writeEntryFile has already succeeded here, so its own clean-up did not run and the
        // damaged file has to be removed separately.
        result = closed;
    }
    if (result == 0)
        setFileDateFromZip(outputPath, entry.info.tmu_date);
    return result;
}

std::optional<std::string> firstEntryName(const char* archivePath)
{
    if (!archivePath)
        return std::nullopt;
    const ArchiveCloser archive { unzOpen64(archivePath) };
    Entry entry;
    if (!archive.archive || readEntry(archive.archive, entry) != UNZ_OK)
        return std::nullopt;
    return entry.name;
}

std::vector<ZipListing> listEntries(const char* archivePath, size_t limit)
{
    std::vector<ZipListing> entries;
    const ArchiveCloser archive { archivePath ? unzOpen64(archivePath) : nullptr };
    if (!archive.archive)
        return entries;
    Entry entry;
    // The limit is tested before readEntry, so no entry beyond it is read. An unreadable entry
    // ends the list, and those before it are still returned. The sizes are the ones the directory
    // states.
    for (int result = unzGoToFirstFile(archive.archive);
         result == UNZ_OK && entries.size() < limit && readEntry(archive.archive, entry) == UNZ_OK;
         result = unzGoToNextFile(archive.archive))
        entries.push_back(
            { entry.name, entry.info.uncompressed_size, entry.type == EntryType::File });
    return entries;
}

int unzipAllWithProgress(const char* archivePath, const char* destinationPath, bool overwrite,
    const char* password, CProgressT* progress)
{
    if (!archivePath || !destinationPath)
        return kZipNoArchive;
    std::optional<Destination> destination
        = destinationFolder(destinationPath, makeDirectoryPath(destinationPath) == 1);
    if (!destination)
        return kZipCannotCreate;
    // Replaces the destination's own permissions that destinationFolder filled in.
    destination->folderMode = 0775;
    destination->overwrite = overwrite;
    destination->password = password;
    destination->verbose = true;
    const ArchiveCloser archive { unzOpen64(archivePath) };
    if (!archive.archive)
        return kZipNoArchive;
    unz_global_info64 global {};
    int result = unzGetGlobalInfo64(archive.archive, &global);
    if (result != UNZ_OK) {
        std::printf("error %d with zipfile in unzGetGlobalInfo \n", result);
        return result;
    }
    const auto count = static_cast<int64_t>(global.number_entry);
    if (progress) {
        unsigned char status[kPascalBufferSize];
        // From here on errors leave the loop with break and not with return, so that Stop below is
        // always reached.
        progress->Start(static_cast<float>(count),
            pascalText(formatted("Extracting items from %s...", archivePath), status), nullptr);
    }
    std::vector<char> buffer(kEntryBufferBytes);
    // An archive without entries skips the loop and returns the 0 left by unzGetGlobalInfo64.
    for (int64_t i = 0; i < count; ++i) {
        Entry entry;
        result = readEntry(archive.archive, entry);
        if (result != UNZ_OK) {
            std::printf("error %d with zipfile in unzGetCurrentFileInfo\n", result);
            break;
        }
        result = extractEntry(archive.archive, *destination, entry, buffer);
        if (result != 0)
            break;
        if (progress) {
            progress->Update(0, static_cast<float>(i));
            // Asked only between entries, so cancelling leaves no half-written file, and the
            // entries already unpacked stay.
            if (progress->IsCancelled()) {
                result = kZipCancelled;
                break;
            }
        }
        // Stepping past the last entry would give UNZ_END_OF_LIST_OF_FILE, which would then be
        // returned as an error.
        if (i + 1 < count) {
            result = unzGoToNextFile(archive.archive);
            if (result != UNZ_OK) {
                std::printf("error %d with zipfile in unzGoToNextFile\n", result);
                break;
            }
        }
    }
    if (progress)
        progress->Stop();
    return result;
}

bool unzipAllToFolder(const char* archivePath, const char* destinationPath)
{
    if (!archivePath || !destinationPath || !*destinationPath)
        return false;
    // The whole destination is made: its last component is a folder, not a file name.
    const std::string folder = joinedPath(destinationPath, "");
    std::optional<Destination> destination
        = destinationFolder(destinationPath, makeSubdirectories(nullptr, folder.c_str()) == 1);
    if (!destination)
        return false;
    // The other settings keep what destinationFolder gave: existing files are replaced, and new
    // folders get the destination's permissions.
    destination->applyModes = true;
    const ArchiveCloser archive { unzOpen64(archivePath) };
    if (!archive.archive)
        return false;
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(archive.archive, &global) != UNZ_OK)
        return false;
    std::vector<char> buffer(kFolderBufferBytes);
    const auto count = static_cast<long>(global.number_entry);

    char line[kZipPathCapacity + 128];
    std::snprintf(line, sizeof line, "Extracting %ld items from %s...\n", count, archivePath);
    if (gZipProgress) {
        unsigned char status[kPascalBufferSize];
        gZipProgress->Start(static_cast<float>(count), pascalText(line, status), nullptr);
    } else {
        std::fputs(line, stdout);
    }
    long i = 0;
    // An empty archive is done at once; reading a first entry from it would fail.
    bool done = count == 0;
    while (!done) {
        Entry entry;
        if (readEntry(archive.archive, entry) != UNZ_OK
            || extractEntry(archive.archive, *destination, entry, buffer) != 0)
            break;
        // Reports at entries 0, 100, 200 and so on, to keep the output short for large archives.
        if (i % 100 == 0) {
            if (gZipProgress)
                gZipProgress->Update(0, static_cast<float>(i));
            std::printf("Extracting %s (%ld)\n", entry.name.c_str(), i);
        }
        const int moved = unzGoToNextFile(archive.archive);
        // Counted only after the entry was extracted, so the final message gives the number of
        // entries finished, even when the step to the next one failed.
        ++i;
        // Either the directory's end or the stated count finishes the work, whichever comes first.
        if (moved == UNZ_END_OF_LIST_OF_FILE || i >= count)
            done = true;
        else if (moved != UNZ_OK)
            break;
    }
    if (done)
        std::snprintf(line, sizeof line, "Extraction done.   %ld files are extracted...\n", i);
    else
        std::snprintf(line, sizeof line, "Extraction failed.  %ld of %ld files are extracted...\n",
            i, count);
    std::fputs(line, stdout);
    if (gZipProgress) {
        // Reached on success and failure alike; the final text is set after Stop.
        gZipProgress->Stop();
        gZipProgress->SetStatusCString(line);
    }
    return done;
}
