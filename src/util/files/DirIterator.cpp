/*
 * Each iterator holds one open directory stream and, while a subfolder is being walked, a nested
 * iterator for it. A call to Next runs down this chain to the deepest open folder and falls back a
 * level when that one is exhausted.
 */
#include "util/files/DirIterator.h"

#include <sys/stat.h>

CDirIterator::CDirIterator(const std::string& path, bool recursive)
    : mRecursive(recursive)
    , mPath(path)
{
    if (!mPath.empty() && mPath.back() == '/')
        mPath.pop_back();
    // "/" loses its only '/', but is still the folder to open; names then come out as "/name".
    const std::string folder = mPath.empty() && !path.empty() ? std::string("/") : mPath;
    mDirectory.reset(::opendir(folder.c_str()));
}

CDirIterator::~CDirIterator() = default;

bool CDirIterator::isFolderEntry(const dirent& entry, const std::string& path)
{
    // Some file systems leave the type unknown; lstat then decides without following a link.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int CDirIterator::Next(std::string& path)
{
    if (mNested) {
        if (mNested->Next(path) == 0)
            return 0;
        mNested.reset();
    }
    if (!mDirectory)
        return -1;
    const dirent* entry;
    do {
        entry = ::readdir(mDirectory.get());
        if (!entry)
            return -1;
    } while (entry->d_name[0] == '.');
    path = mPath + '/' + entry->d_name;
    if (mRecursive && isFolderEntry(*entry, path))
        mNested = std::make_unique<CDirIterator>(path, true);
    return 0;
}
