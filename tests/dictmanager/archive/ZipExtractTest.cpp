/*
 * Unpacks archives written by writeZip, including ones with climbing names, outward links and odd
 * modes, and checks both what appears on disk and what the caller is told. A fixture supplies an
 * archive path, a target two levels below a temporary root, and the root itself, so that files
 * landing beside the target can be seen. Whole archives go through two entry points with different
 * conventions: unzipAllWithProgress answers 0 for success, unzipAllToFolder answers true. Single
 * entries go to a named output file with an error code. The last test covers the helpers that make
 * folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace yomira::test;

namespace {

// Every path below the folder, links not followed, relative to it.
std::set<std::string> treeOf(const fs::path& folder)
{
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        paths.insert(fs::relative(it->path(), folder).string());
    return paths;
}

// The test framework builds a new fixture for each test, so no test sees another's files. Neither
// "out" nor "target" exists at the start: the extraction has to make both, unless a test makes
// them first.
class ZipExtract : public ::testing::Test {
protected:
    fs::path archive() const { return mRoot.file("in.zip"); }
    fs::path target() const { return mRoot.path() / "out" / "target"; }
    fs::path root() const { return mRoot.path(); }

private:
    TempDir mRoot;
};

TEST_F(ZipExtract, FolderEntryThenFileCreatesTheFolderThenTheFile)
{
    // 040755 is the mode of a folder, and the name ends in a slash as folder entries do in a zip.
    ASSERT_TRUE(writeZip(archive(), { { "a/", "", 040755 }, { "a/b.txt", "text" } }));
    RecordingProgress progress;
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));

    testing::internal::CaptureStdout();
    const int result = unzipAllWithProgress(archive().c_str(), target().c_str(), true, nullptr, &progress);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(target() / "a" / "b.txt"), "text");
    const size_t folder = printed.find("creating directory: a/\n");
    ASSERT_NE(folder, std::string::npos) << printed;
    EXPECT_GT(printed.find(" extracting: a/b.txt\n"), folder) << printed;
    EXPECT_EQ(progress.started, "Extracting items from " + archive().string() + "...");
    // The maximum is the number of entries, and each of the two entries gives one update between
    // start and stop.
    EXPECT_EQ(progress.GetMax(), 2.0F);
    EXPECT_EQ(progress.events, (std::vector<std::string> { "start", "update", "update", "stop" }));
    // The extraction never moves the process's current folder.
    char after[4096];
    ASSERT_TRUE(getcwd(after, sizeof after));
    EXPECT_STREQ(cwd, after);

    // The user's Cancel stops after the entry in hand.
    RecordingProgress cancelling;
    cancelling.cancelAt = 0;
    // The first run already left a/b.txt here, which would hide whether the cancelled run wrote
    // it.
    fs::remove_all(target());
    testing::internal::CaptureStdout();
    EXPECT_EQ(unzipAllWithProgress(archive().c_str(), target().c_str(), true, nullptr, &cancelling),
        kZipCancelled);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fs::is_directory(target() / "a"));
    EXPECT_FALSE(fs::exists(target() / "a" / "b.txt"));
    // A cancelled run must still close its reporter.
    EXPECT_TRUE(cancelling.stopped);
}

TEST_F(ZipExtract, HostileEntriesWriteNothingOutsideTheTargetAndFail)
{
    struct Case {
        const char* what;
        std::vector<ZipItem> items;
    };
    // In the link cases a later entry lies below the link, so making the link and then writing
    // l/evil would write into /etc. "all three" has to stay last, because the check after the
    // loops reads the tree it leaves. It also shows that a refused entry does not keep the good
    // ones from being unpacked, though the whole run reports failure.
    const std::vector<Case> cases = {
        { "climbing name", { { "ok.txt", "1" }, { "../x", "evil" } } },
        { "climbing folder", { { "a/../../x", "evil" } } },
        { "link out", { { "l", "/etc", 0120777 }, { "l/evil", "evil" } } },
        { "link up", { { "l", "..", 0120777 }, { "l/x", "evil" } } },
        // A link to the target itself is harmless on its own, but one below it climbs out.
        { "link through a link", { { "d", ".", 0120777 }, { "d/l", "../x", 0120777 } } },
        { "all three", { { "/abs", "inside" }, { "l", "/etc", 0120777 }, { "../x", "evil" } } },
    };
    using Extractor = std::function<bool(const fs::path&, const fs::path&)>;
    // The wrappers bring both conventions to one bool, so the same cases and checks serve both
    // functions.
    const std::vector<std::pair<const char*, Extractor>> extractors = {
        { "unzipAllWithProgress",
            [](const fs::path& zip, const fs::path& folder) {
                return unzipAllWithProgress(zip.c_str(), folder.c_str(), true, nullptr, nullptr) == 0;
            } },
        { "unzipAllToFolder",
            [](const fs::path& zip, const fs::path& folder) {
                return unzipAllToFolder(zip.c_str(), folder.c_str());
            } },
    };
    for (const auto& [name, extract] : extractors) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            // The tree of the previous case must go, or its files would be counted against this
            // one. The archive is simply written anew in the same place.
            fs::remove_all(root() / "out");
            ASSERT_TRUE(writeZip(archive(), c.items));
            testing::internal::CaptureStdout();
            const bool succeeded = extract(archive(), target());
            testing::internal::GetCapturedStdout();
            EXPECT_FALSE(succeeded);
            // Beside the target there is nothing; inside it no link leads out.
            for (const std::string& path : treeOf(root() / "out"))
                EXPECT_EQ(path.rfind("target", 0), 0U) << path;
            // The folder iterator throws when its folder is missing, so the target must exist even
            // after a case whose sole entry was refused.
            for (const std::string& path : treeOf(target())) {
                const fs::path entry = target() / path;
                if (fs::is_symlink(entry)) {
                    // weakly_canonical follows links as far as the path exists and accepts a
                    // missing end, so a link to nothing is still judged by where it leads. The
                    // target is made canonical too, since the temporary folder may itself lie
                    // behind a link.
                    const fs::path real = fs::weakly_canonical(entry);
                    EXPECT_EQ(real.string().rfind(fs::canonical(target()).string(), 0), 0U) << path;
                }
            }
            // From the target, "../x" lands in out/x, and so does "a/../../x". The next check
            // looks one level higher.
            EXPECT_FALSE(fs::exists(root() / "out" / "x"));
            EXPECT_FALSE(fs::exists(root() / "x"));
            EXPECT_FALSE(fs::exists("/etc/evil"));
        }
    }
    // An absolute name is unpacked below the target.
    EXPECT_EQ(readFile(target() / "abs"), "inside");
}

TEST_F(ZipExtract, LinksInsideAndModesAreRestoredWithoutSetIdOrWideWrites)
{
    // 0106777 is a regular file with the set-user and set-group bits (06000) and full access for
    // everyone (0777). The link targets are relative to each link's own folder: "readme" is looked
    // up in docs, "docs/readme" in the target.
    ASSERT_TRUE(writeZip(archive(),
        { { "bin/run", "#!/bin/sh\n", 0106777 }, { "docs/readme", "read me", 0100600 },
            { "docs/latest", "readme", 0120777 }, { "top", "docs/readme", 0120777 } }));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(unzipAllToFolder(archive().c_str(), target().c_str()));
    testing::internal::GetCapturedStdout();

    struct stat info {};
    ASSERT_EQ(stat((target() / "bin" / "run").c_str(), &info), 0);
    // The mask keeps the set-id bits as well as the access bits, so a surviving one would show. Of
    // 06777 only 0755 is left: the set-id bits and the write bits for group and others are gone.
    EXPECT_EQ(info.st_mode & 07777, 0755U);
    ASSERT_EQ(stat((target() / "docs" / "readme").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600U);
    EXPECT_TRUE(fs::is_symlink(target() / "docs" / "latest"));
    EXPECT_EQ(fs::read_symlink(target() / "docs" / "latest"), "readme");
    // Reading through the link at the top level proves that it resolves in the unpacked tree.
    EXPECT_EQ(readFile(target() / "top"), "read me");
}

TEST_F(ZipExtract, AnExistingLinkAtAnEntryNameIsReplacedNotFollowed)
{
    const fs::path outside = root() / "outside.txt";
    writeFile(outside, "keep");
    // The target has to exist before the run so that the link can wait in it under the entry's
    // name.
    fs::create_directories(target());
    fs::create_symlink(outside, target() / "a.txt");
    ASSERT_TRUE(writeZip(archive(), { { "a.txt", "new" } }));
    testing::internal::CaptureStdout();
    EXPECT_EQ(unzipAllWithProgress(archive().c_str(), target().c_str(), true, nullptr, nullptr), 0);
    testing::internal::GetCapturedStdout();
    // Opening a.txt for writing through the link would have put "new" here. The link itself must
    // give way to a regular file.
    EXPECT_EQ(readFile(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(target() / "a.txt"));
    EXPECT_EQ(readFile(target() / "a.txt"), "new");

    // Without overwriting, what is there stays.
    writeFile(target() / "a.txt", "mine");
    testing::internal::CaptureStdout();
    // With the overwrite argument false an existing file is passed over, and that still counts as
    // success.
    EXPECT_EQ(unzipAllWithProgress(archive().c_str(), target().c_str(), false, nullptr, nullptr), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(target() / "a.txt"), "mine");
}

TEST_F(ZipExtract, FirstEntryGoesToTheOutputPathOrFailsWithACode)
{
    ASSERT_TRUE(writeZip(archive(), { { "edict", "first" }, { "second", "2" } }));
    const fs::path output = root() / "edict";
    testing::internal::CaptureStdout();
    // The data goes to the path given, whatever the entry is called, and the archive's second
    // entry plays no part.
    EXPECT_EQ(unzipFirstEntryToFile(archive().c_str(), output.c_str()), 0);
    EXPECT_EQ(readFile(output), "first");
    // The entry's date: 15 June 2011, 12:30 local time.
    struct stat info {};
    ASSERT_EQ(stat(output.c_str(), &info), 0);
    std::tm local {};
    const std::time_t written = info.st_mtime;
    localtime_r(&written, &local);
    // tm_year counts from 1900 and tm_mon from 0, so June is 5, the same number writeZip puts in
    // the entry's date.
    EXPECT_EQ(local.tm_year + 1900, 2011);
    EXPECT_EQ(local.tm_mon, 5);
    EXPECT_EQ(local.tm_hour, 12);

    // An output file that cannot be created is an error, not a success.
    EXPECT_EQ(unzipFirstEntryToFile(archive().c_str(), (root() / "missing" / "edict").c_str()),
        kZipCannotCreate);
    // The file starts with the letters PK but has no zip structure behind them. A null archive
    // path on the next lines answers with the same code.
    writeFile(root() / "not.zip", "PK but not a zip");
    EXPECT_EQ(unzipFirstEntryToFile((root() / "not.zip").c_str(), output.c_str()), kZipNoArchive);
    EXPECT_EQ(unzipFirstEntryToFile(nullptr, output.c_str()), kZipNoArchive);
    testing::internal::GetCapturedStdout();
}

// An entry that unpacks to more than the room given (a decompression bomb packs gigabytes of
// zeros into kilobytes) fails and leaves nothing; one of just the room unpacks.
TEST_F(ZipExtract, AnEntryOutgrowingItsRoomFailsAndLeavesNothing)
{
    const std::string zeros(200'000, '\0');
    ASSERT_TRUE(writeZip(archive(), { { "edict", zeros } }));
    // This guards the fixture: the data must really be packed to less than a tenth, or the test
    // would not show that the unpacked size is what counts.
    ASSERT_LT(fs::file_size(archive()), zeros.size() / 10);
    const fs::path output = root() / "edict";
    testing::internal::CaptureStdout();
    const auto size = static_cast<int64_t>(zeros.size());
    // The limit is inclusive: 199,999 bytes of room refuse the entry and 200,000 take it. The
    // failing call comes first, so the check after it sees only what that call left.
    EXPECT_EQ(unzipEntryToFile(archive().c_str(), nullptr, output.c_str(), size - 1), kZipTooLarge);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(unzipEntryToFile(archive().c_str(), nullptr, output.c_str(), size), 0);
    EXPECT_EQ(fs::file_size(output), zeros.size());
    testing::internal::GetCapturedStdout();
}

TEST_F(ZipExtract, ADamagedEntryFailsAndLeavesNoPartialFile)
{
    const std::string text(20000, 'a');
    ASSERT_TRUE(writeZip(archive(), { { "big.txt", text } }));
    // The stored CRC no longer matches the data.
    std::string bytes = readFile(archive());
    const size_t header = bytes.find("PK\x03\x04");
    ASSERT_NE(header, std::string::npos);
    // The CRC starts 14 bytes into the local header and 16 bytes into the central one. Both copies
    // get the same change, so they still agree with each other and only the data contradicts them.
    // XOR with a value other than zero is sure to change the byte.
    bytes[header + 14] ^= 0x5A;
    const size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    bytes[central + 16] ^= 0x5A;
    writeFile(archive(), bytes);

    const fs::path output = root() / "big.txt";
    testing::internal::CaptureStdout();
    // A CRC can be judged only after all the data has been unpacked, so by then a file may be on
    // disk and has to be removed again. Both the single-entry and the whole-archive path are held
    // to this.
    EXPECT_NE(unzipFirstEntryToFile(archive().c_str(), output.c_str()), 0);
    EXPECT_NE(unzipAllWithProgress(archive().c_str(), target().c_str(), true, nullptr, nullptr), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(target() / "big.txt"));
}

TEST_F(ZipExtract, WholeFolderReportsEveryHundredthEntry)
{
    std::vector<ZipItem> items;
    // Numbered names let the printed lines be matched to positions: of 0 to 249, the entries 0,
    // 100 and 200 are reported, and 50 stands for the silent ones.
    for (int i = 0; i < 250; ++i)
        items.push_back({ "f/" + std::to_string(i), std::to_string(i) });
    ASSERT_TRUE(writeZip(archive(), items));

    testing::internal::CaptureStdout();
    EXPECT_TRUE(unzipAllToFolder(archive().c_str(), target().c_str()));
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_NE(printed.find("Extracting 250 items from " + archive().string() + "...\n"), std::string::npos);
    EXPECT_NE(printed.find("Extracting f/0 (0)\n"), std::string::npos);
    EXPECT_NE(printed.find("Extracting f/100 (100)\n"), std::string::npos);
    EXPECT_NE(printed.find("Extracting f/200 (200)\n"), std::string::npos);
    EXPECT_EQ(printed.find("(50)"), std::string::npos);
    EXPECT_NE(printed.find("Extraction done.   250 files are extracted...\n"), std::string::npos);
    // Reporting is sparse but unpacking is not: all 250 files must be there.
    EXPECT_EQ(folderEntryNames(target() / "f").size(), 250U);

    // With a reporter the final message shows in it.
    RecordingProgress progress;
    const ScopedGlobal reporter(gZipProgress, &progress);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(unzipAllToFolder(archive().c_str(), target().c_str()));
    testing::internal::GetCapturedStdout();
    // The values are entry positions, so the last is 200 and the total of 250 shows up only in the
    // closing message.
    EXPECT_EQ(progress.values, (std::vector<float> { 0, 100, 200 }));
    EXPECT_TRUE(progress.stopped);
    EXPECT_EQ(progress.Message(), "Extraction done.   250 files are extracted...\n");
}

TEST_F(ZipExtract, FolderPathsMadeOnce)
{
    // Three missing levels are made in one call, and the closing slash does no harm. The answer 1
    // means the folder is there afterwards, so asking for an existing one gives 1 as well. An
    // empty path or a file in the way gives 0.
    EXPECT_EQ(makeDirectoryPath((root() / "p" / "q" / "r/").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(root() / "p" / "q" / "r"));
    EXPECT_EQ(makeDirectoryPath((root() / "p" / "q").c_str()), 1);
    EXPECT_EQ(makeDirectoryPath(""), 0);
    writeFile(root() / "file", "x");
    EXPECT_EQ(makeDirectoryPath((root() / "file").c_str()), 0);

    // The last component is taken as a file name and is not made. The leading slash does not lead
    // away from the root given.
    EXPECT_EQ(makeSubdirectories(root().c_str(), "/s/t/name.txt"), 1);
    EXPECT_TRUE(fs::is_directory(root() / "s" / "t"));
    EXPECT_FALSE(fs::exists(root() / "s" / "t" / "name.txt"));
    // "file" is a regular file by now, so no folder can be made below it.
    EXPECT_EQ(makeSubdirectories(root().c_str(), "file/u/v"), 0);
}

} // namespace
