/*
 * Checks key matching on the raw bytes of lines and keys: how much of a key a line starts with,
 * whether a match inside an entry suits a search mode, how close a match comes to being a whole
 * sense, and how many two-byte characters a range holds. Each test runs a table of cases and puts
 * the text of the case into its failure message. Japanese text goes through sjis first, so its
 * lengths and offsets count bytes, two for each kanji.
 */
#include "engine/index/KeyMatching.h"

#include "japanese/Cyrillic.h"
#include "support/TestSupport.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using yomira::test::sjis;

namespace {

// A Russian key as searches make it.
std::string folded(std::string text)
{
    // These letters lie above 0x7F, which is negative where char is signed, so each byte is made
    // unsigned before it is folded.
    for (char& byte : text)
        byte = static_cast<char>(cyrToLower(static_cast<uint8_t>(byte)));
    return text;
}

} // namespace

TEST(KeyMatching, MatchKeyPrefix)
{
    const struct {
        std::string line;
        std::string key;
        int16_t language;
        const char* ignoreChars;
        // Key bytes matched. Ignored characters of the line do not count: "co-op" gives 4 although
        // its span, 0 to 4, is five bytes long.
        int64_t matched;
        uint64_t start;
        // Offset of the last matched byte, not one past it: "the cat" matches from 4 to 6. Without
        // a match both offsets are 0.
        uint64_t end;
        // Whether the line's word ends with the match, however much of the key is left: true for
        // "cat, n." against "catalog", false for "Catalog" against "cat".
        bool boundary;
    } cases[] = {
        { "the cat", "cat", 0, "", 3, 4, 6, true },
        { "The Cat sat", "cat", 0, "", 0, 0, 0, false }, // stop words are lower case
        { "co-op", "coop", 0, "-", 4, 0, 4, true }, { "co-op", "coop", 0, "", 2, 0, 1, true },
        { "cat", "cat", 0, nullptr, 0, 0, 0, false }, // every ASCII byte ignored
        { "Catalog", "cat", 0, "", 3, 0, 2, false }, { "cat, n.", "catalog", 0, "", 3, 0, 2, true },
        { "\xE2\x88"
          "cat",
            "cat", 0, "", 3, 2, 4, true },
        // Russian (Mac Cyrillic) letters are case-folded in language 7 only: КОТ and кот.
        { "\x8A\x8E\x92 x", folded("\xEA\xEE\xF2"), 7, "", 3, 0, 2, true },
        { "\x8A\x8E\x92", folded("\xEA\xEE\xF2"), 0, "", 0, 0, 0, false },
        // Japanese: whole two-byte characters; a full-width symbol after them is a boundary.
        { sjis("日本、"), sjis("日本"), 1, "", 4, 0, 3, true },
        { sjis("日本語"), sjis("日本"), 1, "", 4, 0, 3, false },
        { sjis("日本"), sjis("日") + "\x96", 1, "", 2, 0, 1,
            false }, // half a character ends the key
    };
    for (const auto& c : cases) {
        // No case expects 99, and the boundary starts as the opposite of its answer, so an output
        // left unwritten fails, also where nothing matches.
        uint64_t start = 99;
        uint64_t end = 99;
        bool boundary = !c.boundary;
        EXPECT_EQ(matchKeyPrefix(c.line.c_str(), c.key.c_str(), c.language, c.ignoreChars, &start,
                      &end, &boundary),
            c.matched)
            << c.line;
        EXPECT_EQ(start, c.start) << c.line;
        EXPECT_EQ(end, c.end) << c.line;
        EXPECT_EQ(boundary, c.boundary) << c.line;
    }
    // Each of the three outputs may be null; the count is still returned.
    EXPECT_EQ(matchKeyPrefix("cat", "cat", 0, "", nullptr, nullptr, nullptr), 3);
}

TEST(KeyMatching, RatedMatchesUnderTheSearchMode)
{
    // Holds "cat" three times: at the start of a word, at the end of one, and as a whole word.
    const char* line = "x [y] /catalog, wildcat, cat/";
    const struct {
        // Only picks the occurrence, as three bytes are rated whatever its length: "cat, " is
        // first found in wildcat, "cat/" at the last cat.
        const char* match;
        SearchMode mode;
        bool accepted;
    } cases[] = {
        { "cat", SearchMode::BeginsWith, true }, // catalog
        { "cat", SearchMode::WholeText, false },
        { "cat, ", SearchMode::AnyMatch, true },
        { "cat/", SearchMode::WholeWord, true }, // the last cat
        { "cat/", SearchMode::BeginsWith, true },
        { "cat, cat", SearchMode::EndsWith, true }, // wildcat
        { "cat, cat", SearchMode::BeginsWith, false },
        { "cat, cat", SearchMode::Contains, true },
    };
    for (const auto& c : cases) {
        const char* match = std::strstr(line, c.match);
        ASSERT_NE(match, nullptr) << c.match;
        const MatchQuality rating = rateMatchInEntry(line, match, 3);
        EXPECT_EQ(byteMatchModeAccepts(rating, c.mode), c.accepted)
            << c.match << " mode " << static_cast<int>(c.mode);
    }
}

TEST(KeyMatching, SenseMatchScore)
{
    const struct {
        const char* text;
        const char* match;
        // The high byte counts letters before the match in its own sense, the low byte the commas
        // of the whole text outside parentheses. For vehicle in "car, big vehicle" that is 3 for
        // "big" and 1 for the comma. A match inside parentheses scores 0xFFFF.
        uint16_t score;
    } cases[] = {
        { "car, vehicle", "car", 1 },
        { "car, big vehicle", "vehicle", 3 * 256 + 1 },
        { "big car (old), vehicle", "car", 3 * 256 + 1 }, // remarks after the match do not count
        { "(old) car, vehicle", "car", 1 }, // nor before it
        { "vehicle (car) x", "car", 0xFFFF },
        { "a, b, c (x, y), d", "d", 3 }, // commas inside parentheses do not count
        { "car", "car", 0 },
    };
    for (const auto& c : cases) {
        const char* match = std::strstr(c.text, c.match);
        ASSERT_NE(match, nullptr) << c.text;
        EXPECT_EQ(senseMatchScore(c.text, static_cast<int64_t>(std::strlen(c.text)), match,
                      static_cast<int64_t>(std::strlen(c.match))),
            c.score)
            << c.text;
    }
    // Text before a two-byte character is not looked at.
    const std::string mixed = sjis("日") + "ab cat";
    // Just "ab" counts as text before the match, and there is no comma: 2 * 256 + 0.
    EXPECT_EQ(senseMatchScore(mixed.c_str(), static_cast<int64_t>(mixed.size()),
                  mixed.c_str() + mixed.find("cat"), 3),
        2 * 256);
}

TEST(KeyMatching, CountDoubleByteChars)
{
    const struct {
        std::string text;
        int64_t count;
    } cases[] = {
        { sjis("猫") + " cat " + sjis("犬"), 2 },
        { sjis("日本語"), 3 },
        { "plain text", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            countDoubleByteChars(c.text.c_str(), static_cast<int64_t>(c.text.size())), c.count)
            << c.text;
    // Only the range given is read: the first character of two.
    const std::string two = sjis("日本");
    // Two of the four bytes make one character.
    EXPECT_EQ(countDoubleByteChars(two.c_str(), 2), 1);
}
