/*
 * Pins down the UTF-16 helpers with tables of inputs and expected answers. The first tests cover
 * single units: which script or punctuation range they belong to, their word class and their lower
 * case. Others cover whole texts, where some helpers take a length and others stop at a NUL, and
 * several rewrite the caller's buffer in place. The last test covers the lookup from code point to
 * kanji number, which depends on a global list and a table built from it once, so a fixture
 * restores both.
 */
#include "util/text/UniChars.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row of the predicate table. The name is kept as text beside the function so that a failure
// can say which predicate it was.
struct UnitCase {
    const char* test;
    std::function<bool(char16_t)> predicate;
    char16_t unit;
    bool expected;
};

TEST(UniChars, CharacterTestsDrawTheirEdgesWhereTheScriptsMeet)
{
    // Many rows come in pairs on either side of a limit, such as 0x9FA5 and 0x9FA6 for kanji or
    // 0x3099 and 0x309A for hiragana. The delimiter tests are not interchangeable: 0x3001 is
    // Japanese punctuation but no isUnicodeDelimiter.
    const std::vector<UnitCase> cases = {
        { "isJapanesePunctuation", isJapanesePunctuation, 0x3001, true },
        { "isJapanesePunctuation", isJapanesePunctuation, 0x30FB, true },
        { "isJapanesePunctuation", isJapanesePunctuation, 0x3005, false }, // iteration mark
        { "isJapanesePunctuation", isJapanesePunctuation, 0x30FC, false }, // long-vowel mark
        { "isJapanesePunctuation", isJapanesePunctuation, 0xFF01, true },
        { "isJapanesePunctuation", isJapanesePunctuation, 0xFF10, false }, // full-width 0
        { "isJapanesePunctuation", isJapanesePunctuation, 0x2E7F, true },
        { "isDelimiterChar", isDelimiterChar, 0x2BFF, true },
        { "isDelimiterChar", isDelimiterChar, 0xFFF0, true },
        { "isDelimiterChar", isDelimiterChar, u',', true },
        { "isDelimiterChar", isDelimiterChar, u'7', false },
        { "isDelimiterChar", isDelimiterChar, 0x3042, false },
        { "isAsciiDelimiterChar", isAsciiDelimiterChar, 0x00, true },
        { "isAsciiDelimiterChar", isAsciiDelimiterChar, u'@', true },
        { "isAsciiDelimiterChar", isAsciiDelimiterChar, u'~', true },
        { "isAsciiDelimiterChar", isAsciiDelimiterChar, 0x7F, false },
        { "isAsciiDelimiterChar", isAsciiDelimiterChar, u'Z', false },
        { "isAsciiDelimiterChar", isAsciiDelimiterChar, 0x8020, false }, // high unit, low byte 0x20
        { "isUnicodeDelimiter", isUnicodeDelimiter, u'[', true },
        { "isUnicodeDelimiter", isUnicodeDelimiter, 0x3001, false },
        { "isKanjiChar", isKanjiChar, 0x4E00, true },
        { "isKanjiChar", isKanjiChar, 0x9FA5, true },
        { "isKanjiChar", isKanjiChar, 0x9FA6, false },
        { "isKanjiChar", isKanjiChar, 0x3005, false },
        { "isHiraganaChar", isHiraganaChar, 0x3099, true },
        { "isHiraganaChar", isHiraganaChar, 0x309A, false },
        { "isHiraganaChar", isHiraganaChar, 0x309D, false },
        { "isKatakanaChar", isKatakanaChar, 0x30A0, true },
        { "isKatakanaChar", isKatakanaChar, 0x31F5, true },
        { "isKatakanaChar", isKatakanaChar, 0x3100, false },
        { "isCyrillicExtChar", isCyrillicExtChar, 0x0542, true },
        { "isCyrillicExtChar", isCyrillicExtChar, 0x0543, false },
        { "isCJKCompatibilityChar", isCJKCompatibilityChar, 0xF900, true },
        { "isCJKCompatibilityChar", isCJKCompatibilityChar, 0xFAAB, false },
    };
    for (const UnitCase& c : cases)
        EXPECT_EQ(c.predicate(c.unit), c.expected) << c.test << " U+" << std::hex << int(c.unit);

    EXPECT_TRUE(containsKanji(QStringLiteral("ねこ猫")));
    // The iteration mark 0x3005 does not count as kanji here, in line with isKanjiChar.
    EXPECT_FALSE(containsKanji(QStringLiteral("々ねこ")));
}

TEST(UniChars, WordClassesAndBreaks)
{
    EXPECT_EQ(wordClassOfUniChar(u'7'), 13);
    // The iteration mark shares class 4 with the kanji although isKanjiChar refuses it, so class
    // and predicate must not be swapped for each other.
    EXPECT_EQ(wordClassOfUniChar(0x3005), 4);
    EXPECT_EQ(wordClassOfUniChar(0x732B), 4);
    EXPECT_EQ(wordClassOfUniChar(0x3042), 3);
    EXPECT_EQ(wordClassOfUniChar(0x30A2), 2);
    EXPECT_EQ(wordClassOfUniChar(0x0436), 7);
    EXPECT_EQ(wordClassOfUniChar(0x00E9), 10);

    struct BreakCase {
        char16_t a, b;
        bool expected;
    };
    // The order of the pair matters: hiragana before a kanji is a break, a kanji before hiragana
    // is not.
    const BreakCase breaks[] = {
        { 0x3092, 0x732B, true }, // を, then a kanji
        { 0x732B, 0x3092, false }, { 0x3042, 0x30A2, true }, { u'a', 0x3042, true },
        { 0x732B, 0x72AC, false }, { 0x732B, 0x3042, false }, // okurigana run on
        { 0x0436, 0x3042, false }, // neither is katakana or ASCII
    };
    for (const BreakCase& c : breaks)
        EXPECT_EQ(isWordBreakBetween(c.a, c.b), c.expected)
            << std::hex << int(c.a) << " " << int(c.b);
}

TEST(UniChars, ScriptOfShortTexts)
{
    struct ScriptCase {
        std::u16string text;
        int expected;
    };
    // Hiragana gives 3 only if nothing decisive follows: the kanji in ねこ猫 turns it into 4 and the
    // letter in ねa into 0, while the katakana in ねコ猫 settles on 3 before the kanji is reached.
    // Digits are passed over, so 1ж gives 7. These are not the word classes, where katakana is 2.
    const ScriptCase cases[] = {
        { u"ねこ猫", 4 },
        { u"ねこ", 3 },
        { u"123", 0 },
        { u"ねコ猫", 3 }, // the first decisive unit wins
        { u"1ж", 7 },
        { u"\uF7A5", 7 },
        { u"ねa", 0 },
        { u"", 0 },
    };
    for (const ScriptCase& c : cases)
        EXPECT_EQ(scriptOfUniChars(c.text.data(), int64_t(c.text.size())), c.expected);
}

TEST(UniChars, SameClassRunStopsAtOtherClassesAndRefusesDelimiters)
{
    // The comma is at index 3, "def" fills 4 to 6 and the two kanji 7 and 8, so end is 9. Both
    // first and last are inclusive.
    const std::u16string text = u"abc,def猫犬";
    const int64_t end = int64_t(text.size());
    int64_t first = -1;
    int64_t last = -1;
    EXPECT_TRUE(sameClassRun(text.data(), end, 1, &first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    // A delimiter is refused, yet first and last are still set, both to its own index.
    EXPECT_FALSE(sameClassRun(text.data(), end, 3, &first, &last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(sameClassRun(text.data(), end, 8, &first, &last));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 8);
    // end limits the run
    EXPECT_TRUE(sameClassRun(text.data(), 6, 4, &first, &last));
    EXPECT_EQ(last, 5);
    // A position equal to end is already past the last unit.
    EXPECT_FALSE(sameClassRun(text.data(), end, end, &first, &last));
}

TEST(UniChars, KanaConversionsInPlace)
{
    // The two kana blocks lie 0x60 apart: 0x30A1 - 0x60 = 0x3041. The shift ends at 0x30F6, and
    // 0x30F7 and the long-vowel mark come back unchanged.
    EXPECT_EQ(katakanaToHiraganaChar(0x30A1), 0x3041);
    EXPECT_EQ(katakanaToHiraganaChar(0x30F6), 0x3096);
    EXPECT_EQ(katakanaToHiraganaChar(0x30F7), 0x30F7);
    EXPECT_EQ(katakanaToHiraganaChar(0x30FC), 0x30FC);

    // No length is passed, so the conversions rely on the NUL that std::u16string keeps after its
    // last unit. The long-vowel mark and the Latin letter survive both directions.
    std::u16string text = u"カタカナーa";
    katakanaToHiragana(text.data());
    EXPECT_EQ(text, u"かたかなーa");
    hiraganaToKatakana(text.data());
    EXPECT_EQ(text, u"カタカナーa");
}

TEST(UniChars, LowerCaseFollowsItsOwnTable)
{
    struct LowerCase {
        char16_t unit, expected;
    };
    // The distance differs from range to range: 0x0401 goes up by 0x50, 0x042F by 0x20, and 0x1F59
    // goes down by 8. In some pair ranges the capital is the even unit (0x0100), in others the odd
    // one (0x0139). 0x0400 and 0x040D stay although Unicode has small forms for them, so a general
    // case mapping would give other results.
    const LowerCase cases[] = {
        { 0x0130, 0x0069 },
        { 0x0178, 0x00FF },
        { 0x10A0, 0x10D0 },
        { 0x10C5, 0x10F5 },
        { 0xFF21, 0xFF21 }, // full-width capitals stay
        { 0x212A, 0x212A }, // Kelvin sign stays
        { 0x2126, 0x2126 },
        { u'A', u'a' },
        { u'a', u'a' },
        { 0x00D7, 0x00D7 }, // multiplication sign between the Latin-1 capitals
        { 0x00DE, 0x00FE },
        { 0x0100, 0x0101 },
        { 0x0101, 0x0101 }, // pair ranges map only every second unit
        { 0x0139, 0x013A },
        { 0x013A, 0x013A },
        { 0x01C4, 0x01C6 },
        { 0x01C5, 0x01C6 },
        { 0x0189, 0x0256 },
        { 0x0386, 0x03AC },
        { 0x03A2, 0x03A2 },
        { 0x0401, 0x0451 },
        { 0x040D, 0x040D },
        { 0x0400, 0x0400 },
        { 0x042F, 0x044F },
        { 0x0556, 0x0586 },
        { 0x1E94, 0x1E95 },
        { 0x1F59, 0x1F51 },
        { 0x1F5A, 0x1F5A },
        { 0x1FBA, 0x1F70 },
        { 0x1FBC, 0x1FB3 },
        { 0x1FFB, 0x1F7D },
        { 0x216F, 0x217F },
        { 0x24CF, 0x24E9 },
        { 0x3042, 0x3042 },
    };
    for (const LowerCase& c : cases)
        EXPECT_EQ(uniToLower(c.unit), c.expected) << "U+" << std::hex << int(c.unit);
}

TEST(UniChars, StringHelpers)
{
    EXPECT_EQ(uniStrLen(nullptr), 0);
    EXPECT_EQ(uniStrLen(u"abc"), 3);

    EXPECT_EQ(uniStrCmp(u"abc", u"abc"), 0);
    // A null string sorts before a text.
    EXPECT_EQ(uniStrCmp(nullptr, u"abc"), -1);
    // The shorter string's NUL takes part in the comparison: 0 - 'c' is negative.
    EXPECT_EQ(uniStrCmp(u"ab", u"abc"), -int(u'c'));
    EXPECT_EQ(uniStrCmp(u"\uFFFF", u"a"), 0xFFFF - int(u'a')); // units compare unsigned

    std::vector<char16_t> slotTexts(3 * 256, u'x'); // the last slot is full, without a NUL
    slotTexts[0] = 0;
    slotTexts[256 + 5] = 0;
    // Each slot is 256 units wide and counts up to its first NUL, or whole if it has none. Without
    // that limit the last slot would be read past the end of the vector.
    EXPECT_EQ(totalUniLength(slotTexts.data(), 3), 0 + 5 + 256);
}

TEST(UniChars, LineBreaksForCuttingText)
{
    EXPECT_TRUE(isLineBreakAt(u"\r"));
    // The end of the text counts as a break too.
    EXPECT_TRUE(isLineBreakAt(u""));
    // This is a backslash followed by the letter n, two units, not a newline.
    EXPECT_TRUE(isLineBreakAt(u"\\n"));
    EXPECT_TRUE(isLineBreakAt(u"<p>"));
    EXPECT_TRUE(isLineBreakAt(u"<br>x"));
    EXPECT_FALSE(isLineBreakAt(u"<BR>"));
    EXPECT_FALSE(isLineBreakAt(u"<b"));
    EXPECT_FALSE(isLineBreakAt(u"\\"));

    struct BreakCase {
        std::u16string text;
        int64_t length;
        int64_t expected;
    };
    // The answer is the index where the last break begins, so text cut there does not include it;
    // with no break it is the length. In "abc<br>" a length of 5 leaves only "abc<b", and in the
    // next row a length of 4 ends on the backslash.
    const BreakCase cases[] = {
        { u"abcd<br>ef", 10, 4 },
        { u"a\nb\nc", 5, 3 },
        { u"a\nb\nc", 3, 1 }, // only the first length units count
        { u"abc<br>", 5, 5 }, // a break cut by the length is none
        { u"abc\\n", 4, 4 },
        { u"abc", 3, 3 },
        { u"", 0, 0 },
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(lastLineBreak(c.text.data(), c.length), c.expected)
            << QString::fromStdU16String(c.text).toStdString();
}

TEST(UniChars, DecodesNamedLatin1EntitiesInPlace)
{
    struct EntityCase {
        std::u16string input;
        std::u16string expected;
    };
    // Names are case-sensitive, as é and É differ only by that. Entities outside the named Latin-1
    // set, such as &amp;, &lt; and numeric ones, stay as text, and so does a name without its ';'.
    const EntityCase cases[] = {
        { u"caf&eacute; &amp; x", u"café &amp; x" },
        { u"&not;&eacute;", u"\u00AC\u00E9" },
        { u"&eacute;x;", u"\u00E9x;" },
        { u"&Eacute;", u"\u00C9" },
        { u"&EACUTE;", u"&EACUTE;" },
        { u"&nbsp;&yuml;", u"\u00A0\u00FF" },
        { u"&frac14;", u"\u00BC" },
        { u"&eacute", u"&eacute" },
        { u"&&eacute;", u"&\u00E9" },
        { u"a;b&;c", u"a;b&;c" },
        { u"&lt;&#233;", u"&lt;&#233;" },
    };
    for (const EntityCase& c : cases) {
        std::u16string text = c.input;
        const int64_t length = decodeHtmlEntities(text.data(), int64_t(text.size()));
        // The text shrinks inside its buffer but the string keeps its old size, so only the
        // returned length is compared.
        EXPECT_EQ(text.substr(0, size_t(length)), c.expected)
            << QString::fromStdU16String(c.input).toStdString();
    }

    std::u16string sample = u"caf&eacute; &amp; x";
    ASSERT_EQ(sample.size(), 19u);
    // The 8 units of &eacute; become one, and 19 - 7 = 12.
    EXPECT_EQ(decodeHtmlEntities(sample.data(), 19), 12);

    std::u16string cut = u"&eacute;";
    EXPECT_EQ(decodeHtmlEntities(cut.data(), 7), 7); // the ';' lies beyond the length
}

// Saves the global code list and puts it back afterwards. The reverse table is dropped at both
// ends: before the test so that it starts unbuilt, and after it because a table built from the
// test's list would otherwise keep answering later lookups.
class ReverseKanjiTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        mSavedCodes = gKanjiUnicodeCodes;
        resetReverseKanjiTableForTesting();
    }
    void TearDown() override
    {
        gKanjiUnicodeCodes = mSavedCodes;
        resetReverseKanjiTableForTesting();
    }

private:
    std::vector<uint16_t> mSavedCodes;
};

TEST_F(ReverseKanjiTableTest, MapsCodePointsToKanjiNumbersOnceTheListIsFilled)
{
    gKanjiUnicodeCodes.clear();
    EXPECT_EQ(kanjiIndexForUnicode(0x4E00), 0); // nothing loaded yet: stays unbuilt

    // The answer is the position in this list. Position 0 cannot be told from "not found", as both
    // give 0, and 0x0041 gives 0 although it stands at position 2.
    gKanjiUnicodeCodes = { 0x4E9C, 0x4E00, 0x0041, 0x9FA5 };
    EXPECT_EQ(kanjiIndexForUnicode(0x4E00), 1); // the next call builds it
    EXPECT_EQ(kanjiIndexForUnicode(0x9FA5), 3);
    EXPECT_EQ(kanjiIndexForUnicode(0x4E9C), 0);
    EXPECT_EQ(kanjiIndexForUnicode(0x732B), 0); // not in the list
    EXPECT_EQ(kanjiIndexForUnicode(0x0041), 0); // outside the kanji range

    gKanjiUnicodeCodes = { 0x732B };
    EXPECT_EQ(kanjiIndexForUnicode(0x732B), 0); // built once; later changes are not read
}

} // namespace
