// Writing entries with their matches highlighted.

#include "formats/udict/UMatcher.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/StyledText.h"
#include "engine/StyledTextDump.h"
#include "support/EngineTestSupport.h"

#include <QString>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::runText;
using yomira::test::ScopedGlobal;

namespace {

// marked() recognises first-language runs by this exact value, so it has to differ from the colour
// of style 2, which is compared first.
constexpr RGBColor kLanguageColor { 0x1111, 0x2222, 0x3333 };

// Opens the settings fields inherited from UMatchSettings to the tests; an object left as
// constructed serves for plain text entries.
class TestSettings : public UMatchSettings {
public:
    void SetMarkup(bool markup, bool extractHeadword)
    {
        mMarkup = markup;
        mExtractHeadword = extractHeadword;
    }
    void SetHtmlText(bool html) { mHtmlText = html; }
    void SetDelimiters(const char* delimiters) { std::strcpy(mDelimiters, delimiters); }
};

// The output with matches in [brackets] and first-language runs in {braces}.
std::string marked(const CStyleTextHandler& output)
{
    // Runs are joined in order, so the result shows the text together with the places where one
    // colour gives way to another.
    std::string text;
    for (int i = 0; i < output.GetRunCount(); ++i) {
        const ScrpSTElement& run = output.GetRun(i);
        EXPECT_EQ(run.scrpFont, kFontCodeUTF16);
        const std::string bytes = runText(output, i);
        // A run's bytes are UTF-16 units of two bytes each, so the unit count is half the byte
        // count.
        const QString units = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
            static_cast<qsizetype>(bytes.size() / 2));
        std::string piece = units.toStdString();
        // A run has one colour, so a matched word that also belongs to the first language shows in
        // brackets, not in braces.
        if (run.scrpColor == output.GetStyle(2).color)
            piece = "[" + piece + "]";
        else if (run.scrpColor == kLanguageColor)
            piece = "{" + piece + "}";
        text += piece;
    }
    return text;
}

} // namespace

TEST(UMatcher, HighlightsTheWordsInEntries)
{
    const struct {
        std::vector<std::u16string> words;
        const char* entry;
        // With 1, "cat" matches "Cat"; 3 also matches katakana with hiragana, which 1 keeps apart
        // in the last case.
        int normalization;
        // The output ends in one carriage return whether or not the entry ended in a line feed, as
        // the first two cases show.
        const char* shown;
        // 1 when a word was highlighted, 3 when the entry was written without a match.
        int result;
    } cases[] = {
        { { u"cat" }, "a Cat\n", 1, "a [Cat]\r", 1 },
        { { u"cat" }, "a cat", 1, "a [cat]\r", 1 },
        { { u"dog" }, "a cat", 1, "a cat\r", 3 },
        // Delimiters inside the word are passed over and highlighted with it.
        { { u"abc" }, "x ab-c y", 1, "x [ab-c] y\r", 1 },
        { { u"cat" }, "cat and cat", 1, "[cat] and cat\r", 1 },
        // A full match inside a wider earlier match moves to the next occurrence after it.
        { { u"cats", u"cat" }, "cats and cat", 1, "[cats] and [cat]\r", 1 },
        { { u"ネコ" }, "白いねこ", 3, "白い[ねこ]\r", 1 },
        { { u"ネコ" }, "白いねこ", 1, "白いねこ\r", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        CStyleTextHandler output(4096, 100);
        const TestSettings settings;
        // Zero-filled because the copy below brings no terminator: the zeros left in a slot end
        // its word.
        char16_t wordSlots[kMaxQueryWords][kWordSlotUnits] = {};
        for (size_t i = 0; i < c.words.size(); ++i)
            std::copy(c.words[i].begin(), c.words[i].end(), wordSlots[i]);
        UMatcher matcher(settings, wordSlots, static_cast<int>(c.words.size()), output);
        EXPECT_EQ(matcher.WordCount(), static_cast<int>(c.words.size()));
        matcher.SetNormalization(c.normalization);
        std::string entry = c.entry;
        EXPECT_EQ(matcher.AppendMatchedEntry(
                      entry.data(), static_cast<int64_t>(entry.size()), kFontCodeUTF16, -1),
            c.result);
        EXPECT_EQ(marked(output), c.shown);
        // The matcher is new for each case, so the count covers this entry alone; an entry written
        // without a match does not add to it.
        EXPECT_EQ(matcher.MatchedEntries(), c.result == 1 ? 1 : 0);
    }
}

TEST(UMatcher, ReadsMarkupAndHtmlEntries)
{
    CStyleTextHandler output(4096, 100);
    TestSettings settings;
    char16_t wordSlots[kMaxQueryWords][kWordSlotUnits] = { u"cat" };
    settings.SetMarkup(true, false);
    UMatcher matcher(settings, wordSlots, 1, output);

    // In the output the headword is followed by ": " in place of its closing tag and line feed,
    // and the text between the tr tags is left out.
    std::string xdxf = "<k>cat</k>\n<tr>kat</tr>кошка";
    EXPECT_EQ(matcher.AppendMatchedEntry(
                  xdxf.data(), static_cast<int64_t>(xdxf.size()), kFontCodeUTF16, -1),
        1);
    EXPECT_EQ(marked(output), "[cat]: кошка\r");

    // Headword extraction: the headword goes only when the rest still holds the word.
    const std::pair<std::string, std::string> extracted[] = {
        { "<k>cat</k>\nkitten, cat", "kitten, [cat]\r" },
        { "<k>cat</k>\nкошка", "[cat]: кошка\r" },
        { "<k>cat</k>", "[cat]\r" },
    };
    settings.SetMarkup(true, true);
    for (const auto& [record, expected] : extracted) {
        output.Reset();
        UMatcher extracting(settings, wordSlots, 1, output);
        std::string bytes = record;
        EXPECT_EQ(extracting.AppendMatchedEntry(
                      bytes.data(), static_cast<int64_t>(bytes.size()), kFontCodeUTF16, -1),
            1)
            << record;
        EXPECT_EQ(marked(output), expected) << record;
    }
    // A search that keeps the headwords writes them from then on.
    output.Reset();
    UMatcher keeping(settings, wordSlots, 1, output);
    keeping.KeepHeadwords();
    // The same record as the first one above, with extraction still on in the settings: the
    // headword now stays and takes the highlight, and the later "cat" is left plain.
    std::string kept = "<k>cat</k>\nkitten, cat";
    keeping.AppendMatchedEntry(kept.data(), static_cast<int64_t>(kept.size()), kFontCodeUTF16, -1);
    EXPECT_EQ(marked(output), "[cat]: kitten, cat\r");

    output.Reset();
    // The matcher from the top of the test is used again below, so the expected "é" needs it to go
    // by the settings as they stand after these calls.
    settings.SetMarkup(false, false);
    settings.SetHtmlText(true);
    std::string html = "caf&eacute; cat";
    EXPECT_EQ(matcher.AppendMatchedEntry(
                  html.data(), static_cast<int64_t>(html.size()), kFontCodeUTF16, -1),
        1);
    EXPECT_EQ(marked(output), "café [cat]\r");

    // Nothing to write: empty, or bytes that are not text in the encoding.
    std::string bad = "\xFF\xFE";
    EXPECT_EQ(matcher.AppendMatchedEntry(bad.data(), 2, kFontCodeUTF16, -1), 0);
    // The length decides, not the buffer, which still holds two bytes.
    EXPECT_EQ(matcher.AppendMatchedEntry(bad.data(), 0, kFontCodeUTF16, -1), 0);
}

TEST(UMatcher, ColoursTheFirstLanguageInPlainText)
{
    const struct {
        bool on;
        // 0 colours the English words here, 7 the Russian ones and -1 none.
        int language;
        const char* entry;
        // The final carriage return takes the colour of plain text after it: it lies inside the
        // braces after "дом", but outside the brackets after a highlighted "кот".
        const char* shown;
    } cases[] = {
        // The punctuation after the English words keeps their colour.
        { true, 0, "big cat, кот", "{big cat, }[кот]\r" },
        { true, 7, "big cat, кот дом", "big cat, [кот] {дом\r}" },
        { true, -1, "big cat, кот", "big cat, [кот]\r" },
        { false, 0, "big cat, кот", "big cat, [кот]\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.language));
        // Both globals are set before the matcher is built and the entry written. The colour alone
        // changes nothing: with the flag off, language 0 gives no braces in the last case.
        const ScopedGlobal color(gFirstLanguageColor, kLanguageColor);
        const ScopedGlobal colored(gHasFirstLanguageColor, c.on);
        CStyleTextHandler output(4096, 100);
        const TestSettings settings;
        char16_t wordSlots[kMaxQueryWords][kWordSlotUnits] = { u"кот" };
        UMatcher matcher(settings, wordSlots, 1, output);
        std::string entry = c.entry;
        matcher.AppendMatchedEntry(
            entry.data(), static_cast<int64_t>(entry.size()), kFontCodeUTF16, c.language);
        EXPECT_EQ(marked(output), c.shown);
    }
}
