/*
 * Compares what the dictionary markup converters write, byte for byte, with recorded HTML or
 * control codes, then checks the smaller helpers for matching, tag rules, entities, item numbers
 * and bounded writing. Small factories bind a query or flag and give each converter the one
 * Converter signature, so a single table can mix formats. Each such case goes through convert,
 * which also checks the returned length and the closing NUL. The helper tests call their functions
 * directly, with tables or short sequences of calls.
 */
#include "formats/udict/DslMarkup.h"
#include "formats/udict/JmdictMarkup.h"
#include "formats/udict/MarkupWriter.h"
#include "formats/udict/MjrdMarkup.h"
#include "formats/udict/RecordMarkup.h"
#include "formats/udict/StyleCodes.h"
#include "formats/udict/TagRules.h"
#include "formats/udict/WordMatch.h"

#include "UDictTestSupport.h"
#include "util/LogTestEnvironment.h"
#include "util/process/Defaults.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// A converter from bytes into a buffer of a capacity: the length written.
using Converter = std::function<int64_t(const char*, int64_t, char*, int64_t)>;

// The input in a buffer of exactly its size (no NUL after it), so that reading past it is an
// error under AddressSanitizer; the output in a buffer of exactly the capacity.
std::string convert(const Converter& converter, std::string_view input, int64_t capacity = 32000)
{
    const auto source = std::make_unique<char[]>(input.size());
    std::copy(input.begin(), input.end(), source.get());
    const auto output = std::make_unique<char[]>(static_cast<size_t>(capacity));
    const int64_t length
        = converter(source.get(), static_cast<int64_t>(input.size()), output.get(), capacity);
    // The returned length leaves out the NUL, so it must stay below the capacity: with 32000 bytes
    // at most 31999 are text.
    EXPECT_GE(length, 0);
    EXPECT_LT(length, capacity);
    EXPECT_EQ(output[static_cast<size_t>(length)], '\0');
    return std::string(output.get(), static_cast<size_t>(length));
}

// The lambda keeps only the query pointer, so the string must outlive the converter; the callers
// pass literals.
Converter dsl(const char* query = nullptr)
{
    return [query](const char* in, int64_t n, char* out, int64_t capacity) {
        return dslToHtml(in, n, out, capacity, query);
    };
}

// With showExamples false, the text between codes 05 and 06 is left out of the output.
Converter mjrd(const char* query = nullptr, bool showExamples = false)
{
    return [query, showExamples](const char* in, int64_t n, char* out, int64_t capacity) {
        return expandMjrdCodes(in, n, out, capacity, query, showExamples);
    };
}

Converter jmdict(const char* query = nullptr)
{
    return [query](const char* in, int64_t n, char* out, int64_t capacity) {
        return convertJMDIC(in, n, out, capacity, query);
    };
}

// With skip true, a span from code 07 to code 08 is dropped together with its text. A span that is
// never closed is still written, as the last row of the article table shows.
Converter styleCodes(bool skip = false)
{
    return [skip](const char* in, int64_t n, char* out, int64_t capacity) {
        return styleCodesToHtml(in, n, out, capacity, skip);
    };
}

// stripRecordMarkup works in place, on a copy of exactly the record's size; its text is then
// copied out.
Converter stripRecord(bool takeKey)
{
    return [takeKey](const char* in, int64_t n, char* out, int64_t capacity) -> int64_t {
        const auto record = std::make_unique<char[]>(static_cast<size_t>(n));
        std::copy(in, in + n, record.get());
        // The starting value differs from the expected key, so the check below fails if nothing is
        // stored. That check is fixed to cat, so takeKey fits only records with that key.
        char key[kRecordKeySize] = "untouched";
        // A null key leaves the headword in the text instead of taking it out. The function is
        // given no output capacity, so the length is limited here to leave a byte for the NUL.
        const int64_t length
            = std::min(stripRecordMarkup(record.get(), n, takeKey ? key : nullptr), capacity - 1);
        if (takeKey) {
            EXPECT_STREQ(key, "cat");
        }
        std::copy(record.get(), record.get() + length, out);
        out[length] = '\0';
        return length;
    };
}

// These two already have the Converter signature and take no query, so they need no factory.
const Converter kReplaceTags = replaceTags;
const Converter kRefineBjrd = refineBJRDLine;

constexpr const char* kHighlight = "<font color=\"#aa0000\">";
// The colour written for both [c navy] in DSL and code 01 in MJRD, though its value is not the
// HTML colour navy.
constexpr const char* kNavy = "<font color=\"#007777\">";
// The blanks around the tags are part of the output and are compared too.
constexpr const char* kLabelStart = " <font color=\"#008800\"><smaller> <b> <i> ";
constexpr const char* kLabelEnd = "</i> </b> </smaller> </font>  ";

std::string glossLanguage(const char* code)
{
    return std::string("<br><font color=\"#0080FF\"><i><b>") + code + "</i></b></font> ";
}

// Dividing by 257 brings 16 bits down to 8: 0xA000 is 40960, 40960 / 257 is 159.4, and the
// fraction is dropped, giving 159 or 9f. Taking the high byte would give a0 instead.
std::string selected(const char* text)
{
    // The default selection colour, 0xA000 of 0xFFFF red.
    return std::string("<font color=\"#9f0000\">") + text + "</font>";
}

} // namespace

TEST(MarkupConverters, ArticlesRenderExactly)
{
    LogTestEnvironment settings(false);
    // Two senses cover most of what an entry can hold: the first has glosses in two languages, the
    // second has notes, an antonym, a cross-reference and glosses that carry their own numbers.
    // Those numbers make the second gloss start a new line with its language label in another
    // colour.
    const std::string cats = "<entry>\n<ent_seq>1</ent_seq>\n<k_ele>\n<keb>k1</keb>\n</k_ele>\n"
                             "<k_ele>\n<keb>k2</keb>\n</k_ele>\n<r_ele>\n<reb>r1</reb>\n</r_ele>\n"
                             "<sense>\n<pos>&n;</pos>\n<gloss>cat</gloss>\n<gloss>pussy</gloss>\n"
                             "<gloss xml:lang=\"ger\">Katze</gloss>\n</sense>\n<sense>\n"
                             "<misc>&uk;</misc>\n<s_inf>rare</s_inf>\n<ant>dog</ant>\n"
                             "<xref>犬</xref>\n<gloss>1. lion</gloss>\n<gloss>2. tiger</gloss>\n"
                             "</sense>\n</entry>";
    // Literals are split after a code such as 01 when a hex digit follows, because the escape
    // would swallow it: 01 followed by a would read as the single byte 1A. In the BJRD rows each
    // complete block ends in CR, and a block that lacks [/m] or [trn] gives no output. In the XDXF
    // rows the key cat is followed by a colon, but a key ending in a bracket only by a blank.
    const struct {
        const char* what;
        Converter converter;
        std::string input;
        std::string output;
    } cases[] = {
        { "DSL tags ignore case", dsl(), "[P]x[/p]", "<b>x</b><br>" },
        { "DSL unknown tag", dsl(), "[zz]word", "[zz]word<br>" },
        { "DSL article", dsl("CAT"), "[m1][trn]a cat[/trn]\n[c navy]кот[/c] [c red]x[/c]",
            std::string("a ") + kHighlight + "cat</font><br>" + kNavy
                + "кот</font> <font color=\"#770044\">x</font><br>" },

        { "tags to codes", kReplaceTags, "[c navy]word[/c] (1),2", "\x01word\x04 (1), 2" },
        { "escaped bracket", kReplaceTags, "a\\[b", "a[b" },
        { "unknown tags vanish", kReplaceTags, "[m1][unknown]x", "x" },
        { "missing end tag", kReplaceTags, "[c navy", "" },
        { "LF dropped, tab for [p]", kReplaceTags, "[p]n[/p]\nx;y", "\tnx; y" },
        { "BJRD record", kRefineBjrd, "[m1][c navy]言葉[/c][/m] [m2][trn]слово[/trn]",
            "\x01言葉\x04слово\r" },
        { "two BJRD blocks", kRefineBjrd,
            "[m1][c navy]a[/c][/m][trn]b[/trn]\n[m1][c navy]c[/c][/m]\n[m2][trn]d[/trn]",
            "\x01"
            "a\x04"
            "b\r\x01"
            "c\x04"
            "d\r" },
        { "BJRD block without [/m]", kRefineBjrd, "[m1][c navy]a[/c] [trn]b[/trn]", "" },
        { "BJRD block without [trn]", kRefineBjrd, "[m1][c navy]a[/c][/m] b[/trn]", "" },

        { "MJRD line", mjrd(), "\x01言葉\x04 слово", std::string(kNavy) + "言葉</font> слово<br>" },
        { "MJRD head coloured to the translation", mjrd(), "言葉 [1]\x02слово\x04",
            std::string(kNavy) + "言葉</font> [1]<font color=\"#880044\">слово</font><br>" },
        { "MJRD examples shown", mjrd(nullptr, true),
            "\x01w\x04; 2) b\x05"
            "ex\x06",
            std::string("<br>") + kNavy + "w</font>; <br>2) b<li>\xE3\x80\x80\xE2\x97\x8B ex<br>" },
        { "MJRD examples hidden", mjrd(),
            "\x01w\x04 b\x05"
            "ex\x06 c",
            std::string(kNavy) + "w</font> b c<br>" },
        { "MJRD match only in an example", mjrd("ex"),
            "\x01w\x04 b\x05"
            "ex\x06",
            "" },
        { "MJRD highlight", mjrd("СЛОВО"),
            "\x01w\x04 слово\x05"
            "ex\x06",
            std::string(kNavy) + "w</font> " + kHighlight + "слово</font><br>" },

        { "JMdict entry", jmdict("CAT"), cats,
            " k1  &bull;  k2  &bull;  [r1] " + std::string(kLabelStart) + "n" + kLabelEnd
                + glossLanguage("eng") + selected("cat") + "  &bull; pussy " + glossLanguage("ger")
                + "Katze <br>" + kLabelStart + "uk" + kLabelEnd
                + "<font color=\"#8B4513\"> [rare]</font> "
                + "<font color=\"#883388\"> (Ant. dog) </font> "
                + " \xE2\x98\x9E <a href=\"JMDICT&犬\">犬</a>" + glossLanguage("eng") + "1. lion "
                + "<br><font color=\"#FFFFFF\"><i><b>eng</i></b></font> 2. tiger <br><br>" },
        { "JMdict source languages", jmdict(),
            "<sense><lsource xml:lang=\"ger\">Arbeit</lsource><lsource ls_wasei=\"y\">"
            "salaryman</lsource></sense>",
            "<font color=\"#006677\"> (ger: Arbeit) </font> "
            "<font color=\"#006677\"> (wasei: salaryman) </font> <br><br>" },
        // A quote in a cross-reference cannot end the link's attribute.
        { "JMdict cross-reference escaped", jmdict(), "<xref>a\"b>&amp;</xref>",
            " \xE2\x98\x9E <a href=\"JMDICT&a&quot;b&gt;&amp;\">a&quot;b&gt;&amp;</a><br><br>" },
        // A gloss with other attributes is English when it names no language.
        { "JMdict gloss type", jmdict(),
            "<gloss xml:lang=\"ger\">Katze</gloss><gloss g_type=\"lit\">literal</gloss>",
            glossLanguage("ger") + "Katze " + glossLanguage("eng") + "literal <br><br>" },

        { "XDXF record", stripRecord(false), "<k>cat</k>\n<tr>kat</tr>кошка &lt;sic&gt;",
            "cat: кошка <sic>" },
        { "XDXF key taken out", stripRecord(true), "  <k>cat</k>\n<tr>kat</tr>кошка\n\nx",
            "кошка\rx" },
        { "XDXF key after a bracket", stripRecord(false), "<k>a [1]</k>\nb", "a [1] b" },

        { "style codes", styleCodes(),
            "\x03"
            "a\x04\tb\x09",
            "<b>a</b>\tb\t" },
        { "style codes, coloured span skipped", styleCodes(true),
            "x\x07"
            "brown\x08y\x07z",
            "xy<font color=\"#774400\">z" },
    };
    defaultsSetObjectForKey(false, "JMDict-All active");
    // The loop must run before JMDict-ger is turned off below, because two of its cases expect the
    // German gloss Katze.
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.converter, c.input), c.output) << c.what;

    // A gloss in a language that the chooser rejects is not shown.
    defaultsSetObjectForKey(false, "JMDict-ger");
    // The first gloss names no language, so it counts as English and stays.
    EXPECT_EQ(convert(jmdict(), "<gloss>cat</gloss><gloss xml:lang=\"ger\">Katze</gloss>"),
        glossLanguage("eng") + "cat <br><br>");
}

TEST(MarkupConverters, LongArticlesStayInsideTheBuffer)
{
    LogTestEnvironment settings(false);
    // Many of these pieces come out longer than they went in: a comma gains a blank and a one-byte
    // code becomes a whole font tag. That is what drives the output towards the end of the buffer.
    const struct {
        const char* what;
        Converter converter;
        std::string_view unit;
    } cases[] = {
        { "DSL", dsl("a"), "[b]a,b[/b]\n[c navy]кот[/c] " },
        { "replaceTags", kReplaceTags, "a,b;c)d\xD0\xBA" },
        { "refineBJRDLine", kRefineBjrd, "[m1][c navy]a,b[/c][/m][trn]c,d[/trn]" },
        { "MJRD", mjrd("a", true),
            "\x01"
            "a\x04; 1) \x05"
            "b\x06\n" },
        { "JMdict", jmdict("a"),
            "<sense><pos>&n;</pos><gloss>a</gloss><xref>\"\"</xref><keb>a</keb></sense>" },
        { "style codes", styleCodes(),
            "\x07\x13\x03"
            "a\x04\x08" },
        { "strip record", stripRecord(false), "<k>a</k>\nb;&amp; " },
    };
    for (const auto& c : cases) {
        // One repeat more than the division gives makes the text at least 40000 bytes, so resize
        // only cuts. Nine-byte units would otherwise give 4444 * 9 = 39996 bytes and be padded
        // with four NULs. The cut may fall inside a tag: 37-byte BJRD units leave a final "[m1".
        std::string article = repeated(c.unit, 40000 / static_cast<int>(c.unit.size()) + 1);
        article.resize(40000);
        const std::string output = convert(c.converter, article, 32000);
        // The size check keeps an almost empty result from passing. The round trip after it works
        // because QString replaces broken UTF-8, so a cut character would come back as other
        // bytes.
        EXPECT_GT(output.size(), 1000u) << c.what;
        // Nothing is cut inside a UTF-8 character.
        EXPECT_TRUE(QString::fromUtf8(output.data(), static_cast<qsizetype>(output.size())).toUtf8()
            == QByteArray::fromStdString(output))
            << c.what;
    }
}

// The entity is decoded in place and the new length returned: "x&amp;" shrinks from 6 bytes to 2.
// Only the text up to that length counts, since old bytes may remain behind it. The mode decides
// which entities are touched, and after a digit &gt; can become a closing bracket, as in "5)".
TEST(MarkupConverters, DecodeTrailingEntity)
{
    const struct {
        const char* text;
        int mode;
        const char* result;
    } cases[] = {
        { "x&amp;", EntityMode::kAll, "x&" }, { "x&lt;", EntityMode::kAll, "x<" },
        { "&lt;", EntityMode::kSkipAngleBrackets, "&lt;" },
        { "&quot;", EntityMode::kOnlyAngleBrackets, "&quot;" },
        { "5&gt;", EntityMode::kGreaterAfterDigit, "5)" },
        { "a&gt;", EntityMode::kGreaterAfterDigit, "a>" },
        { "a&quot;", EntityMode::kDropQuotes, "a" }, { "a&quot;", EntityMode::kAll, "a\"" },
        { "a<br/>;", EntityMode::kAll, "a\r" }, { "a;", EntityMode::kAll, "a;" },
        { "&amp", EntityMode::kAll, "&amp" }, // no ';'
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const int64_t length
            = decodeTrailingEntity(text.data(), static_cast<int64_t>(text.size()), c.mode);
        EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), c.result) << c.text;
    }
}

// The result counts the units of the word that matched, while start and end are the first and last
// positions in the text, both inclusive. They differ when delimiters are passed over: in "x ab, c"
// three units match, but the span runs from 2 to 6. When no whole match exists, the longest
// partial one is reported.
TEST(MarkupConverters, MatchWordInText)
{
    const struct {
        const char16_t* text;
        const char16_t* word;
        const char* skip;
        int64_t length;
        int64_t start;
        int64_t end;
    } cases[] = {
        { u"ab-c", u"abc", "-", 3, 0, 3 },
        { u"x ab, c", u"abc", "", 3, 2, 6 }, // ASCII delimiters are always passed over
        { u"abxabc", u"abc", "", 3, 3, 5 }, { u"ab abd abc", u"abc", "", 3, 7, 9 },
        { u"abcabc", u"abc", "", 3, 0, 2 }, // the first whole match ends the walk
        { u"xyz", u"abc", "", 0, -1, -1 }, { u"a~bc", u"abc", "~", 3, 0, 3 },
        { u"a\u00E9bc", u"abc", "", 1, 0, 0 }, // a run starts with the first unit
    };
    for (const auto& c : cases) {
        // With no match both positions must still read -1 after the call.
        int64_t start = -1;
        int64_t end = -1;
        const auto textLength = static_cast<int64_t>(std::char_traits<char16_t>::length(c.text));
        const auto wordLength = static_cast<int64_t>(std::char_traits<char16_t>::length(c.word));
        EXPECT_EQ(matchWordInText(c.text, textLength, c.word, wordLength, c.skip, &start, &end),
            c.length);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(MarkupConverters, TagRuleSet)
{
    // One rule object is set three times, so each call must also replace what the call before
    // left, including the break mode.
    UTagRule rule;
    // The leading underscore is not part of the replacement; it asks for a break mode, which is 1
    // before <br> and 2 before the slash text below.
    rule.Set("<k>", "_<br>");
    EXPECT_EQ(rule.Tag(), "<k>");
    EXPECT_EQ(rule.Replacement(), "<br>");
    EXPECT_EQ(rule.breakMode, 1);
    rule.Set("<x>", "_/y");
    EXPECT_EQ(rule.Replacement(), "/y");
    EXPECT_EQ(rule.breakMode, 2);
    // A null tag counts as empty, and a replacement of 150 characters is cut to 100.
    rule.Set(nullptr, std::string(150, 'r').c_str());
    EXPECT_EQ(rule.tagLength, 0);
    EXPECT_EQ(rule.replacementLength, 100);
    EXPECT_EQ(rule.breakMode, 0);
}

// The result is the length of the marker in bytes without the blank after it, or 0 when there is
// none. "12)" gives 3, and so does the Cyrillic letter, which takes two bytes before its bracket.
// The blank is required, and so is some text after it.
TEST(MarkupConverters, NumberedItemStart)
{
    const struct {
        const char* text;
        int result;
    } cases[] = {
        { "1. lion", 2 },
        { "a) lion", 2 },
        { "12) lion", 3 },
        { "\xD0\xB0) lion", 3 }, // Cyrillic а
        { "1.lion", 0 },
        { "1. ", 0 }, // too short
        { "lion", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNumberedItemStart(c.text), c.result) << c.text;
}

TEST(MarkupConverters, WriterCutsWholePiecesAndCharacters)
{
    char out[8];
    MarkupWriter writer(out, sizeof out);
    EXPECT_TRUE(writer.Write("ab"));
    // A lead byte may be put alone; its second byte comes with the next piece.
    EXPECT_TRUE(writer.Put('\xD0'));
    EXPECT_TRUE(writer.Write("\xBA"
                             "cd")); // кcd: 6 bytes and the NUL
    // Six bytes are used, so two more and the NUL would need nine of the eight. The piece is
    // refused whole, not cut to its first letter.
    EXPECT_FALSE(writer.Write("ef"));
    // One byte and the NUL would still fit in the eight, so this shows that an earlier refusal
    // closes the writer.
    EXPECT_FALSE(writer.Put('x')); // refused for good
    EXPECT_EQ(writer.Finish(), 6);
    EXPECT_STREQ(out,
        "ab\xD0\xBA"
        "cd");

    // The letter a and the first two bytes of the character fill three places, and the fourth is
    // kept for the NUL. Finish then drops the two bytes of the unfinished character, leaving a
    // length of 1.
    MarkupWriter cut(out, 4);
    cut.Write("a");
    cut.Put('\xE7');
    cut.Put('\x8C');
    cut.Put('\xAB'); // 猫 would need the fifth byte
    EXPECT_EQ(cut.Finish(), 1);
    EXPECT_STREQ(out, "a");

    // Without a buffer every write is refused whatever the capacity says, and Finish must not
    // store a NUL.
    MarkupWriter none(nullptr, 10);
    EXPECT_FALSE(none.Write("a"));
    EXPECT_EQ(none.Finish(), 0);
}
