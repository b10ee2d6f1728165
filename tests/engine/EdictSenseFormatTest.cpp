#include "engine/styled/EdictSenseFormat.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"

#include "StyledTextDump.h"
#include "support/EngineTestSupport.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// The runs of attributed text as (text, what they show): "plain", "highlight", "mark",
// "senseNumber", each checked against the formatter's own attributes.
std::vector<std::pair<QString, std::string>> glossRuns(
    const AttributedText& text, const GlossFont* font = nullptr)
{
    std::vector<std::pair<QString, std::string>> runs;
    for (const AttributedText::Run& run : text.runs()) {
        std::string kind = "plain";
        TextAttributes expected = glossPlainAttributes(font);
        if (run.attributes.custom.contains(QLatin1String(kGlossHighlightKey))) {
            kind = kGlossHighlightKey;
            expected = glossHighlightAttributes(font);
        } else if (run.attributes.custom.contains(QLatin1String(kGlossMarkKey))) {
            kind = kGlossMarkKey;
            expected = glossMarkAttributes();
        } else if (run.attributes.custom.contains(QLatin1String(kGlossSenseNumberKey))) {
            kind = kGlossSenseNumberKey;
            expected = glossSenseNumberAttributes(font);
        }
        EXPECT_EQ(run.attributes, expected) << kind;
        runs.emplace_back(text.text().mid(run.start, run.length), kind);
    }
    return runs;
}

// The runs of a byte-form output as (style number among 1, 2, 20, 21, bytes); 0 for a run in
// none of them.
std::vector<std::pair<int, std::string>> styleRuns(const CStyleTextHandler& output, bool utf8)
{
    std::vector<std::pair<int, std::string>> runs;
    for (int i = 0; i < output.GetRunCount(); ++i) {
        const TextStyle style = output.GetRun(i).style();
        int number = 0;
        for (const int k : { 1, 2, 20, 21 }) {
            TextStyle expected = output.GetStyle(k);
            if (utf8)
                expected.font = kFontCodeHtml;
            if (sameTextStyle(style, expected))
                number = k;
        }
        runs.emplace_back(number, runText(output, i));
    }
    return runs;
}

using Runs = std::vector<std::pair<int, std::string>>;

} // namespace

TEST(FormattedTranslation, SensesMarksNumbersAndTheHighlightedWord)
{
    const AttributedText text
        = formattedTranslation(u"犬 [いぬ] /(n) (1) dog/(2) (col) chap/"_qs, u"dog"_qs);
    EXPECT_EQ(text.text(), u"犬 [いぬ]  n ①  dog  • ② col  chap \r"_qs);
    const std::vector<std::pair<QString, std::string>> expected {
        { u"犬 [いぬ]  "_qs, "plain" },
        { u"n"_qs, "mark" },
        { u" "_qs, "plain" },
        { u"①"_qs, "senseNumber" },
        { u"  "_qs, "plain" },
        { u"dog"_qs, "highlight" },
        { u"  • "_qs, "plain" },
        { u"②"_qs, "senseNumber" },
        { u" "_qs, "plain" },
        { u"col"_qs, "mark" },
        { u"  chap \r"_qs, "plain" },
    };
    EXPECT_EQ(glossRuns(text), expected);
}

TEST(FormattedTranslation, NotesEmptySensesAndTheViewFont)
{
    // A source note follows the body; the empty part after the last '/' adds nothing.
    EXPECT_EQ(formattedTranslation(u"仕事 /work (ger: Arbeit)/"_qs, {}).text(),
        u"仕事  work (ger: Arbeit) \r"_qs);
    // A sense of marks only is skipped, and the bullet still goes before the next one.
    EXPECT_EQ(formattedTranslation(u"x /(P)/y/"_qs, {}).text(), u"x   • y \r"_qs);
    // The word is found with case, once.
    const AttributedText cased = formattedTranslation(u"a /Dog/dog/dog/"_qs, u"dog"_qs);
    EXPECT_EQ(glossRuns(cased)[1], std::make_pair(u"dog"_qs, std::string("highlight")));
    EXPECT_EQ(cased.runs().size(), 3);

    const GlossFont font { u"Sans"_qs, 15 };
    const AttributedText styled = formattedTranslation(u"犬 /(1) dog/"_qs, u"dog"_qs, &font);
    const auto runs = glossRuns(styled, &font);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(styled.runs().front().attributes.fontFamily, u"Sans"_qs);
    EXPECT_EQ(styled.runs().front().attributes.pointSize, 15);
}

// The first whole-word occurrence is highlighted, none when the word only stands inside
// others; Japanese text has no word boundaries to respect.
TEST(FormattedTranslation, HighlightsTheFirstWholeWordOnly)
{
    const struct {
        QString gloss;
        QString word;
        QString highlighted; // empty: no highlight
        qsizetype at;
    } cases[] = {
        { u"x /to stop/"_qs, u"to"_qs, u"to"_qs, 3 },
        { u"x /stop/to go/"_qs, u"to"_qs, u"to"_qs, 11 },
        { u"x /stop/potato/"_qs, u"to"_qs, {}, -1 },
        { u"子犬 [こいぬ] /puppy/"_qs, u"犬"_qs, u"犬"_qs, 1 },
        { u"子犬 [こいぬ] /puppy/"_qs, u"いぬ"_qs, u"いぬ"_qs, 5 },
    };
    for (const auto& c : cases) {
        const AttributedText text = formattedTranslation(c.gloss, c.word);
        qsizetype at = -1;
        QString highlighted;
        qsizetype position = 0;
        for (const auto& [piece, kind] : glossRuns(text)) {
            if (kind == "highlight") {
                at = position;
                highlighted = piece;
            }
            position += piece.size();
        }
        EXPECT_EQ(highlighted, c.highlighted) << c.gloss.toStdString();
        EXPECT_EQ(at, c.at) << c.gloss.toStdString();
    }
}

TEST(FormattedTranslation, HighlightTakesTheSelectionColour)
{
    const ScopedGlobal colour(gSelectionColor, RGBColor { 1, 2, 3 });
    const AttributedText text = formattedTranslation(u"a /cat/"_qs, u"cat"_qs);
    EXPECT_EQ(text.attributesAt(3).color, (RGBColor { 1, 2, 3 }));
    EXPECT_EQ(glossMarkAttributes().color, (RGBColor { 0, 30605, 0 }));
    EXPECT_TRUE(glossSenseNumberAttributes(nullptr).bold);
}

TEST(FormatEdictGloss, ShiftJISSensesWithMarksAndTheQuery)
{
    CStyleTextHandler output(4096, 100);
    const std::string gloss = sjis("ねこ /(1) cat/kitty/");
    EXPECT_EQ(formatEdictGloss(gloss.c_str(), 0, true, "cat", output), 3);
    const Runs expected {
        { 1, sjis("ねこ ") },
        { 21, "(1) " },
        { 1, " " },
        { 2, "cat" },
        { 1, "  /kitty  " },
    };
    EXPECT_EQ(styleRuns(output, false), expected);
}

TEST(FormatEdictGloss, UnknownMarksAreBodyTextAndReported)
{
    CStyleTextHandler output(4096, 100);
    const std::string gloss = sjis("いぬ /(n) dog/");
    testing::internal::CaptureStdout();
    EXPECT_EQ(formatEdictGloss(gloss.c_str(), 0, true, "x", output), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "handleMark unknown ) dog/\n");
    const Runs expected { { 1, sjis("いぬ /(n) dog  ") } };
    EXPECT_EQ(styleRuns(output, false), expected);
}

TEST(FormatEdictGloss, Utf8NotesTwoMatchesAndGroupsTooLong)
{
    CStyleTextHandler output(4096, 100);
    // UTF-8 in font 598; the note in style 20; the query's other word matched after its first.
    EXPECT_EQ(
        formatEdictGloss("a cat and dog /(2) work (ger: Arbeit)", 0, false, "cat dog", output), 2);
    const Runs expected {
        { 1, "a " },
        { 2, "cat" },
        { 1, " and " },
        { 2, "dog" },
        { 1, " " }, // the head's last blank, then the sense
        { 21, "(2) " },
        { 1, " work  " },
        { 20, "(ger: Arbeit)" },
        { 1, " " },
    };
    EXPECT_EQ(styleRuns(output, true), expected);

    // A group longer than the 256 bytes a mark is read in is no mark (and is not reported).
    CStyleTextHandler longGroup(4096, 100);
    const std::string gloss = "x /(" + std::string(300, 'n') + ") y/";
    testing::internal::CaptureStdout();
    formatEdictGloss(gloss.c_str(), 0, false, "", longGroup);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(styleRuns(longGroup, true).size(), 1u);
}

TEST(FormatEdictGloss, SeparatorsAndShortParts)
{
    CStyleTextHandler output(4096, 100);
    // A trailing '/' formats no empty last sense; 0xA5 separates parts like '/'.
    EXPECT_EQ(formatEdictGloss("ab /cd/", 0, true, "", output), 2);
    EXPECT_EQ(formatEdictGloss("ab \xA5"
                               "cd",
                  0, true, "", output),
        2);
    // Parts of fewer than 2 bytes write nothing.
    CStyleTextHandler empty(4096, 100);
    EXPECT_EQ(formatEdictGloss("a/b", 0, true, "", empty), 2);
    EXPECT_EQ(empty.GetLength(), 0);
    // The given length is all that is read.
    CStyleTextHandler cut(4096, 100);
    EXPECT_EQ(formatEdictGloss("ab /cd/ef", 6, true, "", cut), 2);
    EXPECT_EQ(std::string(cut.GetText(), static_cast<size_t>(cut.GetLength())), "ab /cd  ");
}

// The query lights whole words only, never a piece of a word or of a double-byte character:
// the longest beginning of the query that stands as whole words, then the rest after it.
TEST(FormatEdictGloss, TheQueryLightsWholeWordsOnCharacters)
{
    const struct {
        std::string gloss;
        bool doubleByte;
        const char* query;
        std::vector<std::string> lit;
    } cases[] = {
        { "a puppy", false, "young dog", {} }, // not the y of puppy
        { "a young dog", false, "young dog", { "young dog" } },
        { "young cat", false, "young dog", { "young" } },
        { "a dog and a puppy dog", false, "puppy dog", { "puppy dog" } },
        { "dogs and a dog", false, "dog", { "dog" } },
        { "hotdog", false, "dog", {} },
        { sjis("犬 dog"), true, "dog", { "dog" } },
        // ア ends in the byte of "A", ソ in that of a backslash: neither is a letter or a match.
        { sjis("アdog"), true, "dog", { "dog" } },
        { sjis("ソ ソ"), true, "\\", {} },
        { sjis("ソ \\"), true, "\\", { "\\" } },
    };
    for (const auto& c : cases) {
        CStyleTextHandler output(4096, 100);
        formatEdictGloss(c.gloss.c_str(), 0, c.doubleByte, c.query, output);
        std::vector<std::string> lit;
        std::string text;
        for (const auto& [style, bytes] : styleRuns(output, !c.doubleByte)) {
            if (style == 2)
                lit.push_back(bytes);
            text += bytes;
        }
        EXPECT_EQ(lit, c.lit) << c.gloss << " / " << c.query;
        EXPECT_EQ(text, c.gloss) << c.query;
    }
    // "dogs and a dog": the whole word is the second one.
    CStyleTextHandler output(4096, 100);
    formatEdictGloss("dogs and a dog", 0, false, "dog", output);
    EXPECT_EQ(styleRuns(output, true), (Runs { { 1, "dogs and a " }, { 2, "dog" } }));
}
