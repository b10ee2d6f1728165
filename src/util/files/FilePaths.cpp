/*
 * Joins path strings, finds their last part and asks stat about the files they name. Both
 * functions that join into a buffer build the whole result in a string first, so the destination
 * may be the buffer the folder came from. Questions about files go through one helper that treats
 * a null path as a failed stat and follows links, so a dangling link counts as missing.
 */
#include "util/files/FilePaths.h"

#include "util/text/CStrings.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies the text and its NUL when they fit in capacity bytes.
char* copyIfFits(const std::string& text, char* destination, int64_t capacity)
{
    // Equality is refused because the NUL needs a byte too: "a/b" takes a capacity of 4.
    if (static_cast<int64_t>(text.size()) >= capacity)
        return nullptr;
    std::memcpy(destination, text.c_str(), text.size() + 1);
    return destination;
}

bool statPath(const char* path, struct stat& info)
{
    return path && ::stat(path, &info) == 0;
}

} // namespace

std::string joinedPath(std::string_view folder, std::string_view name)
{
    const bool folderSlash = !folder.empty() && folder.back() == '/';
    const bool nameSlash = !name.empty() && name.front() == '/';
    std::string joined(folder);
    // An empty part has no slash, so "" and "b" give "/b", and "a" and "" give "a/".
    if (folderSlash && nameSlash)
        name.remove_prefix(1);
    else if (!folderSlash && !nameSlash)
        joined += '/';
    joined += name;
    return joined;
}

char* joinPath(char* text, int64_t capacity, const char* name)
{
    return copyIfFits(joinedPath(text, name), text, capacity);
}

char* makePath(const char* folder, const char* name, char* destination, int64_t capacity)
{
    return copyIfFits(joinedPath(folder, name), destination, capacity);
}

const char* fileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const char* fileNameOf(const char* path)
{
    return path ? fileNamePart(path) : nullptr;
}

int appendFileName(char* text, const char* name, int64_t maximum)
{
    const size_t textLength = std::strlen(text);
    const size_t nameLength = std::strlen(name);
    // "list/" and "x" need a maximum of 7, NUL included. With 0 or less nothing is checked, and
    // the caller must know there is room.
    if (maximum > 0 && static_cast<int64_t>(textLength + nameLength + 1) > maximum)
        return 0;
    std::memcpy(text + textLength, name, nameLength + 1);
    return 1;
}

bool pathIsDirectory(const char* path)
{
    struct stat info;
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

bool isDirectory(const char* path)
{
    return pathIsDirectory(path);
}

bool fileExists(const char* path)
{
    struct stat info;
    return statPath(path, info);
}

int64_t fileSize(const char* path)
{
    struct stat info;
    return statPath(path, info) ? static_cast<int64_t>(info.st_size) : 0;
}

int64_t fileDateString(const char* path, char* text)
{
    struct stat info;
    if (!statPath(path, info))
        return 0;
    const time_t modified = info.st_mtime;
    if (text) {
        static constexpr std::array<const char*, 12> months { "Jan", "Feb", "Mar", "Apr", "May",
            "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        struct tm local;
        localtime_r(&modified, &local);
        char date[40];
        // tm_mon counts from 0 and indexes the table as it is; tm_year counts from 1900, so 112
        // prints as 2012.
        std::snprintf(date, sizeof date, "%s %02d, %d", months[local.tm_mon], local.tm_mday,
            local.tm_year + 1900);
        copyStringN(text, date, 15);
    }
    return static_cast<int64_t>(modified);
}

bool isHiddenFile(const char* path)
{
    // A path ending in '/' has an empty name part and is not hidden, even "a/.b/".
    return !path || *fileNamePart(path) == '.';
}

int hostByteIndex(int i)
{
    // Where each byte of 0x01020304 lands in memory tells the host's byte order.
    static const std::array<int, 4> map = [] {
        const uint32_t probe = 0x01020304;
        unsigned char bytes[4];
        std::memcpy(bytes, &probe, 4);
        std::array<int, 4> result {};
        // A little-endian host holds 4, 3, 2, 1, so the map becomes {3, 2, 1, 0}.
        for (int at = 0; at < 4; ++at)
            result[bytes[at] - 1] = at;
        return result;
    }();
    return map[(i < 0 || i > 3) ? 0 : i];
}

int64_t lseekCurrent(int descriptor)
{
    // Moving by 0 from the current position only reports it; a pipe has none and gives -1.
    return ::lseek(descriptor, 0, SEEK_CUR);
}
