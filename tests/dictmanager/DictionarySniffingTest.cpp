/*
 * Checks how files, folders and archives are recognised as dictionaries, mostly from tiny or empty
 * sample files. Each test fills its own temporary folder, then walks a table of cases, handing
 * each path to a sniffing function and comparing the answer with the expected kind or flag. The
 * evidence tested moves from names to tar content, folder content, zip entries and finally the
 * name kept in a gzip header. The cases of a test share one folder, so a file made for one can
 * change the answer for a neighbour, as an index beside a data file does.
 */
#include "dictmanager/install/DictionarySniffing.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "support/TestSupport.h"

using namespace yomira::test;
namespace fs = std::filesystem;

TEST(DictionarySniffing, KindsByNameAndContent)
{
    TempDir work;
    fs::create_directories(work.file("book"));
    // The folder and the file inside it are both expected to answer as a book, so the empty
    // CATALOGS has to exist before the cases run.
    writeFile(work.file("book/CATALOGS"), "");
    for (const char* name : { "foo.dict", "foo.idx", "bar.dict", "edict", "x.dsl", "photo.jpg" })
        writeFile(work.file(name), "");

    // Many of these paths are never created, such as edict.gz and comn_dict_eng-rus.tar, so the
    // name alone must give the kind and a missing file must not be an error. A bare .dict depends
    // on its neighbour: foo.dict has foo.idx beside it and gives kStarDictWithIndex, while
    // bar.dict has none and gives kNoDictionary. DSL files answer DictKind::Unknown, which is
    // still a kind that is taken, unlike kNoDictionary.
    const struct {
        const char* name;
        DictKindCode kind;
    } cases[] = {
        { "book", kEpwingBookKind },
        { "book/CATALOGS", kEpwingBookKind },
        { "stardict-foo-2.4.2.tar.bz2", DictKind::StarDict },
        { "StarDict-foo.tar.xz", DictKind::StarDict },
        { "foo.dict.dz", DictKind::StarDict },
        { "comn_dict_eng-rus.tar.bz2", DictKind::Xdxf },
        { "edict.gz", DictKind::Edict },
        { "enamdict.zip", DictKind::Enamdic },
        { "x.dsl", DictKind::Unknown },
        { "X.DSL", DictKind::Unknown },
        { "foo.dict", kStarDictWithIndex },
        { "bar.dict", kNoDictionary },
        { "photo.jpg", kNoDictionary },
        { "photo.jpg.gz", kNoDictionary },
        { "eng-rus.tar.bz2", kNoDictionary },
        // Tars by the same words whatever packs them; DSL files packed too.
        { "stardict-foo-2.4.2.tar.gz", DictKind::StarDict },
        { "stardict-foo.tar", DictKind::StarDict },
        { "comn_dict_eng-rus.tar", DictKind::Xdxf },
        { "x.dsl.gz", DictKind::Unknown },
        { "eng-rus.tar.gz", kNoDictionary },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sniffDictionaryKind(qpath(work.file(c.name))), c.kind) << c.name;
}

// A tar the name does not tell is offered by its content (the archive installer decides what
// it holds); packed text is not, and a pipe is not opened.
TEST(DictionarySniffing, TarsByTheirContentWhenTheNameTellsNothing)
{
    TempDir work;
    fs::create_directories(work.file("stardict-foo"));
    writeFile(work.file("stardict-foo/foo.ifo"), "StarDict's dict ifo file\n");
    writeFile(work.file("words"), "cat\tkoshka\n");
    // The archives are named foo so that their own names tell no kind; the telling name,
    // stardict-foo, is inside. A failure stops the test, since the cases below copy these files.
    for (const char* packing : { ".tar", ".tar.gz", ".tar.bz2", ".tar.xz" })
        ASSERT_TRUE(
            makeTar(work.file(std::string("foo") + packing), work.path(), { "stardict-foo" }));
    // The plain file must survive packing, because the photo.jpg case copies words itself and the
    // words-1.gz case copies words.gz.
    ASSERT_TRUE(gzipFile(work.file("words")));
    const struct {
        const char* name;
        const char* content; // the file copied there
        bool offered;
    } cases[] = {
        { "stardict-foo.tar-1.gz", "foo.tar.gz", true },
        { "other.tar-1.gz", "foo.tar.gz", true },
        { "download", "foo.tar.gz", true },
        { "other.tar-1.bz2", "foo.tar.bz2", true },
        { "other-1.xz", "foo.tar.xz", true },
        { "other.data", "foo.tar", true },
        { "words-1.gz", "words.gz", false },
        { "photo.jpg", "words", false },
    };
    for (const auto& c : cases) {
        // copy_file fails when its target exists, so every case needs a name that no other case or
        // prepared file uses.
        fs::copy_file(work.file(c.content), work.file(c.name));
        EXPECT_EQ(sniffDictionaryKind(qpath(work.file(c.name))) != kNoDictionary, c.offered)
            << c.name;
    }
    // Opening a pipe for reading blocks until something opens it for writing, and nothing does
    // here, so a sniffer that opened pipe.gz would hang the test instead of failing it.
    ASSERT_TRUE(runTool(QStringLiteral("mkfifo"), { qpath(work.file("pipe.gz")) }));
    EXPECT_EQ(sniffDictionaryKind(qpath(work.file("pipe.gz"))), kNoDictionary);
}

TEST(DictionarySniffing, StarDictFoldersAndCatalogs)
{
    TempDir work;
    fs::create_directories(work.file("sd"));
    fs::create_directories(work.file("half"));
    fs::create_directories(work.file("book"));
    writeFile(work.file("sd/foo.dict.dz"), "");
    writeFile(work.file("sd/foo.idx.gz"), "");
    writeFile(work.file("sd/foo.ifo"), "");
    // A data file with no index and no .ifo beside it, the counterpart of the complete set in sd.
    writeFile(work.file("half/foo.dict"), "");
    writeFile(work.file("book/catalogs"), "");

    // A folder is judged by its content, a file by its name. So the folder half is refused while
    // half/foo.dict given directly is accepted, and x.dict.dz is accepted although it does not
    // exist.
    const struct {
        const char* path;
        bool starDict;
    } cases[] = { { "sd", true }, { "sd/foo.ifo", true }, { "half", false },
        { "half/foo.dict", true }, { "book", false }, { "x.dict.dz", true } };
    for (const auto& c : cases)
        EXPECT_EQ(isStarDictFolder(qpath(work.file(c.path))), c.starDict) << c.path;

    // The catalog is found under its lower-case name too, and the returned path keeps the spelling
    // used on disk.
    EXPECT_EQ(catalogsPath(qpath(work.file("book"))), qpath(work.file("book/catalogs")));
    EXPECT_TRUE(hasCatalogsFile(qpath(work.file("book"))));
    // The question is about a folder, so the catalog file itself gives false, even though
    // sniffDictionaryKind accepts such a file as a book.
    EXPECT_FALSE(hasCatalogsFile(qpath(work.file("book/catalogs"))));
    EXPECT_FALSE(catalogsPath(qpath(work.file("sd"))));
}

// JLPT recordings are told by what the archive holds, not by its name.
TEST(DictionarySniffing, JLPTRecordingsByTheirLevelFolders)
{
    TempDir work;
    // The first two archives show that an explicit folder entry such as "JLPT 4/" is optional: the
    // path of a recording is enough. In jlptaudio5.zip the level folder sits below sub, and that
    // does not count.
    const struct {
        const char* name;
        std::vector<ZipItem> entries;
        bool recordings;
    } cases[] = {
        { "words.zip", { { "JLPT 4/", "" }, { "JLPT 4/JE (1000).mp3", "sound" } }, true },
        { "jlptaudio3.zip", { { "JLPT 3/JE (1).mp3", "sound" } }, true },
        { "jlpt-vocabulary.zip", { { "edict", "猫 [ねこ] /cat/" } }, false },
        { "jlptaudio4.zip", { { "JLPT 4/a.mp3", "sound" }, { "readme.txt", "x" } }, false },
        { "jlptaudio5.zip", { { "sub/JLPT 5/a.mp3", "sound" } }, false },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeZip(work.file(c.name), c.entries)) << c.name;
        EXPECT_EQ(holdsJLPTRecordings(qpath(work.file(c.name))), c.recordings) << c.name;
    }
    // The name and the text both look right here, but the file is no zip, so the answer is false;
    // a missing archive gives false as well.
    writeFile(work.file("jlptaudio.txt"), "JLPT 4/");
    EXPECT_FALSE(holdsJLPTRecordings(qpath(work.file("jlptaudio.txt"))));
    EXPECT_FALSE(holdsJLPTRecordings(qpath(work.file("missing.zip"))));
}

// A zip is judged by the files it holds, whatever its own name: the dictionary among them is a
// book's catalog file, else the largest file whose name tells a kind, a StarDict data file
// counting with its index beside it. Folders and links are no files.
TEST(DictionarySniffing, AZipIsJudgedByTheFilesItHolds)
{
    TempDir work;
    const std::string edict = "猫 [ねこ] /cat/\n";
    // Several cases set one rule against another. In book.zip the one-byte CATALOGS wins over the
    // 100-byte HONMON, so a catalog beats size. In apart.zip the index lies in another folder and
    // does not pair with y.dict, whereas in plain.zip both are in d. In link.zip the mode 0120777
    // marks a symbolic link, so its telling name is ignored. An empty edict.zip gives nothing,
    // whatever its name suggests.
    const struct {
        const char* name;
        std::vector<ZipItem> entries;
        const char* chosen; // null: none
        DictKindCode kind;
    } cases[] = {
        { "pack.zip", { { "edict-zipped", edict } }, "edict-zipped", DictKind::Edict },
        { "PACK.ZIP", { { "sub/", "" }, { "sub/enamdict", edict } }, "sub/enamdict",
            DictKind::Enamdic },
        { "notes.zip", { { "README.txt", "read me" }, { "edict", edict + edict } }, "edict",
            DictKind::Edict },
        { "trio.zip", { { "x.ifo", "i" }, { "x.idx", "i" }, { "x.dict.dz", "dz" } }, "x.dict.dz",
            DictKind::StarDict },
        { "plain.zip", { { "d/y.dict", "data" }, { "d/y.idx", "i" } }, "d/y.dict",
            kStarDictWithIndex },
        { "half.zip", { { "y.dict", "data" } }, nullptr, kNoDictionary },
        { "apart.zip", { { "a/y.dict", "data" }, { "b/y.idx", "i" } }, nullptr, kNoDictionary },
        { "dictd.zip", { { "eng-rus.index", "index text" }, { "eng-rus.dict.dz", "dz" } },
            "eng-rus.dict.dz", DictKind::StarDict },
        { "book.zip", { { "BOOK/HONMON", std::string(100, 'h') }, { "BOOK/CATALOGS", "c" } },
            "BOOK/CATALOGS", kEpwingBookKind },
        { "words.zip", { { "eng-rus.xdxf", "<xdxf/>" } }, "eng-rus.xdxf", DictKind::Xdxf },
        { "cards.zip", { { "x.dsl", "#NAME" } }, "x.dsl", DictKind::Unknown },
        { "photos.zip", { { "photos/", "" }, { "photos/cat.jpg", "jpeg" } }, nullptr,
            kNoDictionary },
        { "link.zip", { { "edict", "/etc/passwd", 0120777 } }, nullptr, kNoDictionary },
        { "edict.zip", {}, nullptr, kNoDictionary },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeZip(work.file(c.name), c.entries)) << c.name;
        const std::optional<ZippedDictionary> found = zippedDictionary(qpath(work.file(c.name)));
        // An absent result is turned into an empty entry name and kNoDictionary, so the null cases
        // go through the same two comparisons as the others.
        EXPECT_EQ(found ? found->entry : std::string(), c.chosen ? c.chosen : "") << c.name;
        EXPECT_EQ(found ? found->kind : kNoDictionary, c.kind) << c.name;
    }
    // No zip at all, or not named as one.
    writeFile(work.file("fake.zip"), "edict\n");
    // This one is a real zip holding a dictionary; the suffix alone rules it out.
    writeZip(work.file("pack.data"), { { "edict", edict } });
    for (const char* name : { "fake.zip", "pack.data", "missing.zip" })
        EXPECT_FALSE(zippedDictionary(qpath(work.file(name)))) << name;
}

// A ".gz" whose own name tells nothing is told by the name of the file it packs, which gzip
// stores; without a stored name the packed file is not known.
TEST(DictionarySniffing, AGzipIsToldByTheNameItStores)
{
    TempDir work;
    writeFile(work.file("edict-zipped"), "猫 [ねこ] /cat/\n");
    writeFile(work.file("photo.jpg"), "jpeg");
    ASSERT_TRUE(gzipFile(work.file("edict-zipped")));
    ASSERT_TRUE(gzipFile(work.file("photo.jpg")));
    // Renaming changes the name on disk but not the header, so pack.gz still stores "edict-zipped"
    // and photos.gz still stores "photo.jpg".
    fs::rename(work.file("edict-zipped.gz"), work.file("pack.gz"));
    fs::rename(work.file("photo.jpg.gz"), work.file("photos.gz"));
    // The -n option keeps the original name out of the header. The archive is made in a folder of
    // its own, which is gone once its bytes have been returned. EXPECT_TRUE is used because
    // ASSERT_TRUE cannot stand in a lambda that returns a value.
    writeFile(work.file("nameless.gz"), [&] {
        const TempDir gz;
        writeFile(gz.file("x"), "猫 [ねこ] /cat/\n");
        EXPECT_TRUE(runTool(QStringLiteral("gzip"), { "-n", qpath(gz.file("x")) }));
        return readFile(gz.file("x.gz"));
    }());
    const struct {
        const char* name;
        DictKindCode kind;
    } cases[] = {
        { "pack.gz", DictKind::Edict },
        { "photos.gz", kNoDictionary },
        { "nameless.gz", kNoDictionary },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sniffDictionaryKind(qpath(work.file(c.name))), c.kind) << c.name;
}
