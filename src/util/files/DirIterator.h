#pragma once

// Walks a folder depth first, in the order the system lists it, skipping names that begin with
// '.'. A subfolder's own path comes before its contents. Symbolic links are returned as
// themselves and never entered, so a link cycle cannot loop and a walk never leaves the folder.
//
//     CDirIterator walker("/data/dicts/", true);
//     std::string path;
//     while (walker.Next(path) == 0) ...   // "/data/dicts/edict", "/data/dicts/sub", ...

#include <dirent.h>

#include <memory>
#include <string>

class CDirIterator {
public:
    // Drops one trailing '/' of the path and opens the folder; a folder that cannot be opened
    // gives an iterator whose first Next is -1.
    CDirIterator(const std::string& path, bool recursive);
    ~CDirIterator();
    CDirIterator(const CDirIterator&) = delete;
    CDirIterator& operator=(const CDirIterator&) = delete;

    // 0 with "<folder>/<name>" of the next entry in path; -1 at the end (path untouched).
    int Next(std::string& path);

private:
    struct DirCloser {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };

    // A real folder, not a link to one.
    static bool isFolderEntry(const dirent& entry, const std::string& path);

    std::unique_ptr<CDirIterator> mNested; // the subfolder being walked
    bool mRecursive;
    std::unique_ptr<DIR, DirCloser> mDirectory; // null when opening failed
    std::string mPath; // without a trailing '/'
};
