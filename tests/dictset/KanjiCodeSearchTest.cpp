#include "dictset/KanjiCodeSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "dictset/DictOwner.h"
#include "kanji/KanjiTestSupport.h"
#include "support/TestSupport.h"
#include "util/gui/GuiTestSupport.h"

using namespace yomira::test;

TEST(KanjiCodeSearch, HeadwordReadingCoreKeepsTheKanjiPartAndOneSharedKanaAfterIt)
{
    struct Case {
        const char* headword;
        const char* reading;
        const char* core;
        const char* readingCore;
    };
    const Case cases[] = {
        { "食べる", "たべる", "食べ", "たべ" }, { "お茶", "おちゃ", "茶", "ちゃ" },
        { "日本", "にほん", "日本", "にほん" }, { "お食べる", "おたべる", "食べ", "たべ" },
        { "見る", "みる", "見る", "みる" }, // never down to the first character
    };
    for (const Case& c : cases) {
        const auto core
            = headwordReadingCore(QString::fromUtf8(c.headword), QString::fromUtf8(c.reading));
        ASSERT_TRUE(core) << c.headword;
        EXPECT_EQ(core->first.toStdString(), c.core) << c.headword;
        EXPECT_EQ(core->second.toStdString(), c.readingCore) << c.headword;
    }
    EXPECT_FALSE(headwordReadingCore(QStringLiteral("お茶"), QStringLiteral("ごちゃ")));
    EXPECT_FALSE(headwordReadingCore(QStringLiteral("たべる"), QStringLiteral("たべる")));
}

namespace {

class KanjiListTest : public testing::Test {
protected:
    LoadedFixtureKanji mKanji;
    const TempDir& mDir = mKanji.dir();
};

std::vector<int32_t> first(const std::vector<int32_t>& kanji, int count)
{
    return { kanji.begin(), kanji.begin() + count };
}

} // namespace

TEST_F(KanjiListTest, AListFileGivesItsDistinctKanjiInOrderOfFirstAppearance)
{
    writeFile(mDir.file("list.txt"), "阿 亜, 哀亜x唖\n阿");
    std::vector<int32_t> kanji(10);
    int count = readKanjiListFile(mDir.file("list.txt").c_str(), Encoding::UTF8, kanji);
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 3, 0, 4, 1 }));
    count = readKanjiListFile(
        mDir.file("list.txt").c_str(), Encoding::UTF8, std::span(kanji).first(2));
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 3, 0 })) << "at most the capacity";
    EXPECT_EQ(readKanjiListFile(mDir.file("missing.txt").c_str(), Encoding::UTF8, kanji), 0);
    writeFile(mDir.file("empty.txt"), "");
    EXPECT_EQ(readKanjiListFile(mDir.file("empty.txt").c_str(), Encoding::UTF8, kanji), 0);
}

TEST_F(KanjiListTest, TheKanjiOfTheQueryComeInQueryOrderAndUnknownOnesAreLeftOut)
{
    PrivateSettings settings;
    CDictOwner owner;
    std::vector<int32_t> kanji(10);
    int count = owner.DoKanjiSearch(QStringLiteral("阿猫亜"), kanji);
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 3, 0 }));
    EXPECT_EQ(owner.DoKanjiSearch(QStringLiteral("x"), kanji), 0) << "a one-byte key";
    EXPECT_EQ(owner.DoKanjiSearch(QStringLiteral("j5"), kanji), 0);
}
