// The path and folder routines of the zip layer.

#include "dictmanager/archive/ZipArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

#include "util/files/FilePaths.h"

// Makes folders, joins and splits paths and counts a folder's contents with POSIX calls, sharing
// no state. Success is reported in different ways: makeDirectory hands back mkdir's 0, while the
// routines that make several folders or combine paths give 1 for success and 0 for failure. The
// two that fill a caller's buffer need it to hold kZipPathCapacity bytes, the closing zero
// included.
int makeDirectory(const char* path)
{
    return mkdir(path, 0775);
}

int makeDirectoryPath(const char* path)
{
    if (!path || !*path)
        return 0;
    std::string folder(path);
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (makeDirectory(folder.c_str()) == 0)
        return 1;
    // For /x/y/z this tries /x, /x/y and /x/y/z: starting at 1 skips the leading slash, and the
    // end counts as a separator. Errors other than ENOENT pass, because a parent that already
    // exists fails too.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        const std::string prefix = folder.substr(0, i);
        if (makeDirectory(prefix.c_str()) != 0 && errno == ENOENT) {
            std::printf("couldn't create directory %s\n", prefix.c_str());
            return 0;
        }
    }
    // The whole path may exist as a file, or be refused: only a folder there is a success.
    return isDirectory(folder.c_str()) ? 1 : 0;
}

int makeSubdirectories(const char* base, const char* relative)
{
    struct stat info {};
    if (stat(base ? base : "/", &info) != 0)
        return 0;
    const mode_t mode = info.st_mode & 07777;
    std::string work = base ? base : "/";
    if (work.empty() || work.back() != '/')
        work += '/';
    const size_t start = work.size();
    while (*relative == '/')
        ++relative;
    work += relative;
    // Only what stands before a slash is made, with the base's permissions less the umask: /d with
    // a/b/c.txt makes /d/a and /d/a/b, but not c.txt.
    for (size_t i = start; i < work.size(); ++i) {
        if (work[i] != '/')
            continue;
        const std::string prefix = work.substr(0, i);
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
            return 0;
    }
    return 1;
}

int combine_paths(char* buffer, std::initializer_list<const char*> parts)
{
    const auto tooBig = [buffer] {
        buffer[0] = '\0';
        std::fputs("combine_paths: path too big\n", stderr);
        return 0;
    };
    std::strcpy(buffer, "/");
    size_t length = 1;
    // The parts "a" and "/b" give "/a/b"; an empty last part leaves a closing slash, "/a/". The
    // first check keeps room for the separator.
    for (const char* part : parts) {
        if (length >= kZipPathCapacity - 1)
            return tooBig();
        if (buffer[length - 1] != '/')
            buffer[length++] = '/';
        while (part && *part == '/')
            ++part;
        const size_t partLength = part ? std::strlen(part) : 0;
        if (length + partLength >= kZipPathCapacity)
            return tooBig();
        std::memcpy(buffer + length, part, partLength);
        length += partLength;
        buffer[length] = '\0';
    }
    return 1;
}

// Counts what is not a folder, at any depth; folders themselves add nothing, and an unreadable one
// inside counts as 0.
int64_t countFolderItems(const char* folder)
{
    DIR* directory = opendir(folder);
    if (!directory)
        return -1;
    int64_t count = 0;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string path = joinedPath(folder, entry->d_name);
        struct stat info {};
        // lstat doesn't follow links, so a link to a folder counts as one item and can't lead the
        // recursion in a circle.
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            const int64_t inside = countFolderItems(path.c_str());
            count += inside > 0 ? inside : 0;
        } else {
            ++count;
        }
    }
    closedir(directory);
    return count;
}

void lastPathComponentC(const char* path, char* buffer)
{
    std::string text(path ? path : "");
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    // "/a/b/" gives "b", and "/" gives an empty name; a name too long for the buffer is cut.
    const size_t slash = text.rfind('/');
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    const size_t length = std::min(last.size(), static_cast<size_t>(kZipPathCapacity - 1));
    std::memcpy(buffer, last.data(), length);
    buffer[length] = '\0';
}
