/*
 * Exercises the kanji searches by code, query and list file, the cutting of a headword to its
 * kanji core, and the owner's kana look-up. Kanji are compared as indexes into the loaded tables,
 * where the fixture has 亜 at 0, 唖 at 1, 阿 at 3 and 哀 at 4. The searches fill a buffer of the
 * caller's and return a count, and only that many entries mean anything. Tests that need the
 * tables use the KanjiListTest fixture, which also lends them a directory for their files.
 */
#include "dictset/KanjiCodeSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "dictset/DictOwner.h"
#include "engine/prefs/UserDictList.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/udict/KanaReadingLookup.h"
#include "gui/core/GuiTestSupport.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjiTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

using namespace yomira::test;

// Kana that headword and reading share are cut from both ends, but one is kept after the kanji.
// お食べる with おたべる loses お in front and る behind, which leaves 食べ and たべ.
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
    // No core comes out when the leading kana differs from the reading's (お against ご), or when
    // the headword has no kanji.
    EXPECT_FALSE(headwordReadingCore(QStringLiteral("お茶"), QStringLiteral("ごちゃ")));
    EXPECT_FALSE(headwordReadingCore(QStringLiteral("たべる"), QStringLiteral("たべる")));
}

namespace {

// The order of the members matters: mDir refers to the directory inside mKanji, so mKanji has to
// be constructed first.
class KanjiListTest : public testing::Test {
protected:
    LoadedFixtureKanji mKanji;
    const TempDir& mDir = mKanji.dir();
};

// The count must lie between 0 and the vector's size; nothing here checks it.
std::vector<int32_t> first(const std::vector<int32_t>& kanji, int count)
{
    return { kanji.begin(), kanji.begin() + count };
}

} // namespace

TEST_F(KanjiListTest, AListFileGivesItsDistinctKanjiInOrderOfFirstAppearance)
{
    // Blanks, the comma, the letter and the line break are skipped, and the repeated 亜 and 阿 count
    // once: 阿 亜 哀 唖 gives 3, 0, 4, 1.
    writeFile(mDir.file("list.txt"), "阿 亜, 哀亜x唖\n阿");
    std::vector<int32_t> kanji(10);
    int count = readKanjiListFile(mDir.file("list.txt").c_str(), Encoding::UTF8, kanji);
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 3, 0, 4, 1 }));
    // A span of two stops the reading after 阿 and 亜, though the file has more.
    count = readKanjiListFile(
        mDir.file("list.txt").c_str(), Encoding::UTF8, std::span(kanji).first(2));
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 3, 0 })) << "at most the capacity";
    EXPECT_EQ(readKanjiListFile(mDir.file("missing.txt").c_str(), Encoding::UTF8, kanji), 0);
    writeFile(mDir.file("empty.txt"), "");
    EXPECT_EQ(readKanjiListFile(mDir.file("empty.txt").c_str(), Encoding::UTF8, kanji), 0);
}

TEST_F(KanjiListTest, TheKanjiOfTheQueryComeInQueryOrderAndUnknownOnesAreLeftOut)
{
    // Declared before the owner, so the settings outlive it.
    PrivateSettings settings;
    CDictOwner owner;
    std::vector<int32_t> kanji(10);
    // 猫 is not in the fixture's tables and leaves no gap: 阿 and 亜 come out as 3 and 0.
    int count = owner.DoKanjiSearch(QStringLiteral("阿猫亜"), kanji);
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 3, 0 }));
    EXPECT_EQ(owner.DoKanjiSearch(QStringLiteral("x"), kanji), 0) << "a one-byte key";
    EXPECT_EQ(owner.DoKanjiSearch(QStringLiteral("j5"), kanji), 0);
}

// A search of the kanji tables waits while a rebuild's tables are taken in, and then reads
// the new ones whole.
TEST_F(KanjiListTest, AStrokeCountSearchWaitsWhileTheKanjidicChanges)
{
    PrivateSettings settings;
    CDictOwner owner;
    std::vector<int32_t> kanji(10);
    const int before = owner.DoKanjiSearch(QStringLiteral("s7"), kanji);
    ASSERT_GE(before, 1);
    const auto changed = static_cast<size_t>(kanji[0]);
    // Setting the entry to its own value changes nothing now, but restores it at the end of the
    // test, after the 30 written below.
    const ScopedGlobal<int16_t> strokes(kStrokes[changed], kStrokes[changed]);
    // Cannot pass for a result: before is at least 1, so the expected count is at least 0.
    int during = -1;
    EXPECT_TRUE(readWaitsForKanjidicChange(
        [&] { during = owner.DoKanjiSearch(QStringLiteral("s7"), kanji); },
        [&] { kStrokes[changed] = 30; }));
    // The kanji changed to 30 strokes no longer matches. A search that had read the old table
    // would still return the full count.
    EXPECT_EQ(during, before - 1);
}

namespace {

// A user dictionary model saved in a file.
class UserFile : public UserDictList {
public:
    explicit UserFile(QString path)
        : mPath(std::move(path))
    {
    }
    // Points whoever asks the installed model for its file to the test's own.
    QString pathToDict() const override { return mPath; }

private:
    QString mPath;
};

} // namespace

TEST_F(KanjiListTest, U1GivesTheKanjiOfTheUserDictionaryFile)
{
    // Only the kanji count, in file order: 哀 of the first line is 4, its れ is skipped, and 阿 is 3.
    writeFile(mDir.file("UserDict.utf8"), "哀れ\tpity\n阿\tflattery\n");
    const UserDictList::Installed model(
        std::make_shared<UserFile>(QString::fromStdString(mDir.file("UserDict.utf8").string())));
    PrivateSettings settings;
    CDictOwner owner;
    std::vector<int32_t> kanji(10);
    const int count = owner.DoKanjiSearch(QStringLiteral("U1"), kanji);
    EXPECT_EQ(first(kanji, count), (std::vector<int32_t> { 4, 3 }));
}

// Words go in and come out in Shift-JIS. The reading is romaji for a kana word but kana for a
// kanji word, hence the conversion before the last comparison. A word in Latin letters is refused.
TEST(KanaLookup, KanaWordsGiveTheirRomajiAndKanjiWordsTheirReading)
{
    PrivateSettings settings;
    CDictOwner owner;
    std::string kanji;
    std::string reading;
    EXPECT_FALSE(owner.KanaLookup("neko", kanji, reading));
    ASSERT_TRUE(owner.KanaLookup(sjis("ねこ"), kanji, reading));
    EXPECT_EQ(kanji, sjis("ねこ"));
    EXPECT_EQ(reading, "neko");
    ASSERT_TRUE(owner.KanaLookup(sjis("日本語"), kanji, reading));
    EXPECT_EQ(kanji, sjis("日本語"));
    EXPECT_EQ(utf8FromSjis(reading), "にほんご");
}

TEST(KanaLookup, TheOwnersReadingIndexAnswersTheReadingLookUpWhileTheOwnerLives)
{
    // The inner block ends the owner's life before the last check, which expects the look-up that
    // was current before the owner existed.
    const auto before = KanaReadingLookup::current();
    {
        PrivateSettings settings;
        CDictOwner owner;
        ASSERT_NE(KanaReadingLookup::current(), before);
        CStyleTextHandler output(0x1000, 16);
        EXPECT_GT(KanaReadingLookup::current()->LookupWord(QStringLiteral("日本語"), output), 0);
    }
    EXPECT_EQ(KanaReadingLookup::current(), before);
}
