/*
 * Checks how search keys are built from headword bytes: how many bytes of leading stop words to
 * skip, the key of a whole headword, and the key of one character. The text stays in the
 * single-byte or Shift-JIS encoding of its language number, so expected values are bytes, not
 * Unicode. Whole keys take in the skipping of stop words, the folding of case and the mapping of
 * markers.
 */
#include "japanese/SearchKeys.h"

#include "support/TestSupport.h"

#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

using yomira::test::sjis;

// The result is a byte offset: "a an apple" gives 2 + 3 = 5. A brace or colon in either of the two
// bytes after the words makes it 0.
TEST(SearchKeys, LeadingStopWords)
{
    const struct {
        std::string text;
        int64_t expected;
    } cases[] = {
        { "to be cold", 6 },
        { "to {be}", 0 },
        { "the ", 0 }, // only the word is left
        { "the  cat", 4 }, // the second space stays
        { "The cat", 0 }, // case-sensitive
        { "a an apple", 5 },
        { "to : x", 0 },
        { "to  {x}", 0 },
        { "to x{", 0 }, // a marker one byte on
        { "cat", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            skipLeadingStopWords(c.text.data(), static_cast<int64_t>(c.text.size())), c.expected)
            << c.text;
}

// Stop words are matched before case is folded, so "The cat" keeps its article. The size leaves
// out the NUL: with 2, "abcdef" gives "ab" and a NUL in dst[2], so a buffer needs one byte more.
TEST(SearchKeys, KeysOfHeadwords)
{
    const struct {
        std::string src;
        int language;
        const char* ignore;
        int64_t dstSize;
        const char* stop;
        std::string expected;
    } cases[] = {
        { "the Cat: x{y}", 0, "", 64, nullptr, "cat\x01 x(y)" },
        { "The cat", 0, "", 64, nullptr, "the cat" },
        { "\x81\xA1"
          "abc",
            0, "", 64, nullptr, "abc" },
        { sjis("漢字A"), 1, "", 64, nullptr, sjis("漢字a") },
        { "\x80\xE0\xDD", 7, "", 64, nullptr, "\xDE\xDE\xE3" },
        { "a-b", 0, "-", 64, nullptr, "ab" }, { "a-b", 0, nullptr, 64, nullptr, "a-b" },
        { "a\tb\x0F", 0, "", 64, nullptr, "ab" }, { "abc;def", 0, "", 64, ";", "abc" },
        { "abc;def", 0, "", 64, "", "abc;def" }, { "abcdef", 0, "", 2, nullptr, "ab" },
        { sjis("a漢字"), 1, "", 3, nullptr, sjis("a漢") },
        { sjis("ab漢c"), 1, "", 3, nullptr, "abc" }, // the pair did not fit
        { "a\x8A", 1, "", 64, nullptr, "a" }, // half a character at the end
    };
    for (const auto& c : cases) {
        std::array<char, 80> dst {};
        // Filled with a nonzero byte, so the check for '\0' below proves that the terminator was
        // written.
        dst.fill('#');
        const int64_t length = makeSearchKey(c.src.data(), static_cast<int64_t>(c.src.size()),
            c.language, c.ignore, dst.data(), c.dstSize, c.stop);
        EXPECT_EQ(std::string(dst.data(), static_cast<size_t>(length)), c.expected) << c.src;
        EXPECT_EQ(dst[static_cast<size_t>(length)], '\0') << c.src;
    }
}

// A null ignore list yields no key here, whereas makeSearchKey takes it as ignoring nothing.
TEST(SearchKeys, OneCharacterKeys)
{
    const struct {
        std::string text;
        int language;
        const char* ignore;
        int written;
        std::string expected;
    } cases[] = {
        { "A", 0, "", 1, "a" },
        { "A", 0, nullptr, 0, "" },
        { "-", 0, "-", 0, "" },
        { "{", 0, "", 1, "{" }, // not mapped, unlike in whole keys
        { "\x80", 7, "", 1, "\xDE" },
        { "\x80", 0, "", 1, "\x80" },
        { sjis("漢"), 1, "", 2, sjis("漢") },
    };
    for (const auto& c : cases) {
        std::array<char, 4> out {};
        EXPECT_EQ(searchKeyChar(c.text.c_str(), c.language, c.ignore, out.data()), c.written)
            << c.text;
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(c.written)), c.expected) << c.text;
    }
}
