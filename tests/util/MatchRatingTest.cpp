/*
 * Checks how a match inside a dictionary line is rated and how many edits separate two strings.
 * The rating cases go through rate(), which finds the word, calls rateMatchInEntry and unpacks the
 * resulting bytes into a Rating. EditDistanceMatrix is held against known values first, then
 * against referenceDistance on random strings, with a limit too high to matter and with small
 * ones.
 */
#include "util/text/MatchRating.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using yomira::test::sjis;

namespace {

// The tables list their expected numbers in this field order, and rate() fills them in the same
// order.
struct Rating {
    int before, after, words, commas, inParentheses;
    friend bool operator==(const Rating&, const Rating&) = default;
};

// Lets GoogleTest print both ratings by name when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rating& r)
{
    return out << "{before " << r.before << ", after " << r.after << ", words " << r.words
               << ", commas " << r.commas << ", in parentheses " << r.inParentheses << "}";
}

// Rates the first occurrence of word in line.
Rating rate(const std::string& line, const std::string& word)
{
    const size_t at = line.find(word);
    EXPECT_NE(at, std::string::npos) << word;
    const MatchQuality quality
        = rateMatchInEntry(line.c_str(), line.c_str() + at, int64_t(word.size()));
    // These parts of the packed value must stay zero in each rating made here.
    EXPECT_EQ(qualityByte(quality, kQualityCommonFlag), 0);
    EXPECT_EQ(qualityByte(quality, 6), 0);
    EXPECT_EQ(quality >> 56, 0u);
    return { qualityByte(quality, kQualityBefore), qualityByte(quality, kQualityAfter),
        qualityByte(quality, kQualityWords), qualityByte(quality, kQualityCommas),
        qualityByte(quality, kQualityInParentheses) };
}

TEST(MatchRating, RatesWhereTheMatchSitsInTheEntry)
{
    struct RatingCase {
        const char* what;
        std::string line;
        std::string word;
        Rating expected;
    };
    const std::string reading = sjis("猫 [ねこ] ");
    // In "a bigcats b" the match has the 3 letters of "big" before it and 1 after it, and "a" and
    // "b" are the 2 other words. In "a, b, cat, d, e" two commas before weigh 2 each and two after
    // weigh 1 each, giving 6.
    const RatingCase cases[] = {
        { "a whole gloss item of a formatted entry", reading + "\x04(n)\x04 cat\r", "cat",
            { 0, 0, 0, 0, 0 } },
        // The closing slash of a raw line counts as a separator after the match.
        { "a whole gloss item between slashes", reading + "/cat/", "cat", { 0, 0, 1, 0, 0 } },
        { "a word of a longer gloss", reading + "/big cat/", "cat", { 0, 0, 2, 0, 0 } },
        { "inside a longer word", "a bigcats b", "cat", { 3, 1, 2, 0, 0 } },
        { "inside parentheses", "x (cat) y", "cat", { 0, 0, 1, 0, 1 } },
        { "words inside parentheses are not counted", "x (big big cat) y", "cat",
            { 0, 0, 1, 0, 1 } },
        { "commas weigh 2 before and 1 after", "a, b, cat, d, e", "cat", { 0, 0, 0, 6, 0 } },
        { "the counters restart after the reading", "neko [ne,ko] cat dog", "cat",
            { 0, 0, 1, 0, 0 } },
        { "commas of the Japanese part are skipped",
            sjis("猫,犬 [ねこ,いぬ] ") + "\x04(n)\x04 cat\r", "cat", { 0, 0, 0, 0, 0 } },
        { "the same commas in single-byte text count", "neko,inu cat\r", "cat", { 0, 0, 1, 2, 0 } },
        { "markup tags are not looked at", "<a href=x,y>cat</a>", "cat", { 0, 0, 0, 0, 0 } },
        // A Japanese match steps over the single-byte glosses, not over what follows them.
        { "the reading among glosses", reading + "\x04(n)\x04 cat, dog\r", sjis("ねこ"),
            { 0, 0, 2, 0, 0 } },
        { "Japanese words after the glosses", reading + "cat (pet) " + sjis("犬、鳥 猫") + "\r",
            sjis("ねこ"), { 0, 0, 4, 0, 0 } },
        { "Japanese parentheses after the glosses", reading + "cat " + sjis("(犬 鳥) 猫") + ", x\r",
            sjis("ねこ"), { 0, 0, 3, 1, 0 } },
        { "unterminated markup among the glosses", reading + "cat <b " + sjis("犬、鳥 猫") + "\r",
            sjis("ねこ"), { 0, 0, 2, 0, 0 } },
    };
    for (const RatingCase& c : cases)
        EXPECT_EQ(rate(c.line, c.word), c.expected) << c.what;
}

TEST(MatchRating, DoubleByteMatchesCountDoubleByteSeparators)
{
    // 、 separates the words of Japanese text; a match sitting among kanji has no word limits.
    const Rating rating = rate(sjis("猫犬、鳥"), sjis("犬"));
    // Only the bird after the separator counts as another word.
    EXPECT_EQ(rating.words, 1);
    // Lengths are in bytes: one double-byte character stands before the match, which makes 2.
    // After it the separator does not end the count, so two characters make 4.
    EXPECT_EQ(rating.before, 2);
    EXPECT_EQ(rating.after, 4);
}

TEST(MatchRating, UnterminatedMarkupEndsTheWalk)
{
    const std::string line = "cat <b, , ,";
    // The three commas would add 3 if the walk went on past the unclosed tag.
    EXPECT_EQ(rate(line, "cat").commas, 0);
}

// The optimal-string-alignment distance computed the plain way.
int referenceDistance(const std::u16string& s, const std::u16string& t)
{
    const size_t n = s.size();
    const size_t m = t.size();
    // d[i][j] is the distance between the first i units of s and the first j of t. Row 0 and
    // column 0 stand for an empty string, where each unit costs one edit.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            const int cost = s[i - 1] == t[j - 1] ? 0 : 1;
            // The three ways are dropping a unit of s, adding one of t, or pairing the two, which
            // is free when they are equal.
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            // Two swapped neighbours cost one edit: for "abcd" and "abdc" the last cell takes
            // d[2][2] + 1 = 1, where two replacements would give 2. The tests for i and j above 1
            // keep the indexes from going below zero.
            if (i > 1 && j > 1 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

TEST(EditDistance, SmallCases)
{
    struct DistanceCase {
        std::u16string a, b;
        int32_t limit;
        int32_t expected;
    };
    // Where the lengths differ by more than the limit, the difference itself is expected: "abc"
    // and "defghij" give 7 - 3 = 4, although turning one into the other takes 7 edits.
    const DistanceCase cases[] = {
        { u"neko", u"neko", 5, 0 },
        { u"neko", u"nekoneko", 10, 4 },
        { u"", u"abc", 1, 3 },
        { u"abcd", u"abdc", 5, 1 },
        { u"kitten", u"sitting", 10, 3 },
        { u"猫です", u"犬です", 5, 1 },
        { u"abc", u"defghij", 2, 4 }, // the length difference, at once
        { u"defghij", u"abc", 2, 4 },
    };
    // One matrix serves all the cases, so cells left by a longer pair must not affect a shorter
    // one.
    EditDistanceMatrix matrix;
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(matrix.Distance(c.a.c_str(), c.b.c_str(), c.limit), c.expected)
            << QString::fromStdU16String(c.a).toStdString() << " / "
            << QString::fromStdU16String(c.b).toStdString();
    }
    // A null string counts as empty, leaving the two units of the other to add.
    EXPECT_EQ(matrix.Distance(nullptr, u"ab", 5), 2);
    EXPECT_EQ(minOfThree(3, -1, 2), -1);
}

TEST(EditDistance, MatchesThePlainComputationAndStopsAtTheLimit)
{
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(20240501);
    // Just three letters, so that equal units and swapped neighbours are frequent.
    std::uniform_int_distribution<int> letter(0, 2);
    std::uniform_int_distribution<int> length(0, 80); // grows past the first 2500 cells
    const auto randomString = [&] {
        std::u16string text(size_t(length(random)), u'a');
        for (char16_t& unit : text)
            unit = char16_t(u'a' + letter(random));
        return text;
    };
    EditDistanceMatrix matrix;
    for (int round = 0; round < 300; ++round) {
        const std::u16string a = randomString();
        const std::u16string b = randomString();
        const int expected = referenceDistance(a, b);
        // No distance here can exceed 80, the greatest length, so a limit of 1000 demands the
        // exact result.
        EXPECT_EQ(matrix.Distance(a.c_str(), b.c_str(), 1000), expected);
        for (int32_t limit : { 1, 3, 8 }) {
            const int32_t bounded = matrix.Distance(a.c_str(), b.c_str(), limit);
            // Below the limit the result must be exact; from the limit on, it only has to reach
            // it. With limit 8 a distance of 5 must come back as 5, while for 12 anything from 8
            // up will do.
            if (expected < limit)
                EXPECT_EQ(bounded, expected);
            else
                EXPECT_GE(bounded, limit);
        }
    }
}

} // namespace
