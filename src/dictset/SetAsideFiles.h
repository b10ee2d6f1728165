#pragma once

// The dictionary files whose index could not be built, each with the size and modification
// time it had then. Folder scans and start-up loads leave such a file alone until it changes,
// so a broken file is named once instead of being opened, indexed and dropped again at every
// change of its folder and at every start. The list is kept in the preferences under
// "CDictOwner:setAsideFiles" as it changes. Any thread.
//
//   SetAsideFiles files;
//   files.setAside("/d/Dicts/edict");   // -> true: newly set aside, the caller names it
//   files.isSetAside("/d/Dicts/edict"); // -> true, until the file's size or time change
//   files.setAside("/d/Dicts/edict");   // -> false: already named

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class SetAsideFiles {
public:
    // With persist off, nothing is read from or written to the preferences (staging owners,
    // tools).
    explicit SetAsideFiles(bool persist = true);

    // Records the file as it is now: whether it was not set aside already (in that state). A
    // file that cannot be stat'ed is not recorded (true).
    bool setAside(const std::string& path);
    // Whether the file is set aside and has not changed since; a changed or vanished file is
    // forgotten.
    bool isSetAside(const std::string& path);
    // Sets the file aside for this session only, never saved: a build the user cancelled is
    // no fault of the file, but starting it again at the next folder change would undo the
    // cancel.
    void setAsideForSession(const std::string& path);
    // Forgets the file (installed again by the user).
    void forget(const std::string& path);

private:
    struct Stamp {
        int64_t size = -1;
        int64_t modified = 0; // nanoseconds since the epoch
        bool operator==(const Stamp&) const = default;
    };
    static bool stampOf(const std::string& path, Stamp& stamp);
    void load();
    void saveLocked() const;

    const bool mPersist;
    std::mutex mMutex;
    std::map<std::string, Stamp> mFiles;
    std::map<std::string, Stamp> mSessionFiles;
};
