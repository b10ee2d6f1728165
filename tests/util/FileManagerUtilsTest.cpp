/*
 * Runs the file helpers against real folders, files and links in temporary directories and checks
 * both their results and what is left on disk. Several tests share makeTree, whose links form a
 * cycle and lead outside, so that following one shows up as a wrong size, an extra path or a lost
 * file. The trash and resource tests change the environment or the current folder of the whole
 * process and put them back before they end.
 */
#include "util/files/FileManagerUtils.h"

#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace FileManagerAdditions;
using yomira::test::readFile;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Follows links and drops the file type bits. A path that cannot be read gives 0.
mode_t permissionsOf(const fs::path& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// The permissions a new file or folder gets when it is created with this mode: under a umask of
// 027, 0644 becomes 0640.
mode_t afterUmask(mode_t mode)
{
    // The umask can only be read by setting it, so it is 0 for a moment and then put back. It
    // belongs to the whole process, so no other thread should create files in between.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

// Points HOME, and with it the user's trash, into a temporary folder while it lives.
class TemporaryHome {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional means that HOME was not set, which differs from being set to an empty value.
    explicit TemporaryHome(const fs::path& home)
        : mOld(std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt)
    {
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
    }
    ~TemporaryHome()
    {
        if (mOld)
            setenv("HOME", mOld->c_str(), 1);
        else
            unsetenv("HOME");
    }
    // A copy would restore HOME a second time, possibly while another object still needs its own
    // value.
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::optional<std::string> mOld;
};

TEST(FileManagerUtils, UniqueNamesAreNumberedBeforeTheExtension)
{
    yomira::test::TempDir dir;
    yomira::test::writeFile(dir.file("a.txt"), "");
    yomira::test::writeFile(dir.file("a-1.txt"), "");
    fs::create_directory(dir.file("dir"));
    fs::create_symlink(dir.file("nowhere"), dir.file("link"));

    // a.txt and a-1.txt are both taken, so 2 is the first free number. A free path such as b.txt
    // comes back unchanged.
    EXPECT_EQ(makeUniqueFilePath(qpath(dir.file("a.txt"))), qpath(dir.file("a-2.txt")));
    EXPECT_EQ(makeUniqueFilePath(qpath(dir.file("dir"))), qpath(dir.file("dir-1")));
    EXPECT_EQ(makeUniqueFilePath(qpath(dir.file("b.txt"))), qpath(dir.file("b.txt")));
    // A dangling link is taken: writing there would create its target.
    EXPECT_EQ(makeUniqueFilePath(qpath(dir.file("link"))), qpath(dir.file("link-1")));

    // Together with a-1.txt from above this takes all numbers from 1 to 998. The result is then
    // empty although a-999.txt is free, so 998 is the last number tried.
    for (int i = 2; i < 999; ++i)
        yomira::test::writeFile(dir.file("a-" + std::to_string(i) + ".txt"), "");
    EXPECT_EQ(makeUniqueFilePath(qpath(dir.file("a.txt"))), std::nullopt);
}

// A second download of a packed dictionary keeps the suffix that says what it is.
TEST(FileManagerUtils, UniqueNamesKeepCompoundSuffixesWhole)
{
    yomira::test::TempDir dir;
    // At most two suffix parts stay together: in eng-rus.xdxf.tar.bz2 the number goes before
    // .tar.bz2 and after .xdxf. Letter case does not matter, and the suffix keeps its own
    // spelling, as x.TAR.XZ shows.
    const struct {
        const char* taken;
        const char* unique;
    } cases[] = {
        { "stardict-NAME-2.4.2.tar.gz", "stardict-NAME-2.4.2-1.tar.gz" },
        { "x.tar.bz2", "x-1.tar.bz2" },
        { "x.TAR.XZ", "x-1.TAR.XZ" },
        { "freedict-jpn-eng.dict.dz", "freedict-jpn-eng-1.dict.dz" },
        { "words.idx.gz", "words-1.idx.gz" },
        { "NAME.xdxf.gz", "NAME-1.xdxf.gz" },
        { "eng-rus.xdxf.tar.bz2", "eng-rus.xdxf-1.tar.bz2" },
        { "x.dsl.gz", "x-1.dsl.gz" },
        { "x.dsl.dz", "x-1.dsl.dz" },
        { "x.dic.dz", "x-1.dic.dz" },
        { "words.utf8.zip", "words-1.utf8.zip" },
        { "edict.gz", "edict-1.gz" },
        { "stardict-NAME-2.4.2.gz", "stardict-NAME-2.4.2-1.gz" }, // a version number is no suffix
        { "x.tar", "x-1.tar" },
        { "mytar.gz", "mytar-1.gz" }, // "tar" is no suffix of its own there
        { ".tar.gz", ".tar-1.gz" }, // nothing before the suffix to number
        { "x.tar.gz.download", "x.tar.gz-1.download" },
    };
    for (const auto& c : cases) {
        yomira::test::writeFile(dir.file(c.taken), "");
        EXPECT_EQ(makeUniqueFilePath(qpath(dir.file(c.taken))), qpath(dir.file(c.unique)))
            << c.taken;
    }
    // Counting on works with a compound suffix too: x-1.tar.gz is taken, so 2 follows.
    yomira::test::writeFile(dir.file("x-1.tar.gz"), "");
    yomira::test::writeFile(dir.file("x.tar.gz"), "");
    EXPECT_EQ(makeUniqueFilePath(qpath(dir.file("x.tar.gz"))), qpath(dir.file("x-2.tar.gz")));
}

TEST(FileManagerUtils, HiddenNamesAndFolderCounts)
{
    EXPECT_TRUE(isInvisible(u"/x/.hidden"_s));
    // An exception to the leading dot rule: this name counts as visible.
    EXPECT_FALSE(isInvisible(u"/x/.archive"_s));
    EXPECT_FALSE(isInvisible(u"/x/visible.txt"_s));
    // The trailing '/' is ignored, so the name tested is ".config".
    EXPECT_TRUE(isInvisible(u"/x/.config/"_s));
    EXPECT_FALSE(setInvisible(true, u"/x/visible.txt"_s));

    yomira::test::TempDir dir;
    yomira::test::writeFile(dir.file("a"), "");
    yomira::test::writeFile(dir.file(".DS_Store"), "");
    yomira::test::writeFile(dir.file(".hidden"), "");
    fs::create_directory(dir.file("sub"));
    // The folder has four entries and one of them is not counted. A file or a missing path gives
    // 0, not an error value.
    EXPECT_EQ(countOfFilesInDirectory(qpath(dir.path())), 3);
    EXPECT_EQ(countOfFilesInDirectory(qpath(dir.file("a"))), 0);
    EXPECT_EQ(countOfFilesInDirectory(qpath(dir.file("missing"))), 0);
}

// A folder holding a 10-byte file, a subfolder with a 5-byte file, a link back to the folder
// (a cycle) and a link to a file outside.
void makeTree(const yomira::test::TempDir& dir)
{
    fs::create_directories(dir.file("tree/sub"));
    yomira::test::writeFile(dir.file("tree/ten.txt"), "0123456789");
    yomira::test::writeFile(dir.file("tree/sub/five.dat"), "01234");
    fs::create_directories(dir.file("outside"));
    // Large beside the 15 bytes of the tree, so a size that includes a link target stands out.
    yomira::test::writeFile(dir.file("outside/big.txt"), std::string(1000, 'x'));
    fs::create_directory_symlink(dir.file("tree"), dir.file("tree/sub/cycle"));
    fs::create_symlink(dir.file("outside/big.txt"), dir.file("tree/big-link.txt"));
    fs::create_directory_symlink(dir.file("outside"), dir.file("tree/outside-link"));
}

TEST(FileManagerUtils, SizesCountRegularFilesAndNeverFollowLinks)
{
    yomira::test::TempDir dir;
    makeTree(dir);
    // 10 + 5 bytes; the three links add nothing.
    EXPECT_EQ(pathSize(qpath(dir.file("tree"))), 15);
    // Only folders are measured: a path to a file gives 0 although the file holds 10 bytes.
    EXPECT_EQ(pathSize(qpath(dir.file("tree/ten.txt"))), 0);
    EXPECT_EQ(pathSize(qpath(dir.file("missing"))), 0);
}

TEST(FileManagerUtils, RemovingATreeRemovesLinksNotTheirTargets)
{
    yomira::test::TempDir dir;
    makeTree(dir);
    EXPECT_TRUE(removeDirectoryAtPath(qpath(dir.file("tree"))));
    // symlink_status looks at the entry itself, so even a dangling link left under this name would
    // be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("tree"))));
    EXPECT_EQ(fs::file_size(dir.file("outside/big.txt")), 1000u);
    // Nothing is left to remove, which is reported as a failure.
    EXPECT_FALSE(removeDirectoryAtPath(qpath(dir.file("tree"))));

    // A link named as the folder goes itself; its target stays whole.
    fs::create_directory_symlink(dir.file("outside"), dir.file("alias"));
    EXPECT_TRUE(removeDirectoryAtPath(qpath(dir.file("alias"))));
    EXPECT_TRUE(fs::exists(dir.file("outside/big.txt")));
}

TEST(FileManagerUtils, CreatingEveryMissingFolderAlongAPath)
{
    yomira::test::TempDir dir;
    recursivelyCreateDirectory(qpath(dir.file("x/y/z")));
    EXPECT_TRUE(fs::is_directory(dir.file("x/y/z")));

    // The trailing '/' must not stop the last folder from being made.
    recursivelyCreateDirectory(qpath(dir.file("p/q/")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(fs::is_directory(dir.file("p/q")));
    // Compares all permission bits, so a single group or other bit fails the test.
    EXPECT_EQ(fs::status(dir.file("p/q")).permissions() & fs::perms::all, fs::perms::owner_all);

    yomira::test::writeFile(dir.file("file"), "");
    // A regular file stands where a folder is needed, so nothing can be made below it.
    recursivelyCreateDirectory(qpath(dir.file("file/sub")));
    EXPECT_FALSE(fs::exists(dir.file("file/sub")));
}

TEST(FileManagerUtils, TrashKeepsEarlierFilesOfTheSameNameAndStaysPrivate)
{
    yomira::test::TempDir dir;
    // A new account: no data folder yet. Qt 6.4 alone would trash into the current folder.
    const TemporaryHome home(dir.file("home"));
    // Lies below the temporary home, so that the files and the trash are on the same file system.
    const fs::path work = dir.file("home/work");
    fs::create_directories(work);
    // The current folder is moved to work so that a trash made there by mistake would show up as
    // work/files, which is checked at the end. The checks in between use EXPECT, because an ASSERT
    // that fails would return before the old folder is restored.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(qpath(work));

    // A path that does not exist counts as success.
    EXPECT_TRUE(trashFileAtPath(qpath(work / "missing.txt")));
    yomira::test::writeFile(work / "f.txt", "first");
    EXPECT_TRUE(trashFileAtPath(qpath(work / "f.txt")));
    yomira::test::writeFile(work / "f.txt", "second");
    EXPECT_TRUE(trashFileAtPath(qpath(work / "f.txt")));
    EXPECT_FALSE(fs::exists(work / "f.txt"));

    // Asked while HOME still points to the temporary folder.
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    const QStringList trashed = QDir(trash + u"/files"_s).entryList(QDir::Files);
    // Both files were named f.txt, so the second must have been given another name in the trash.
    EXPECT_EQ(trashed.size(), 2) << trashed.join(u' ').toStdString();
    EXPECT_EQ(QFileInfo(trash).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    EXPECT_FALSE(fs::exists(work / "files"));
    QDir::setCurrent(previousFolder);
}

TEST(FileManagerUtils, ValidFilesByExtensionType)
{
    // Strings are compared without regard to case, and an invalid QVariant accepts any name. In a
    // list one matching entry is enough and the number 3 does no harm, but a lone number accepts
    // nothing.
    EXPECT_TRUE(CatalogReader::validFile(u"a.txt"_s, u"TXT"_s));
    EXPECT_FALSE(CatalogReader::validFile(u"a.txt"_s, u"dz"_s));
    EXPECT_TRUE(CatalogReader::validFile(u"a"_s, QVariant()));
    EXPECT_TRUE(CatalogReader::validFile(u"b.DZ"_s, QStringList { u"idx"_s, u"dz"_s }));
    EXPECT_TRUE(CatalogReader::validFile(u"b.idx"_s, QVariantList { 3, u"idx"_s }));
    EXPECT_FALSE(CatalogReader::validFile(u"a.txt"_s, 42));
}

TEST(FileManagerUtils, CatalogListsVisibleNamesInsideHiddenFoldersWithoutFollowingLinks)
{
    yomira::test::TempDir dir;
    makeTree(dir);
    fs::create_directories(dir.file("tree/.cache"));
    yomira::test::writeFile(dir.file("tree/.cache/inner.txt"), "");
    yomira::test::writeFile(dir.file("tree/.secret.txt"), "");
    const QString root = qpath(dir.file("tree"));

    // The list is compared unsorted, so its order is part of the check. The folder .cache is
    // entered although it is hidden, while .secret.txt is left out. big-link.txt is listed as a
    // link, and big.txt is missing because outside-link is not entered.
    EXPECT_EQ(CatalogReader::catalogAtPath(root, u"txt"_s, 0),
        (QStringList {
            root + u"/.cache/inner.txt"_s, root + u"/big-link.txt"_s, root + u"/ten.txt"_s }));
    // The last argument caps the number of paths; 0 sets no cap, as the other calls show.
    EXPECT_EQ(CatalogReader::catalogAtPath(root, u"txt"_s, 2)->size(), 2);
    // Without a type, folders and links are listed as well, but .cache itself stays out.
    EXPECT_EQ(CatalogReader::catalogAtPath(root, QVariant(), 0),
        (QStringList { root + u"/.cache/inner.txt"_s, root + u"/big-link.txt"_s,
            root + u"/outside-link"_s, root + u"/sub"_s, root + u"/sub/cycle"_s,
            root + u"/sub/five.dat"_s, root + u"/ten.txt"_s }));
    // No match gives an empty list, while a missing folder or a path to a file gives no list at
    // all.
    EXPECT_EQ(CatalogReader::catalogAtPath(root, u"none"_s, 0), QStringList());
    EXPECT_EQ(
        CatalogReader::catalogAtPath(qpath(dir.file("missing")), QVariant(), 0), std::nullopt);
    EXPECT_EQ(CatalogReader::catalogAtPath(root + u"/ten.txt"_s, QVariant(), 0), std::nullopt);
}

TEST(FileManagerUtils, ResourcesComeFromTheEnvironmentOrTheNearestShareFolder)
{
    // A null array means that the variable was not set. In that case it simply stays unset at the
    // end.
    const QByteArray old = qgetenv("YOMIRA_RESOURCES");
    qputenv("YOMIRA_RESOURCES", "/opt/yomira-test");
    // The path comes back with a '/' at its end, which the variable did not have.
    EXPECT_EQ(resourcesPath(), u"/opt/yomira-test/"_s);
    qunsetenv("YOMIRA_RESOURCES");
    // The tests run from the build tree, whose share/yomira the build creates.
    const QString found = resourcesPath();
    EXPECT_TRUE(found.endsWith(u"/share/yomira/"_s)) << found.toStdString();
    EXPECT_TRUE(QFileInfo(found).isDir());
    if (!old.isNull())
        qputenv("YOMIRA_RESOURCES", old);
}

TEST(FileManagerUtils, DirectoryTestsAndUrlParents)
{
    yomira::test::TempDir dir;
    yomira::test::writeFile(dir.file("file"), "");
    EXPECT_FALSE(directoryExistsAtPath(u""_s));
    EXPECT_FALSE(directoryExistsAtPath(qpath(dir.file("file"))));
    EXPECT_TRUE(directoryExistsAtPath(qpath(dir.path())));
    EXPECT_TRUE(isDirectoryPath(qpath(dir.path())));

    using CarbonUtilities::URLByDeletingLastPathComponent;
    // A trailing '/' on the input makes no difference: c and c/ both have /a/b/ as parent. A query
    // survives the cut.
    EXPECT_EQ(URLByDeletingLastPathComponent(QUrl(u"file:///a/b/c"_s)), QUrl(u"file:///a/b/"_s));
    EXPECT_EQ(URLByDeletingLastPathComponent(QUrl(u"file:///a/b/c/"_s)), QUrl(u"file:///a/b/"_s));
    EXPECT_EQ(URLByDeletingLastPathComponent(QUrl(u"https://x.org/d/e.html?q=1"_s)),
        QUrl(u"https://x.org/d/?q=1"_s));
}

} // namespace

TEST(FileManagerUtils, CreatePathWithFileMakesFoldersAndAnEmptyFile)
{
    yomira::test::TempDir dir;
    EXPECT_TRUE(createPathWithFile(qpath(dir.file("a.txt")))); // folders all exist
    EXPECT_TRUE(fs::is_regular_file(dir.file("a.txt")));
    EXPECT_EQ(fs::file_size(dir.file("a.txt")), 0u);
    // The expected mode goes through the umask, so the test does not depend on the settings of the
    // account that runs it.
    EXPECT_EQ(permissionsOf(dir.file("a.txt")), afterUmask(0644));

    EXPECT_TRUE(createPathWithFile(qpath(dir.file("x/y/z.plist"))));
    EXPECT_TRUE(fs::is_regular_file(dir.file("x/y/z.plist")));
    EXPECT_EQ(permissionsOf(dir.file("x/y")), afterUmask(0755));

    // An existing file counts as success and must keep its content.
    yomira::test::writeFile(dir.file("kept.txt"), "content");
    EXPECT_TRUE(createPathWithFile(qpath(dir.file("kept.txt"))));
    EXPECT_EQ(readFile(dir.file("kept.txt")), "content");

    EXPECT_TRUE(createPathWithFile(qpath(dir.file("folder/")))); // a trailing '/' names a folder
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    // Doubled slashes act as one and make no folder with an empty name.
    EXPECT_TRUE(createPathWithFile(qpath(dir.path()) + u"//double//b.txt"_s));
    EXPECT_TRUE(fs::is_regular_file(dir.file("double/b.txt")));
    EXPECT_FALSE(createPathWithFile(QString()));
}

TEST(FileManagerUtils, CreatePathWithFileReportsWhatItCannotMake)
{
    yomira::test::TempDir dir;
    yomira::test::writeFile(dir.file("file.txt"), "x");
    fs::create_symlink(dir.file("target.txt"), dir.file("dangling"));
    // Has to exist before the calls below, whose messages it collects.
    MessageCapture messages;

    // file.txt is a regular file, so no folder can be made below it.
    EXPECT_FALSE(createPathWithFile(qpath(dir.file("file.txt/sub/z.txt"))));
    // A dangling link is not written through.
    EXPECT_FALSE(createPathWithFile(qpath(dir.file("dangling"))));
    EXPECT_FALSE(fs::exists(dir.file("target.txt")));

    // One message for each failure, in call order. The first names the folder that failed, and no
    // second message follows about z.txt.
    EXPECT_EQ(messages.lines(),
        (QStringList { u"Could not create directory at "_s + qpath(dir.file("file.txt/sub")),
            u"Could not create file at "_s + qpath(dir.file("dangling")) }));
}
