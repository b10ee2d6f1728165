/*
 * Checks the path helpers against plain C buffers and real files in temporary folders. The joining
 * tests fix the exact capacity at which a join is refused, counting the slash and the NUL, while
 * the stat and date tests write a file first and then ask about it and about a missing one. Null
 * paths, a bad descriptor and out-of-range indexes have fixed answers too, which callers can rely
 * on without checking first.
 */
#include "util/files/FilePaths.h"

#include "support/TestSupport.h"

#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace yomira::test;

TEST(FilePaths, JoinPathPutsExactlyOneSlashBetween)
{
    const std::pair<const char*, const char*> cases[]
        = { { "a", "b" }, { "a/", "b" }, { "a", "/b" }, { "a/", "/b" } };
    for (const auto& [folder, name] : cases) {
        char text[16];
        // joinPath extends the folder inside its own buffer, so each case needs a fresh writable
        // copy; makePath below leaves the folder alone and writes to a separate buffer.
        std::strcpy(text, folder);
        EXPECT_STREQ(joinPath(text, sizeof text, name), "a/b") << folder << " + " << name;
        char made[16];
        EXPECT_STREQ(makePath(folder, name, made, sizeof made), "a/b");
    }
    EXPECT_EQ(joinedPath("/usr/share/", "dictd"), "/usr/share/dictd");
}

TEST(FilePaths, JoiningRefusesWhatDoesNotFitWithItsNul)
{
    char made[8];
    // The slash and the NUL count as well: 4 + 1 + 4 + 1 = 10 bytes do not fit in 8, while 3 + 1 +
    // 3 + 1 = 8 just do.
    EXPECT_EQ(makePath("abcd", "efgh", made, 8), nullptr); // lengths add up to the capacity
    EXPECT_STREQ(makePath("abc", "efg", made, 8), "abc/efg");

    // "abc" + "efg" joined needs 8 bytes with the NUL: a 7-byte buffer must refuse.
    char text[8] = "abc";
    EXPECT_EQ(joinPath(text, 7, "efg"), nullptr);
    // A refused join must leave the folder text as it was, which also lets the next call retry
    // from "abc".
    EXPECT_STREQ(text, "abc");
    EXPECT_STREQ(joinPath(text, 8, "efg"), "abc/efg");
}

TEST(FilePaths, FileNamePart)
{
    EXPECT_STREQ(fileNamePart("words.dict"), "words.dict");
    EXPECT_STREQ(fileNamePart("/usr/share/dictd/words.dict"), "words.dict");
    EXPECT_STREQ(fileNamePart("/usr/share/"), "");
    EXPECT_EQ(fileNameOf(nullptr), nullptr);
    EXPECT_STREQ(fileNameOf("a/b"), "b");
}

TEST(FilePaths, AppendFileNameChecksTheWholeLength)
{
    char text[16] = "list/";
    EXPECT_EQ(appendFileName(text, "edict", 16), 1);
    EXPECT_STREQ(text, "list/edict");

    // Only the folder part "list/" would leave room; the whole text does not.
    EXPECT_EQ(appendFileName(text, "123456", 16), 0);
    EXPECT_STREQ(text, "list/edict");
    // "list/edict" has 10 characters, so 10 + 5 + 1 = 16 fits exactly; the six-digit name above
    // needed 17.
    EXPECT_EQ(appendFileName(text, "12345", 16), 1);
    EXPECT_STREQ(text, "list/edict12345");

    char unbounded[32] = "a/";
    // A capacity of 0 switches the length check off, so the caller must know that the buffer is
    // large enough.
    EXPECT_EQ(appendFileName(unbounded, "b", 0), 1);
    EXPECT_STREQ(unbounded, "a/b");
}

TEST(FilePaths, StatFacts)
{
    TempDir dir;
    writeFile(dir.file("five"), "12345");
    const std::string file = dir.file("five").string();
    const std::string folder = dir.path().string();
    const std::string missing = dir.file("missing").string();

    EXPECT_TRUE(fileExists(file.c_str()));
    EXPECT_FALSE(fileExists(missing.c_str()));
    EXPECT_FALSE(fileExists(nullptr));
    EXPECT_EQ(fileSize(file.c_str()), 5);
    // A missing file gives size 0, the same answer as an empty one; fileExists tells them apart.
    EXPECT_EQ(fileSize(missing.c_str()), 0);
    EXPECT_TRUE(pathIsDirectory(folder.c_str()));
    EXPECT_TRUE(isDirectory(folder.c_str()));
    EXPECT_FALSE(isDirectory(file.c_str()));
    EXPECT_FALSE(pathIsDirectory(missing.c_str()));
}

TEST(FilePaths, FileDateStringWritesTheLocalModificationDate)
{
    TempDir dir;
    writeFile(dir.file("dated"), "x");
    const std::string path = dir.file("dated").string();
    struct tm local { };
    local.tm_year = 2012 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 12;
    // With -1, mktime works out itself whether daylight saving time applies. Building the time
    // from local fields keeps the expected date the same in any time zone.
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    const struct timespec times[2] = { { when, 0 }, { when, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    char text[16] = "unchanged";
    EXPECT_EQ(fileDateString(path.c_str(), text), static_cast<int64_t>(when));
    EXPECT_STREQ(text, "Mar 05, 2012");
    // The text buffer is optional: with null the time is still returned. A missing file gives 0.
    EXPECT_EQ(fileDateString(path.c_str(), nullptr), static_cast<int64_t>(when));
    EXPECT_EQ(fileDateString(dir.file("missing").c_str(), text), 0);
}

TEST(FilePaths, HiddenFiles)
{
    EXPECT_TRUE(isHiddenFile("/Users/x/.DS_Store"));
    EXPECT_TRUE(isHiddenFile(".hidden"));
    EXPECT_TRUE(isHiddenFile(nullptr));
    // Only the last component counts, so a visible file inside a hidden folder is not hidden.
    EXPECT_FALSE(isHiddenFile("/a/.b/visible"));
}

TEST(FilePaths, HostByteIndexOnALittleEndianHost)
{
    EXPECT_EQ(hostByteIndex(0), 3);
    EXPECT_EQ(hostByteIndex(1), 2);
    EXPECT_EQ(hostByteIndex(2), 1);
    EXPECT_EQ(hostByteIndex(3), 0);
    // Indexes outside 0 to 3 are treated as 0, not wrapped: 7 gives 3, whereas wrapping it to 3
    // would give 0.
    EXPECT_EQ(hostByteIndex(7), hostByteIndex(0));
    EXPECT_EQ(hostByteIndex(-1), hostByteIndex(0));
}

TEST(FilePaths, LseekCurrent)
{
    TempDir dir;
    writeFile(dir.file("f"), "abcdef");
    const int fd = ::open(dir.file("f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::lseek(fd, 4, SEEK_SET);
    EXPECT_EQ(lseekCurrent(fd), 4);
    ::close(fd);
    EXPECT_EQ(lseekCurrent(-1), -1);
}
