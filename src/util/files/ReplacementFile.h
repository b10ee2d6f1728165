#pragma once

// The one way a file of the user's or a dictionary is replaced: written in full beside its
// target and then renamed over it, so that readers, and the user after a crash or a power
// cut, see either the old file or the complete new one, never a half-written one. The
// temporary gets a unique hidden name in the target's folder (the rename must not cross file
// systems, and the dictionary folder scan passes over names that begin with '.'), reaches the
// disk before the rename, the folder's entry after it, and is removed on every way out
// unless Commit succeeded.
//
//     ReplacementFile out("/data/list/edict-kanji1.list");
//     out.Write(text);   // or: std::fopen(out.TemporaryPath().c_str(), "w") ...
//     out.Commit();      // the list now holds the new text

#include <functional>
#include <string>
#include <string_view>

class QSaveFile;

class ReplacementFile {
public:
    // Creates the empty temporary ("<folder>/.<name>.XXXXXX"); IsValid tells whether that
    // worked. A target that is a link is the file the link names.
    explicit ReplacementFile(std::string targetPath);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsValid() const { return !mTemporaryPath.empty(); }
    // Where to write; empty when the temporary could not be made.
    const std::string& TemporaryPath() const { return mTemporaryPath; }

    // Appends the bytes to the temporary: false when any of them could not be written.
    bool Write(std::string_view bytes);
    // Makes the temporary a copy of the source: its bytes, its mode and its modification time.
    bool CopyFrom(const std::string& sourcePath);

    // Flushes the temporary to disk and renames it over the target, keeping the mode of a
    // target that existed. False (the temporary removed, the target untouched) on failure.
    bool Commit();

    // What failed last (an errno text), for the messages of the callers.
    std::string ErrorText() const;

    // Commit for a file that someone else wrote beside the target (a page the web engine
    // saved): false, with the reason in error when one is given, and the written file
    // removed, when it cannot take the target's place.
    static bool MoveIntoPlace(
        const std::string& writtenPath, const std::string& targetPath, std::string* error);

private:
    bool Fail();
    void RemoveTemporary();

    std::string mTargetPath;
    std::string mTemporaryPath; // empty once committed or removed
    int mFd = -1;
    int mError = 0;
};

// The file at the path replaced by one holding the bytes, as ReplacementFile does it: false,
// with the reason in error when one is given, and the file as it was, when that failed.
bool replaceFileWith(const std::string& path, std::string_view bytes, std::string* error);

// For writers that need a QIODevice: QSaveFile writes beside the target under a unique name,
// syncs and renames the same way; this commits it and then syncs the folder, as Commit does.
// False, the target as it was, when any byte could not be written.
bool commitSaveFile(QSaveFile& file);

// Flushes the entries of the folder that holds the path (a file just renamed into it) to disk.
bool syncFolderOf(const std::string& path);

// The way a folder (or anything moved whole: a folder, a file, a link) takes another's place,
// beside the one for files: readers see the old one or the new one whole, never a mix of the
// two. The element is moved beside the target under a unique hidden name, swapped with the
// target in one rename (where the file system cannot swap, the target is put aside under a
// hidden name first and put back on failure), and what it replaced is removed. False, with
// the reason in error when one is given, and the target and the element where they were,
// when a step failed; a replaced copy that cannot be removed stays hidden beside the target.
//
//     replaceFolderWith("/dicts/.edict-Xa3f9q", "/dicts/edict", &error);
//     replaceFolderWith("/dicts/stardict/jpn-eng", "/dicts/unused/jpn-eng", nullptr);
bool replaceFolderWith(const std::string& element, const std::string& target, std::string* error);

// The same with the renames made by the given call (renameat2's paths and flags; -1 with
// errno set on failure), so that a failure at each step can be tried.
using RenameCall = std::function<int(const char* from, const char* to, unsigned flags)>;
bool replaceFolderWith(const std::string& element, const std::string& target, std::string* error,
    const RenameCall& rename);
