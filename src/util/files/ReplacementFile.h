#pragma once

// A file written in full beside its target and then renamed over it, so that readers see
// either the old file or the complete new one, never a half-written one. The temporary gets
// a unique name in the target's folder (the rename must not cross file systems) and is
// removed on every way out unless Commit succeeded.
//
//     ReplacementFile out("/data/list/edict-kanji1.list");
//     FILE* f = std::fopen(out.TemporaryPath().c_str(), "w"); ... std::fclose(f);
//     out.Commit();   // the list now holds the new text

#include <string>

class ReplacementFile {
public:
    // Creates the empty temporary ("<target>.XXXXXX"); IsValid tells whether that worked.
    explicit ReplacementFile(std::string targetPath);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsValid() const { return !mTemporaryPath.empty(); }
    // Where to write; empty when the temporary could not be made.
    const std::string& TemporaryPath() const { return mTemporaryPath; }

    // Flushes the temporary to disk and renames it over the target, keeping the mode of a
    // target that existed. False (the temporary removed, the target untouched) on failure.
    bool Commit();

private:
    void RemoveTemporary();

    std::string mTargetPath;
    std::string mTemporaryPath; // empty once committed or removed
};
