#include "japanese/EdictFormat.h"

#include "japanese/EdictEntries.h"
#include "japanese/EdictMarkings.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArrayView>

#include <gtest/gtest.h>

using yomira::test::sjis;
using yomira::test::utf8FromSjis;

namespace {

// Runs the formatters with romaji on or off (mRomaji) and gives their output as a string.
class EdictFormatTest : public ::testing::Test {
protected:
    std::string entry(const std::string& line, bool hide = false, int* mark = nullptr,
        bool strip = false, int64_t capacity = 1024)
    {
        std::vector<char> out(static_cast<size_t>(capacity) + 16, '\xEE');
        const int64_t n = formatEdictEntry(line.data(), static_cast<int64_t>(line.size()),
            out.data(), capacity, strip, hide, mark, mRomaji);
        EXPECT_LT(n, capacity);
        EXPECT_EQ(out[static_cast<size_t>(n)], '\0');
        for (size_t i = static_cast<size_t>(capacity); i < out.size(); ++i)
            EXPECT_EQ(out[i], '\xEE') << "written past the capacity at " << i;
        return std::string(out.data(), static_cast<size_t>(n));
    }

    std::string line(
        const std::string& text, bool slashMode, int* code = nullptr, bool hide = false)
    {
        char out[1024];
        const int64_t n = formatEdictLine(text.data(), static_cast<int64_t>(text.size()), out,
            sizeof out, false, hide, slashMode, code, mRomaji);
        return std::string(out, static_cast<size_t>(n));
    }

    bool mRomaji = false;
};

const std::string kMarkRun = "\x04";

} // namespace

TEST_F(EdictFormatTest, MainFormatterMarksSensesAndSeparators)
{
    mRomaji = false;
    int mark = 0;
    const std::string out = entry(sjis("日本 [にほん] /(n) Japan/(2) land"), false, &mark);
    // The first slash writes nothing; (n) is a mark run and its blank goes with it; the second
    // slash's separator is taken back by the sense number (2), which becomes a blank and ②.
    EXPECT_EQ(out,
        sjis("日本 [にほん] ") + kMarkRun + "(n)" + kMarkRun + "Japan" + sjis(" ②") + " land\r")
        << utf8FromSjis(out);
    EXPECT_EQ(mark, kPosNoun);

    EXPECT_EQ(entry(sjis("犬 /dog/hound")), sjis("犬 dog ● hound\r"));
}

TEST_F(EdictFormatTest, MainFormatterCases)
{
    mRomaji = false;
    const struct {
        const char* line; // UTF-8, converted to Shift-JIS
        std::string expected; // UTF-8 except for the marker bytes
    } cases[] = {
        { "a /b;c", "a b, c\r" },
        { "a /b; c", "a b c\r" },
        { "a /(21) x", "a  (21) x\r" },
        { "a /(20) x", "a  ⑳ x\r" },
        { "a /(See: b) c",
            "a \x04(See: b)\x04"
            "c\r" },
        { "a /(n) (vs) study", "a \x04(n) (vs)\x04study\r" },
        { "a /(n)(vs) study", "a \x04(n) (vs)\x04study\r" }, // the second '(' is not eaten
        { "a /(uk) x", "a \x04(uk)\x04x\r" },
        { "a /(xyz) x", "a (xyz) x\r" }, // not in the table: plain text
        { "a /(1) x/(2) y", "a  ① x ② y\r" },
        { "a /x/y   \r", "a x ● y\r" }, // also after a one-byte headword
        { "/x/y", "x ● y\r" },
    };
    for (const auto& c : cases) {
        const std::string out = entry(sjis(c.line));
        EXPECT_EQ(utf8FromSjis(out), c.expected) << c.line;
    }
}

TEST_F(EdictFormatTest, MainFormatterHidesMarksAndReportsTheFirst)
{
    mRomaji = false;
    int mark = 0;
    // Usage codes such as (uk) are notes of the table: kept like (See: x), never the first mark.
    EXPECT_EQ(
        entry(sjis("a /(See: x) (uk) (n) y"), true, &mark), "a \x04(See: x)\x04\x04(uk)\x04y\r");
    EXPECT_EQ(mark, posCode('n', ' '));
    entry("a /b", false, &mark);
    EXPECT_EQ(mark, -1);

    EXPECT_EQ(entry("a /b (P)", false, nullptr, true), "a b\r");
    EXPECT_EQ(entry("a /b (P)"), "a b (P)\r");
}

TEST_F(EdictFormatTest, RomajiFollowTheReadingOrAKatakanaHeadword)
{
    mRomaji = true;
    EXPECT_EQ(utf8FromSjis(entry(sjis("日本 [にほん] /(n) Japan"))),
        "日本 [にほん:\x05NIHON] \x04(n)\x04Japan\r");
    EXPECT_EQ(utf8FromSjis(entry(sjis("テレビ /(n) television"))),
        "テレビ [\x05TEREBI] \x04(n)\x04television\r");
    // A katakana headword with a reading gets romaji only after the reading.
    EXPECT_EQ(utf8FromSjis(entry(sjis("テレビ [てれび] /TV"))), "テレビ [てれび:\x05TEREBI] TV\r");
    // A reading that does not begin with kana gets none.
    EXPECT_EQ(utf8FromSjis(entry(sjis("日本 [日本] /x"))), "日本 [日本] x\r");
}

// The plain text of a formatted entry reads as the results show it: each run followed by a
// blank, romaji after one.
TEST(FormattedEdictAsPlainText, RunsAndRomajiReadAsTheResultsShowThem)
{
    const struct {
        std::string formatted;
        std::string plain;
    } cases[] = {
        { "a \x04(n)\x04Japan ② land\r", "a (n) Japan ② land\r" },
        { "a \x04(See: x)\x04\x04(uk)\x04y\r", "a (See: x) (uk) y\r" },
        { "a \x04(n)\x04 b", "a (n) b" },
        { "a \x04(uk)\x04", "a (uk)" },
        { "日本 [にほん:\x05NIHON] \x04(n)\x04Japan\r", "日本 [にほん: NIHON] (n) Japan\r" },
        { "犬 dog ● hound\r", "犬 dog ● hound\r" },
        { "", "" },
    };
    for (const auto& c : cases) {
        std::string text = c.formatted;
        const int64_t length
            = formattedEdictAsPlainText(text.data(), static_cast<int64_t>(text.size()));
        EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), c.plain) << c.formatted;
        EXPECT_EQ(text.c_str()[length], '\0');
    }
}

TEST_F(EdictFormatTest, TrailBytesAreNeverTakenForBrackets)
{
    // ゾ is 0x83 0x5D: its second byte is ']' in ASCII.
    mRomaji = true;
    EXPECT_EQ(utf8FromSjis(entry(sjis("象 [ゾウ] /elephant"))), "象 [ゾウ:\x05ZOU] elephant\r");
    // ー is 0x81 0x5B ('[' as second byte) and ﾝ a single byte 0xDD.
    EXPECT_EQ(utf8FromSjis(entry(sjis("コーヒー [こーひー] /ﾝ/x"))),
        "コーヒー [こーひー:\x05KOOHII] ﾝ ● x\r");
}

TEST_F(EdictFormatTest, OutputNeverPassesTheCapacity)
{
    mRomaji = true;
    std::string longLine = sjis("日本 [にほん] /");
    for (int i = 0; i < 40; ++i)
        longLine += "(n) (See: x) gloss number;two/(3) ";
    for (const int64_t capacity : { 1, 2, 31, 32, 33, 40, 64, 100, 333 }) {
        std::vector<char> out(static_cast<size_t>(capacity) + 8, '\xEE');
        const int64_t n = formatEdictEntry(longLine.data(), static_cast<int64_t>(longLine.size()),
            out.data(), capacity, false, false, nullptr, mRomaji);
        EXPECT_LT(n, capacity) << capacity;
        for (size_t i = static_cast<size_t>(capacity); i < out.size(); ++i)
            ASSERT_EQ(out[i], '\xEE') << "capacity " << capacity;
        if (n > 0) {
            EXPECT_EQ(out[static_cast<size_t>(n) - 1], '\r');
        }

        const int64_t m = formatEdictLine(longLine.data(), static_cast<int64_t>(longLine.size()),
            out.data(), capacity, false, false, true, nullptr, mRomaji);
        EXPECT_LT(m, capacity) << capacity;
        for (size_t i = static_cast<size_t>(capacity); i < out.size(); ++i)
            ASSERT_EQ(out[i], '\xEE') << "capacity " << capacity;
    }
}

TEST_F(EdictFormatTest, OlderVariantsWrapTheLeadingGroupsOfTheFirstGloss)
{
    mRomaji = false;
    int code = 0;
    // Without slash mode every '/' stays.
    EXPECT_EQ(line("dog /(n) (vs) animal/hound/", false, &code),
        "dog /\x04(n) (vs)\x04 animal/\x04\x04 hound/\r");
    EXPECT_EQ(code, kPosNoun);
    // In slash mode: a blank for the first slash, " • " for the later ones, never one at the end.
    EXPECT_EQ(utf8FromSjis(line("dog /(n) animal/(2) hound/", true, &code)),
        "dog  \x04(n)\x04 animal • \x04\x04  ② hound\r");
    EXPECT_EQ(
        utf8FromSjis(line("dog /(n) animal/hound", true, nullptr, true)), "dog  animal • hound\r");
    line("no slash here", true, &code);
    EXPECT_EQ(code, -1);
    line("dog /animal", true, &code);
    EXPECT_EQ(code, -1); // no group near the start of the gloss
    line("dog /(uk) animal", true, &code);
    EXPECT_EQ(code, 0); // a group, but no part of speech
}

TEST_F(EdictFormatTest, KeepSelectionMapsOffsetsIntoTheOutput)
{
    mRomaji = false;
    const std::string text = "abc /(n) dog cat/(P)";
    int64_t start = 9; // "dog"
    int64_t end = 11;
    char out[256];
    const int64_t n = formatEdictLineKeepSelection(text.data(), static_cast<int64_t>(text.size()),
        out, sizeof out, &start, &end, kFormatStripCommonMark, mRomaji);
    const std::string formatted(out, static_cast<size_t>(n));
    EXPECT_EQ(formatted, "abc  \x04(n)\x04 dog cat\r");
    EXPECT_EQ(
        formatted.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)), "dog");

    int64_t inGroup = 6; // inside the skipped "(n) "
    int64_t pastEnd = 400;
    formatEdictLineKeepSelection(text.data(), static_cast<int64_t>(text.size()), out, sizeof out,
        &inGroup, &pastEnd, kFormatHidePartOfSpeech | kFormatStripCommonMark, mRomaji);
    EXPECT_EQ(std::string(out), "abc  dog cat\r");
    EXPECT_EQ(inGroup, 5);
    EXPECT_EQ(pastEnd, 12);
}

TEST_F(EdictFormatTest, GlossesKeepBracketsAndSemicolonsAndStripTheCommonMark)
{
    mRomaji = true;
    char out[256];
    int code = 0;
    const std::string text = sjis("日本 [にほん] /(n) a;b/c (P)");
    const int64_t n = formatEdictGlosses(
        text.data(), static_cast<int64_t>(text.size()), out, sizeof out, false, &code);
    EXPECT_EQ(utf8FromSjis(std::string(out, static_cast<size_t>(n))),
        "日本 [にほん]  \x04(n)\x04 a;b • \x04\x04 c\r");
    EXPECT_EQ(code, kPosNoun);
}

// A UTF-8 line (the names dictionary's) gets its separator and sense numbers in UTF-8: the
// Shift-JIS bytes read as the C1 control U+0082 and a '_', or as no text at all.
TEST_F(EdictFormatTest, GlossesOfAUtf8LineStayUtf8)
{
    char out[256];
    int code = 0;
    const struct {
        const char* line;
        const char* formatted;
    } cases[] = {
        { "バタビア共和国 /(p) Re'publique Batave/(p) Batavian Republic/",
            "バタビア共和国  \x04\x04 (p) Re'publique Batave • \x04\x04 (p) Batavian Republic\r" },
        { "水 [みず] /(n) (1) water/(2) fluid/",
            "水 [みず]  \x04(n)\x04  ① water • \x04\x04  ② fluid\r" },
    };
    for (const auto& [line, formatted] : cases) {
        const std::string text(line);
        const int64_t n = formatEdictGlosses(
            text.data(), static_cast<int64_t>(text.size()), out, sizeof out, false, &code,
            GlossText::Utf8);
        const std::string result(out, static_cast<size_t>(std::max<int64_t>(n, 0)));
        EXPECT_EQ(result, formatted) << line;
        EXPECT_TRUE(QByteArrayView(result).isValidUtf8()) << line;
    }
}

TEST(EdictFormatHelpers, RomajiAndCase)
{
    char buffer[16];
    EXPECT_EQ(sjisToRomajiBuffer(sjis("ねこ").c_str(), buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "neko");
    EXPECT_EQ(asciiToUpper('q'), 'Q');
    EXPECT_EQ(asciiToUpper('1'), '1');
    std::string mixed = "ab" + sjis("ア") + "cd";
    upcaseAsciiInPlace(mixed.data());
    EXPECT_EQ(mixed, "AB" + sjis("ア") + "CD");
    std::string trail = "a\x83"
                        "a"; // the byte after a byte above 126 is stepped over
    upcaseAsciiInPlace(trail.data());
    EXPECT_EQ(trail,
        "A\x83"
        "a");
}
