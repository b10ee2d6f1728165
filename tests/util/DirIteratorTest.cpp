/*
 * Walks small folder trees with CDirIterator and checks which paths come out, in what order and
 * when the walk ends. walk() collects paths until Next stops returning 0, and sorted() frees the
 * comparisons from the order in which the file system lists entries. The fixture builds a new tree
 * for each test, with a hidden file and a hidden folder that must not show up.
 */
#include "util/files/DirIterator.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> walk(const std::string& path, bool recursive)
{
    CDirIterator walker(path, recursive);
    std::vector<std::string> paths;
    std::string next;
    while (walker.Next(next) == 0)
        paths.push_back(next);
    return paths;
}

// Works on a copy, so the caller's list keeps the order of the walk for position checks.
std::vector<std::string> sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// a.txt, .hidden, sub/b.txt, sub/deep/c.txt, sub/.secret/d.txt
class DirIteratorTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir.file("sub/deep"));
        fs::create_directories(dir.file("sub/.secret"));
        yomira::test::writeFile(dir.file("a.txt"), "a");
        yomira::test::writeFile(dir.file(".hidden"), "h");
        yomira::test::writeFile(dir.file("sub/b.txt"), "b");
        yomira::test::writeFile(dir.file("sub/deep/c.txt"), "c");
        yomira::test::writeFile(dir.file("sub/.secret/d.txt"), "d");
    }
    std::string root() const { return dir.path().string(); }

    yomira::test::TempDir dir;
};

} // namespace

TEST_F(DirIteratorTest, RecursiveWalkListsFoldersBeforeTheirContents)
{
    // The root is passed with a trailing '/', which must not be doubled in the results.
    const std::vector<std::string> paths = walk(root() + "/", true);
    const std::vector<std::string> expected { root() + "/a.txt", root() + "/sub",
        root() + "/sub/b.txt", root() + "/sub/deep", root() + "/sub/deep/c.txt" };
    EXPECT_EQ(sorted(paths), expected); // single '/' before each name, hidden names skipped

    // Position of a path in the unsorted walk. A path that is absent gives paths.size(), so the
    // equality check above has to cover presence.
    const auto at = [&](const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) - paths.begin();
    };
    EXPECT_LT(at(root() + "/sub"), at(root() + "/sub/b.txt"));
    EXPECT_LT(at(root() + "/sub"), at(root() + "/sub/deep/c.txt"));
    EXPECT_LT(at(root() + "/sub/deep"), at(root() + "/sub/deep/c.txt"));
}

TEST_F(DirIteratorTest, FlatWalkNamesSubfoldersWithoutEnteringThem)
{
    EXPECT_EQ(sorted(walk(root(), false)),
        (std::vector<std::string> { root() + "/a.txt", root() + "/sub" }));
}

TEST_F(DirIteratorTest, EndsAtOnceWhenTheFolderCannotBeOpened)
{
    // A missing folder, a regular file and an empty path all end the walk. The second call must
    // fail like the first, and the output string keeps its old value.
    for (const std::string& path : { root() + "/missing", root() + "/a.txt", std::string() }) {
        CDirIterator walker(path, true);
        std::string next = "untouched";
        EXPECT_EQ(walker.Next(next), -1) << path;
        EXPECT_EQ(walker.Next(next), -1) << path;
        EXPECT_EQ(next, "untouched");
    }
}

TEST_F(DirIteratorTest, LinksAreListedButNeverEntered)
{
    // A cycle back to the root, and a way out of the folder.
    fs::create_directory_symlink(dir.path(), dir.file("sub/loop"));
    yomira::test::TempDir outside;
    yomira::test::writeFile(outside.file("secret.txt"), "s");
    fs::create_directory_symlink(outside.path(), dir.file("out"));

    // Both links appear once as entries. Entering them would add out/secret.txt or paths below
    // sub/loop.
    const std::vector<std::string> expected { root() + "/a.txt", root() + "/out", root() + "/sub",
        root() + "/sub/b.txt", root() + "/sub/deep", root() + "/sub/deep/c.txt",
        root() + "/sub/loop" };
    EXPECT_EQ(sorted(walk(root(), true)), expected);
}

TEST(DirIterator, WalksTheRootFolder)
{
    // "/" already ends with the separator, so adding another before a name would give "//usr". The
    // check relies on the machine having a /usr folder.
    const std::vector<std::string> paths = walk("/", false);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/usr"), paths.end());
    for (const std::string& path : paths) // "/name", never "//name"
        EXPECT_TRUE(path.size() > 1 && path[0] == '/' && path[1] != '/') << path;
}
