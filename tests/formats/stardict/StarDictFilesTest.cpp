/*
 * Checks what is done with a StarDict dictionary's files on disk: deriving names, finding the data
 * file and the files that belong to it, deleting or retiring them, and exporting the entries as
 * text. Each test builds its own temporary data folder and points the global gDictsFolder at the
 * Dicts folder in it, so the tests must not run at the same time in one process. Removal takes
 * either a dictionary's whole folder or just its own files, and the tests look at what is left as
 * closely as at what went.
 */
#include "formats/stardict/StarDictFiles.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StarDictTestSupport.h"
#include "support/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;
using yomira::test::folderEntryNames;
using yomira::test::readFile;
using yomira::test::ScopedGlobal;
using yomira::test::TemporaryDataFolder;
using yomira::test::writeFile;
using yomira::test::writeStarDict;

// A data folder whose Dicts folder is gDictsFolder while it lives.
class DictsFolder {
public:
    fs::path dicts() const { return mData.path() / "Dicts"; }
    fs::path path() const { return mData.path(); }
    // Writes the files (relative to the data folder), each holding its own name.
    void put(const std::vector<std::string>& files) const
    {
        // A file's content is its path as first written, so a test can tell after a move which
        // file it is looking at.
        for (const std::string& file : files)
            mData.write(file, file);
    }

private:
    // Must be declared before mDicts, whose initializer reads its path. Destruction runs the other
    // way round, so the global is released before the folder goes.
    TemporaryDataFolder mData;
    ScopedGlobal<std::string> mDicts { gDictsFolder, mData.path().string() + "/Dicts/" };
};

// Keeps the order of the names, which matters because the sets are compared as vectors.
std::vector<std::string> under(const fs::path& folder, const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back((folder / name).string());
    return paths;
}

TEST(StarDictFiles, NamesOfTheSet)
{
    const struct {
        const char* path;
        const char* base;
        const char* package;
    } cases[] = {
        { "/d/x.dict.dz", "x", "stardict-x-2.4.2" },
        { "x.idx.gz", "x", "stardict-x-2.4.2" },
        { "/d/x.dict", "x", "stardict-x-2.4.2" },
        { "x.ctl", "x", "stardict-x-2.4.2" },
        { "my.dictionary.dict", "my.dictionary", "stardict-my.dictionary-2.4.2" },
        { "/d/StarDict-foo.dict.dz", "StarDict-foo", "StarDict-foo" },
        { "словарь.словарь.dict", "словарь.словарь", "stardict-словарь.словарь-2.4.2" },
        { "кот.дом.dict", "кот", "stardict-кот-2.4.2" },
    };
    // A dot inside the name need not end it: my.dictionary.dict keeps both parts, while
    // кот.дом.dict comes down to кот. A base name that opens with StarDict- already serves as the
    // package name, with no second prefix and no version added.
    for (const auto& c : cases) {
        EXPECT_EQ(starDictBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(starDictPackageName(c.path), c.package) << c.path;
    }
}

TEST(StarDictFiles, FindsTheDataFileAndItsSet)
{
    const DictsFolder data;
    const fs::path stardict = data.dicts() / "stardict";
    data.put({ "Dicts/stardict/foo/foo.dict", "Dicts/stardict/foo/foo.idx",
        "Dicts/stardict/foo/unrelated.txt", "Dicts/stardict/stardict-bar-2.4.2/bar.dict.dz",
        "Dicts/stardict/stardict-bar-2.4.2/bar.idx.gz",
        // Two dictionaries side by side, with a media folder.
        "Dicts/stardict/shared/a.dict", "Dicts/stardict/shared/a.idx",
        "Dicts/stardict/shared/a.ifo", "Dicts/stardict/shared/a.ctl",
        "Dicts/stardict/shared/b.dict", "Dicts/stardict/shared/b.idx",
        "Dicts/stardict/shared/res/a.png",
        // One dictionary alone in a folder named otherwise.
        "Dicts/stardict/only/x.dict.dz", "Dicts/stardict/only/x.idx.gz",
        "Dicts/stardict/only/x.ifo", "Dicts/stardict/only/.hidden",
        // No index; a hidden data file; an index for a name no data file has.
        "Dicts/stardict/lost/lost.dict", "Dicts/stardict/pick/.z.dict",
        "Dicts/stardict/pick/a.dict", "Dicts/stardict/pick/c.dict.dz",
        "Dicts/stardict/pick/c.idx.gz" });

    const struct {
        const char* path;
        std::optional<std::string> found;
    } finds[] = {
        { "Dicts/stardict/pick", (stardict / "pick/c.dict.dz").string() },
        { "Dicts/stardict/pick/a.dict", (stardict / "pick/a.dict").string() },
        { "Dicts/stardict/lost", std::nullopt },
        { "Dicts/stardict/pick/c.idx.gz", std::nullopt },
        { "Dicts/stardict/pick/none.dict", std::nullopt },
    };
    // Given the folder, the search passes over a.dict, which has no index, and takes c.dict.dz,
    // which has one. Given a.dict itself, it returns that file without asking for an index. The
    // path of an index file is not accepted in place of a data file.
    for (const auto& c : finds)
        EXPECT_EQ(findStarDictDataFile((data.path() / c.path).string()), c.found) << c.path;

    using Set = std::optional<std::vector<std::string>>;
    const struct {
        const char* path;
        Set set;
    } sets[] = {
        { "foo/foo.dict", Set { { (stardict / "foo").string() } } },
        { "stardict-bar-2.4.2/bar.dict.dz",
            Set { { (stardict / "stardict-bar-2.4.2").string() } } },
        { "shared/a.dict",
            under(stardict / "shared", { "a.dict", "a.ctl", "a.idx", "a.ifo", "res" }) },
        { "shared/b.dict", under(stardict / "shared", { "b.dict", "b.idx", "res" }) },
        { "only/x.dict.dz", Set { { (stardict / "only").string() } } },
        { "lost/lost.dict", std::nullopt },
    };
    // A folder named after the dictionary or its package is the set as a whole, even with
    // unrelated.txt in it, and so is a folder that holds one dictionary alone. In a shared folder
    // the set is a list with the data file first and the media folder last, and res is listed for
    // a and for b alike. Without an index there is no set.
    for (const auto& c : sets)
        EXPECT_EQ(starDictFilesAtPath((stardict / c.path).string()), c.set) << c.path;
}

TEST(StarDictFiles, DeletesOnlyTheSetAndOnlyInsideTheDictsFolder)
{
    const DictsFolder data;
    const fs::path stardict = data.dicts() / "stardict";
    data.put({ "Dicts/stardict/shared/a.dict", "Dicts/stardict/shared/a.idx",
        "Dicts/stardict/shared/a.ctl", "Dicts/stardict/shared/b.dict",
        "Dicts/stardict/shared/b.idx", "Dicts/stardict/shared/res/a.png",
        "Dicts/stardict/own/own.dict", "Dicts/stardict/own/own.idx", "Dicts/stardict/own/own.ctl",
        // Named after its data file, but outside the StarDict folder: only its files go.
        "Dicts/kept/kept.dict", "Dicts/kept/kept.idx", "Dicts/kept/notes.txt",
        // Outside the Dicts folder altogether.
        "home/foo/foo.dict", "home/foo/foo.idx", "home/foo/thesis.txt", "home/ext/ext.dict",
        "home/ext/ext.idx", "home/two/p.dict", "home/two/p.idx", "home/two/q.dict",
        "home/two/q.idx" });
    // The two links differ in what they lead to: ext holds one dictionary, so the link stands for
    // its whole folder, while two holds a pair, so only single files could be removed there.
    fs::create_directory_symlink(data.path() / "home/ext", stardict / "linked");
    fs::create_directory_symlink(data.path() / "home/two", stardict / "linkedTwo");

    // The media folder goes with a.dict, although b.dict stays behind in the same folder.
    EXPECT_TRUE(removeStarDictFiles((stardict / "shared/a.dict").string(), false));
    EXPECT_EQ(
        folderEntryNames(stardict / "shared"), (std::vector<std::string> { "b.dict", "b.idx" }));
    // This folder bears the dictionary's name, so it is removed itself rather than just emptied.
    EXPECT_TRUE(removeStarDictFiles((stardict / "own/own.dict").string(), false));
    EXPECT_FALSE(fs::exists(stardict / "own"));
    EXPECT_TRUE(removeStarDictFiles((data.dicts() / "kept/kept.dict").string(), false));
    EXPECT_EQ(folderEntryNames(data.dicts() / "kept"), (std::vector<std::string> { "notes.txt" }));

    // A folder of its own reached through a link: the link goes, never what it points at.
    EXPECT_TRUE(removeStarDictFiles((stardict / "linked/ext.dict").string(), false));
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(stardict / "linked"));
    EXPECT_EQ(folderEntryNames(data.path() / "home/ext").size(), 2u);

    // Files that lie outside through a link or "..", and a set outside: refused, all kept.
    const std::string refused[] = {
        (stardict / "linkedTwo/p.dict").string(),
        (stardict / "../../home/two/q.dict").string(),
        (data.path() / "home/foo/foo.dict").string(),
    };
    // Both modes are tried, since moving files out of a foreign folder would empty it just as
    // deleting them would.
    for (const std::string& path : refused) {
        EXPECT_FALSE(removeStarDictFiles(path, false)) << path;
        EXPECT_FALSE(removeStarDictFiles(path, true)) << path;
    }
    // Counted after all the refusals, so a call that returned false but had already removed
    // something would show here.
    EXPECT_EQ(folderEntryNames(data.path() / "home/two").size(), 4u);
    EXPECT_EQ(folderEntryNames(data.path() / "home/foo").size(), 3u);
    EXPECT_FALSE(removeStarDictFiles((stardict / "missing/missing.dict").string(), false));
}

TEST(StarDictFiles, RetiringReplacesWhatTheUnusedFolderHolds)
{
    const DictsFolder data;
    const fs::path stardict = data.dicts() / "stardict";
    const fs::path unused = data.dicts() / kUnusedDictsFolderName;
    data.put({ "Dicts/stardict/shared/a.dict", "Dicts/stardict/shared/a.idx",
        "Dicts/stardict/shared/b.dict", "Dicts/stardict/shared/b.idx",
        "Dicts/stardict/own/own.dict", "Dicts/stardict/own/own.idx" });
    // Leftovers of the same names stand in the way, one a folder and one a file, so both kinds of
    // replacement are tried.
    fs::create_directories(unused / "own/old-res");
    writeFile(unused / "a.dict", "older");

    EXPECT_TRUE(removeStarDictFiles((stardict / "shared/a.dict").string(), true));
    EXPECT_TRUE(removeStarDictFiles((stardict / "own/own.dict").string(), true));
    EXPECT_EQ(folderEntryNames(unused), (std::vector<std::string> { "a.dict", "a.idx", "own" }));
    // The content is the path the file was first written to, so it proves that the retired file
    // took the place of the one holding "older".
    EXPECT_EQ(readFile(unused / "a.dict"), "Dicts/stardict/shared/a.dict");
    // old-res is gone: the retired folder replaces the earlier one and is not merged into it.
    EXPECT_EQ(
        folderEntryNames(unused / "own"), (std::vector<std::string> { "own.dict", "own.idx" }));
    EXPECT_EQ(folderEntryNames(stardict), (std::vector<std::string> { "shared" }));
    EXPECT_EQ(folderEntryNames(stardict / "shared").size(), 2u);
}

TEST(StarDictFiles, ExportsOneLinePerRecord)
{
    const DictsFolder data;
    // The folder is mini.v1, yet the export goes to a folder named mini: the part after the dot is
    // dropped. The texts cover a line break at the end, breaks inside, and a text of nothing but
    // breaks.
    const auto path = writeStarDict(data.dicts() / "stardict/mini.v1", "mini",
        { { "a", "first\r\n" }, { "b", "x\ny\rz" }, { "c", "\r\n\r\n" }, { "食", "しょく" } });
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    const fs::path exported = data.path() / "MDICT_files/mini/mini.txt";
    // One line an entry, as `wc -l` and every text tool count them.
    const std::string lines = "a: first\nb: x\ty\tz\nc: \n食: しょく\n";
    // Breaks at the end of a text are dropped and those inside become tabs, so "x\ny\rz" gives x,
    // y and z with tabs between. The entry with nothing left still gets its line and is counted.
    EXPECT_EQ(dict.ExportForMdict(), 4);
    EXPECT_EQ(readFile(exported), lines);
    // A second export replaces the first whole.
    writeFile(exported, "stale text that is longer than the export");
    // The stale text has 41 bytes and the export 37, so writing over it without cutting the file
    // would leave four old bytes at the end.
    EXPECT_EQ(dict.ExportForMdict(), 4);
    EXPECT_EQ(readFile(exported), lines);
    // A single entry in the folder means that no temporary or backup file is left beside the
    // export.
    EXPECT_EQ(folderEntryNames(exported.parent_path()).size(), 1u);

    // Texts that cannot be read are left out; the records are still counted.
    yomira::test::writeBrokenStarDict(data.dicts() / "stardict/bad");
    StarDict broken((data.dicts() / "stardict/bad/bad.dict").c_str());
    ASSERT_TRUE(broken.MakeIndex(nullptr));
    // The result counts records, not lines written: four records here, but only two lines in the
    // file.
    EXPECT_EQ(broken.ExportForMdict(), 4);
    EXPECT_EQ(
        readFile(data.path() / "MDICT_files/bad/bad.txt"), "alpha: first text\ngamma: last text\n");
}

} // namespace

// The export's names come from the dictionary's folder and file: whatever they are, the file
// lands inside MDICT_files, visible; a folder that cannot be made leaves no file behind.
TEST(StarDictFiles, ExportStaysInsideItsFolder)
{
    const DictsFolder data;
    const fs::path exports = data.path() / "MDICT_files";
    const struct {
        const char* folder;
        const char* name;
        const char* expected; // below MDICT_files
    } cases[] = {
        { "stardict/.hidden", "mini", "hidden/mini.txt" },
        { "stardict/...", "mini", "dictionary/mini.txt" },
        { "stardict/own", ".mini", "own/mini.txt" },
        { "stardict/tab\tname.v2", "mini", "tabname/mini.txt" },
    };
    // Leading dots, the tab and the .v2 ending are dropped from the names. For "..." nothing is
    // left, and the folder is called dictionary instead.
    for (const auto& c : cases) {
        const auto path = writeStarDict(data.dicts() / c.folder, c.name, { { "a", "one" } });
        StarDict dict(path.c_str());
        ASSERT_TRUE(dict.MakeIndex(nullptr)) << c.folder;
        // The announced path is compared before the export and the file is then read from that
        // same place, so the two cannot drift apart.
        EXPECT_EQ(dict.MdictExportPath(), QString::fromStdString((exports / c.expected).string()))
            << c.folder;
        EXPECT_EQ(dict.ExportForMdict(), 1) << c.folder;
        EXPECT_EQ(readFile(exports / c.expected), "a: one\n") << c.folder;
    }

    // MDICT_files is a file: nothing is written and the file stays as it was.
    fs::remove_all(exports);
    writeFile(exports, "not a folder");
    const auto path = writeStarDict(data.dicts() / "stardict/own", "own", { { "a", "one" } });
    StarDict dict(path.c_str());
    ASSERT_TRUE(dict.MakeIndex(nullptr));
    // Zero, although the dictionary has one record: records are not counted when the export has
    // nowhere to go.
    EXPECT_EQ(dict.ExportForMdict(), 0);
    EXPECT_EQ(readFile(exports), "not a folder");
    // Listing the whole data folder would also show an export that had landed beside MDICT_files
    // instead of inside it.
    EXPECT_EQ(folderEntryNames(data.path()), (std::vector<std::string> { "Dicts", "MDICT_files" }));
}
