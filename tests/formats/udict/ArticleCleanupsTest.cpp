#include "formats/udict/ArticleCleanups.h"
#include "formats/udict/KanaReadingLookup.h"

#include "engine/styled/StyleTextHandler.h"
#include "support/TestSupport.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::sjis;

namespace {

// Runs the clean-up on the text in a buffer of the capacity (guard bytes after it) and gives
// the text it left; the guard must stay.
std::string cleaned(const std::string& text, int64_t capacity,
    const std::function<int64_t(char*, int64_t, int64_t)>& step)
{
    std::vector<char> buffer(static_cast<size_t>(capacity) + 8, '#');
    const size_t stored = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer.data(), text.data(), stored);
    buffer[stored] = '\0';
    const int64_t length = step(buffer.data(), static_cast<int64_t>(stored), capacity);
    EXPECT_EQ(std::string(buffer.data() + capacity, 8), std::string(8, '#')) << text;
    EXPECT_EQ(length, static_cast<int64_t>(std::strlen(buffer.data()))) << text;
    return std::string(buffer.data(), static_cast<size_t>(std::max<int64_t>(length, 0)));
}

// Reads every word as "よみ" in Mac Japanese.
class FixedReadings : public KanaReadingLookup {
public:
    int LookupWord(const QString& word, CStyleTextHandler& output) const override
    {
        words.push_back(word);
        const std::string reading = sjis("よみ");
        output.AddRecord(reading.c_str(), static_cast<int64_t>(reading.size()), 1);
        return 1;
    }
    mutable std::vector<QString> words;
};

} // namespace

TEST(ArticleCleanups, InPlaceStepsStayInsideTheirBuffers)
{
    const auto pos = [](char* t, int64_t, int64_t c) { return markPartOfSpeech(t, c); };
    const auto cut = [](char* t, int64_t n, int64_t) { return cutFirstBracketGroup(t, n); };
    const auto note
        = [](char* t, int64_t n, int64_t) { return removeFirstOccurrence(t, n, "[x]"); };
    const auto tabs = [](char* t, int64_t n, int64_t) { return tabsToSpaces(t, n); };
    const struct {
        std::function<int64_t(char*, int64_t, int64_t)> step;
        std::string text;
        int64_t capacity;
        std::string expected;
    } cases[] = {
        { pos, "cat<i>noun</i>", 64, "cat\x04n\x04" },
        { pos, "a\tb", 64, "a \xE2\x80\xA2 b" },
        { pos, "<i>Transitive VERB, adjectival</i>", 64, "\x04Transitive v, adj\x04" },
        { pos, "x<i>noun", 64, "xi>noun" }, // no "</i>": only the '<' goes
        { pos, "abc\tdef", 6, "abc" }, // two bytes stay free; the bullet does not fit
        { cut, "word [x] text [y]", 64, "word  text [y]" },
        { cut, "word\t[x] text", 64, "word\t text" },
        { cut, "word [x text", 64, "word [x text" },
        { note, "a [x] b [x]", 64, "a  b [x]" },
        { tabs, "a\tb\tc", 64, "a b c" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleaned(c.text, c.capacity, c.step), c.expected) << c.text;
}

TEST(ArticleCleanups, WarodaiArticlesAsHtml)
{
    char html[64];
    const std::string article = "ねこ【猫】〔neko〕\nкошка〔x〕";
    const int64_t length
        = waroToHtml(article.c_str(), static_cast<int64_t>(article.size()), html, sizeof html);
    EXPECT_EQ(length, static_cast<int64_t>(std::strlen(html)));
    EXPECT_STREQ(html, "ねこ【猫】<br>кошка〔x〕");
    // Cut at a whole piece when the output is small.
    EXPECT_EQ(waroToHtml("a\nb", 3, html, 4), 1);
    EXPECT_STREQ(html, "a");
}

TEST(ArticleCleanups, KanaReadingsFromTheInstalledLookup)
{
    const auto append
        = [](char* t, int64_t n, int64_t c) { return appendKanaReading(t, n, Encoding::UTF8, c); };
    // Without a reading index only the slash changes.
    EXPECT_EQ(cleaned("heart/心臓", 64, append), "heart: 心臓");
    EXPECT_EQ(cleaned("/heart", 64, append), "/heart"); // not the first byte

    const auto readings = std::make_shared<FixedReadings>();
    const KanaReadingLookup::Installed installed(readings);
    EXPECT_EQ(cleaned("heart/心臓", 64, append), "heart: 心臓 - よみ");
    ASSERT_EQ(readings->words.size(), 1u);
    EXPECT_EQ(readings->words[0], QStringLiteral("心臓"));
    // No room for the reading: it is left out.
    EXPECT_EQ(cleaned("heart/心臓", 18, append), "heart: 心臓");
}

TEST(ArticleCleanups, ExampleReadingNeedsRoom)
{
    const auto insert
        = [](char* t, int64_t, int64_t c) { return insertExampleReading(t, c, Encoding::UTF8); };
    // No tab: nothing changes. A full buffer: the tab becomes a blank, nothing is inserted.
    EXPECT_EQ(cleaned("A: 日本語。 Japanese.", 64, insert), "A: 日本語。 Japanese.");
    EXPECT_EQ(cleaned("A: 日本語。\tJapanese.", 30, insert), "A: 日本語。 Japanese.");
}
