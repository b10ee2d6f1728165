#include "dictmanager/install/DictionaryFileInstall.h"

#include <filesystem>
#include <string>


#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "dictmanager/archive/DictNfo.h"
#include "DictCenterSupport.h"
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

TEST_F(DictionaryFileInstall, TextFilesAreNamedAndConvertedByTheirEncoding)
{
    // "x.dsl" in UTF-16 becomes "x.dsl8" beside it and is installed as UTF-8.
    writeFile(mDownloads.file("animals.dsl"),
        "\xFF\xFE"
            + utf16Bytes("#NAME \"Animals\"\r\n#INDEX_LANGUAGE \"English\"\r\n"
                         "#CONTENTS_LANGUAGE \"Russian\"\r\n\r\ncat\r\n\t[m1]кошка[/m]\r\n",
                false));
    ASSERT_TRUE(install(mDownloads.file("animals.dsl")));
    EXPECT_TRUE(fs::exists(mDownloads.file("animals.dsl8")));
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
