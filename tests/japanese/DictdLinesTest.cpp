/*
 * Checks how dictionary lines in Mac Cyrillic become headword keys and formatted article lines.
 * Two helpers, headwordKey and formatted, own the buffers and check the returned length against
 * the terminator. Written-out cases fix the exact output, and the last test sends a real
 * dictionary through both helpers and checks properties that must hold for each line.
 */
#include "japanese/DictdLines.h"
#include "japanese/Cyrillic.h"

#include "MacCyrillicText.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <array>
#include <string>

#include <iconv.h>
#include <zlib.h>

#include <gtest/gtest.h>

using yomira::test::macCyrillic;

namespace {

constexpr uint16_t kEnglishRussian = languagePair('e', 'r');
constexpr uint16_t kFrenchRussian = languagePair('f', 'r');
constexpr uint16_t kRussianFrench = languagePair('r', 'f');

std::string formatted(const std::string& source, uint16_t pair, int64_t capacity = 256)
{
    // The '#' fill makes the terminator check mean something: a zero at the returned length must
    // have been written by the formatter.
    std::string out(static_cast<size_t>(capacity), '#');
    const int64_t length = formatDictdLine(
        source.data(), out.data(), static_cast<int64_t>(source.size()), pair, capacity);
    EXPECT_EQ(out[static_cast<size_t>(length)], '\0') << source;
    return out.substr(0, static_cast<size_t>(length));
}

std::string headwordKey(std::string text)
{
    // The key is built in place, over the by-value copy, and ends at a terminator; c_str() then
    // drops what is left of the line behind it.
    const int64_t length = dictdHeadwordKey(text.data());
    EXPECT_EQ(static_cast<int64_t>(std::string(text.c_str()).size()), length);
    return text.c_str();
}

} // namespace

TEST(DictdLines, HeadwordKeys)
{
    const struct {
        std::string line;
        std::string key;
    } cases[] = {
        { "`abandon, " + macCyrillic("покидать"), "abandon" },
        { "Hello (greeting)", "hello" },
        { "word2 ,x", "word" }, // " ," ends the key, the sense digit goes
        { "cat " + macCyrillic("кошка"), "cat" }, // the Russian text ends an English key
        { macCyrillic("ЁЖ, hedgehog"), macCyrillic("еж") },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(headwordKey(c.line), c.key) << c.line;
}

TEST(DictdLines, ArticleLinesAndFrenchMarkers)
{
    // The order of the pair decides what the \x03 markers enclose: the part before the colon for
    // French to Russian, the part after it for Russian to French, nothing for English. A marker
    // still open at the end is closed before the CR.
    const struct {
        std::string source;
        uint16_t pair;
        std::string expected;
    } cases[] = {
        { "abc;def", kEnglishRussian, "abc, def\r" },
        { "abc * [ABC] texte", kFrenchRussian,
            "\x03"
            "abc : \x03"
            "texte\r" },
        { "abc * [ABC] texte", kRussianFrench,
            "abc : \x03"
            "texte\x03\r" },
        { "abc * [ABC] texte", kEnglishRussian, "abc : texte\r" },
        { "abc *[kat] texte", kEnglishRussian, "abc :  texte\r" },
        { "abc *\\texte", kFrenchRussian,
            "\x03"
            "abc : =texte\x03\r" }, // '=' instead of a marker
        { "x *[tr] a [note] b Cd eF", kEnglishRussian, "x :  a   b Cd e\r" },
        { "abc\r", kEnglishRussian, "abc\r" }, // no second CR
        { "abc *", kEnglishRussian, "abc :\r" },
        { "abc  ", kFrenchRussian,
            "\x03"
            "abc\x03\r" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatted(c.source, c.pair), c.expected) << c.source;

    // A line longer than the output is cut and still ends with CR.
    const std::string cut = formatted(std::string(40, 'a') + ";b", kRussianFrench, 16);
    // Of 16 bytes, 13 go to letters, one to the CR and one to the terminator.
    EXPECT_EQ(cut, std::string(13, 'a') + "\r");
}

TEST(DictdLinesRealData, EnglishRussianArticles)
{
    YOMIRA_REQUIRE_REAL_DATA(dictPath, "freedict-eng-rus.dict.dz");
    gzFile file = gzopen(dictPath.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    iconv_t toMac = iconv_open("MACCYRILLIC", "UTF-8");
    // iconv_open reports failure as -1, not as null.
    ASSERT_NE(toMac, reinterpret_cast<iconv_t>(-1));

    const CyrillicTable& table = globalCyrillicTable();
    std::array<char, 4096> lineBuffer {};
    int linesChecked = 0;
    while (gzgets(file, lineBuffer.data(), static_cast<int>(lineBuffer.size()))) {
        std::string utf8(lineBuffer.data());
        // gzgets stops after 4095 characters, so a longer line comes in pieces, and those before
        // the last have no newline to remove.
        if (!utf8.empty() && utf8.back() == '\n')
            utf8.pop_back();
        // Mac Cyrillic takes one byte per character, so the output is never longer than the UTF-8
        // input.
        std::string line(utf8.size() + 8, '\0');
        char* in = utf8.data();
        size_t inLeft = utf8.size();
        char* out = line.data();
        size_t outLeft = line.size();
        // Returns the converter to its initial state, since the previous line may have failed
        // partway.
        iconv(toMac, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toMac, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
            continue; // IPA transcriptions have no Mac Cyrillic form
        line.resize(line.size() - outLeft);
        ++linesChecked;

        const std::string key = headwordKey(line);
        EXPECT_LE(key.size(), line.size());
        for (const char c : key) {
            const auto byte = static_cast<uint8_t>(c);
            // Folding a finished key must change nothing, or a lookup that folds again would miss
            // it.
            ASSERT_EQ(cyrFoldByte(table, byte), byte) << utf8; // nothing left to fold
            ASSERT_NE(byte, 0x60) << utf8;
        }

        for (const uint16_t pair : { kEnglishRussian, kFrenchRussian, kRussianFrench }) {
            const std::string text = formatted(line, pair, 128);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\r') << utf8;
            EXPECT_LE(text.size(), 125u);
            const auto markers = std::count(text.begin(), text.end(), kLatinTextMarker);
            if (pair == kEnglishRussian)
                EXPECT_EQ(markers, 0) << utf8;
            else
                EXPECT_EQ(markers % 2, 0) << utf8;
        }
    }
    iconv_close(toMac);
    gzclose(file);
    // Lines that fail to convert are skipped, so without a minimum the test could pass having
    // checked nothing.
    EXPECT_GT(linesChecked, 1000);
}
