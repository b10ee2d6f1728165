#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace yomira::test {

// The engine's Shift-JIS (X0213) bytes of a UTF-8 literal, so tests read as Japanese:
// sjis("漢字") == "\x8A\xBF\x8E\x9A".
std::string sjis(std::string_view utf8);

// UTF-8 of Shift-JIS bytes, for readable failure messages.
std::string utf8FromSjis(std::string_view sjisBytes);

// EUC-JP bytes of a UTF-8 literal: the encoding Debian's files come in.
std::string eucJp(std::string_view utf8);

// Path of a real data file installed by the set-up script ("edict", "kanjidic",
// "freedict-jpn-eng.dict.dz", "UnicodeData.txt", "kanjivg-svg.tar.xz", ...),
// or nothing when this machine lacks it.
std::optional<std::filesystem::path> realDataFile(std::string_view name);

// Debian's edict (EUC-JP) in Shift-JIS with LF line ends: its lines up to index firstLines
// (the title line included) and every later line that keep answers true for; lines
// Shift-JIS cannot hold stay out.
std::string edictSlice(const std::filesystem::path& edict, int firstLines,
    const std::function<bool(const QString&)>& keep);

// A fixture file of the test tree: testSourceFile("engine/x.tsv") is tests/engine/x.tsv.
std::filesystem::path testSourceFile(std::string_view relativePath);

// A fresh empty folder under the system's temporary folder, removed by its destructor.
// Points resourcesPath() (YOMIRA_RESOURCES) at a folder while it lives.
class ResourcesFolderGuard {
public:
    explicit ResourcesFolderGuard(const std::filesystem::path& folder);
    ~ResourcesFolderGuard();
    ResourcesFolderGuard(const ResourcesFolderGuard&) = delete;
    ResourcesFolderGuard& operator=(const ResourcesFolderGuard&) = delete;

private:
    QByteArray mSaved;
    bool mWasSet;
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::filesystem::path file(std::string_view name) const { return mPath / name; }

private:
    std::filesystem::path mPath;
};

// Sets an environment variable (or unsets it, for nullopt) while it lives, and puts back what
// it held.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string mName;
    std::optional<std::string> mSaved;
};

// The temporary folder of one test process: made in the machine's temp folder, named by TMPDIR
// while it lives and removed with what is left in it. What the code under test puts into "the
// temp folder" is then this process's own, so a check for leftovers sees no other run's files.
class ProcessTempFolder {
public:
    ProcessTempFolder();

private:
    TempDir mFolder;
    ScopedEnvironmentVariable mTmpdir;
};

// Writes the bytes to the file, replacing it.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The names of the entries in the folder, sorted: a test sees what a job left behind.
std::vector<std::string> folderEntryNames(const std::filesystem::path& folder);

// The UTF-16 bytes of a UTF-8 text, without a byte-order mark.
std::string utf16Bytes(std::string_view utf8, bool bigEndian);

} // namespace yomira::test

// Declares `var` as the path of a real data file, or skips the test with the reason.
#define YOMIRA_REQUIRE_REAL_DATA(var, name)                                                        \
    const auto var##Found = ::yomira::test::realDataFile(name);                                    \
    if (!var##Found)                                                                               \
        GTEST_SKIP() << "real data file \"" << (name)                                              \
                     << "\" is missing: run scripts/setup.sh to install it";                       \
    const std::filesystem::path& var = *var##Found
