/*
 * Runs the helpers that prepare EDICT lines and Japanese verbs for translation against tables of
 * inputs and exact outputs. The literals here are UTF-8: those for functions that take bytes pass
 * through sjis() first, while the functions on single characters and glosses take UTF-16. The
 * conjugation table is not returned but written into a CStyleTextHandler, from which linesOf reads
 * it back line by line, and the run fonts are read from the same handler. Widths and offsets in
 * those checks therefore count Shift-JIS bytes, two for each Japanese character.
 */
#include "dictset/TranslationText.h"

#include "engine/styled/StyleTextHandler.h"
#include "japanese/Conjugation.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::sjis;

namespace {

// The lines the handler holds, CR removed.
std::vector<std::string> linesOf(const CStyleTextHandler& output)
{
    std::vector<std::string> lines;
    const std::string text(output.GetText(), static_cast<size_t>(output.GetLength()));
    // A CR ends a line, so text that ends in one gives no empty last line, while two CRs in a row
    // do give an empty line between them. Without a further CR, end is npos and substr takes what
    // is left: "a\rb" gives "a" and "b".
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\r', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

} // namespace

TEST(TranslationText, EdictLineToTabbedText)
{
    const struct {
        const char* line; // UTF-8, given in Shift-JIS
        std::optional<QString> text;
    } cases[] = {
        { "食べる [たべる] /(v1,vt) to eat/(P)/", QStringLiteral("食べる\tたべる\tto eat\t") },
        { "かな /kana/", QStringLiteral("かな\t\tkana\t") },
        { "猫 [ねこ] /(n) (uk) cat (animal)/", QStringLiteral("猫\tねこ\tcat \t") },
        { "犬 [いぬ] /(n)/", QStringLiteral("犬\tいぬ\t\t\t") }, // notes only: two tabs
        { "犬 [いぬ [x] /dog/", QStringLiteral("犬\tx\tdog\t") }, // the last '[' before ']'
        { "本 /book", QStringLiteral("本\t\tboo\t") }, // no closing slash: up to the last character
        { "ABC [えー] /x/", std::nullopt }, // begins below the kana
        { "「猫」 /x/", std::nullopt }, // a bracket is below the kana too
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(edictLineToTabbedText(sjis(c.line).c_str()), c.text) << c.line;
    EXPECT_EQ(edictLineToTabbedText(nullptr), std::nullopt);
    // Bytes that are no Shift-JIS give nothing.
    EXPECT_EQ(edictLineToTabbedText("\x82\x20\xFF /x/"), std::nullopt);
}

TEST(TranslationText, ParticlesAfterKanji)
{
    // Counted from 0, は is at 1, と at 3 and に at 5, each straight after a kanji. An index past the
    // end, such as 20, must answer false and not read the text.
    const QString text = QStringLiteral("猫は犬と本にてぁでは");
    const struct {
        int index;
        bool particle;
    } cases[] = {
        { 1, true }, // は after 猫
        { 3, true }, // と after 犬
        { 5, true }, // に after 本
        { 6, false }, // て after に
        { 9, false }, // the last character
        { 0, false }, // nothing before it
        { 20, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isParticleAfterKanji(text, c.index), c.particle) << c.index;
    // The x keeps the tested character from being the last one, which would be refused whatever it
    // is. Here ぁ and で count as particles and が does not.
    EXPECT_TRUE(isParticleAfterKanji(QStringLiteral("字ぁx"), 1));
    EXPECT_TRUE(isParticleAfterKanji(QStringLiteral("字でx"), 1));
    EXPECT_FALSE(isParticleAfterKanji(QStringLiteral("字がx"), 1));
}

TEST(TranslationText, CharClasses)
{
    // The classes are plain numbers: 0 for the comma and the blank, 1 for ASCII letters of either
    // case, 2 for kanji, 3 for katakana with its long mark and small letters, 4 for hiragana. The
    // rest shown here, a digit, a Cyrillic letter and a full-width Latin one, fall into 5.
    const struct {
        char16_t unit;
        int charClass;
    } cases[] = {
        { u'漢', 2 },
        { u'カ', 3 },
        { u'ー', 3 },
        { u'ㇰ', 3 },
        { u'か', 4 },
        { u'Q', 1 },
        { u'q', 1 },
        { u',', 0 },
        { u' ', 0 },
        { u'1', 5 },
        { u'Ж', 5 },
        { u'Ａ', 5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(translationCharClass(c.unit), c.charClass) << static_cast<int>(c.unit);
}

TEST(TranslationText, CutAtFirstDelimiter)
{
    // A delimiter near the start does not cut: "a,b,c" has them at 1 and 3 and stays whole, while
    // "abcde.f" is cut at 5.
    const struct {
        QString text;
        QString cut;
    } cases[] = {
        { QStringLiteral("a,b,c"), QStringLiteral("a,b,c") },
        { QStringLiteral("abcdef,g"), QStringLiteral("abcdef") },
        { QStringLiteral("abcde.f"), QStringLiteral("abcde") },
        { QStringLiteral("to eat; to dine"), QStringLiteral("to eat") },
        { QStringLiteral("either/or"), QStringLiteral("either") },
        { QStringLiteral("no delimiter"), QStringLiteral("no delimiter") },
        { QString(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutAtFirstDelimiter(c.text), c.cut) << c.text.toStdString();
}

TEST(TranslationText, FormatEdictLineKeepsTheSlashes)
{
    const std::string line = sjis("猫 [ねこ] /(n) cat/feline/(P)/");
    char output[256];
    // The returned length counts the closing CR, here 24 bytes of text and 1 for the CR, and the
    // string below is built from it, not from a terminator.
    const int64_t length = formatEdictLineForTranslation(
        line.c_str(), static_cast<int64_t>(line.size()), output, sizeof output, false);
    // The part of speech and the common mark go; each '/' stays.
    EXPECT_EQ(
        std::string(output, static_cast<size_t>(length)), sjis("猫 [ねこ] / cat/ feline/") + "\r");
}

TEST(TranslationText, ConjugationTableOfAVerb)
{
    CStyleTextHandler output(32000, 200);
    writeConjugationTable(sjis("書く").c_str(), 1, output);
    const std::vector<std::string> lines = linesOf(output);
    const ConjugationTable table;
    // Every form of the table applies to 書く, so line i belongs to form i and the fixed indexes
    // below hold.
    ASSERT_EQ(lines.size(), static_cast<size_t>(table.count));
    // The full-width blank takes two bytes: two of them, 書く and eight more make 4 + 4 + 16 = 24.
    const std::string space = sjis("　");
    // A two-character form is padded to byte 24, then the English name follows.
    EXPECT_EQ(lines[0],
        space + space + sjis("書く") + space + space + space + space + space + space + space + space
            + table.name[0]);
    EXPECT_EQ(lines[1].substr(0, 24),
        space + space + sjis("書きます") + space + space + space + space + space + space);
    EXPECT_EQ(lines[6].substr(4, 4), sjis("書い"));
    for (int run = 0; run < output.GetRunCount(); ++run)
        EXPECT_EQ(output.GetRun(run).scrpFont, output.GetStyle(1).font);
}

TEST(TranslationText, ConjugationTableLinesStayInTheirBuffer)
{
    CStyleTextHandler output(64000, 200);
    // A verb of 130 characters: every line would pass 255 bytes.
    std::string verb;
    for (int i = 0; i < 129; ++i)
        verb += sjis("書");
    verb += sjis("く");
    writeConjugationTable(verb.c_str(), 1, output);
    const std::vector<std::string> lines = linesOf(output);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // linesOf took the CR off, so it is counted again here.
        EXPECT_LE(line.size() + 1, 255u);
        EXPECT_EQ(line.size() % 2, 0u) << "a character was cut in half";
    }
}

TEST(TranslationText, ConjugationTableInTheSystemFontTakesTheJapaneseFont)
{
    CStyleTextHandler output(32000, 200);
    // Only these two styles are left to write with. The run's font must be neither 1 nor 0x4000,
    // the values they are added with, whereas in the plain table above the font of style 1 is
    // kept.
    output.ClearStyles();
    output.AddStyle(1, 0, 12, RGBColor {});
    output.AddStyle(0x4000, 0, 12, RGBColor {});
    writeConjugationTable(sjis("来る").c_str(), 3, output);
    ASSERT_GT(output.GetRunCount(), 0);
    // 0x84C1 is above 32767, so as an int16_t it is negative; the cast brings the expected value
    // to the same form as the run's field.
    EXPECT_EQ(output.GetRun(0).scrpFont, static_cast<int16_t>(0x84C1));
}

TEST(TranslationText, ConjugationTableLeavesOutFormsThatDoNotApply)
{
    CStyleTextHandler output(32000, 200);
    writeConjugationTable(sjis("く").c_str(), 1, output); // one character: no form applies
    // Not even an empty line or a lone CR may be written for a form left out.
    EXPECT_EQ(output.GetLength(), 0);
}
