// The byte walk over EUC-JP index keys finds a character where matching the decoded key finds
// it, and leaves to the decoder every key it cannot read as the decoder does.

#include "formats/udict/EucKeyMatch.h"

#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"
#include "support/TestSupport.h"
#include "util/text/CStrings.h"
#include "util/text/UniChars.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

constexpr int64_t kKeyUnits = 255;

// The match as a search finds it in the decoded key; nothing when the decoder does not read
// the key whole.
std::optional<KeyCharacterMatch> decodedMatch(const std::string& key, char16_t unit)
{
    char16_t units[kKeyUnits + 1] = {};
    const ConversionResult read
        = TextDecoder::forThisThread(Encoding::EUCJP)
              ->decode(key.data(), static_cast<int64_t>(key.size()), units, kKeyUnits);
    if (read.status != kConversionOK || read.consumed != static_cast<int64_t>(key.size()))
        return std::nullopt;
    const char16_t word[2] = { unit, 0 };
    int64_t length = 0;
    const char16_t* found = findLongestMatchUni(units, word, &length);
    KeyCharacterMatch match;
    if (!found || length == 0)
        return match;
    const int64_t at = found - units;
    match = { true, at, at == 0 || isUnicodeDelimiter(units[at - 1]),
        at + 1 >= read.produced || isUnicodeDelimiter(units[at + 1]) };
    return match;
}

// The walk agrees with the decoded key wherever it answers; whether it answered.
bool expectWalkAgrees(const EucKeyMatch& matcher, const std::string& key, char16_t unit)
{
    const auto walked = matcher.firstOccurrence(
        reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size()));
    if (!walked)
        return false;
    const auto decoded = decodedMatch(key, unit);
    EXPECT_TRUE(decoded.has_value()) << "the walk read a key the decoder refuses: " << key;
    if (decoded) {
        EXPECT_EQ(walked->found, decoded->found) << key;
        if (walked->found && decoded->found) {
            EXPECT_EQ(walked->at, decoded->at) << key;
            EXPECT_EQ(walked->atStart, decoded->atStart) << key;
            EXPECT_EQ(walked->atEnd, decoded->atEnd) << key;
        }
    }
    return true;
}

const char* const kKa = "\xA5\xAB"; // カ
const char* const kA = "\xA5\xA2"; // ア

} // namespace

TEST(EucKeyMatch, FindsTheFirstOccurrenceAndItsNeighboursAsTheDecodedKeyDoes)
{
    const auto matcher = EucKeyMatch::forCharacter(kKa, 2, u'カ');
    ASSERT_TRUE(matcher.has_value());
    const std::string ka = kKa;
    const std::string a = kA;
    struct Case {
        std::string key;
        bool found;
        int64_t at;
        bool atStart;
        bool atEnd;
    };
    const Case cases[] = {
        { ka, true, 0, true, true },
        { a + ka, true, 1, false, true },
        { ka + a, true, 0, true, false },
        { a + " " + ka, true, 2, true, true },
        { ka + "-" + a, true, 0, true, true },
        { a + ka + ka, true, 1, false, false },
        { "abc" + ka, true, 3, false, true },
        { a, false, 0, false, false },
        { "", false, 0, false, false },
    };
    for (const Case& c : cases) {
        const auto walked = matcher->firstOccurrence(
            reinterpret_cast<const uint8_t*>(c.key.data()), static_cast<int>(c.key.size()));
        ASSERT_TRUE(walked.has_value()) << c.key;
        EXPECT_EQ(walked->found, c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(walked->at, c.at) << c.key;
            EXPECT_EQ(walked->atStart, c.atStart) << c.key;
            EXPECT_EQ(walked->atEnd, c.atEnd) << c.key;
        }
        expectWalkAgrees(*matcher, c.key, u'カ');
    }
    // 田's bytes (C5 C4) across two kanji (B0C5, C4A2) are no occurrence.
    const std::string across = "\xB0\xC5\xC4\xA2";
    const auto field = EucKeyMatch::forCharacter("\xC5\xC4", 2, u'田');
    ASSERT_TRUE(field.has_value());
    const auto walked = field->firstOccurrence(
        reinterpret_cast<const uint8_t*>(across.data()), static_cast<int>(across.size()));
    ASSERT_TRUE(walked.has_value());
    EXPECT_FALSE(walked->found);
    EXPECT_TRUE(expectWalkAgrees(*field, across, u'田'));
    // Keys whose decoding the walk cannot vouch for: a NUL, half-width kana, a three-byte
    // character, a cut character, a second byte out of range.
    for (const std::string& key : { ka + std::string(1, '\0'), ka + "\x8E\xB6", ka + "\x8F\xB0\xA1",
             ka + "\xA5", ka + "\xA5\x41", ka + "\xFF\xFF" }) {
        EXPECT_FALSE(matcher->firstOccurrence(
            reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size())))
            << key;
    }
}

TEST(EucKeyMatch, OnlyACharacterOfTwoBytesThatDecodesToTheUnitIsWalked)
{
    EXPECT_TRUE(EucKeyMatch::forCharacter(kKa, 2, u'カ').has_value());
    EXPECT_FALSE(EucKeyMatch::forCharacter(kKa, 2, u'ア').has_value());
    EXPECT_FALSE(EucKeyMatch::forCharacter("a", 1, u'a').has_value());
    EXPECT_FALSE(EucKeyMatch::forCharacter("\x8E\xB6", 2, u'ｶ').has_value());
    EXPECT_FALSE(EucKeyMatch::forCharacter(kKa, 1, u'カ').has_value());
    EXPECT_FALSE(EucKeyMatch::forCharacter(nullptr, 2, u'カ').has_value());
}

// Every headword and reading of Debian's ENAMDICT, searched for kana and kanji that begin and
// end many names: the walk answers for nearly all and agrees with the decoded key each time.
TEST(EucKeyMatchRealData, EnamdictKeysMatchAsDecoded)
{
    YOMIRA_REQUIRE_REAL_DATA(enamdict, "enamdict");
    std::vector<std::string> keys;
    std::ifstream in(enamdict, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const size_t blank = line.find(' ');
        keys.push_back(line.substr(0, std::min<size_t>(blank, 255)));
        const size_t open = line.find('[');
        const size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && open < close)
            keys.push_back(line.substr(open + 1, std::min<size_t>(close - open - 1, 255)));
    }
    ASSERT_GT(keys.size(), 100000U);
    const char* const characters[]
        = { "い", "カ", "た", "が", "と", "さ", "食", "子", "田", "ー", "ヶ", "々" };
    TextEncoder* encoder = TextEncoder::forThisThread(Encoding::EUCJP);
    ASSERT_NE(encoder, nullptr);
    for (const char* character : characters) {
        const char16_t unit = QString::fromUtf8(character).at(0).unicode();
        char encoded[4] = {};
        const ConversionResult written = encoder->encode(&unit, 1, encoded, 4);
        const auto matcher = EucKeyMatch::forCharacter(encoded, written.produced, unit);
        ASSERT_TRUE(matcher.has_value()) << character;
        size_t walked = 0;
        for (const std::string& key : keys)
            walked += expectWalkAgrees(*matcher, key, unit) ? 1 : 0;
        EXPECT_GT(walked, keys.size() * 9 / 10) << character;
    }
}
