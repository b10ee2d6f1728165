/*
 * Checks that files and folders are replaced all at once or not at all, by running the
 * replacements on real temporary folders. New content goes to a hidden temporary beside the target
 * and takes the target's name in one rename, so the checks look at both the content and the folder
 * listing. A listing includes hidden names, which is how a leftover temporary shows up. Failures
 * are produced by missing folders, a size limit, a rename callback that fails on demand, and a
 * separate writer program that is killed partway.
 */
#include "util/files/ReplacementFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

extern char** environ;

using yomira::test::FileSizeLimit;
using yomira::test::readFile;
using yomira::test::ScopedEnvironmentVariable;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace fs = std::filesystem;

namespace {

// The iterator gives entries in no set order, so they are sorted to compare with fixed lists.
// Hidden names are included; "." and ".." are not.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask 07777 keeps the permission, set-id and sticky bits and drops the file type. The struct
// starts zeroed, so a failed stat reads as mode 0.
mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The writer program's wait status.
int runWriter(const std::string& writer, const std::string& path, const std::string& word,
    bool crash)
{
    // The first argument is both the program to start and its argv[0]; the program itself sees the
    // writer, the path and the word after it.
    std::vector<std::string> arguments { YOMIRA_CRASHING_WRITER, writer, path, word };
    if (crash)
        arguments.emplace_back("--crash");
    // These pointers borrow the strings' own buffers, so arguments must be complete before this
    // loop and stay unchanged until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The child gets the current environment, including variables a test has set for the time
    // being. A failed spawn gives -1, which cannot pass for the 0 of a clean exit.
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The status is returned undecoded: 0 is a normal exit with code 0, and a death by signal has
    // to be read with WIFSIGNALED and WTERMSIG.
    return status;
}

} // namespace

TEST(ReplacementFile, TheTargetChangesOnlyAtCommitFromAHiddenUniqueTemporaryBesideIt)
{
    TempDir dir;
    const fs::path target = dir.file("list.txt");
    // The mode set next, 0640, differs from the 0644 a new file gets under the common umask 022
    // and from the 0600 of mkstemp, so finding it again after the commit shows it was carried
    // over.
    writeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    // What a crashed writer left under a name of the same form stays and is not written into.
    writeFile(dir.file(".list.txt.Ab12Cd"), "a leftover");

    // Two replacements of one target are open together, so each needs a temporary of its own.
    ReplacementFile first(target.string());
    ReplacementFile second(target.string());
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    // The temporary sits in the target's own folder because a rename is atomic only within one
    // file system. Its name is a dot, the target's name and another dot, then a part that differs.
    for (const std::string& temporary : { first.TemporaryPath(), second.TemporaryPath() }) {
        EXPECT_EQ(fs::path(temporary).parent_path(), dir.path());
        EXPECT_TRUE(fs::path(temporary).filename().string().starts_with(".list.txt."))
            << temporary;
    }
    EXPECT_TRUE(first.Write("new "));
    EXPECT_TRUE(first.Write("text"));
    // Both writes have gone to the temporary so far; readers of the target still see the old text
    // whole.
    EXPECT_EQ(readFile(target), "old");
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(readFile(target), "new text");
    EXPECT_EQ(modeOf(target), 0640u); // the replaced file's mode stays
    // A commit uses the object up, so it is no longer valid and a second commit reports failure
    // instead of renaming again.
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(first.Commit()); // once only
    {
        // Going out of scope without a commit drops the text and removes the temporary.
        ReplacementFile abandoned(target.string());
        EXPECT_TRUE(abandoned.Write("never"));
    }
    EXPECT_EQ(readFile(target), "new text");
    EXPECT_EQ(readFile(dir.file(".list.txt.Ab12Cd")), "a leftover");
    // second is still open; nothing else beside the target.
    EXPECT_EQ(namesIn(dir.path()).size(), 3u);
}

TEST(ReplacementFile, ALinkedTargetIsReplacedWhereItLivesAndTheLinkStays)
{
    TempDir dir;
    fs::create_directory(dir.file("synced"));
    writeFile(dir.file("synced/UserDict.utf8"), "old");
    fs::create_symlink(dir.file("synced/UserDict.utf8"), dir.file("UserDict.utf8"));
    // The path given is the link, yet the new text must land in synced/UserDict.utf8. A null error
    // pointer is accepted.
    ASSERT_TRUE(replaceFileWith(dir.file("UserDict.utf8").string(), "new", nullptr));
    EXPECT_TRUE(fs::is_symlink(dir.file("UserDict.utf8")));
    EXPECT_EQ(readFile(dir.file("synced/UserDict.utf8")), "new");
    // No temporary is left in the folder the link leads to either.
    EXPECT_EQ(namesIn(dir.file("synced")), (std::vector<std::string> { "UserDict.utf8" }));

    // A link to nothing is replaced itself.
    fs::create_symlink(dir.file("gone"), dir.file("dangling"));
    // The link's destination does not exist, so there is no file to follow it to, and a regular
    // file takes the link's own name.
    ASSERT_TRUE(replaceFileWith(dir.file("dangling").string(), "text", nullptr));
    EXPECT_FALSE(fs::is_symlink(dir.file("dangling")));
    EXPECT_EQ(readFile(dir.file("dangling")), "text");
}

TEST(ReplacementFile, AFailureAtAnyStepLeavesTheTargetAndNoTemporary)
{
    TempDir dir;
    const fs::path target = dir.file("edict");
    writeFile(target, "old");

    {
        // The copy's source is missing.
        ReplacementFile copy(target.string());
        // The failed copy leaves a reason in ErrorText, and the object's end removes its
        // temporary, as the listing at the end of the test confirms.
        EXPECT_FALSE(copy.CopyFrom(dir.file("missing").string()));
        EXPECT_FALSE(copy.ErrorText().empty());
    }
    {
        // A folder stands where the target would go: the rename fails.
        fs::create_directory(dir.file("folder"));
        ReplacementFile blocked(dir.file("folder").string());
        // Writing succeeds because the temporary is an ordinary file beside the folder; only the
        // rename of a file over a folder is refused. The failed commit also ends the object, so it
        // cannot be tried again.
        EXPECT_TRUE(blocked.Write("text"));
        EXPECT_FALSE(blocked.Commit());
        EXPECT_FALSE(blocked.IsValid());
    }
    // No folder to write into.
    EXPECT_FALSE(ReplacementFile(dir.file("no/such/file").string()).IsValid());
    // The temporary would have to be created in the missing folder, so this fails before any text
    // is written.
    EXPECT_FALSE(replaceFileWith(dir.file("no/such/file").string(), "text", nullptr));
    std::string error;
    // MoveIntoPlace takes over a file somebody else has written. On failure it deletes that file
    // too, which is why ".written" is absent from the listing below.
    writeFile(dir.file(".written"), "saved page");
    EXPECT_FALSE(
        ReplacementFile::MoveIntoPlace(
        dir.file(".written").string(), dir.file("folder").string(), &error));
    EXPECT_FALSE(error.empty());

    EXPECT_EQ(readFile(target), "old");
    // Two names remain from all the attempts above: no temporary and no ".written".
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string> { "edict", "folder" }));
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));
}

TEST(ReplacementFile, ACopyKeepsTheSourcesBytesAndTimeAndAWrittenFileMovesIntoPlace)
{
    TempDir dir;
    std::string bytes(3 << 20, '\0'); // several copy blocks, NUL bytes too
    // 7 has no factor in common with 256, so each run of 256 bytes holds every byte value once,
    // zero included.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(dir.file("source"), bytes);
    // Two days back cannot be confused with the time at which the copy was made.
    const auto sourceTime = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(dir.file("source"), sourceTime);
    writeFile(dir.file("target"), "old");

    ReplacementFile copy(dir.file("target").string());
    ASSERT_TRUE(copy.CopyFrom(dir.file("source").string()));
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(readFile(dir.file("target")), bytes);
    // The source's time replaces the target's, although the target already existed with a newer
    // one.
    EXPECT_EQ(fs::last_write_time(dir.file("target")), sourceTime);

    // Here the target does not exist yet; the move must work without one and leave nothing under
    // the ".page.part" name.
    writeFile(dir.file(".page.part"), "<html>saved</html>");
    std::string error;
    EXPECT_TRUE(ReplacementFile::MoveIntoPlace(
        dir.file(".page.part").string(), dir.file("page.html").string(), &error));
    EXPECT_EQ(readFile(dir.file("page.html")), "<html>saved</html>");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string> { "page.html", "source", "target" }));
}

TEST(ReplacementFile, ASaveFileWhoseLastBytesCannotBeWrittenLeavesTheTarget)
{
    TempDir dir;
    const fs::path target = dir.file("document.txt");
    writeFile(target, "old");
    QSaveFile file(QString::fromStdString(target.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Small enough to wait in the device's buffer until the commit.
    ASSERT_EQ(file.write(QByteArray(8000, 'x')), 8000);
    // Starts as true, so the check below passes only if commitSaveFile itself reports the failure.
    bool committed = true;
    {
        // The 8000 waiting bytes exceed these 4096, so the failure first shows when the commit
        // flushes them. The block keeps the limit to the commit alone.
        const FileSizeLimit limit(4096);
        committed = commitSaveFile(file);
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string> { "document.txt" }));
}

// Each writer of the user's files, killed between writing the new file and renaming it over
// the old one, leaves the old file whole; the next write then succeeds.
TEST(ReplacementFile, AWriterKilledBeforeTheRenameLeavesTheOldFileWhole)
{
    struct Writer {
        const char* name;
        const char* file; // in the test's folder
        bool scannedFolder; // leftovers must be hidden from the dictionary folder scan
    };
    // Each row names a writer of the helper program and the file it ends up changing, relative to
    // a fresh folder.
    const Writer writers[] = {
        { "user-dictionary", "UserDict.utf8", true },
        { "word-list", "wordList1.txt", false },
        { "settings", "com.yomirax/Yomira.ini", false },
        { "installed-dictionary", "edict", true },
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        // The spawned writer inherits this variable, which puts its settings file inside the
        // test's folder.
        const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", dir.path().string());
        const fs::path file = dir.file(writer.file);
        // The settings writer takes a key in place of a path; its file is found through the
        // variable above.
        const std::string path
            = std::string(writer.name) == "settings" ? "test:word" : file.string();

        ASSERT_EQ(runWriter(writer.name, path, "古い", false), 0);
        const std::string old = readFile(file);
        // Without the first word in the file, comparing it with old after the crash would prove
        // nothing.
        ASSERT_NE(old.find("古い"), std::string::npos);

        const int status = runWriter(writer.name, path, "新しい", true);
        // SIGKILL cannot be caught, so no destructor or exit handler of the writer gets to tidy
        // up.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(readFile(file), old);
        // A killed writer may leave its temporary behind, but under a name that begins with a dot.
        if (writer.scannedFolder) {
            for (const std::string& name : namesIn(dir.path()))
                EXPECT_TRUE(name == writer.file || name.starts_with('.')) << name;
        }

        // The same folder is used again, with whatever the killed run left in it, to show that a
        // leftover does not block the next write.
        ASSERT_EQ(runWriter(writer.name, path, "新しい", false), 0);
        EXPECT_NE(readFile(file).find("新しい"), std::string::npos);
    }
}

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Missing parent folders are created too, and a folder that already exists is accepted.
void writeFolder(const fs::path& folder, const Files& files)
{
    fs::create_directories(folder);
    for (const auto& [name, text] : files)
        writeFile(folder / name, text);
}

// Pairs come out sorted by name, so the lists compared with them must be written in that order.
// Entries are read as files; subfolders are not expected.
Files folderFiles(const fs::path& folder)
{
    Files files;
    for (const std::string& name : namesIn(folder))
        files.emplace_back(name, readFile(folder / name));
    return files;
}

} // namespace

// A folder is replaced whole: a failure at any rename leaves the old folder whole at the target
// and the new one where it was, with no hidden leftover; on a file system that cannot swap two
// names the old one goes aside under a hidden name and comes back on failure.
TEST(ReplacementFolder, AFailureAtEachStepLeavesTheOldFolderWholeAndTheNewWhereItWas)
{
    // The old folder has one file more, "b". If the new files were merely copied over the old
    // ones, "b" would survive and the comparison would fail.
    const Files newFiles { { "a.idx", "new index" }, { "a.ifo", "new info" } };
    const Files oldFiles { { "a.idx", "old index" }, { "a.ifo", "old info" }, { "b", "old" } };
    struct Case {
        const char* what;
        bool canSwap;
        bool hadTarget;
    };
    for (const Case c : { Case { "swapped", true, true }, Case { "put aside", false, true },
             Case { "no target yet", true, false } }) {
        int failures = 0;
        // Each round starts from fresh folders and fails one later rename than the round before,
        // until a round gets through with no failure.
        for (int failAt = 0;; ++failAt) {
            SCOPED_TRACE(std::string(c.what) + ", rename " + std::to_string(failAt) + " fails");
            const TempDir dir;
            const fs::path element = dir.path() / "dicts" / "jpn-eng";
            const fs::path target = dir.path() / "unused" / "jpn-eng";
            writeFolder(element, newFiles);
            fs::create_directories(target.parent_path());
            if (c.hadTarget)
                writeFolder(target, oldFiles);
            int calls = 0;
            const RenameCall rename = [&](const char* from, const char* to, unsigned flags) {
                // EINVAL is what renameat2 gives where the file system lacks the flag. The refusal
                // returns before the counter moves, so it does not count as a step.
                if (!c.canSwap && flags == RENAME_EXCHANGE) {
                    errno = EINVAL;
                    return -1;
                }
                // Just one call fails, the one whose number from 0 is failAt. Later calls go
                // through, so the old folder can be renamed back.
                if (calls++ == failAt) {
                    errno = EIO;
                    return -1;
                }
                return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
            };
            std::string error;
            const bool replaced = replaceFolderWith(element, target, &error, rename);
            // Nothing hidden is left beside the target.
            EXPECT_EQ(namesIn(target.parent_path()).size(), replaced || c.hadTarget ? 1u : 0u);
            if (replaced) {
                EXPECT_EQ(folderFiles(target), newFiles);
                // The new folder was moved, not copied, and after a swap the old one is not left
                // in its place.
                EXPECT_TRUE(namesIn(element.parent_path()).empty());
                // Had a rename been made to fail, calls would be at least failAt + 1. With two
                // renames, for example, success must wait for failAt 2.
                EXPECT_GE(failAt, calls); // no step failed
                break;
            }
            ++failures;
            // The caller gets the error of the step that failed, not the EINVAL of a refused swap
            // or a value left by the renames that undo the work.
            EXPECT_EQ(error, std::generic_category().message(EIO));
            EXPECT_EQ(folderFiles(element), newFiles);
            if (c.hadTarget) {
                EXPECT_EQ(folderFiles(target), oldFiles);
            }
            // Ends the test if no round ever succeeds, as the loop has no other limit.
            ASSERT_LT(failAt, 10);
        }
        // At least two different renames were failed in each case, so a failure after the first
        // step was tried as well.
        EXPECT_GE(failures, 2);
    }

    // The system's renames, over a file as well as a folder.
    const TempDir dir;
    writeFolder(dir.path() / "new", newFiles);
    writeFolder(dir.path() / "old", oldFiles);
    std::string error;
    ASSERT_TRUE(replaceFolderWith(dir.file("new"), dir.file("old"), &error)) << error;
    EXPECT_EQ(folderFiles(dir.path() / "old"), newFiles);
    writeFile(dir.path() / "note", "new note");
    // "old" is a folder at this point. A plain rename of a file onto it would fail, but this
    // function replaces either kind with either.
    ASSERT_TRUE(replaceFolderWith(dir.file("note"), dir.file("old"), &error)) << error;
    EXPECT_EQ(readFile(dir.path() / "old"), "new note");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "old" });
}
