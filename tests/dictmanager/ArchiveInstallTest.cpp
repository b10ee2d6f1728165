/*
 * Installs dictionaries from archives and downloads, and checks what ends up on disk, in the
 * center's list and in the alerts shown. Archives are made in a work folder and placed in a
 * separate downloads folder, then handed to the install functions, to DownloadInstaller or, for
 * whole downloads, to a DownloadCenter fed by a loopback server. The same dictionary is often sent
 * along several routes, and the routes have to end alike. Exact folder listings are compared, so a
 * leftover unpacking folder or an extra file fails a test as surely as a missing dictionary does.
 */
#include "dictmanager/install/ArchiveInstall.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "DictCenterSupport.h"
#include "RawTar.h"
#include "dictmanager/downloads/DownloadCenter.h"
#include "dictmanager/install/DictionaryFileInstall.h"
#include "dictmanager/install/DownloadInstaller.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/files/Bzip2Data.h"
#include "util/process/Defaults.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The "wordcount=" of a StarDict ".ifo" file; -1 without one.
int ifoWordCount(const fs::path& ifo)
{
    // The prefix is 10 characters long, so "wordcount=2" gives 2. The first such line decides, and
    // a value without digits would make std::stoi throw.
    std::ifstream in(ifo);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("wordcount="))
            return std::stoi(line.substr(10));
    }
    return -1;
}

// The folders that installs of the archive unpacked into and left in the temporary folder.
QStringList unpackingFolders(const QString& archive)
{
    // Looks in the parent of the archive's temporary folder for directories named after it with
    // "-" and a suffix. Folders of earlier runs match as well, so callers compare before and after
    // instead of expecting none.
    const QFileInfo folder(archiveTempFolder(archive));
    return folder.dir().entryList({ folder.fileName() + QStringLiteral("-*") }, QDir::Dirs);
}

// A small XDXF dictionary of the public repository's layout.
std::string smallXdxf()
{
    // Installs are compared with this text byte for byte, so it also shows that unpacking changed
    // nothing.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
           "<xdxf lang_from=\"ENG\" lang_to=\"RUS\" format=\"visual\">\n"
           "<full_name>English-Russian</full_name>\n"
           "<ar><k>cat</k>\xD0\xBA\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0</ar>\n"
           "<ar><k>dog</k>\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0</ar>\n"
           "</xdxf>\n";
}

class ArchiveInstall : public CenterTest {
protected:
    // freedict-eng-rus converted by the project's converter into work/<name>/.
    std::optional<fs::path> convertedFreedict()
    {
        // Empty when a data file is missing, when the converter fails and when it leaves no
        // folder; the tests skip in all three cases.
        const auto index = realDataFile("freedict-eng-rus.index");
        const auto data = realDataFile("freedict-eng-rus.dict.dz");
        if (!index || !data)
            return std::nullopt;
        if (!runTool(QStringLiteral(YOMIRA_DICTD2STARDICT_PROGRAM),
                { qpath(*index), qpath(*data), qpath(mWork.path()) }))
            return std::nullopt;
        // Takes the first folder found, and the order of a directory iterator is unspecified. So
        // this has to be called while the work folder holds no other directory.
        for (const auto& entry : fs::directory_iterator(mWork.path())) {
            if (entry.is_directory())
                return entry.path();
        }
        return std::nullopt;
    }

    // Kept apart from the downloads so that a listing of the downloads folder shows just the
    // archives and whatever an install added beside them.
    TempDir mWork;
    TempDir mDownloads;
};

} // namespace

TEST_F(ArchiveInstall, AStarDictArchiveInstallsAsOneFolderWhetherPackedInOneOrLoose)
{
    const std::optional<fs::path> converted = convertedFreedict();
    if (!converted)
        GTEST_SKIP() << "freedict-eng-rus is missing: run scripts/setup.sh";
    const std::string name = converted->filename().string();
    std::string ifoName;
    std::vector<std::string> loose;
    for (const auto& entry : fs::directory_iterator(*converted)) {
        loose.push_back(entry.path().filename().string());
        if (entry.path().extension() == ".ifo")
            ifoName = entry.path().filename().string();
    }
    // The name without its four characters ".ifo"; loose files have no folder of their own, so the
    // installed folder is named after it.
    const std::string base = ifoName.substr(0, ifoName.size() - 4);

    const struct {
        const char* archive;
        bool packedInAFolder;
    } cases[] = { { "stardict-eng-rus.tar.bz2", true }, { "stardict-loose.tar.xz", false } };
    for (const auto& c : cases) {
        const fs::path archive = mDownloads.file(c.archive);
        // Packed from the parent, the archive holds one folder; packed from inside, its files lie
        // at the top. The contents are otherwise the same.
        ASSERT_TRUE(c.packedInAFolder ? makeTar(archive, mWork.path(), { name })
                                      : makeTar(archive, *converted, loose));
        ASSERT_TRUE(installStarDictArchive(center(), qpath(archive))) << c.archive;
        const fs::path installed = dicts() / "stardict" / (c.packedInAFolder ? name : base);
        ASSERT_TRUE(fs::exists(installed / ifoName)) << c.archive;
        ASSERT_EQ(center().countDicts(), 1) << c.archive;
        // The entry count has to match what the installed ".ifo" file states, so a dictionary that
        // is merely listed but cut short would fail.
        EXPECT_EQ(center().getDict(0)->GetEntryCount(), ifoWordCount(installed / ifoName));
        EXPECT_EQ(folderEntryNames(dicts() / "stardict"),
            std::vector<std::string> { installed.filename() })
            << "no unpacking folder left";
        // Takes the dictionary off the disk and off the list, so the second case starts empty and
        // its count of 1 is its own.
        fs::remove_all(installed);
        center().deleteDictAtIndex(0);
    }
}

TEST_F(ArchiveInstall, CancellingTheReplaceQuestionLeavesTheInstalledDictionary)
{
    const std::optional<fs::path> converted = convertedFreedict();
    if (!converted)
        GTEST_SKIP() << "freedict-eng-rus is missing: run scripts/setup.sh";
    const std::string name = converted->filename().string();
    const fs::path archive = mDownloads.file(name + ".tar.bz2");
    ASSERT_TRUE(makeTar(archive, mWork.path(), { name }));
    ASSERT_TRUE(installStarDictArchive(center(), qpath(archive)));
    const fs::path installed = dicts() / "stardict" / name;
    // A folder's modification time changes when an entry in it is added or removed, so an
    // unchanged stamp shows that the installed files were not swapped.
    const auto stamp = fs::last_write_time(installed);

    // Each routine that finds the dictionary there asks; "Cancel" stops it.
    bridge->alerts.clear();
    // The answer is set before each of the three calls, so each finds a "Cancel" waiting.
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(installStarDictArchive(center(), qpath(archive)));
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(installDictionaryArchive(center(), qpath(archive)));
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(installStarDictFiles(center(), qpath(*converted)));
    // One question for each call and nothing more: a cancelled install does not add a failure
    // message.
    EXPECT_EQ(bridge->alerts.size(), 3u);
    EXPECT_EQ(fs::last_write_time(installed), stamp);
    EXPECT_EQ(center().countDicts(), 1);

    // "Replace" is asked once.
    bridge->alerts.clear();
    // No answer is prepared for this install; it succeeds on the reply the bridge gives by itself.
    ASSERT_TRUE(installStarDictArchive(center(), qpath(archive)));
    EXPECT_EQ(bridge->messages().filter(QStringLiteral("already installed")).size(), 1);
    EXPECT_EQ(center().countDicts(), 1);

    // The largest-file install asks before replacing a dictionary of that name.
    fs::create_directories(mWork.file("words"));
    // Two entries in the archive against one in the installed file of the same name, so the text
    // read back at the end tells whether it was overwritten.
    writeFile(mWork.file("words/animals.txt"), "cat\tkoshka\ndog\tsobaka\n");
    writeFile(dicts() / "animals.txt", "cat\tkoshka\n");
    const fs::path words = mDownloads.file("words.tar");
    ASSERT_TRUE(makeTar(words, mWork.path(), { "words" }));
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(installDictionaryArchive(center(), qpath(words)));
    EXPECT_EQ(readFile(dicts() / "animals.txt"), "cat\tkoshka\n");
}

TEST_F(ArchiveInstall, AnXdxfArchiveInstallsItsMemberUnderItsFolderName)
{
    // The member's own name says nothing about the dictionary, so the folder gives the name:
    // "eng-rus/dict.xdxf" is installed as "eng-rus.xdxf". The second file has to be left out.
    fs::create_directories(mWork.file("eng-rus"));
    writeFile(mWork.file("eng-rus/dict.xdxf"), smallXdxf());
    writeFile(mWork.file("eng-rus/ABOUT"), "about\n");
    const fs::path archive = mDownloads.file("comn_dict_eng-rus.tar.bz2");
    ASSERT_TRUE(makeTar(archive, mWork.path(), { "eng-rus/dict.xdxf", "eng-rus/ABOUT" }));

    // From the repository, by the member reader; chosen in the panel, through tar.
    const struct {
        const char* route;
        std::function<bool()> install;
    } routes[] = {
        { "download",
            [&] {
                return DownloadInstaller(center()).handleXDXF(
                    qpath(archive), QStringLiteral("comn_dict_eng-rus.tar.bz2"));
            } },
        { "archive", [&] { return installDictionaryArchive(center(), qpath(archive)); } },
    };
    for (const auto& route : routes) {
        // Read before the install, because folders left by other runs may match as well.
        const QStringList unpackedBefore = unpackingFolders(qpath(archive));
        ASSERT_TRUE(route.install()) << route.route;
        EXPECT_EQ(readFile(dicts() / "eng-rus.xdxf"), smallXdxf()) << route.route;
        // The second route runs with the first one's dictionary in place, and still one entry has
        // to be listed.
        EXPECT_EQ(listed(), std::vector<std::string> { "eng-rus.xdxf" }) << route.route;
        // The unpacked archive does not outlive the install.
        EXPECT_EQ(unpackingFolders(qpath(archive)), unpackedBefore) << route.route;
        EXPECT_EQ(folderEntryNames(mDownloads.path()),
            std::vector<std::string> { "comn_dict_eng-rus.tar.bz2" })
            << route.route << ": nothing unpacked beside the download";
    }
}

TEST_F(ArchiveInstall, MalformedArchivesInstallNothingOutsideTheirFolder)
{
    // A member leaving the folder: tar refuses it, the archive fails.
    RawTar evil;
    evil.add("../evil", "outside\n");
    // A good member follows the one that leaves the folder. It must not be installed either, since
    // the archive fails as a whole.
    evil.add("eng-rus/dict.xdxf", smallXdxf());
    const fs::path evilTar = mDownloads.file("evil.tar.bz2");
    writeFile(evilTar, BZIP::compressBzip2(QByteArray::fromStdString(evil.bytes()))->toStdString());
    EXPECT_FALSE(installDictionaryArchive(center(), qpath(evilTar)));
    EXPECT_FALSE(installStarDictArchive(center(), qpath(evilTar)));
    // The three places where "../evil" could land, depending on the folder it is unpacked in.
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "evil"));
    EXPECT_FALSE(fs::exists(dicts() / "evil"));
    EXPECT_FALSE(fs::exists(dicts().parent_path() / "evil"));
    EXPECT_EQ(center().countDicts(), 0);

    // Links are dropped: the largest file is the dictionary, not what a link points at.
    RawTar links;
    // Only 11 bytes long, so a link that was followed to a bigger file would win the choice of the
    // largest one.
    links.add("d/words.txt", "cat\tkoshka\n");
    links.addLink("d/passwd", "/etc/passwd");
    links.addLink("d/etc", "/etc");
    const fs::path linksTar = mDownloads.file("links.tar");
    writeFile(linksTar, links.bytes());
    EXPECT_TRUE(installDictionaryArchive(center(), qpath(linksTar)));
    EXPECT_EQ(listed(), std::vector<std::string> { "words.txt" });

    // Broken compression and plain junk.
    const fs::path junk = mDownloads.file("junk.tar.bz2");
    // Starts with the signature of a bzip2 stream, but no valid data follows, so decompression has
    // to fail.
    writeFile(junk, "BZh9 not really");
    EXPECT_FALSE(installDictionaryArchive(center(), qpath(junk)));
    // This file was not written: a missing archive fails in the same way as a broken one.
    EXPECT_FALSE(installDictionaryArchive(center(), qpath(mDownloads.file("none.zip"))));
    // The dictionary installed from the archive with links is still the sole entry, so the failed
    // installs neither added nor removed anything.
    EXPECT_EQ(listed(), std::vector<std::string> { "words.txt" });

    // A download from the XDXF repository that installs nothing says why.
    RawTar noXdxf;
    // A sound archive without an ".xdxf" member, so unpacking works and the search for the
    // dictionary fails.
    noXdxf.add("eng-rus/ABOUT", "about\n");
    writeFile(mDownloads.file("about.tar.bz2"),
        BZIP::compressBzip2(QByteArray::fromStdString(noXdxf.bytes()))->toStdString());
    writeFile(mDownloads.file("words.xdxf-1.gz"), "as earlier versions named a second download");
    const struct {
        const char* stored;
        const char* why;
    } unusable[] = {
        { "junk.tar.bz2", "The archive could not be unpacked." },
        { "about.tar.bz2", "The archive holds no XDXF dictionary." },
        { "words.xdxf-1.gz", "It is neither an XDXF file nor an XDXF archive." },
    };
    for (const auto& c : unusable) {
        // Cleared for each case, because the messages are compared as a whole list: exactly one is
        // expected.
        bridge->alerts.clear();
        const QString name = QString::fromLatin1(c.stored);
        const QString stored = qpath(mDownloads.file(c.stored));
        EXPECT_FALSE(DownloadInstaller(center()).handleDictionary(
            QUrl(QStringLiteral("http://downloads.sourceforge.net/xdxf/%1").arg(name)), stored));
        // Both arguments go in with one arg() call, so a "%" in the name would not be taken for a
        // placeholder. For the second case the text reads "Fail to install 'about.tar.bz2'
        // dictionary. The archive holds no XDXF dictionary."
        EXPECT_EQ(bridge->messages(),
            QStringList { QStringLiteral("Fail to install '%1' dictionary. %2")
                              .arg(name, QString::fromLatin1(c.why)) })
            << c.stored;
    }
    EXPECT_EQ(listed(), std::vector<std::string> { "words.txt" });
}

// A packed download is unpacked apart and installed, the browser's ".xdxf.gz" (kept packed as
// the server sent it) as well as an EDICT ".gz"; a file of the unpacked name in the downloads
// folder stays the user's, and nothing is added there.
TEST_F(ArchiveInstall, PackedDownloadsUnpackApartAndInstall)
{
    writeFile(mWork.file("edict"), eucJp("猫 [ねこ] /cat/\n犬 [いぬ] /dog/\n"));
    writeFile(mWork.file("words.xdxf"), smallXdxf());
    for (const char* name : { "edict", "words.xdxf" }) {
        // The packed copies are made in the work folder, so the downloads folder receives just the
        // ".gz" files.
        ASSERT_TRUE(gzipFile(mWork.file(name)));
        fs::copy_file(
            mWork.file(std::string(name) + ".gz"), mDownloads.file(std::string(name) + ".gz"));
    }
    // Has the name that "edict.gz" unpacks to. Unpacking beside the download would overwrite it,
    // which the comparison at the end would show.
    writeFile(mDownloads.file("edict"), "the user's own file\n");
    // A dictd file kept packed by the browser once more.
    const std::string dictd = "\x1F\x8B dictd data";
    writeFile(mWork.file("words.dic.dz"), dictd);
    ASSERT_TRUE(gzipFile(mWork.file("words.dic.dz")));
    fs::copy_file(mWork.file("words.dic.dz.gz"), mDownloads.file("words.dic.dz.gz"));
    DownloadInstaller downloads(center());
    const struct {
        const char* url;
        const char* path;
        const char* installed;
    } cases[] = {
        { "http://ftp.edrdg.org/pub/Nihongo/edict.gz", "edict.gz", "edict" },
        { "http://downloads.sourceforge.net/xdxf/words.xdxf.gz", "words.xdxf.gz", "words.xdxf" },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(downloads.handleDictionary(QUrl(c.url), qpath(mDownloads.file(c.path))))
            << c.url;
        EXPECT_TRUE(fs::exists(dicts() / c.installed)) << c.url;
    }
    EXPECT_EQ(readFile(dicts() / "words.xdxf"), smallXdxf());
    // The dictd file reaches the dictionaries unpacked; as it holds no dictionary, the user is
    // told so rather than left without a word.
    bridge->alerts.clear();
    // The result is false although the file was put in the dictionaries folder, as the next line
    // shows; the result tells whether a dictionary came of it, not whether a file was written.
    EXPECT_FALSE(downloads.handleDictionary(
        QUrl("http://example.org/words.dic.dz.gz"), qpath(mDownloads.file("words.dic.dz.gz"))));
    EXPECT_EQ(readFile(dicts() / "words.dic.dz"), dictd);
    EXPECT_EQ(bridge->messages().filter(QStringLiteral("words.dic.dz")).size(), 1)
        << bridge->messages().join(u'|').toStdString();
    EXPECT_EQ(readFile(mDownloads.file("edict")), "the user's own file\n");
    // The user's file and the three packed downloads, with no unpacked file beside them.
    EXPECT_EQ(folderEntryNames(mDownloads.path()),
        (std::vector<std::string> { "edict", "edict.gz", "words.dic.dz.gz", "words.xdxf.gz" }));
    EXPECT_EQ(center().countDicts(), 2) << "the dictd file holds no dictionary of its own";
}

// A StarDict archive clicked in a page installs as the install command installs the same file:
// from the EDICT archive's host too, where its "stardict" name is also an EDICT glossary's, and
// packed with gzip as the repositories serve it.
TEST_F(ArchiveInstall, ADownloadedStarDictArchiveInstallsAsTheInstallCommandDoes)
{
    // Three different names, so the installs stand side by side and none replaces another.
    const char* const names[] = { "stardict-edict-host", "stardict-listing", "stardict-chosen" };
    for (const char* name : names) {
        writeStarDict(mWork.file(name), name, { { "cat", "koshka" }, { "dog", "sobaka" } });
        ASSERT_TRUE(
            makeTar(mDownloads.file(std::string(name) + ".tar.gz"), mWork.path(), { name }));
    }
    DownloadInstaller downloads(center());
    // The first address is on the EDICT archive's host, the second is a local listing, and the
    // third route skips the downloader and gives the file to the install command. The order of the
    // rows is also the order expected from listed().
    const struct {
        const char* name;
        std::function<bool(const QString& path)> install;
    } routes[] = {
        { names[0],
            [&](const QString& path) {
                return downloads.handleDictionary(
                    QUrl("http://ftp.edrdg.org/pub/Nihongo/stardict-edict-host.tar.gz"), path);
            } },
        { names[1],
            [&](const QString& path) {
                return downloads.handleDictionary(
                    QUrl("http://127.0.0.1:8000/stardict/stardict-listing.tar.gz"), path);
            } },
        { names[2],
            [&](const QString& path) {
                return installDictionaryFile(center(), { path, Encoding::DetectAutomatically, {} });
            } },
    };
    for (const auto& route : routes) {
        EXPECT_TRUE(route.install(qpath(mDownloads.file(std::string(route.name) + ".tar.gz"))))
            << route.name;
        // A dictionary "x" has to end up as stardict/x/x.ifo, whichever route it took.
        const fs::path ifo = dicts() / "stardict" / route.name / (std::string(route.name) + ".ifo");
        EXPECT_TRUE(fs::exists(ifo)) << route.name;
    }
    EXPECT_EQ(listed(),
        (std::vector<std::string> {
            "stardict-edict-host.dict", "stardict-listing.dict", "stardict-chosen.dict" }));
    // One folder and no file beside it: a tar taken for a word list would have left an entry here.
    EXPECT_EQ(folderEntryNames(dicts()), std::vector<std::string> { "stardict" })
        << "no dictionary made of the tar itself";
}

// A tar is told by its content whatever its name: a second download as earlier versions named
// it ("x.tar-1.gz"), or a file with no tar's name at all, installs exactly as the first download
// did, through the install command and the download installer alike.
TEST_F(ArchiveInstall, ATarToldByItsContentInstallsAsTheFirstDownloadDid)
{
    // Packed as the StarDict pages pack them: a versioned folder of the dictionary's files.
    const std::string name = "stardict-NAME-2.4.2";
    writeStarDict(mWork.file(name), "NAME", { { "cat", "koshka" }, { "dog", "sobaka" } });
    for (const char* packing : { ".tar", ".tar.gz", ".tar.bz2", ".tar.xz" })
        ASSERT_TRUE(makeTar(mWork.file(name + packing), mWork.path(), { name })) << packing;
    const fs::path installed = dicts() / "stardict" / name;
    // Run after the first install and again after each later one, so every repeat has to leave the
    // same state: one dictionary, one folder and no other entry.
    const auto installedAsTheFirst = [&](const std::string& label) {
        EXPECT_TRUE(fs::exists(installed / "NAME.ifo")) << label;
        EXPECT_EQ(listed(), std::vector<std::string> { "NAME.dict" }) << label;
        EXPECT_EQ(folderEntryNames(dicts()), std::vector<std::string> { "stardict" })
            << label << ": no word list made of the tar";
        EXPECT_EQ(folderEntryNames(dicts() / "stardict"), std::vector<std::string> { name })
            << label;
        // The success alert is posted to the main thread.
        const QString success = QStringLiteral("'NAME.dict' dictionary is successfully installed");
        // Waiting keeps the main thread's events running; a direct check could come before the
        // alert.
        EXPECT_TRUE(waitUntil([&] { return bridge->messages().contains(success); })) << label;
        // Just the success notice and the replace question may appear, so an added failure message
        // is caught even when the install itself succeeded.
        for (const QString& message : bridge->messages()) {
            EXPECT_TRUE(message == success || message.contains(QStringLiteral("already installed")))
                << label << ": " << message.toStdString();
        }
    };
    // The plain case that the later ones are measured against. It asserts success, because each
    // later run expects a dictionary to replace.
    fs::copy_file(mWork.file(name + ".tar.gz"), mDownloads.file(name + ".tar.gz"));
    ASSERT_TRUE(installDictionaryFile(
        center(), { qpath(mDownloads.file(name + ".tar.gz")), Encoding::DetectAutomatically, {} }))
        << bridge->messages().join('|').toStdString();
    installedAsTheFirst("the first download");

    DownloadInstaller downloads(center());
    const struct {
        const char* label;
        std::function<bool(const QString& path)> install;
    } routes[] = {
        { "install command",
            [&](const QString& path) {
                return installDictionaryFile(center(), { path, Encoding::DetectAutomatically, {} });
            } },
        { "download",
            [&](const QString& path) {
                // The address has no file name and no extension, so nothing in it tells what kind
                // of file was downloaded.
                return downloads.handleDictionary(
                    QUrl("http://127.0.0.1:8000/stardict/get?id=7"), path);
            } },
    };
    // Pairs the stored name with the packing really used. The numbered names end in ".gz", ".bz2"
    // or ".xz" but no longer contain ".tar." as a whole, and the last two have no archive
    // extension at all.
    const struct {
        const char* stored;
        const char* packing;
    } files[] = {
        { "stardict-NAME-2.4.2.tar-1.gz", ".tar.gz" },
        { "other.tar-1.gz", ".tar.gz" },
        { "stardict-NAME-2.4.2.tar-1.bz2", ".tar.bz2" },
        { "other.tar-1.bz2", ".tar.bz2" },
        { "other.tar-1.xz", ".tar.xz" },
        { "stardict-download", ".tar.gz" },
        { "stardict-plain", ".tar" },
    };
    for (const auto& route : routes) {
        for (const auto& file : files) {
            const std::string label = std::string(route.label) + ", " + file.stored;
            const fs::path stored = mDownloads.file(file.stored);
            // Both routes use the same stored names, so the second one finds the files of the
            // first and has to overwrite them.
            fs::copy_file(
                mWork.file(name + file.packing), stored, fs::copy_options::overwrite_existing);
            bridge->alerts.clear();
            EXPECT_TRUE(route.install(qpath(stored))) << label;
            // Two routes with seven files make 14 installs, and each finds the dictionary of the
            // one before.
            EXPECT_EQ(bridge->messages().filter(QStringLiteral("already installed")).size(), 1)
                << label << ": replacing the first is asked once";
            installedAsTheFirst(label);
        }
    }
}

// Downloaded twice through the download list, the same dictionary is stored under a name that
// keeps what it is and installs again in the first one's place, after the replace question:
// kept packed as a browser keeps it, or unpacked from a gzip-typed answer.
TEST_F(ArchiveInstall, ASecondDownloadOfTheSameArchiveInstallsAsTheFirst)
{
    const std::string name = "stardict-NAME-2.4.2";
    // One small dictionary in two packings, and an XDXF file packed with gzip, are the bodies the
    // server hands out below.
    writeStarDict(mWork.file(name), "NAME", { { "cat", "koshka" } });
    ASSERT_TRUE(makeTar(mWork.file(name + ".tar.gz"), mWork.path(), { name }));
    ASSERT_TRUE(makeTar(mWork.file(name + ".tar.bz2"), mWork.path(), { name }));
    writeFile(mWork.file("words.xdxf"), smallXdxf());
    ASSERT_TRUE(gzipFile(mWork.file("words.xdxf")));
    defaultsSetBoolForKey(1, QStringLiteral("dict:autoInstall"));
    LoopbackHttpServer server;
    // Names the loopback server as an XDXF host, since the files under /xdxf/ come from it here
    // and not from a public repository.
    defaultsSetObjectForKey(
        QStringList { server.url("/").host() }, QStringLiteral("downloads:xdxfHosts"));
    DownloadCenter downloads;
    downloads.setDownloadsFolder(qpath(mDownloads.path()));
    // Takes the place of the application's own handler and sends a finished download to this
    // test's center, with a new installer for each file.
    downloads.setDictionaryHandler([this](const QUrl& url, const QString& path) {
        return DownloadInstaller(center()).handleDictionary(url, path);
    });
    std::vector<bool> answers;
    // Collects the result of each handled download; the loop below waits for this list to fill.
    QObject::connect(&downloads, &DownloadCenter::dictionaryHandled,
        [&](const DownloadHistoryItem&, bool installed) { answers.push_back(installed); });
    const std::vector<std::string> starDict { "NAME.dict" };
    const std::vector<std::string> xdxf { "NAME.dict", "words.xdxf" };
    const struct {
        std::string served;
        QByteArray type;
        // The names of the first and the second download. The number goes before the whole
        // extension, as in "stardict-NAME-2.4.2-1.tar.gz", so the type can still be read from the
        // name. Served as "application/x-gzip" the file is stored unpacked and its ".gz" is gone.
        const char* stored[2];
        // The StarDict dictionary of the first three cases stays installed, so the XDXF cases
        // expect both, in the order of their installation.
        std::vector<std::string> listing;
        fs::path installed;
    } cases[] = {
        { "/stardict/" + name + ".tar.gz", "application/octet-stream",
            { "stardict-NAME-2.4.2.tar.gz", "stardict-NAME-2.4.2-1.tar.gz" }, starDict,
            dicts() / "stardict" / name / "NAME.ifo" },
        { "/stardict/" + name + ".tar.bz2", "application/x-bzip2",
            { "stardict-NAME-2.4.2.tar.bz2", "stardict-NAME-2.4.2-1.tar.bz2" }, starDict,
            dicts() / "stardict" / name / "NAME.ifo" },
        { "/stardict/" + name + ".tar.gz", "application/x-gzip",
            { "stardict-NAME-2.4.2.tar", "stardict-NAME-2.4.2-1.tar" }, starDict,
            dicts() / "stardict" / name / "NAME.ifo" },
        { "/xdxf/words.xdxf.gz", "application/octet-stream", { "words.xdxf.gz", "words-1.xdxf.gz" },
            xdxf, dicts() / "words.xdxf" },
        { "/xdxf/words.xdxf.gz", "application/x-gzip", { "words.xdxf", "words-1.xdxf" }, xdxf,
            dicts() / "words.xdxf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served + " as " + c.type.toStdString());
        const QString path = QString::fromStdString(c.served);
        // Two addresses occur twice in the table with different content types, so the response is
        // set again for each case. The body is the packed file of the same name in the work
        // folder.
        server.addResponse(path,
            { 200, { { "Content-Type", c.type } },
                QByteArray::fromStdString(
                    readFile(mWork.file(fs::path(c.served).filename().string()))) });
        for (const char* stored : c.stored) {
            // Has to be empty before the download starts, because a first entry is what ends the
            // wait below.
            answers.clear();
            bridge->alerts.clear();
            // Compares pointers, not text: the loop variable is a copy of the array's own pointer,
            // so this is true for the second name alone.
            const bool second = stored == c.stored[1];
            const DownloadHistoryItem item = downloads.downloadURL(server.url(path));
            ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }, std::chrono::seconds(60)));
            EXPECT_EQ(answers, std::vector<bool> { true }) << stored;
            // Checked after the wait, when the download has been stored and handled.
            EXPECT_EQ(item.downloadedFilePath(), qpath(mDownloads.file(stored)));
            EXPECT_TRUE(fs::exists(c.installed)) << stored;
            EXPECT_EQ(listed(), c.listing) << stored;
            // Nothing is claimed about the first download of a case, since an earlier case may
            // have installed the same dictionary already and a question is then to be expected.
            if (second) {
                EXPECT_EQ(bridge->messages().filter(QStringLiteral("already installed")).size(), 1)
                    << bridge->messages().join(u'|').toStdString();
            }
        }
        // Clears both stored files, so the next case begins without names taken by this one.
        for (const char* stored : c.stored)
            fs::remove(mDownloads.file(stored));
    }
    EXPECT_EQ(readFile(dicts() / "words.xdxf"), smallXdxf());
    // One of each, with the XDXF dictionary's index files.
    EXPECT_EQ(folderEntryNames(dicts()),
        (std::vector<std::string> {
            "stardict", "words.xdxf", "words.xdxf.idxn", "words.xdxf.idxn-grams" }));
}

TEST_F(ArchiveInstall, DownloadsAreRecognisedByPageNameAndHost)
{
    // An empty file will do, since these downloads have to be turned down by their address before
    // any content matters.
    writeFile(mDownloads.file("edict.gz"), "");
    const QString edictGz = qpath(mDownloads.file("edict.gz"));
    DownloadInstaller downloads(center());
    // One reason for refusal in each row: a page and not a dictionary, the known host merely
    // inside the query, the known host as the beginning of a longer one, and the right host with a
    // name that is no dictionary's.
    const struct {
        const char* url;
        const char* path;
    } refused[] = {
        { "http://ftp.edrdg.org/pub/Nihongo/edict.html", "edict.html" },
        { "http://evil.example/edict.gz?host=ftp.edrdg.org", "edict.gz" },
        { "http://ftp.edrdg.org.evil.example/edict.gz", "edict.gz" },
        { "http://ftp.edrdg.org/pub/Nihongo/photo.gz", "edict.gz" },
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(downloads.handleDictionary(QUrl(c.url), qpath(mDownloads.file(c.path))))
            << c.url;
    }
    // A download that is not a dictionary is none of the installer's business, so it returns false
    // without a message, unlike a dictionary that fails to install.
    EXPECT_TRUE(bridge->alerts.empty()) << "nothing was asked";
    EXPECT_EQ(center().countDicts(), 0);

    // Both halves are needed: "photo.gz" is packed but has no dictionary's name, and "edict" has
    // the name but is not packed. The capital "XDXF" shows that case does not matter there.
    const struct {
        const char* path;
        bool compressed;
    } compressed[] = { { "eng-rus.XDXF.tar.bz2", true }, { "edict.gz", true },
        { "enamdict.zip", true }, { "photo.gz", false }, { "edict", false } };
    for (const auto& c : compressed)
        EXPECT_EQ(DownloadInstaller::isCompressedDictionary(c.path), c.compressed) << c.path;
}
