/*
 * Checks the helpers that read raw dictionary lines: part-of-speech codes, word type filters, the
 * common word mark, gloss text and headword cuts. Small tables of literal lines come first, with
 * Japanese text turned into Shift-JIS because the helpers work on those bytes. The last test then
 * runs the same helpers over a whole dictionary: it converts each line from EUC-JP, works out the
 * headword and first marking by plain string searches, and compares. Several helpers write into
 * the text they are given, so those tests hand them a writable copy.
 */
#include "japanese/EdictEntries.h"
#include "util/text/CharClasses.h"

#include "support/TestSupport.h"

#include <array>
#include <fstream>
#include <string>

#include <iconv.h>

#include <gtest/gtest.h>

using yomira::test::sjis;
using yomira::test::utf8FromSjis;

namespace {

// Shows a code as its two letters, high byte first, so that a failed comparison prints readable
// text. Zero becomes "0", which no two-character result can equal.
std::string printable(uint16_t code)
{
    if (code == 0)
        return "0";
    return { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
}

// One iconv descriptor for many lines.
class LineConverter {
public:
    // The arguments run from source to target, while iconv_open wants the target first, hence the
    // swap.
    LineConverter(const char* from, const char* to)
        : mDescriptor(iconv_open(to, from))
    {
    }
    ~LineConverter()
    {
        // A failed iconv_open leaves (iconv_t)-1, which must not be passed to iconv_close.
        if (valid())
            iconv_close(mDescriptor);
    }
    // A copy would hold the same descriptor, and the second destructor would close it again.
    LineConverter(const LineConverter&) = delete;
    LineConverter& operator=(const LineConverter&) = delete;

    bool valid() const { return mDescriptor != reinterpret_cast<iconv_t>(-1); }

    // False when the line does not convert.
    bool convert(const std::string& in, std::string& out)
    {
        // Room for two output bytes per input byte plus 8, so even an empty line gets a real
        // buffer. The string is cut to its true length after the conversion.
        out.assign(in.size() * 2 + 8, '\0');
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // Null buffers put the descriptor back into its initial state, so a line that failed
        // halfway cannot affect the next one.
        iconv(mDescriptor, nullptr, nullptr, nullptr, nullptr);
        // On failure the output keeps its padded size and perhaps part of the text, so callers
        // must not use it.
        if (iconv(mDescriptor, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        // iconv counts outLeft down as it writes. For 4 input bytes the buffer has 16; if 4 are
        // written, 12 are left and the size becomes 4.
        out.resize(out.size() - outLeft);
        return true;
    }

private:
    iconv_t mDescriptor;
};

// True when the headword consists of double-byte characters of the three accepted classes, symbols
// excluded. An odd byte count means a single-byte character is present, so it is refused before
// the walk in steps of two.
bool isKanaOrKanjiOnly(const std::string& headword)
{
    if (headword.empty() || headword.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < headword.size(); i += 2) {
        const int cls = sjisCharClass(headword.c_str() + i);
        if (!isDoubleByteLead(headword.c_str() + i) || (cls != 2 && cls != 3 && cls != 4)
            || isSJISSymbol(headword.c_str() + i))
            return false;
    }
    return true;
}

} // namespace

TEST(EdictEntries, PartOfSpeechCodeOfAMarking)
{
    // Each text starts just after the opening parenthesis, which is where the helper expects to
    // begin.
    const struct {
        const char* text;
        uint16_t expected;
    } cases[] = {
        { "adj)", kPosAdjective }, { "adjn", kPosAdjectivalNoun }, { "adv)", kPosAdverb },
        { "ab)", 0 }, { "conj)", kPosConjunction }, { "exp)", kPosExpression }, { "n)", kPosNoun },
        { "v5k)", kPosGodanVerb }, { "v1)", kPosIchidanVerb }, { "vt)", kPosOtherVerb },
        { "vs)", kPosOtherVerb }, // suru verb
        { "x)", 0 }, // no marking
        { "a", 0 }, // short text: nothing read past its end
    };
    for (const auto& c : cases)
        EXPECT_EQ(printable(edictPartOfSpeechCode(c.text)), printable(c.expected)) << c.text;
}

TEST(EdictEntries, FirstMarkingNearTheStartOfAGloss)
{
    // A group without a code does not end this search: "(uk) (n) thing" still gives the noun.
    // Ordinary text before the group does end it.
    const struct {
        const char* line;
        uint16_t expected;
    } cases[] = {
        { "(n) cat", kPosNoun },
        { "(n,vs) trial", kPosNoun },
        { "(uk) (n) thing", kPosNoun },
        { "(vt) to eat", kPosOtherVerb },
        { "cat (n)", 0 }, // a word comes first
        { "/(n) cat", 0 }, // a separator comes first
        { "(See: n) x", 0 }, // neither "See: n)" nor " n)" gives a code
        { "(nxxxxxxxxxxxxxxxxx) cat", 0 }, // the ')' lies too far from the '('
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(printable(edictPartOfSpeech(c.line)), printable(c.expected)) << c.line;
}

TEST(EdictEntries, WordTypeFilters)
{
    // The two rows for filter 2 follow the marked flag, not the code: code 0 passes when marked
    // and a noun fails when not. Filters 0 and 1 accept even code 0.
    const struct {
        uint16_t code;
        int filter;
        bool marked;
        bool expected;
    } codeCases[] = {
        { 0, 2, true, true },
        { kPosNoun, 2, false, false },
        { kPosNoun, 3, false, true },
        { kPosIchidanVerb, 3, false, false },
        { kPosIchidanVerb, 4, false, true },
        { kPosGodanVerb, 4, false, true },
        { kPosOtherVerb, 4, false, true }, // suru, kuru and other irregular verbs
        { kPosNoun, 4, false, false },
        { kPosAdjective, 5, false, true },
        { kPosAdjectivalNoun, 5, false, true },
        { kPosAdverb, 5, false, false },
        { kPosAdverb, 6, false, true },
        { 0, 0, false, true },
        { 0, 1, false, true },
    };
    for (const auto& c : codeCases)
        EXPECT_EQ(posMatchesType(c.code, c.filter, c.marked), c.expected)
            << printable(c.code) << " filter " << c.filter;

    // These filters look at the characters before the first space. Filter 9 takes the two kanji of
    // 漢字 but not the three of 漢字語, and a mix such as 漢かな fails both 7 and 8. Filter 3 is no
    // headword filter, so it lets the line through.
    const struct {
        std::string line;
        int filter;
        bool expected;
    } headwordCases[] = {
        { sjis("漢字 [かんじ] /kanji/"), 7, true },
        { sjis("漢字 [かんじ] /kanji/"), 8, false },
        { sjis("漢字 [かんじ] /kanji/"), 9, true },
        { sjis("漢字語 [かんじご] /x/"), 9, false },
        { sjis("かな /kana/"), 7, false },
        { sjis("かな /kana/"), 8, true },
        { sjis("漢かな /x/"), 7, false },
        { sjis("漢かな /x/"), 8, false },
        { sjis("漢字"), 7, true }, // no space: 7 and 8 pass, 9 fails
        { sjis("漢字"), 8, true },
        { sjis("漢字"), 9, false },
        { sjis("かな /kana/"), 3, true },
    };
    for (const auto& c : headwordCases)
        EXPECT_EQ(headwordMatchesType(c.filter, c.line.c_str()), c.expected)
            << utf8FromSjis(c.line) << " filter " << c.filter;

    const std::string kana = sjis("かな /kana/");
    // Both checks must agree: the noun code and the mark do not help a kana headword past filter
    // 7.
    EXPECT_FALSE(matchesPartOfSpeech(7, kana.c_str(), kPosNoun, true));
    EXPECT_TRUE(matchesPartOfSpeech(3, kana.c_str(), kPosNoun, false));
}

TEST(EdictEntries, CommonWordMark)
{
    // The mark counts when it starts within the last 8 bytes. In "(P)abcde" it starts exactly 8
    // before the end; one more letter puts it out of reach.
    EXPECT_TRUE(hasCommonWordMark("/cat/(P)/", 9));
    EXPECT_TRUE(hasCommonWordMark("(P)abcde", 8));
    EXPECT_FALSE(hasCommonWordMark("(P)abcdef", 9));
    EXPECT_FALSE(hasCommonWordMark("(P", 2));

    // Stripping cuts the text in place, so this has to be an array and not a literal. The mark
    // starts at offset 4, which becomes the new length.
    char marked[] = "abc/(P)/";
    EXPECT_EQ(stripCommonWordMark(marked, 8), 4);
    EXPECT_STREQ(marked, "abc/");

    // Stripping looks at a shorter tail than the check above: a mark 7 bytes from the end is
    // within the 8-byte rule, yet the text stays whole.
    char farMark[] = "xx(P)abcd"; // "(P)" starts 7 bytes before the end
    EXPECT_EQ(stripCommonWordMark(farMark, 9), 9);
    EXPECT_STREQ(farMark, "xx(P)abcd");
}

TEST(EdictEntries, GlossToText)
{
    const struct {
        std::string gloss;
        std::string expected;
    } cases[] = {
        { "a;b", "a, b\r" },
        { "a; b", "a b\r" },
        { "", "\r" },
        { ";a;", "a\r" },
        { "cat  ", "cat\r" },
        { "x\r", "x\r" },
    };
    for (const auto& c : cases) {
        std::array<char, 64> out {};
        // The returned length includes the CR but not the closing NUL: "a;b" becomes "a, b" and a
        // CR, giving 5.
        const int64_t length = edictGlossToText(c.gloss.data(), out.data(),
            static_cast<int64_t>(c.gloss.size()), static_cast<int64_t>(out.size()));
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(length)), c.expected) << c.gloss;
        EXPECT_EQ(out[static_cast<size_t>(length)], '\0');
    }

    // A gloss longer than the output is cut, and the CR still ends it.
    std::array<char, 10> small {};
    // The filler makes a missing NUL visible, which a zeroed array would hide.
    small.fill('#');
    const std::string longGloss = "one;two;three;four";
    const int64_t length = edictGlossToText(longGloss.data(), small.data(),
        static_cast<int64_t>(longGloss.size()), static_cast<int64_t>(small.size()));
    // Nine characters with the CR, plus the NUL, fill the 10 bytes exactly.
    EXPECT_EQ(std::string(small.data(), static_cast<size_t>(length)), "one, two\r");
    EXPECT_EQ(small[static_cast<size_t>(length)], '\0');
}

TEST(EdictEntries, HeadwordCuts)
{
    const struct {
        std::string line;
        int encoding;
        std::string expected;
    } cases[] = {
        { sjis("漢 [かん] /Chinese/"), 1, sjis("漢") },
        { sjis("漢字 /kanji/"), 0x628, sjis("漢字") },
        { "abandon2: to leave", 0, "abandon" },
        { "word [x]", 0, "word" },
        { "word {x}", 0, "word" },
        { "fish-fry", 0, "fish" },
        { "high school", 0, "high school" },
        { "a. b", 0, "a" },
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        const int64_t length = cutHeadword(line.data(), c.encoding);
        // The cut writes a NUL but the std::string keeps its old size, so the comparison goes
        // through c_str().
        EXPECT_EQ(std::string(line.c_str()), c.expected) << utf8FromSjis(c.line);
        EXPECT_EQ(length, static_cast<int64_t>(c.expected.size()));
    }

    const struct {
        std::string before;
        std::string after;
    } digitCases[] = {
        { "word2 x", "word  x" }, // sense number blanked
        { "ab2 x", "ab  x" }, // three bytes are enough
        { "a2 x", "a2 x" }, // word too short
        { "word12 x", "word12 x" }, // two digits
        { "word2", "word2" }, // no separator
    };
    for (const auto& c : digitCases) {
        std::string line = c.before;
        blankTrailingDigit(line.data());
        // The digit is overwritten, not removed, so the length stays the same and whole strings
        // can be compared.
        EXPECT_EQ(line, c.after);
    }
}

TEST(EdictEntriesRealData, HeadwordsMarkingsAndCommonMarks)
{
    YOMIRA_REQUIRE_REAL_DATA(edictPath, "edict");
    std::ifstream file(edictPath, std::ios::binary);
    ASSERT_TRUE(file);
    LineConverter toSjis("EUC-JP", "SHIFT_JISX0213");
    ASSERT_TRUE(toSjis.valid());

    int lines = 0;
    int headwordsChecked = 0;
    int markingsChecked = 0;
    int commonMarks = 0;
    int otherMarks = 0;
    std::string euc;
    std::string line;
    std::getline(file, euc); // the header line
    while (std::getline(file, euc)) {
        if (!toSjis.convert(euc, line))
            continue;
        ++lines;
        // Shift-JIS trail bytes start at 0x40, so neither a blank nor a '/' can be found inside a
        // character. In "漢字 [かんじ] /(n) x/" the headword is 4 bytes and the gloss starts at offset
        // 15.
        const size_t space = line.find(' ');
        const size_t glossStart = line.find(" /");
        if (space == std::string::npos || glossStart == std::string::npos)
            continue;

        const std::string headword = line.substr(0, space);
        if (isKanaOrKanjiOnly(headword)) {
            // cutHeadword shortens its argument, and the full line is still needed below.
            std::string copy = line;
            ASSERT_EQ(cutHeadword(copy.data(), 0x628), static_cast<int64_t>(headword.size()))
                << utf8FromSjis(line);
            ++headwordsChecked;
        }

        // The first marking's first token, read independently.
        const std::string gloss = line.substr(glossStart + 2);
        if (gloss.starts_with("(")) {
            // Takes the text up to the first comma or parenthesis: "(n,vs) trial" gives "n".
            const std::string token = gloss.substr(1, gloss.find_first_of(",)") - 1);
            // Stands for a token this test does not judge. Zero would not do, because it is a real
            // answer of the helper.
            uint16_t expected = 0xFFFF;
            if (token == "n")
                expected = kPosNoun;
            else if (token.starts_with("v5"))
                expected = kPosGodanVerb;
            else if (token == "v1")
                expected = kPosIchidanVerb;
            else if (token == "adv")
                expected = kPosAdverb;
            else if (token == "adj-i")
                expected = kPosAdjective;
            if (expected != 0xFFFF) {
                ASSERT_EQ(printable(edictPartOfSpeech(gloss.c_str())), printable(expected))
                    << utf8FromSjis(line);
                ++markingsChecked;
            }
        }

        // Every common word is found; a gloss ending in "(P)" itself (phosphorus) is read as
        // marked too, which the last-8-bytes rule cannot tell apart.
        const bool marked = hasCommonWordMark(line.data(), static_cast<int64_t>(line.size()));
        if (line.ends_with("/(P)/")) {
            ASSERT_TRUE(marked) << utf8FromSjis(line);
            ++commonMarks;
        } else if (marked) {
            ++otherMarks;
        }
    }
    EXPECT_LT(otherMarks, 20);
    // The lower bounds keep the test from passing on nothing, for instance when most lines fail to
    // convert and are skipped.
    EXPECT_GT(lines, 100000);
    EXPECT_GT(headwordsChecked, 50000);
    EXPECT_GT(markingsChecked, 50000);
    EXPECT_GT(commonMarks, 10000);
}
