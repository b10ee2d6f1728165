/*
 * Checks the C-string helpers with small literals: prefix, suffix and separator tests, scans,
 * longest-match searches, copies, and number and colour formatting. The Shift-JIS cases use
 * characters whose second byte looks like ASCII, because a scan must step over both bytes. The
 * searches return a pointer into the text and report the matched length through their last
 * argument, whose incoming value several variants use as a lower limit.
 */
#include "util/text/CStrings.h"
#include "util/text/RGBColor.h"

#include "support/TestSupport.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using yomira::test::sjis;

TEST(CStringTests, PrefixesAndSuffixes)
{
    EXPECT_TRUE(startsWith("abcdef", "abc"));
    EXPECT_FALSE(startsWith("abcdef", "ABC"));
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_TRUE(startsWithNoCase("ABCdef", "abc"));
    EXPECT_FALSE(startsWithNoCase(nullptr, "abc"));
    EXPECT_TRUE(hasPrefixNoCase("Hello", "hE"));
    EXPECT_TRUE(endsWithNoCase("index.DICT", ".dict"));
    EXPECT_FALSE(endsWithNoCase("dict", "x.dict")); // longer suffix: nothing read before the text
    EXPECT_EQ(commonPrefixLength("abcx", "abcy"), 3);
    EXPECT_EQ(commonPrefixLength("abc", "abc"), 3);
    EXPECT_EQ(commonPrefixLength("", "abc"), 0);
    EXPECT_TRUE(isCharInString(':', ":{"));
    EXPECT_FALSE(isCharInString('x', nullptr));
    EXPECT_FALSE(isCharInString('\0', "abc"));
}

TEST(CStringTests, SeparatorBytes)
{
    // The values sit on both sides of each range edge, for example 0x2F and 0x30 around the start
    // of the digits.
    const struct {
        uint8_t byte;
        bool separator;
    } cases[] = { { 0x00, true }, { 0x20, true }, { 0x2F, true }, { 0x30, false }, { 0x39, false },
        { 0x3A, true }, { 0x40, true }, { 0x41, false }, { 0x5A, false }, { 0x5B, true },
        { 0x60, true }, { 0x61, false }, { 0x7A, false }, { 0x7B, true }, { 0x7E, true },
        { 0x7F, false }, { 0x80, false }, { 0xFF, false } };
    for (const auto& c : cases)
        EXPECT_EQ(isSeparatorChar(c.byte), c.separator) << std::hex << int(c.byte);
}

TEST(CStringTests, ScansStepOverTwoByteCharacters)
{
    // ソ is 0x83 0x5C: its second byte is a backslash, a separator.
    const std::string text = sjis("ソa\\ b");
    // The bytes are 83 5C 61 5C 20 62. A byte-wise scan would stop at index 1, inside ソ; the real
    // backslash is at index 3.
    EXPECT_EQ(findSeparatorSJIS(text.c_str()), text.c_str() + 3);
    EXPECT_EQ(findCharSJIS(text.c_str(), '\\'), text.c_str() + 3);
    EXPECT_EQ(findCharSJIS(text.c_str(), 'x'), nullptr);
    EXPECT_EQ(findSeparatorSJIS("ab\x83"), nullptr); // a first byte right before the end
    EXPECT_EQ(findSeparatorSJIS("\x80:"), nullptr); // 0x80 starts a two-byte character here

    const std::string set = sjis("ソ-");
    // With stepping, 83 5C is one character and the '-' at index 2 matches; with false the bytes
    // are compared singly and 5C at index 1 matches.
    EXPECT_EQ(findCharOfSetSJIS(set.c_str(), "\\-"), set.c_str() + 2);
    EXPECT_EQ(findCharOfSetSJIS(set.c_str(), "\\-", false), set.c_str() + 1);
    EXPECT_EQ(findCharOfSetSJIS(nullptr, "-"), nullptr);
    EXPECT_EQ(findCharOfSetSJIS("a-", nullptr), nullptr);

    std::string lower = sjis("ABCアZ"); // ア is 0x83 0x41
    lowerCaseSJIS(lower.data());
    EXPECT_EQ(lower, sjis("abcアz"));
}

TEST(CStringTests, CopiesAndLibraryWrappers)
{
    std::array<char, 8> out {};
    // The filler makes a missing terminator visible: copying 3 bytes must also write a zero at
    // index 3, so the destination needs room for the count plus one.
    out.fill('#');
    copyStringN(out.data(), "hello", 3);
    EXPECT_STREQ(out.data(), "hel");
    copyStringN(out.data(), "hi", 5);
    EXPECT_STREQ(out.data(), "hi");
    copyStringN(nullptr, "hi", 2);
    copyStringN(out.data(), nullptr, 2);
    EXPECT_STREQ(out.data(), "hi");

    const char* text = "Hello World";
    EXPECT_EQ(strcasestrWrapper(text, "WORLD"), text + 6);
    EXPECT_EQ(strcasestrWrapper(text, "planet"), nullptr);
    EXPECT_EQ(compareStringsNoCase("abc", "ABC"), 0);
    EXPECT_LT(compareStringsNoCase("abc", "ABD"), 0);
}

TEST(LongestMatch, PlainBytes)
{
    const struct {
        const char* text;
        const char* pattern;
        int64_t offset; // -1: none
        int64_t length;
    } cases[] = {
        { "xabcyabcd", "abcd", 5, 4 }, { "xab", "abc", 1, 2 },
        { "abXabY", "abZ", 0, 2 }, // ties go to the earliest position
        { "xyz", "abc", -1, 0 }, // not even the first byte occurs
        { "abcabc", "abc", 0, 3 }, // the first whole match ends the search
    };
    for (const auto& c : cases) {
        int64_t length = 0;
        const char* found = findLongestMatch(c.text, c.pattern, &length);
        EXPECT_EQ(found ? found - c.text : -1, c.offset) << c.text << " / " << c.pattern;
        EXPECT_EQ(length, c.length) << c.text << " / " << c.pattern;
    }
    EXPECT_NE(findLongestMatch("xab", "abc", nullptr), nullptr);
}

TEST(LongestMatch, MinimumLengthIsAcceptedOnce)
{
    const char* text = "abcX abcY abcdZ";
    int64_t length = 3;
    EXPECT_EQ(findLongestMatchMin(text, "abcde", &length), text + 10);
    EXPECT_EQ(length, 4);

    const char* twoEqual = "abcX abcY";
    length = 3;
    // A match of exactly the minimum length is accepted once; after that a match must be longer,
    // so offset 5 does not replace offset 0.
    EXPECT_EQ(findLongestMatchMin(twoEqual, "abcde", &length), twoEqual); // not the second one
    EXPECT_EQ(length, 3);

    length = 4;
    EXPECT_EQ(findLongestMatchMin(twoEqual, "abcde", &length), nullptr);
    // On no match the length keeps the caller's value, so test the pointer and not the length.
    EXPECT_EQ(length, 4);
}

TEST(LongestMatch, ShiftJISNeverCountsHalfACharacter)
{
    // か 82 A9, な 82 C8, に 82 C9: the texts differ only in the last second byte.
    const std::string text = sjis("かな");
    const std::string pattern = sjis("かに");
    int64_t length = 0;
    EXPECT_EQ(findLongestMatchSJIS(text.c_str(), pattern.c_str(), &length), text.c_str());
    EXPECT_EQ(length, 2);

    // 'A' is also the second byte of ア (83 41): only the real letter matches.
    const std::string letter = sjis("アA");
    length = 0;
    EXPECT_EQ(findLongestMatchSJIS(letter.c_str(), "A", &length), letter.c_str() + 2);
    EXPECT_EQ(length, 1);

    // A whole-pattern match returns at once, even when it is not longer.
    length = 5;
    EXPECT_EQ(findLongestMatchSJIS("xab", "ab", &length), static_cast<const char*>("xab") + 1);
    EXPECT_EQ(length, 5);

    // The first byte is the length. The match starts at index 2, after that byte and the x, and
    // the returned pointer counts from the start of the array.
    const std::basic_string<unsigned char> ptext = { 6, 'x', 'a', 'b', 'c', 'y', 'z' };
    const std::basic_string<unsigned char> ppattern = { 4, 'a', 'b', 'c', 'd' };
    length = 0;
    EXPECT_EQ(findLongestMatchPascal(ptext.data(), ppattern.data(), &length), ptext.data() + 2);
    EXPECT_EQ(length, 3);

    const char16_t* utext = u"xabcyabcd";
    length = 0;
    EXPECT_EQ(findLongestMatchUni(utext, u"abcd", &length), utext + 5);
    EXPECT_EQ(length, 4);
    length = 3;
    // The partial match abc has 3 units, which does not exceed the incoming 3. findLongestMatchMin
    // would accept an equal length; this variant needs a longer one.
    EXPECT_EQ(findLongestMatchUni(u"xabcy", u"abcd", &length), nullptr);
}

TEST(NumberText, ByteSizes)
{
    // Kilobytes begin at exactly 1024, but megabytes only above 1048576: that value is still
    // 1024.0 KB, and one byte more becomes 1.0 MB.
    const struct {
        int64_t bytes;
        int flags;
        const char* expected;
    } cases[] = {
        { 1023, 1, "1023 bytes" },
        { 1023, 0, "1023" },
        { 0, 1, "0 bytes" },
        { 1024, 0, "1.0 KB" },
        { 1536, 0, "1.5 KB" },
        { 1048576, 0, "1024.0 KB" },
        { 1048577, 0, "1.0 MB" },
        { 1073741824, 0, "1024.0 MB" },
        { 2147483648, 0, "2.00 GB" },
    };
    for (const auto& c : cases) {
        std::array<char, kNumberTextSize> buf {};
        EXPECT_STREQ(formatByteSize(c.bytes, buf.data(), c.flags), c.expected) << c.bytes;
    }
    std::array<char, kNumberTextSize> buf {};
    // The smallest value has no positive counterpart in 64 bits and is printed unscaled. The text
    // has 26 characters, so kNumberTextSize must be at least 27.
    EXPECT_STREQ(formatByteSize(std::numeric_limits<int64_t>::min(), buf.data(), 1),
        "-9223372036854775808 bytes");
}

TEST(NumberText, ThousandsSeparatorsAndColours)
{
    // Zero and negative numbers give an empty text, so callers that want to show a 0 must supply
    // it themselves.
    const struct {
        int64_t n;
        const char* expected;
    } cases[] = {
        { 1000, "1,000" },
        { 999, "999" },
        { 0, "" },
        { -5, "" },
        { 1234567, "1,234,567" },
        { std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807" },
    };
    for (const auto& c : cases) {
        std::array<char, kNumberTextSize> buf {};
        EXPECT_STREQ(formatThousands(c.n, buf.data()), c.expected) << c.n;
    }

    // Components above 65535 are clamped; cutting 70000 to 16 bits would give 4464. A negative
    // component also becomes 0xFFFF, not 0.
    EXPECT_EQ(makeRGBColor(70000, 65535, 100), (RGBColor { 0xFFFF, 0xFFFF, 100 }));
    EXPECT_EQ(makeRGBColor(-1, 0x10000, 0), (RGBColor { 0xFFFF, 0xFFFF, 0 }));
}
