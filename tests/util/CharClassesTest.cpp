/*
 * Tests the classification of Shift-JIS and UTF-16 characters and what is built on it: kana
 * conversion, word breaks, scans, word boundaries, search modes and the choice of words to index.
 * Shift-JIS mixes one-byte and two-byte characters, and a second byte can equal an ASCII
 * character, so many cases check that a scan never stops inside a character. Inputs are either
 * NUL-terminated text or length-prefixed strings, built by the two helpers below. Tables hold most
 * cases, with the edges of each code range beside the first code outside it.
 */
#include "util/text/CharClasses.h"
#include "util/files/ByteOrder.h"

#include "support/TestSupport.h"

#include <array>
#include <string>

#include <QString>

#include <gtest/gtest.h>

using yomira::test::sjis;
using yomira::test::utf8FromSjis;

namespace {

// Two bytes of a code, high byte first, with a NUL after them.
std::string codeBytes(uint16_t code)
{
    std::string bytes(3, '\0');
    // 0x829F becomes the bytes 82 9F, and the third byte stays NUL so that the result can be
    // passed as C text.
    writeBigEndian16(code, bytes.data());
    return bytes;
}

// A length-prefixed string of the bytes.
std::basic_string<unsigned char> pstring(const std::string& bytes)
{
    // The length has to fit in one byte, so at most 255 bytes may be passed; 256 would be stored
    // as 0.
    std::basic_string<unsigned char> p(1, static_cast<unsigned char>(bytes.size()));
    p.append(bytes.begin(), bytes.end());
    return p;
}

} // namespace

// Some codes belong to two ranges, and the order of the tests decides. The long-vowel mark 0x815B
// is both katakana and symbol and must give 2; the iteration mark 0x8158 is both kanji and symbol
// and must give 4. Testing symbols first would turn both into 12.
TEST(SJISCharClass, ClassesFollowTheirOrderOfTests)
{
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        { "\x82\x60", 5 }, // full-width capital A
        { "\x82\x81", 5 }, // full-width small a
        { "\x82\x4F", 6 }, // full-width zero
        { "0", 14 }, // ASCII digit
        { "a", 13 }, // ASCII letters
        { "Z", 13 }, // (capitals too)
        { "\xB1", 4 }, // half-width katakana
        { "\x81\x41", 12 }, // ideographic comma
        { "-", 12 }, // ASCII punctuation
        { sjis("ア"), 2 }, // katakana
        { "\x81\x5B", 2 }, // long-vowel mark
        { sjis("あ"), 3 }, // hiragana
        { sjis("漢"), 4 }, // kanji
        { "\x81\x58", 4 }, // iteration mark
        { sjis("α"), 4 }, // other double-byte character
        { sjis("─"), 12 }, // box drawing lies in the symbol range
    };
    for (const auto& c : cases)
        EXPECT_EQ(sjisCharClass(c.text.c_str()), c.expected) << utf8FromSjis(c.text);
}

// Kanji run from 0x889F to 0xEAA5, katakana from 0x8340 to 0x8396, and symbols lie below 0x824F
// and again up to 0x873F. 0x9FFC and 0xE040 stand on either side of the gap in lead bytes. The
// three tests are independent, so one code may pass two of them.
TEST(SJISCharClass, CodeRangesIncludeTheirEdges)
{
    const struct {
        uint16_t code;
        bool kanji;
        bool katakana;
        bool symbol;
    } cases[] = {
        { 0x889E, false, false, false },
        { 0x889F, true, false, false },
        { 0x9FFC, true, false, false },
        { 0xE040, true, false, false },
        { 0xEAA5, true, false, false },
        { 0xEAA6, false, false, false },
        { 0x8158, true, false, true }, // iteration mark: also below 0x824F
        { 0x815B, false, true, true },
        { 0x8340, false, true, false },
        { 0x8396, false, true, false },
        { 0x8397, false, false, false },
        { 0x824E, false, false, true },
        { 0x824F, false, false, false },
        { 0x8492, false, false, true },
        { 0x873F, false, false, true },
        { 0x8740, false, false, false },
    };
    for (const auto& c : cases) {
        const std::string text = codeBytes(c.code);
        EXPECT_EQ(isSJISKanji(text.c_str()), c.kanji) << std::hex << c.code;
        EXPECT_EQ(isSJISKatakana(text.c_str()), c.katakana) << std::hex << c.code;
        EXPECT_EQ(isSJISSymbol(text.c_str()), c.symbol) << std::hex << c.code;
    }
    EXPECT_TRUE(isSJISOtherChar("\x81\x41"));
    EXPECT_FALSE(isSJISOtherChar(sjis("漢").c_str()));
    EXPECT_FALSE(isSJISOtherChar("ab"));
}

TEST(SJISCharClass, ByteTests)
{
    // The two tests differ by one value: 0x80 has the high bit set but is not yet a high byte.
    EXPECT_TRUE(hasHighBit(0x80));
    EXPECT_FALSE(isHighByte(0x80));
    EXPECT_TRUE(isHighByte(0x81));
    EXPECT_TRUE(isSJISLeadByte(0x80));
    EXPECT_TRUE(isSJISLeadByte(0x9F));
    // Lead bytes form two runs, interrupted at 0xA0 and ending at 0xFE.
    EXPECT_FALSE(isSJISLeadByte(0xA0));
    EXPECT_TRUE(isSJISLeadByte(0xDD));
    EXPECT_TRUE(isSJISLeadByte(0xFE));
    EXPECT_FALSE(isSJISLeadByte(0xFF));
    EXPECT_TRUE(isOneOfChars('c', 'a', 'b', 'c', 'd'));
    EXPECT_FALSE(isOneOfChars('e', 'a', 'b', 'c', 'd'));
    EXPECT_TRUE(isASCIIAlnum('7'));
    EXPECT_FALSE(isASCIIAlnum('_'));
    // Capitals and small letters lie 0x21 apart: 0x8260 + 0x21 = 0x8281. A small letter is
    // returned unchanged.
    EXPECT_EQ(sjisFullWidthToLower(0x8260), 0x8281);
    EXPECT_EQ(sjisFullWidthToLower(0x8281), 0x8281);
    // This also lowers the case: full-width capital A gives "a". 0x829A is 25 past 0x8281, hence
    // "z".
    EXPECT_EQ(sjisFullWidthToASCII(0x8260), 'a');
    EXPECT_EQ(sjisFullWidthToASCII(0x829A), 'z');
}

// The numbers mostly agree with the Shift-JIS classes, but ASCII digits are 13 here like letters,
// not 14. The hyphen 0x2010 is classed with hiragana, and the kanji range ends at 0x9FA4.
TEST(SJISCharClass, UTF16Classes)
{
    const struct {
        char16_t unit;
        int expected;
    } cases[] = {
        { u'あ', 3 },
        { 0x2010, 3 },
        { u'ア', 2 },
        { u'漢', 4 },
        { 0x9FA4, 4 },
        { 0x9FA5, 13 },
        { u'Ж', 7 },
        { 0x04FF, 13 },
        { u'a', 13 },
        { u'5', 13 },
        { u'-', 12 },
        { u' ', 12 },
        { 0x7F, 13 },
        { 0xFF01, 13 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16CharClass(c.unit), c.expected) << std::hex << int(c.unit);
}

// The distance between the two kana ranges is 0xA1 up to 0x82DD (giving 0x837E) and 0xA2 from
// 0x82DE (giving 0x8380). The extra step is needed because 0x7F is not a valid second byte in
// Shift-JIS.
TEST(KanaConversion, CodesSkipTheGapAt837F)
{
    const struct {
        uint16_t hiragana;
        uint16_t katakana;
    } pairs[] = { { 0x829F, 0x8340 }, { 0x82DD, 0x837E }, { 0x82DE, 0x8380 }, { 0x82F1, 0x8393 } };
    for (const auto& p : pairs) {
        EXPECT_EQ(sjisHiraganaToKatakanaCode(codeBytes(p.hiragana).c_str()), p.katakana);
        EXPECT_EQ(sjisKatakanaToHiraganaCode(codeBytes(p.katakana).c_str()), p.hiragana);
    }
    // Every hiragana must survive the trip to katakana and back, and none may land in the gap.
    for (uint16_t code = 0x829F; code <= 0x82F1; ++code) {
        const uint16_t katakana = sjisHiraganaToKatakanaCode(codeBytes(code).c_str());
        EXPECT_NE(katakana, 0x837F);
        EXPECT_EQ(sjisKatakanaToHiraganaCode(codeBytes(katakana).c_str()), code);
    }
    // Katakana past 0x8393 still lose 0xA2, which gives codes after the last hiragana of the loop,
    // 0x82F1.
    EXPECT_EQ(sjisKatakanaToHiraganaCode(codeBytes(0x8394).c_str()), 0x82F2);
    EXPECT_EQ(sjisKatakanaToHiraganaCode(codeBytes(0x8396).c_str()), 0x82F4);
    // Codes outside the kana ranges come back unchanged.
    EXPECT_EQ(sjisKatakanaToHiraganaCode(codeBytes(0x815B).c_str()), 0x815B);
    EXPECT_EQ(sjisHiraganaToKatakanaCode(codeBytes(0x889F).c_str()), 0x889F);
}

TEST(KanaConversion, AgreesWithTheUnicodeKanaBlocks)
{
    // Unicode keeps hiragana and katakana 0x60 apart; the Shift-JIS mapping must agree.
    const auto unicodeOf = [](uint16_t code) {
        // The NUL is cut off, so that only the character itself is decoded.
        const std::string bytes = codeBytes(code).substr(0, 2);
        return QString::fromStdString(utf8FromSjis(bytes)).at(0).unicode();
    };
    for (uint16_t code = 0x829F; code <= 0x82F1; ++code) {
        const uint16_t katakana = sjisHiraganaToKatakanaCode(codeBytes(code).c_str());
        EXPECT_EQ(unicodeOf(katakana), unicodeOf(code) + 0x60) << std::hex << code;
    }
}

TEST(KanaConversion, InPlaceConversionsKeepOtherText)
{
    std::string text = sjis("ひらがなとABCカタ漢字ー");
    EXPECT_TRUE(sjisHiraganaToKatakana(text.data(), static_cast<int64_t>(text.size())));
    EXPECT_EQ(utf8FromSjis(text), "ヒラガナトABCカタ漢字ー");
    // The result tells whether anything changed, so a second run reports false.
    EXPECT_FALSE(sjisHiraganaToKatakana(text.data(), static_cast<int64_t>(text.size())));

    // This is not an undo: the カタ that was katakana from the start becomes hiragana too.
    EXPECT_TRUE(sjisKatakanaToHiragana(text.data(), static_cast<int64_t>(text.size())));
    EXPECT_EQ(utf8FromSjis(text), "ひらがなとABCかた漢字ー");

    // A length that cuts a character leaves that character alone.
    std::string cut = sjis("あい");
    // Three bytes hold あ and the first half of い. Converting that half would write past the given
    // length.
    EXPECT_TRUE(sjisHiraganaToKatakana(cut.data(), 3));
    EXPECT_EQ(cut.substr(0, 2), sjis("ア"));
    EXPECT_EQ(cut.substr(2), sjis("い"));
}

// 1 means hiragana became katakana, -1 the reverse. 0 does not promise unchanged text: in the last
// case the first two characters are converted before the katakana stops the run.
TEST(KanaConversion, ToggleReportsTheDirection)
{
    const struct {
        const char* before;
        int result;
        const char* after;
    } cases[] = {
        { "みせ", 1, "ミセ" }, { "ミセ", -1, "みせ" },
        { "むぬ", 1, "ムヌ" }, // 0x82DE and 0x82CA: both sides of the gap
        { "漢字", 0, "漢字" },
        { "あい漢カ", 0, "アイ漢カ" }, // stops at the katakana, the hiragana stay converted
    };
    for (const auto& c : cases) {
        auto p = pstring(sjis(c.before));
        EXPECT_EQ(toggleKanaPString(p.data()), c.result) << c.before;
        // The first byte is the length, not text.
        const std::string after(p.begin() + 1, p.end());
        EXPECT_EQ(after, sjis(c.after));
    }
}

// The text holds a character and the one after it, and the rule is not symmetric. Kanji followed
// by hiragana stays together, while hiragana followed by kanji breaks. Letters and digits have
// different classes, so "a1" breaks, yet hiragana followed by a digit does not.
TEST(WordBreaks, BreakAfterFollowsScriptChanges)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        { "漢か", false }, // okurigana
        { "漢字", false }, { "かな", false }, { "か1", false }, { "かカ", true }, { "カか", true },
        { "か漢", true }, // into kanji
        { "をか", true }, // the particle wo
        { "ab", false }, { "a1", true }, { "1a", true }, { "12", false },
        { "a b", true }, // a blank is class 12
        { ",a", true }, // a comma
        { "漢", true }, // the terminator ends the word
    };
    for (const auto& c : cases) {
        const std::string text = sjis(c.text);
        EXPECT_EQ(isBreakAfter(text.c_str()), c.expected) << c.text;
    }
}

// Unlike the break test, this one reports a change between any two kanji, even though they share a
// class.
TEST(WordBreaks, ScriptChanges)
{
    const struct {
        const char* a;
        const char* b;
        bool expected;
    } cases[] = {
        { "漢", "字", true }, // every kanji boundary
        { "か", "き", false },
        { "か", "カ", true },
        { "カ", "キ", false },
        { "a", "b", false },
        { "a", " ", true },
        { "a", "か", true },
        { "か", "、", true },
    };
    for (const auto& c : cases) {
        const std::string a = sjis(c.a);
        const std::string b = sjis(c.b);
        EXPECT_EQ(isScriptChange(a.c_str(), b.c_str()), c.expected) << utf8FromSjis(a + b);
    }
    // With no character before it, the second one counts as a change.
    EXPECT_TRUE(isScriptChange(nullptr, "a"));
    // 2 marks a double-byte delimiter, 1 a single-byte one and 0 none.
    EXPECT_EQ(sjisDelimiterClass("\x81\x41"), 2);
    EXPECT_EQ(sjisDelimiterClass(sjis("あ").c_str()), 0);
    EXPECT_EQ(sjisDelimiterClass(" "), 1);
    EXPECT_EQ(sjisDelimiterClass("a"), 0);
}

TEST(SJISScans, StepOverDoubleByteCharacters)
{
    // ソ is 0x83 0x5C: its second byte is a backslash.
    const std::string so = sjis("ソ");
    const std::string text = so + "a\\b";
    // The bytes are 83 5C 61 5C 62. The backslash at 1 belongs to ソ, so the match must be the one
    // at 3.
    EXPECT_EQ(findASCIIChar(text.c_str(), '\\'), text.c_str() + 3);
    EXPECT_EQ(findCharInSJIS(text.c_str(), '\\'), text.c_str() + 3);
    EXPECT_EQ(findCharInSJIS(text.c_str(), 0x83), text.c_str());
    // Stepping two bytes from here would jump over the terminator and read on past the text.
    EXPECT_EQ(findASCIIChar("ab\x83", 'x'), nullptr); // lead byte before the terminator
    EXPECT_EQ(findDelimiter(text.c_str(), true), text.c_str() + 3);
    EXPECT_EQ(findDelimiter("\xE9,x", false), static_cast<const char*>("\xE9,x") + 1);

    const std::string symbol = sjis("漢字、か");
    EXPECT_EQ(findSJISSymbol(symbol.c_str()), symbol.c_str() + 4);
    EXPECT_EQ(findDelimiter(symbol.c_str(), true), symbol.c_str() + 4);
    EXPECT_EQ(findSJISSymbol(sjis("漢字").c_str()), nullptr);

    const std::string dash = so + "-";
    // The last argument decides how the text is stepped. With 1 or 0x628, ソ is passed as one
    // character and the dash at 2 is found; with 0 every byte is looked at and the second byte of
    // ソ matches at 1.
    EXPECT_EQ(findCharOfSet(dash.c_str(), "\\-", 1), dash.c_str() + 2);
    EXPECT_EQ(findCharOfSet(dash.c_str(), "\\-", 0x628), dash.c_str() + 2);
    EXPECT_EQ(findCharOfSet(dash.c_str(), "\\-", 0), dash.c_str() + 1);
    EXPECT_EQ(findCharOfSet(nullptr, "-", 1), nullptr);
    EXPECT_EQ(findCharOfSet("a-", nullptr, 1), nullptr);

    const std::string mixed = sjis("aあb");
    // One byte back from "b" is the middle of あ; the result must be its first byte, at 1.
    EXPECT_EQ(previousCharStart(mixed.c_str(), mixed.c_str() + 3), mixed.c_str() + 1);
    EXPECT_EQ(previousCharStart(mixed.c_str(), mixed.c_str() + 1), mixed.c_str());
    EXPECT_EQ(previousCharStart(mixed.c_str(), mixed.c_str()), nullptr);

    std::string lower = sjis("ABCアZ"); // ア is 0x83 0x41: its 'A' stays
    lowerASCIIInSJIS(lower.data());
    EXPECT_EQ(lower, sjis("abcアz"));
}

TEST(SJISScans, TrailingGapAndKanji)
{
    const char* text = "abc  de!x";
    // The gap is looked for from the end of the given length: all 9 bytes reach the "!" at 7,
    // while 7 bytes leave it out and give the two blanks, reported at their first byte, 3.
    EXPECT_EQ(findTrailingGap(text, 9), text + 7);
    EXPECT_EQ(findTrailingGap(text, 7), text + 3);
    EXPECT_EQ(findTrailingGap("abc", 3), nullptr);

    EXPECT_TRUE(hasSJISKanji(pstring(sjis("かな漢")).data()));
    EXPECT_FALSE(hasSJISKanji(pstring(sjis("かなー")).data()));
    auto cut = pstring(sjis("か漢"));
    cut[0] = 3; // the kanji's second byte lies outside the string
    EXPECT_FALSE(hasSJISKanji(cut.data()));
}

// 4 means the match starts and ends on word limits, 3 only ends on one, 2 only starts on one, and
// 1 does neither. So "at" in "cat food" is 3 and "ca" is 2. Offsets and lengths count bytes, two
// for each Japanese character.
TEST(WordBoundaries, ClassOfAMatchInALine)
{
    const struct {
        std::string line;
        int64_t offset;
        int64_t length;
        int expected;
    } cases[] = {
        { "cat food", 0, 3, 4 },
        { "cat food", 1, 2, 3 },
        { "cat food", 0, 2, 2 },
        { "cat food", 1, 1, 1 },
        { "cat food", 4, 4, 4 }, // the line's end is a word end
        { sjis("漢字を"), 2, 2, 2 }, // kanji after kanji starts a word; hiragana runs on
        { sjis("東京、"), 2, 2, 4 },
        { sjis("ひらがな"), 2, 2, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(boundaryClassAt(c.line.c_str(), c.offset, c.length), c.expected)
            << utf8FromSjis(c.line) << " at " << c.offset;

    // The class found comes first and the class wanted second; in these cases it passes when it is
    // at least as high.
    EXPECT_TRUE(boundaryAccepts(4, 2));
    EXPECT_TRUE(boundaryAccepts(3, 1));
    EXPECT_TRUE(boundaryAccepts(2, 2));
    EXPECT_FALSE(boundaryAccepts(2, 3));
    EXPECT_FALSE(boundaryAccepts(1, 4));
    EXPECT_TRUE(matchesBoundary("cat food", 0, 3, 3, 4));
    // Matched length and key length are separate arguments. "cat" is a whole word, but only 3 of
    // the 5 key bytes matched, so class 4 is refused; class 2 below still accepts such a partial
    // match.
    EXPECT_FALSE(matchesBoundary("cat food", 0, 3, 5, 4)); // the whole key was not matched
    EXPECT_TRUE(matchesBoundary("cat food", 0, 2, 5, 2));
}

TEST(WordBoundaries, WordLimits)
{
    int64_t start = -1;
    int64_t end = -1;
    // The match covers the "a" at 5. Its word is bounded by the blanks at 3 and 7, and the start
    // given is the blank, not the first letter.
    findWordLimits("the cat sat", 11, 5, 6, &start, &end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 7);
    // Without blanks the limits are the ends of the text, so a start of 0 may be a letter.
    findWordLimits("word", 4, 1, 2, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // The start may be left out by passing null.
    findWordLimits("a b", 3, 0, 0, nullptr, &end);
    EXPECT_EQ(end, 1);
}

TEST(SearchMode, MatchPositionAgainstTheMode)
{
    const auto text = pstring("abcabc");
    const unsigned char* chars = text.data() + 1;
    const struct {
        SearchMode mode;
        int64_t offset;
        int64_t length;
        bool expected;
    } cases[] = {
        { SearchMode::Contains, 0, 1, true },
        { SearchMode::Contains, 3, 1, false }, // a one-byte match counts only at the start
        { SearchMode::Contains, 3, 2, true },
        { SearchMode::BeginsWith, 0, 3, true },
        { SearchMode::BeginsWith, 3, 3, false },
        { SearchMode::EndsWith, 3, 3, true },
        { SearchMode::EndsWith, 0, 3, false },
        { SearchMode::WholeText, 0, 6, true },
        { SearchMode::WholeWord, 0, 3, false },
        { SearchMode::WholeString, 0, 6, true },
        { SearchMode::WholeString, 0, 3, false },
        { SearchMode::AnyMatch, 4, 1, true },
        { searchModeFromNumber(7), 4, 1, true },
    };
    for (const auto& c : cases) {
        // The match is passed as a pointer into the same string, since its position follows from
        // the distance between the two.
        EXPECT_EQ(matchesSearchMode(chars + c.offset, text.data(), c.length, c.mode), c.expected)
            << "mode " << static_cast<int>(c.mode) << " offset " << c.offset << " length "
            << c.length;
    }
}

// Stop words are compared whole, so "abbr" is refused but "abbrev" is kept. Digits alone and
// single letters are refused too, though one letter after a digit is enough, as in "1a".
TEST(IndexableWords, StopWordsDigitsAndShortWords)
{
    const struct {
        std::string word;
        bool expected;
    } cases[] = {
        { "of", false },
        { "vt", false },
        { "abbr", false },
        { "and", false },
        { "v5u", false },
        { "a", false },
        { "", false },
        { "123", false },
        { "12a", true },
        { "1a", true },
        { "cat", true },
        { "ox", true },
        { "abbrev", true },
        { sjis("漢字"), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isIndexableWord(pstring(c.word).data()), c.expected) << c.word;
}

TEST(CharClasses, OneOfThreeLineEnds)
{
    // NUL is compared like any other value here and does not end the set.
    for (const char byte : { '\r', '\n', '\0' })
        EXPECT_TRUE(isOneOfThreeChars(byte, '\r', '\n', '\0'));
    EXPECT_FALSE(isOneOfThreeChars(' ', '\r', '\n', '\0'));
}
