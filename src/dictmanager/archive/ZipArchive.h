#pragma once

// Our layer over minizip: one entry, or every entry, of a zip archive unpacked into files, and
// a file or folder tree packed into an archive. Paths are file-system byte strings (UTF-8).
// Entry names are never trusted: an entry or link that would land outside the destination is
// refused and the extraction reports an error; nothing changes the current folder.
//
//   unzipFirstEntryToFile("/dl/edict.zip", "/dl/edict");      // 0 on success
//   unzipAllWithProgress("/dl/a.zip", "/dl/a", true, nullptr, progress);
//   zipCompressPath("/data/Dicts/user", "/tmp/user.zip", 9);   // 1 on success

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class CProgressT;

// Every path the layer builds (folder + entry name, destination + entry name) stays below this.
inline constexpr int kZipPathCapacity = 1024;

// Answers besides minizip's own negative codes.
inline constexpr int kZipNoArchive = -1; // no archive path, or it cannot be opened
inline constexpr int kZipWriteFailed = -1; // a short write into an extracted file
inline constexpr int kZipCannotCreate = -120; // an output file or folder could not be made
inline constexpr int kZipUnsafeEntry = -121; // an entry name or link leaving the destination
inline constexpr int kZipCancelled = -122; // the user cancelled through the reporter
// The entries unpack to more than unpackingRoom allows at the destination (a decompression
// bomb); the entry being written is removed.
inline constexpr int kZipTooLarge = -123;

// The reporter of the folder operations, set and cleared by the caller on the main thread;
// null by default.
extern CProgressT* gZipProgress;
// Files added by the running compression (reset when one starts).
extern int64_t gZipAddedCount;

// The archive's first entry written to the output path (no folders made): 0, a minizip error,
// kZipNoArchive, kZipCannotCreate or kZipTooLarge; a partly written output file is removed.
int unzipFirstEntryToFile(const char* archivePath, const char* outputPath);
// The same for the entry of the name (as the archive stores it; null: the first entry), which
// may unpack to room bytes at most; a name the archive does not hold gives minizip's
// UNZ_END_OF_LIST_OF_FILE.
int unzipEntryToFile(
    const char* archivePath, const char* entryName, const char* outputPath, int64_t room);

// The name of the archive's first entry as the archive stores it (not made safe: callers reduce
// it before using it in a path); nothing when the archive or its first entry cannot be read.
std::optional<std::string> firstEntryName(const char* archivePath);

// An entry as the archive's directory lists it.
struct ZipListing {
    std::string name; // as the archive stores it (not made safe)
    uint64_t size = 0; // unpacked
    bool file = false; // neither a folder nor a link
};
// The archive's first entries (at most `limit`), read from its directory alone; none when it
// cannot be read.
std::vector<ZipListing> listEntries(const char* archivePath, size_t limit);

// Every entry below the destination (made when missing) with its folders, existing files
// replaced; stops at the first failing entry, when the entries outgrow the unpacking room
// there (kZipTooLarge), or when the user cancels through the reporter (may be null), which
// counts the entries. 0 when all went well, else the first error.
int unzipAllWithProgress(const char* archivePath, const char* destination, bool overwrite,
    const char* password, CProgressT* progress);

// Every entry below the destination with links and permissions (masked with 0755), reporting
// to gZipProgress: true when every entry was extracted.
bool unzipAllToFolder(const char* archivePath, const char* destination);

// mkdir with the mode 0775: 0, or -1 with errno.
int makeDirectory(const char* path);
// The folder and its missing parents: 1, or 0 when the folder is not there afterwards.
int makeDirectoryPath(const char* path);
// The folders of the relative path's parent below the base (null: "/"), with the base's
// permissions; the last component is a file name and is not made. 1, or 0 on failure.
int makeSubdirectories(const char* base, const char* relative);

// Adds a file, link or folder tree to the archive (created when missing, extended when
// present), stored at level 0: 1, or 0 on failure. A folder named dicts gives entries
// "/dicts/...".
int zipAddPath(const char* archivePath, const char* path);
// A new archive (an existing one replaced) holding the path, deflated at the level except for
// already compressed media: 1, or 0 on failure.
int zipCompressPath(const char* path, const char* archivePath, int level);

// The parts joined into the buffer (kZipPathCapacity bytes) with one '/' between them, after a
// leading "/": {"a", "/b"} gives "/a/b". 0, the buffer cleared and "combine_paths: path too
// big\n" on the standard error, when the result would reach kZipPathCapacity bytes.
int combine_paths(char* buffer, std::initializer_list<const char*> parts);
// Entries below the folder that are not folders, counted recursively; -1 when it cannot be
// opened.
int64_t countFolderItems(const char* folder);
// The part after the last '/' (one trailing '/' ignored) copied into the buffer
// (kZipPathCapacity bytes): "/a/dicts/" gives "dicts"; a path without '/' is copied whole.
void lastPathComponentC(const char* path, char* buffer);
