// Kanji codes and lookups over the fixture kanjidic.

#include "KanjiTestSupport.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// A length-prefixed lookup code, NUL-terminated after the text.
std::vector<unsigned char> lookupCode(const std::string& text)
{
    std::vector<unsigned char> code(text.size() + 2, 0);
    code[0] = static_cast<unsigned char>(text.size());
    std::memcpy(code.data() + 1, text.data(), text.size());
    return code;
}

class KanjiLookupsTest : public testing::Test {
protected:
    std::optional<LoadedFixtureKanji> mKanji { std::in_place };
};

TEST_F(KanjiLookupsTest, KanjiStringsOfTheLoadedKanjiOnly)
{
    EXPECT_EQ(kanjiStringForIndex(0), u"亜"_qs); // the first kanji of the code table
    EXPECT_EQ(kanjiStringForIndex(8), u"逢"_qs);
    EXPECT_TRUE(kanjiStringForIndex(9).isNull()); // past the fixture's nine
    EXPECT_TRUE(kanjiStringForIndex(-1).isNull());
    EXPECT_TRUE(kanjiStringForIndex(6355).isNull());
    mKanji.reset();
    EXPECT_TRUE(kanjiStringForIndex(0).isNull());
}

TEST_F(KanjiLookupsTest, IndexCodes)
{
    struct Case {
        const char* code;
        int kanji;
    };
    const Case cases[] = {
        { "123", 122 }, // a 1-based kanji number, without a range test
        { "0", -1 },
        { "1", 0 },
        { "g1", 1 }, // the first kanji with Gakken number 1
        { "G3", 0 },
        { "g4", 2 }, // positions past the numbered ones are filled in kanji order
        { "g0", -1 },
        { "g7001", -1 },
        { "h346", 3 },
        { "H346", 3 },
        { "hx", -1 },
        { "h", -1 },
        { "n43", 0 },
        { "e1809", 0 },
        { "i81", 0 },
        { "o1788", 0 },
        { "o1", -1 },
        { "u963f", 3 },
        { "z12", -1 },
        { "p1-2-5", -1 }, // only a query ending in a blank equals a SKIP field whole
        { "p1-2-5 ", 3 },
        { "99999999999999999999999", -1 },
    };
    for (const Case& c : cases) {
        auto code = lookupCode(c.code);
        EXPECT_EQ(findKanjiByIndexCode(code.data()), c.kanji) << c.code;
    }
    auto code = lookupCode("u4e00");
    EXPECT_EQ(findKanjiByIndexCode(code.data()), -1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(code.data()), 2), "0x");
}

TEST_F(KanjiLookupsTest, SkipCodesMatchWholeParts)
{
    const auto find = [](const std::string& text, int capacity) {
        auto code = lookupCode(text);
        std::vector<int32_t> found(static_cast<size_t>(std::max(capacity, 1)), -1);
        found.resize(static_cast<size_t>(findKanjiBySkipCode(code.data(), found.data(), capacity)));
        return found;
    };
    EXPECT_EQ(find("p1-2", 10), std::vector<int32_t> { 3 }); // 1-2-5, not 1-20-1
    EXPECT_EQ(find("P1-20", 10), std::vector<int32_t> { 4 });
    EXPECT_EQ(find("p1-3", 10), (std::vector<int32_t> { 1, 2, 6, 7 }));
    EXPECT_EQ(find("p1-3-7", 10), (std::vector<int32_t> { 1, 6 }));
    EXPECT_EQ(find("p1-3", 1), std::vector<int32_t> { 1 });
    EXPECT_EQ(find("p1-3-1", 10), std::vector<int32_t> {}); // 1-3-1 is not 1-3-13
    EXPECT_TRUE(find("px", 10).empty());
    EXPECT_TRUE(find("g1", 10).empty());
}

TEST_F(KanjiLookupsTest, CodesAndCharacters)
{
    EXPECT_EQ(std::string(kanjiCString(3)), sjis("阿"));
    EXPECT_EQ(std::string(kanjiCString(-1)), sjis("阿")); // the buffer as the last call left it
    EXPECT_EQ(std::string(kanjiCString(9)), sjis("阿"));
    EXPECT_EQ(kanjiIndexOfCString(sjis("逢").c_str()), 8);
    EXPECT_EQ(kanjiIndexOfCString(sjis("字").c_str()), -1);
    EXPECT_EQ(kanjiIndexOfCString(""), -1);
    EXPECT_EQ(kanjiIndexOfUnicode(u'\u4E9C'), 0);
    EXPECT_EQ(kanjiIndexOfUnicode(u'\u5B57'), -1);
    EXPECT_TRUE(isAsciiDigit('0'));
    EXPECT_TRUE(isAsciiDigit('9'));
    EXPECT_FALSE(isAsciiDigit('/'));
    EXPECT_FALSE(isAsciiDigit(':'));
}

TEST_F(KanjiLookupsTest, RadicalOfAKanji)
{
    // 唖 (radical 30) shares it with 哀, the fewest-stroke kanji of the radical.
    EXPECT_EQ(kanjiRadicalCode(1), kSjisCode[4]);
    EXPECT_EQ(kanjiRadicalMemberCount(1), 2);
    EXPECT_EQ(kanjiRadicalStrokeCount(1), 30 % 17 + 1);
    EXPECT_EQ(radicalStrokeCount(7), 7 % 17 + 1);
    EXPECT_EQ(radicalStrokeCount(0), 0);
    EXPECT_EQ(radicalStrokeCount(400), 0);
    // No radical, or a radical whose kanji are all left out of the lists.
    EXPECT_EQ(kanjiRadicalCode(5), 0);
    EXPECT_EQ(kanjiRadicalMemberCount(5), 0);
    EXPECT_EQ(kanjiRadicalCode(6), 0);
    EXPECT_EQ(kanjiRadicalCode(-1), 0);
}

TEST_F(KanjiLookupsTest, RadicalsBeyondTheClassicalOnesAreGuarded)
{
    kRadical[2] = 215;
    EXPECT_EQ(kanjiRadicalCode(2), 0);
    EXPECT_EQ(kanjiRadicalMemberCount(2), 0);
    kRadical[2] = 38;
}

TEST_F(KanjiLookupsTest, WithoutAKanjiDictionaryNothingIsFound)
{
    mKanji.reset();
    auto code = lookupCode("h346");
    EXPECT_EQ(findKanjiByIndexCode(code.data()), -1);
    auto skip = lookupCode("p1-2");
    int32_t found[4];
    EXPECT_EQ(findKanjiBySkipCode(skip.data(), found, 4), 0);
    EXPECT_EQ(kanjiIndexOfUnicode(u'\u4E9C'), -1);
}

} // namespace
