#include "dictmanager/install/DictionaryFileInstall.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QTest>

#include "ArchiveTools.h"
#include "DictCenterSupport.h"
#include "dictmanager/DictionaryInstallJob.h"
#include "dictmanager/archive/DictNfo.h"
#include "dictmanager/archive/ZipArchive.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "dictset/InstallAlerts.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/stardict/StarDictTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/ReporterThreads.h"
#include "support/TestSupport.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

class DictionaryFileInstall : public CenterTest {
protected:
    bool install(const fs::path& path, CFStringEncoding encoding = Encoding::DetectAutomatically)
    {
        return installDictionaryFile(center(), { qpath(path), encoding, {} });
    }

    TempDir mDownloads;
};

} // namespace

// The job installs on a thread of the shared pool, not one started for it, and answers once on
// the main thread.
TEST_F(DictionaryFileInstall, TheJobInstallsOnAPoolThread)
{
    writeFile(mDownloads.file("animals.txt"), "cat\tkoshka\ndog\tsobaka\n");
    const auto reporters = std::make_shared<ReporterThreads>();
    const ProgressFactory::Installed noting(reporters);
    std::vector<bool> answers;
    QThread* answeredOn = nullptr;
    DictionaryInstallJob* job = DictionaryInstallJob::start(
        center(), { qpath(mDownloads.file("animals.txt")), Encoding::DetectAutomatically, {} });
    QObject::connect(job, &DictionaryInstallJob::finished, [&](bool installed) {
        answeredOn = QThread::currentThread();
        answers.push_back(installed);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 60000));
    EXPECT_EQ(answers, std::vector<bool> { true });
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_TRUE(reporters->allOnPoolThreads());
    EXPECT_EQ(listed(), std::vector<std::string> { "animals.txt" });
}

TEST_F(DictionaryFileInstall, TextFilesAreNamedAndConvertedByTheirEncoding)
{
    // "x.dsl" in UTF-16 becomes "x.dsl8" (made apart) and is installed as UTF-8.
    writeFile(mDownloads.file("animals.dsl"),
        "\xFF\xFE"
            + utf16Bytes("#NAME \"Animals\"\r\n#INDEX_LANGUAGE \"English\"\r\n"
                         "#CONTENTS_LANGUAGE \"Russian\"\r\n\r\ncat\r\n\t[m1]кошка[/m]\r\n",
                false));
    ASSERT_TRUE(install(mDownloads.file("animals.dsl")));
    EXPECT_FALSE(fs::exists(mDownloads.file("animals.dsl8"))) << "nothing left beside";
    EXPECT_NE(readFile(dicts() / "animals.dsl8").find("кошка"), std::string::npos);

    // A name of no kind in EUC-JP takes the extension "euc".
    writeFile(mDownloads.file("words.lst"), eucJp("猫 [ねこ] /cat/\n犬 [いぬ] /dog/\n"));
    ASSERT_TRUE(install(mDownloads.file("words.lst"), Encoding::EUCJP));
    EXPECT_EQ(readFile(dicts() / "words.euc"), readFile(mDownloads.file("words.lst")));
    EXPECT_EQ(listed(), (std::vector<std::string> { "animals.dsl8", "words.euc" }));
}

TEST_F(DictionaryFileInstall, AnEncodingTheUserChoseIsNotedInDictNfo)
{
    writeFile(mDownloads.file("animals.txt"), "cat\tkoshka\ndog\tsobaka\n");
    writeFile(mDownloads.file("plants.txt"), "tree\tderevo\n");
    ASSERT_TRUE(install(mDownloads.file("animals.txt"), Encoding::MacCyrillic));
    ASSERT_TRUE(install(mDownloads.file("plants.txt")));

    DictNfoRegistry registry;
    readDictNfo(registry);
    ASSERT_EQ(registry.count, 1) << "only the file whose encoding was chosen";
    DictNfoRecord record;
    ASSERT_GE(findDictNfoEntry(registry, mDownloads.file("animals.txt").c_str(), &record), 0);
    EXPECT_EQ(record.encoding, Encoding::MacCyrillic);
    EXPECT_EQ(std::string(record.firstLanguage, 2) + std::string(record.secondLanguage, 2), "enjp");
}

TEST_F(DictionaryFileInstall, BrokenAndRefusedFilesInstallNothing)
{
    writeFile(dicts() / "edict", "installed before\n");
    const std::string packed = [] {
        TempDir work;
        writeFile(work.file("edict"), std::string(100000, 'x'));
        EXPECT_TRUE(gzipFile(work.file("edict")));
        return readFile(work.file("edict.gz"));
    }();
    const struct {
        const char* name;
        std::string bytes;
        const char* alert;
    } cases[] = {
        { "edict.gz", packed.substr(0, packed.size() / 2), "Fail to Unzip gz file.." },
        { "broken.tar.bz2", "BZh9", nullptr },
        { "catalogs", "", nullptr },
    };
    for (const auto& c : cases) {
        bridge->alerts.clear();
        writeFile(mDownloads.file(c.name), c.bytes);
        EXPECT_FALSE(install(mDownloads.file(c.name))) << c.name;
        if (c.alert) {
            EXPECT_EQ(bridge->messages(), QStringList { c.alert }) << c.name;
        }
        EXPECT_EQ(readFile(mDownloads.file(c.name)), c.bytes) << c.name << ": the source stays";
    }
    EXPECT_FALSE(fs::exists(mDownloads.file("edict"))) << "no half-unpacked file";
    EXPECT_EQ(readFile(dicts() / "edict"), "installed before\n");
    EXPECT_EQ(center().countDicts(), 0);
}

// Packed as the repositories pack them, the kinds the installers take install from the chosen
// file; nothing is made beside it, and the user's own file of the unpacked name stays.
TEST_F(DictionaryFileInstall, PackedFilesInstallAndLeaveNothingBesideTheChosenOne)
{
    const TempDir work;
    // Unpacked copies go to a temporary folder of this test's own, the only one it looks at.
    const TempDir temporary;
    const ScopedEnvironmentVariable ownTemporary("TMPDIR", temporary.path().string());
    for (const char* name : { "stardict-mini", "stardict-two" })
        writeStarDict(work.file(name), name, { { "cat", "koshka" }, { "dog", "sobaka" } });
    ASSERT_TRUE(makeTar(mDownloads.file("stardict-mini.tar.gz"), work.path(), { "stardict-mini" }));
    ASSERT_TRUE(makeTar(mDownloads.file("stardict-two.tar"), work.path(), { "stardict-two" }));
    writeFile(work.file("edict"), eucJp("猫 [ねこ] /cat/\n犬 [いぬ] /dog/\n"));
    ASSERT_TRUE(gzipFile(work.file("edict")));
    fs::copy_file(work.file("edict.gz"), mDownloads.file("edict.gz"));
    writeFile(mDownloads.file("edict"), "the user's own file\n");
    writeFile(mDownloads.file("words.dsl"),
        "\xFF\xFE" + utf16Bytes("#NAME \"Words\"\r\n\r\ncat\r\n\tkoshka\r\n", false));

    const struct {
        const char* chosen;
        fs::path installed;
    } cases[] = {
        { "stardict-mini.tar.gz", dicts() / "stardict/stardict-mini/stardict-mini.ifo" },
        { "stardict-two.tar", dicts() / "stardict/stardict-two/stardict-two.ifo" },
        { "edict.gz", dicts() / "edict" },
        { "words.dsl", dicts() / "words.dsl8" },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(install(mDownloads.file(c.chosen))) << c.chosen;
        EXPECT_TRUE(fs::exists(c.installed)) << c.chosen;
    }
    EXPECT_EQ(folderEntryNames(mDownloads.path()),
        (std::vector<std::string> {
            "edict", "edict.gz", "stardict-mini.tar.gz", "stardict-two.tar", "words.dsl" }));
    EXPECT_EQ(readFile(mDownloads.file("edict")), "the user's own file\n");
    EXPECT_EQ(center().countDicts(), 4);
    EXPECT_TRUE(waitUntil([&] { return folderEntryNames(temporary.path()).empty(); }))
        << "the unpacked copies go once installed";
}

// Whatever ends an install, what it unpacked goes: a question answered with Cancel, or a file
// converted into the Dicts folder from an unpacked copy.
TEST_F(DictionaryFileInstall, EveryWayOutRemovesWhatItUnpacked)
{
    const TempDir temporary;
    const ScopedEnvironmentVariable ownTemporary("TMPDIR", temporary.path().string());
    writeFile(mDownloads.file("words.dsl"),
        "\xFF\xFE" + utf16Bytes("#NAME \"Words\"\r\n\r\ncat\r\n\tkoshka\r\n", false));
    writeFile(mDownloads.file("cyrillic.lst"), "cat\t\xEA\xEE\xF8\xEA\xE0\n");
    ASSERT_TRUE(gzipFile(mDownloads.file("cyrillic.lst")));
    const struct {
        const char* chosen;
        CFStringEncoding encoding;
        bool installed;
    } cases[] = {
        { "words.dsl", Encoding::DetectAutomatically, false }, // its question cancelled
        { "cyrillic.lst.gz", Encoding::WindowsCyrillic, true },
    };
    for (const auto& c : cases) {
        bridge->answers = { kAlertSecondButton };
        EXPECT_EQ(install(mDownloads.file(c.chosen), c.encoding), c.installed) << c.chosen;
        EXPECT_TRUE(waitUntil([&] { return folderEntryNames(temporary.path()).empty(); }))
            << c.chosen << " left " << ::testing::PrintToString(folderEntryNames(temporary.path()));
    }
    EXPECT_EQ(listed(), std::vector<std::string> { "cyrillic.lst.utf8" });
}

// An XDXF file installed again replaces the installed one only when the user agrees.
TEST_F(DictionaryFileInstall, AnXdxfFileInstalledAgainAsksBeforeReplacing)
{
    const auto xdxf = [](const char* translation) {
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                           "<xdxf lang_from=\"ENG\" lang_to=\"RUS\" format=\"visual\">\n"
                           "<full_name>Words</full_name>\n<ar><k>cat</k>")
            + translation + "</ar>\n</xdxf>\n";
    };
    writeFile(mDownloads.file("words.xdxf"), xdxf("koshka"));
    ASSERT_TRUE(install(mDownloads.file("words.xdxf")));
    writeFile(mDownloads.file("words.xdxf"), xdxf("kot"));
    bridge->alerts.clear();
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(install(mDownloads.file("words.xdxf")));
    EXPECT_EQ(bridge->messages().filter(QStringLiteral("already installed")).size(), 1)
        << bridge->messages().join(u'|').toStdString();
    EXPECT_EQ(readFile(dicts() / "words.xdxf"), xdxf("koshka"));
    ASSERT_TRUE(install(mDownloads.file("words.xdxf")));
    EXPECT_EQ(readFile(dicts() / "words.xdxf"), xdxf("kot"));
    EXPECT_EQ(center().countDicts(), 1);
}

// Files no installer takes are refused with the reason.
TEST_F(DictionaryFileInstall, EveryRefusalSaysWhy)
{
    writeFile(mDownloads.file("empty-dict.tar"), std::string(10240, '\0'));
    writeFile(mDownloads.file("broken-dict.tar.gz"), "not gzip data");
    for (const char* name : { "empty-dict.tar", "broken-dict.tar.gz" }) {
        bridge->alerts.clear();
        EXPECT_FALSE(install(mDownloads.file(name))) << name;
        ASSERT_EQ(bridge->alerts.size(), 1U) << name;
        EXPECT_TRUE(bridge->messages().front().startsWith(QStringLiteral("Fail to install")))
            << bridge->messages().front().toStdString();
    }
    EXPECT_EQ(center().countDicts(), 0);
}

// What holds no dictionary text is refused with the reason, never converted and installed as a
// word list, whatever its name and packing; dictionary text still installs in the encodings it
// comes in, UTF-16 with its zero bytes among them.
TEST_F(DictionaryFileInstall, ContentThatIsNoDictionaryTextIsRefusedWithItsReason)
{
    const TempDir work;
    // A tar of a word list, packed again in zip: unzipped, a tar is no text.
    writeFile(work.file("words.txt"), "cat\tkoshka\n");
    ASSERT_TRUE(makeTar(work.file("words.tar"), work.path(), { "words.txt" }));
    ASSERT_EQ(
        zipCompressPath(work.file("words.tar").c_str(), mDownloads.file("words.zip").c_str(), 6),
        1);
    // A picture named as a word list, as it is and packed.
    const std::string picture
        = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01\0", 20) + std::string(300, '\x7F');
    writeFile(mDownloads.file("photo.txt"), picture);
    writeFile(mDownloads.file("photo.lst"), picture);
    ASSERT_TRUE(gzipFile(mDownloads.file("photo.lst")));
    fs::remove(mDownloads.file("photo.lst"));
    // Numbers stored as 32-bit records: so many zero bytes that they pass for UTF-16.
    std::string records;
    for (uint32_t i = 1; i <= 1000; ++i)
        records.append(reinterpret_cast<const char*>(&i), sizeof i);
    writeFile(mDownloads.file("records.lst"), records);

    const char* const binary = "It holds binary data, not dictionary text.";
    const struct {
        const char* chosen;
        const char* reason;
    } refused[] = {
        { "words.zip", "It holds a tar archive, not dictionary text." },
        { "photo.txt", binary },
        { "photo.lst.gz", binary },
        { "records.lst", binary },
    };
    for (const auto& c : refused) {
        bridge->alerts.clear();
        EXPECT_FALSE(install(mDownloads.file(c.chosen))) << c.chosen;
        EXPECT_EQ(bridge->messages(),
            QStringList { QStringLiteral("Fail to install '%1' dictionary. %2")
                              .arg(QString::fromLatin1(c.chosen), QString::fromLatin1(c.reason)) })
            << c.chosen;
    }
    EXPECT_EQ(folderEntryNames(dicts()), std::vector<std::string> { "stardict" });
    EXPECT_EQ(center().countDicts(), 0);

    std::vector<std::string> installed;
    if (const auto edict = realDataFile("edict")) {
        const std::string head = readFile(*edict).substr(0, 20000);
        writeFile(mDownloads.file("edict"), head.substr(0, head.rfind('\n') + 1));
        ASSERT_TRUE(gzipFile(mDownloads.file("edict")));
        fs::remove(mDownloads.file("edict"));
        installed.push_back("edict.gz");
    }
    const std::string words = "猫\tねこ\tcat\n犬\tいぬ\tdog\n";
    writeFile(mDownloads.file("sjis.lst"), sjis(words));
    writeFile(mDownloads.file("utf8.lst"), words);
    writeFile(mDownloads.file("utf16.lst"), utf16Bytes(words, false));
    writeFile(mDownloads.file("utf16be.txt"), "\xFE\xFF" + utf16Bytes(words, true));
    for (const char* name : { "sjis.lst", "utf8.lst", "utf16.lst", "utf16be.txt" })
        installed.push_back(name);
    for (const std::string& name : installed) {
        bridge->alerts.clear();
        EXPECT_TRUE(install(mDownloads.file(name))) << name;
        EXPECT_TRUE(bridge->messages().filter(QStringLiteral("Fail")).isEmpty())
            << name << ": " << bridge->messages().join('|').toStdString();
    }
    EXPECT_EQ(center().countDicts(), static_cast<int>(installed.size()));
}

// An archive installs the dictionary it holds whatever its own name, as the dictionary's own
// files install, and its words are found: one file under its own name (gzip stores it too; a
// ".bz2" or ".xz" under its name without the extension, every stream of it, as parallel packers
// write several), a tar told by its name or its content, a StarDict dictionary or dictd files
// loose or in a folder, an EPWING book loose (named after the archive). One holding no
// dictionary is refused as the panel refuses such a file, a damaged one says so. Nothing is
// unpacked beside the archive, nor left in the temporary folder.
TEST_F(DictionaryFileInstall, AnArchiveInstallsTheDictionaryItHoldsWhateverItsName)
{
    const TempDir work;
    const TempDir temporary;
    const ScopedEnvironmentVariable ownTemporary("TMPDIR", temporary.path().string());
    const auto edict = [](const std::string& tag) {
        return eucJp("猫 [ねこ] /cat " + tag + "/\n犬 [いぬ] /dog/\n");
    };
    // The files below the folder as zip entries named with the prefix.
    const auto entriesOf = [](const fs::path& folder, const std::string& prefix) {
        std::vector<ZipItem> entries;
        for (const auto& file : fs::recursive_directory_iterator(folder)) {
            if (file.is_regular_file())
                entries.push_back(
                    { prefix + fs::relative(file.path(), folder).string(), readFile(file.path()) });
        }
        return entries;
    };
    fs::create_directories(work.file("tar"));
    fs::create_directories(work.file("gz"));
    writeFile(work.file("tar/edict-zipped"), edict("tar"));
    ASSERT_TRUE(makeTar(mDownloads.file("pack.tar.gz"), work.file("tar"), { "edict-zipped" }));
    writeFile(work.file("gz/edict-zipped"), edict("gz"));
    ASSERT_TRUE(gzipFile(work.file("gz/edict-zipped")));
    fs::copy_file(work.file("gz/edict-zipped.gz"), mDownloads.file("pack.gz"));
    ASSERT_TRUE(writeZip(mDownloads.file("pack.zip"), { { "edict-zipped", edict("zip") } }));
    ASSERT_TRUE(writeZip(mDownloads.file("notes.zip"),
        { { "README.txt", "cat\tread me\n" }, { "files/", "" },
            { "files/edict2", edict("beside a readme") } }));
    writeStarDict(work.file("loose"), "loose", { { "cat", "koshka" }, { "dog", "sobaka" } });
    ASSERT_TRUE(writeZip(mDownloads.file("trio.zip"), entriesOf(work.file("loose"), "")));
    writeStarDict(work.file("two"), "two", { { "cat", "kot" }, { "dog", "pyos" } });
    ASSERT_TRUE(writeZip(mDownloads.file("folder.zip"), entriesOf(work.file("two"), "two/")));
    const auto index = realDataFile("freedict-eng-rus.index");
    const auto data = realDataFile("freedict-eng-rus.dict.dz");
    if (index && data) {
        ASSERT_TRUE(writeZip(mDownloads.file("dictd.zip"),
            { { "freedict-eng-rus.index", readFile(*index) },
                { "freedict-eng-rus.dict.dz", readFile(*data) } }));
    }
    if (const fs::path book = fs::path(YOMIRA_EPWING_BOOKS_DIR) / "testbook";
        fs::exists(book / "catalogs")) {
        ASSERT_TRUE(writeZip(mDownloads.file("book.zip"), entriesOf(book, "")));
    }
    ASSERT_TRUE(makeTar(mDownloads.file("pack.tar.bz2"), work.file("tar"), { "edict-zipped" }));
    ASSERT_TRUE(makeTar(work.file("tar.xz"), work.file("tar"), { "edict-zipped" }));
    fs::rename(work.file("tar.xz"), mDownloads.file("pack.xz"));
    // The bytes bzip2 or xz packs the content into.
    const auto packed = [&](const std::string& content, const std::string& tool) {
        writeFile(work.file("content"), content);
        EXPECT_TRUE(packFile(work.file("content"), QString::fromStdString(tool)));
        return readFile(work.file(tool == "xz" ? "content.xz" : "content.bz2"));
    };
    writeFile(mDownloads.file("edict.bz2"), packed(edict("bz2"), "bzip2"));
    writeFile(mDownloads.file("edict.xz"), packed(edict("xz"), "xz"));
    ASSERT_TRUE(writeZip(
        mDownloads.file("twice.zip"), { { "edict.bz2", packed(edict("bz2 in a zip"), "bzip2") } }));
    writeFile(mDownloads.file("words.txt.xz"), packed("cat\tkoshka\ndog\tsobaka\n", "xz"));
    writeFile(mDownloads.file("edict3.bz2"),
        packed(eucJp("猫 [ねこ] /cat/\n"), "bzip2")
            + packed(eucJp("犬 [いぬ] /dog of the second stream/\n"), "bzip2"));
    writeFile(mDownloads.file("photo.bz2"),
        packed(
            std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01\0", 20) + std::string(300, '\x7F'),
            "bzip2"));
    // Long enough that half of it holds no whole block.
    std::string longEdict;
    for (int line = 0; line < 3000; ++line)
        longEdict += edict("line " + std::to_string(line));
    const std::string longBzip2 = packed(longEdict, "bzip2");
    const std::string longXz = packed(longEdict, "xz");
    writeFile(mDownloads.file("cut.bz2"), longBzip2.substr(0, longBzip2.size() / 2));
    writeFile(mDownloads.file("edict-cut.xz"), longXz.substr(0, longXz.size() - 1));
    const QString damaged = QStringLiteral(
        "Fail to install '%1' dictionary. It is damaged or cut short: it could not be unpacked.");

    const struct {
        const char* chosen;
        fs::path installed; // empty: refused with what is said
        const char* word; // null: not searched
        std::string found; // as the results hold it: a word list's in UTF-16
        QString said;
    } given[] = {
        { "pack.zip", dicts() / "edict-zipped", "猫", "cat zip", {} },
        { "pack.gz", dicts() / "edict-zipped", "猫", "cat gz", {} },
        { "pack.tar.gz", dicts() / "edict-zipped", "猫", "cat tar", {} },
        { "notes.zip", dicts() / "edict2", "猫", "cat beside a readme", {} },
        { "trio.zip", dicts() / "stardict/loose/loose.ifo", "cat", "koshka", {} },
        { "folder.zip", dicts() / "stardict/two/two.ifo", "cat", "kot", {} },
        { "dictd.zip", dicts() / "stardict/freedict-eng-rus/freedict-eng-rus.ifo", "abyss", "əbis",
            {} },
        { "book.zip", dicts() / "epwing/book/catalogs", nullptr, {}, {} },
        { "edict.bz2", dicts() / "edict", "猫", "cat bz2", {} },
        { "edict.xz", dicts() / "edict", "猫", "cat xz", {} },
        { "twice.zip", dicts() / "edict", "猫", "cat bz2 in a zip", {} },
        { "words.txt.xz", dicts() / "words.txt", "cat", utf16Bytes("koshka", false), {} },
        { "edict3.bz2", dicts() / "edict3", "犬", "dog of the second stream", {} },
        { "pack.tar.bz2", dicts() / "edict-zipped", "猫", "cat tar", {} },
        { "pack.xz", dicts() / "edict-zipped", "猫", "cat tar", {} },
        { "photo.bz2", {}, nullptr, {}, notInstallableMessage(QStringLiteral("photo.bz2")) },
        { "cut.bz2", {}, nullptr, {}, damaged.arg(QStringLiteral("cut.bz2")) },
        { "edict-cut.xz", {}, nullptr, {}, damaged.arg(QStringLiteral("edict-cut.xz")) },
    };
    std::vector<std::string> chosen;
    for (const auto& c : given) {
        // The real dictd files and the EPWING test book may be missing.
        if (!fs::exists(mDownloads.file(c.chosen)))
            continue;
        chosen.push_back(c.chosen);
        SCOPED_TRACE(c.chosen);
        while (center().countDicts() > 0)
            center().deleteDictAtIndex(0);
        bridge->alerts.clear();
        if (c.installed.empty()) {
            EXPECT_FALSE(install(mDownloads.file(c.chosen)));
            EXPECT_EQ(bridge->messages().join(u'|').toStdString(), c.said.toStdString());
            EXPECT_EQ(center().countDicts(), 0);
            continue;
        }
        EXPECT_TRUE(install(mDownloads.file(c.chosen)))
            << bridge->messages().join(u'|').toStdString();
        EXPECT_TRUE(fs::exists(c.installed));
        EXPECT_GT(center().countDicts(), 0);
        if (!c.word)
            continue;
        CStyleTextHandler output(0x10000, 100);
        EXPECT_GT(center().doSearch(QString::fromUtf8(c.word), output, nullptr), 0);
        const std::string shown(output.GetText(), static_cast<size_t>(output.GetLength()));
        EXPECT_NE(shown.find(c.found), std::string::npos) << ::testing::PrintToString(shown);
    }
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(folderEntryNames(mDownloads.path()), chosen) << "nothing unpacked beside them";
    EXPECT_TRUE(waitUntil([&] { return folderEntryNames(temporary.path()).empty(); }))
        << ::testing::PrintToString(folderEntryNames(temporary.path()));
}

TEST_F(DictionaryFileInstall, AnEpwingBookIsCopiedIntoTheEpwingFolderOnce)
{
    const fs::path book = fs::path(YOMIRA_EPWING_BOOKS_DIR) / "testbook";
    if (!fs::exists(book / "CATALOGS") && !fs::exists(book / "catalogs"))
        GTEST_SKIP() << "the EPWING test book was not built (FreePWING missing?)";
    const fs::path catalogs = fs::exists(book / "CATALOGS") ? book / "CATALOGS" : book / "catalogs";
    ASSERT_TRUE(install(catalogs));
    EXPECT_TRUE(fs::exists(dicts() / "epwing" / "testbook" / catalogs.filename()));
    const int loaded = center().countDicts();
    EXPECT_GT(loaded, 0);

    EXPECT_FALSE(install(catalogs)) << "already there";
    EXPECT_EQ(bridge->messages().last(),
        QStringLiteral("A '%1' dictionary already exist").arg(qpath(book)));
    EXPECT_EQ(center().countDicts(), loaded);
}

// A DSL file installs and reads the same whatever its encoding, line ends, blank lines and
// packing: every headword of a card shows the whole card, and the title is the quoted name.
TEST_F(DictionaryFileInstall, ADslFileReadsTheSameInEveryEncodingAndLayout)
{
    const auto text = [](const std::string& end, const std::string& between) {
        return "#NAME\t\"Yomira DSL\"" + end + "#INDEX_LANGUAGE \"Japanese\"" + end
            + "#CONTENTS_LANGUAGE \"English\"" + end + between + "犬" + end + "子犬" + end
            + "\t[m1][trn]dog[/trn][/m]" + end + "\t[m1][ex]the second line[/ex][/m]" + end
            + between + "猫" + end + "\t[m1][trn]cat[/trn][/m]" + end;
    };
    const struct {
        const char* name;
        std::string mark;
        int utf16; // 0 UTF-8, 1 little-endian, 2 big-endian
    } encodings[] = {
        { "u16le-bom", "\xFF\xFE", 1 },
        { "u16le", "", 1 },
        { "u16be-bom", "\xFE\xFF", 2 },
        { "u8-bom", "\xEF\xBB\xBF", 0 },
        { "u8", "", 0 },
    };
    const struct {
        const char* name;
        std::string end;
        std::string between;
    } layouts[] = {
        { "crlf-blank", "\r\n", "\r\n" },
        { "crlf", "\r\n", "" },
        { "lf-blank", "\n", "\n" },
        { "lf", "\n", "" },
    };
    std::optional<std::string> firstInstalled;
    for (const auto& encoding : encodings) {
        for (const auto& layout : layouts) {
            for (const bool packed : { false, true }) {
                const std::string name
                    = std::string(encoding.name) + "-" + layout.name + (packed ? "-gz" : "");
                SCOPED_TRACE(name);
                const std::string utf8 = text(layout.end, layout.between);
                writeFile(mDownloads.file(name + ".dsl"),
                    encoding.mark
                        + (encoding.utf16 ? utf16Bytes(utf8, encoding.utf16 == 2) : utf8));
                if (packed) {
                    ASSERT_TRUE(gzipFile(mDownloads.file(name + ".dsl")));
                }
                bridge->alerts.clear();
                ASSERT_TRUE(install(mDownloads.file(name + (packed ? ".dsl.gz" : ".dsl"))));
                const std::string installed = name + ".dsl8";
                ASSERT_EQ(listed(), std::vector<std::string> { installed });
                const std::string bytes = readFile(dicts() / installed);
                if (!firstInstalled)
                    firstInstalled = bytes;
                EXPECT_EQ(bytes, *firstInstalled);
                EXPECT_STREQ(center().getDict(0)->GetTitle(), "Yomira DSL");
                for (const char* headword : { "犬", "子犬" }) {
                    CStyleTextHandler output(0x1000, 100);
                    EXPECT_GT(center().doSearch(QString::fromUtf8(headword), output, nullptr), 0);
                    const std::string shown(output.GetText());
                    EXPECT_NE(shown.find("dog"), std::string::npos) << headword << ": " << shown;
                    EXPECT_NE(shown.find("the second line"), std::string::npos)
                        << headword << ": " << shown;
                    EXPECT_EQ(shown.find("cat"), std::string::npos) << headword << ": " << shown;
                }
                const QString success = QString::fromStdString(
                    "'" + installed + "' dictionary is successfully installed");
                EXPECT_TRUE(waitUntil([&] { return bridge->messages().contains(success); }))
                    << bridge->messages().join('|').toStdString();
                center().deleteDictAtIndex(0);
            }
        }
    }
}
