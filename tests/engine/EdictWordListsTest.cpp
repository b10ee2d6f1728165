#include "engine/index/EdictWordLists.h"

#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "engine/index/DictIndex.h"
#include "engine/prefs/WordListServices.h"
#include "engine/dict/ZDict.h"

using namespace Qt::StringLiterals;
using yomira::test::readFile;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

namespace {

// An EDICT dictionary in a temporary data folder, and fakes of the two services that answer
// from the fixture's fields while it lives.
class EdictWordListTest : public testing::Test {
protected:
    class Finder : public DictByShortNameFinder {
    public:
        explicit Finder(EdictWordListTest& test)
            : mTest(test)
        {
        }
        CDict* find(const char* name) const override
        {
            ++mTest.finderCalls;
            return std::string(name) == "edict" ? mTest.dictionary : nullptr;
        }

    private:
        EdictWordListTest& mTest;
    };
    class Loader : public WordListFileLoader {
    public:
        explicit Loader(EdictWordListTest& test)
            : mTest(test)
        {
        }
        bool load(const QString& path, CFStringEncoding encoding) const override
        {
            mTest.shown.emplace_back(path, encoding);
            return true;
        }

    private:
        EdictWordListTest& mTest;
    };

    void SetUp() override
    {
        yomira::test::writeFile(dir.file("edict"),
            yomira::test::sjis("勉強 [べんきょう] /(vs) (n) study/(P)/\n"
                               "猫 [ねこ] /(n) cat/(P)/\n"
                               "する /(exp) to do/\n"
                               "テスト /(n,vs) test/\n"));
        dict = std::make_unique<CDictIndex>(dir.file("edict").c_str());
        dictionary = dict.get();
    }
    fs::path listFile(const char* mark) const { return dir.file("list/edict") / mark; }

    const yomira::test::TemporaryDataFolder dir; // the data folder and the dictionary's folder
    std::unique_ptr<CDictIndex> dict;
    CDict* dictionary = nullptr;
    int finderCalls = 0;
    std::vector<std::pair<QString, CFStringEncoding>> shown;
    const DictByShortNameFinder::Installed finder { std::make_shared<const Finder>(*this) };
    const WordListFileLoader::Installed loader { std::make_shared<const Loader>(*this) };
};

} // namespace

TEST_F(EdictWordListTest, BuildsTheMissingListAndShowsIt)
{
    EXPECT_TRUE(showEdictWordList(u"vs extra words"_s)); // the mark is its first word
    const std::string expected = yomira::test::sjis("勉強\tべんきょう\t/ (n) study/(P)/\n");
    EXPECT_EQ(readFile(listFile("vs")), expected);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, qpath(listFile("vs")));
    EXPECT_EQ(shown[0].second, Encoding::MacJapanese);

    // An existing list is shown as it is.
    finderCalls = 0;
    yomira::test::writeFile(listFile("vs"), "kept\n");
    EXPECT_TRUE(showEdictWordList(u"vs"_s));
    EXPECT_EQ(finderCalls, 0);
    EXPECT_EQ(readFile(listFile("vs")), "kept\n");
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(EdictWordListTest, ReportsFailureWhenNothingCanBeShown)
{
    EXPECT_FALSE(showEdictWordList(QString()));
    EXPECT_FALSE(showEdictWordList(u" vs"_s)); // an empty first word
    EXPECT_FALSE(showEdictWordList(u"../vs"_s)); // never a path outside the list folder

    dictionary = nullptr; // no EDICT installed
    EXPECT_FALSE(showEdictWordList(u"n"_s));
    EXPECT_FALSE(fs::exists(listFile("n")));

    // The dictionary file is gone: the build fails and its leftover is not shown.
    dictionary = dict.get();
    fs::remove(dir.file("edict"));
    EXPECT_FALSE(showEdictWordList(u"adj"_s));
    EXPECT_TRUE(shown.empty());

    // Without the word-list window nothing shows, though the list exists.
    yomira::test::writeFile(listFile("n"), "x\n");
    WordListFileLoader::install(nullptr);
    EXPECT_FALSE(showEdictWordList(u"n"_s));
}

TEST_F(EdictWordListTest, ExportAnswersTheDictionarysCountOrZero)
{
    EXPECT_EQ(exportEdictWordList("n"), 2);
    EXPECT_EQ(exportEdictWordList(""), 0);

    CZDict notAnIndex(dir.file("edict").c_str());
    dictionary = &notAnIndex;
    EXPECT_EQ(exportEdictWordList("n"), 0);
    DictByShortNameFinder::install(nullptr);
    EXPECT_EQ(exportEdictWordList("n"), 0);
    EXPECT_EQ(getDictByShortName("edict"), nullptr);
    WordListFileLoader::install(nullptr);
    EXPECT_FALSE(loadWordListFile(qpath(listFile("n")), Encoding::MacJapanese));
}

// The menu's items: a mark's title shows that mark's list; "list" has the EDICT make its kanji
// sub-lists afresh and shows the first (one kanji) in Mac Japanese.
TEST_F(EdictWordListTest, TheMenuTitleChoosesTheMarkOrTheKanjiSubLists)
{
    EXPECT_EQ(edictWordListTitles().front(), std::string("adj-i adjective"));
    EXPECT_TRUE(showEdictList(u"vs noun or participle which takes verb suru"_s));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, qpath(listFile("vs")));

    const fs::path kanji1 = dir.file("list/edict-kanji1.list");
    yomira::test::writeFile(kanji1, "stale\n");
    EXPECT_TRUE(showEdictList(QString::fromLatin1(kEdictSubListsTitle)));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::pair(qpath(kanji1), Encoding::MacJapanese));
    EXPECT_NE(readFile(kanji1).find(yomira::test::sjis("猫\tねこ")), std::string::npos);

    // Without an EDICT the sub-lists are not made: only one already there is shown.
    dictionary = nullptr;
    fs::remove(kanji1);
    EXPECT_FALSE(showEdictList(u"list"_s));
    EXPECT_EQ(shown.size(), 2u);
}
