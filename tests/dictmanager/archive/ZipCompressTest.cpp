/*
 * Packs small folder trees made on disk, reads the archive back through minizip with listZip, and
 * compares entry names, sizes, methods, modes, printed lines and return codes with what went in.
 * makeDicts gives three of the tests the same four-item folder, so the expected counts of 4 and 5
 * below follow from its contents. The added count and the progress reporter reach the packing code
 * through globals, not arguments. Standard output is captured around the packing and unpacking
 * calls because they print there. The last two tests need no archive and cover the path helpers
 * and the item count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QStandardPaths>

#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "support/ProgramRun.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace yomira::test;

namespace {

// The match is exact, so a leading slash counts: "/dicts/a.txt" and "dicts/a.txt" are different
// entries. The result points into the caller's vector, which must outlive it and stay unchanged.
const ZipListedEntry* findEntry(const std::vector<ZipListedEntry>& entries, const std::string& name)
{
    for (const ZipListedEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// A folder named dicts: a text file, an archive, a link and a sub-folder.
fs::path makeDicts(const TempDir& root)
{
    const fs::path dicts = root.path() / "dicts";
    fs::create_directories(dicts / "sub");
    // A run of one letter deflates to far less than 5000 bytes, so a compressed size of 5000 tells
    // a stored entry from a deflated one.
    writeFile(dicts / "a.txt", std::string(5000, 'a'));
    writeFile(dicts / "x.zip", std::string(5000, 'z'));
    writeFile(dicts / "sub" / "b.txt", "b");
    fs::create_symlink("a.txt", dicts / "link");
    return dicts;
}

TEST(ZipCompress, FolderEntriesLevelsAndLinks)
{
    TempDir root;
    const fs::path dicts = makeDicts(root);
    const fs::path archive = root.file("dicts.zip");
    RecordingProgress progress;
    const ScopedGlobal reporter(gZipProgress, &progress);

    testing::internal::CaptureStdout();
    ASSERT_EQ(zipCompressPath(dicts.c_str(), archive.c_str(), 9), 1);
    testing::internal::GetCapturedStdout();
    // The four are a.txt, x.zip, link and sub/b.txt. The folders dicts and sub add nothing to the
    // count and get no entries of their own.
    EXPECT_EQ(gZipAddedCount, 4);
    EXPECT_EQ(progress.started, "Compressing 4 items from " + archive.string() + "...");
    EXPECT_EQ(progress.values.back(), 4.0F);

    const std::vector<ZipListedEntry> entries = listZip(archive);
    ASSERT_EQ(entries.size(), 4U);
    const ZipListedEntry* text = findEntry(entries, "/dicts/a.txt");
    const ZipListedEntry* media = findEntry(entries, "/dicts/x.zip");
    const ZipListedEntry* link = findEntry(entries, "/dicts/link");
    // The pointers are dereferenced below, so a missing entry has to end the test here.
    ASSERT_TRUE(text && media && link && findEntry(entries, "/dicts/sub/b.txt"));
    EXPECT_LT(text->compressedSize, 5000U);
    // Already compressed media is stored, whatever level the caller asked for.
    EXPECT_EQ(media->method, 0U);
    EXPECT_EQ(media->compressedSize, 5000U);
    EXPECT_EQ(link->method, 0U);
    // 0170000 masks the file type bits of st_mode, and 0120000 is the type of a symbolic link.
    EXPECT_EQ(link->mode & 0170000, 0120000U);
    // A link's data is its target text, "a.txt", which is 5 bytes, and not the 5000 bytes of the
    // file it points to.
    EXPECT_EQ(link->size, 5U);

    // Unpacked again: the files, and the link as a link.
    const fs::path out = root.path() / "out";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(unzipAllToFolder(archive.c_str(), out.c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(out / "dicts" / "a.txt"), std::string(5000, 'a'));
    EXPECT_EQ(readFile(out / "dicts" / "sub" / "b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(out / "dicts" / "link"));
    EXPECT_EQ(fs::read_symlink(out / "dicts" / "link"), "a.txt");
}

TEST(ZipCompress, AddingToAnArchiveKeepsWhatItHolds)
{
    TempDir root;
    const fs::path dicts = makeDicts(root);
    const fs::path archive = root.file("export.zip");
    writeFile(root.file("user.txt"), "user");

    testing::internal::CaptureStdout();
    // The archive does not exist yet, so the first call has to create it and the second has to
    // append: 4 entries from the folder plus user.txt make 5. A missing source answers 0 and adds
    // nothing.
    EXPECT_EQ(zipAddPath(archive.c_str(), dicts.c_str()), 1);
    EXPECT_EQ(zipAddPath(archive.c_str(), root.file("user.txt").c_str()), 1);
    EXPECT_EQ(zipAddPath(archive.c_str(), root.file("missing").c_str()), 0);
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::vector<ZipListedEntry> entries = listZip(archive);
    EXPECT_EQ(entries.size(), 5U);
    EXPECT_TRUE(findEntry(entries, "/dicts/sub/b.txt"));
    // A single file is listed under its bare name, while entries from a folder start with a slash
    // and the folder's name.
    EXPECT_TRUE(findEntry(entries, "user.txt"));
    EXPECT_NE(printed.find("Compress 4 items from " + dicts.string() + "...\n"), std::string::npos);
    EXPECT_NE(printed.find("Compress " + root.file("user.txt").string() + "...\n"), std::string::npos);

    // Other tools read our archives: Python's zipfile, when it is there, lists the same names.
    if (const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        !python.isEmpty()) {
        const ProgramRun listing = runProgram(python,
            { QStringLiteral("-c"),
                QStringLiteral("import sys, zipfile; "
                               "print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
                QString::fromStdString(archive.string()) },
            60000);
        ASSERT_EQ(listing.exitCode, 0) << listing.err;
        // The script sorts by character code, where '/' comes before the letters, so user.txt is
        // last.
        EXPECT_EQ(listing.out, "/dicts/a.txt\n/dicts/link\n/dicts/sub/b.txt\n/dicts/x.zip\nuser.txt\n");
    }
}

TEST(ZipCompress, CombinePathsStaysBelowTheBuffer)
{
    struct Case {
        std::vector<const char*> parts;
        const char* combined; // null: too big
    };
    // The table below borrows pointers into these two strings, so they must be declared before it
    // and stay unchanged.
    const std::string nearlyFull(1020, 'p');
    const std::string full(1023, 'p');
    // A null result means the call must fail, and an empty one means it must succeed with only the
    // length checked. With "ab" the path would need 1 + 1020 + 1 + 2 = 1024 bytes, one too many,
    // and so would a slash before 1023 letters.
    const std::vector<Case> cases = {
        { { "dicts/", "a" }, "/dicts/a" },
        { { "", "a.txt" }, "/a.txt" },
        { { "/home/me", "/b" }, "/home/me/b" },
        { { nearlyFull.c_str(), "ab" }, nullptr },
        { { nearlyFull.c_str(), "a" }, "" },
        { { full.c_str() }, nullptr },
    };
    for (const Case& c : cases) {
        char buffer[kZipPathCapacity];
        testing::internal::CaptureStderr();
        int result = 0;
        // The parts are passed as a braced list, whose length is fixed in the source, so each
        // number of parts needs its own call.
        switch (c.parts.size()) {
        case 1:
            result = combine_paths(buffer, { c.parts[0] });
            break;
        default:
            result = combine_paths(buffer, { c.parts[0], c.parts[1] });
            break;
        }
        const std::string error = testing::internal::GetCapturedStderr();
        if (!c.combined) {
            EXPECT_EQ(result, 0);
            // A failure leaves an empty string in the buffer, not the start of a path.
            EXPECT_STREQ(buffer, "");
            EXPECT_EQ(error, "combine_paths: path too big\n");
        } else if (*c.combined) {
            EXPECT_EQ(result, 1);
            EXPECT_STREQ(buffer, c.combined);
            EXPECT_EQ(error, "");
        } else {
            // "/" + 1020 + "/" + "a" is 1023 bytes: the last that fits.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(std::strlen(buffer), 1023U);
        }
    }
}

TEST(ZipCompress, PathPartsAndCounts)
{
    char name[kZipPathCapacity];
    // A closing slash does not count as an empty last component.
    lastPathComponentC("/data/Dicts/", name);
    EXPECT_STREQ(name, "Dicts");
    lastPathComponentC("/data/edict.zip", name);
    EXPECT_STREQ(name, "edict.zip");
    lastPathComponentC("plain", name);
    EXPECT_STREQ(name, "plain");

    TempDir root;
    makeDicts(root);
    EXPECT_EQ(countFolderItems((root.path() / "dicts").c_str()), 4);
    // A missing folder answers -1, which cannot be taken for a count.
    EXPECT_EQ(countFolderItems((root.path() / "missing").c_str()), -1);
}

} // namespace
