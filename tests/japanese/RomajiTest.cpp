#include "japanese/Romaji.h"

#include "support/Digest.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include <iconv.h>

#include <gtest/gtest.h>

using yomira::test::sjis;

namespace {

std::string romaji(const std::string& sjisText, size_t size = 256)
{
    std::vector<char> out(size + 1, '#');
    const size_t length = sjisToRomaji(sjisText.c_str(), out.data(), size);
    EXPECT_EQ(out[length], '\0');
    return std::string(out.data(), length);
}

std::string euc(const std::string& sjisText, size_t limit = 256)
{
    std::string out(limit, '\0');
    out.resize(sjisToEUC(sjisText.c_str(), out.data(), limit));
    return out;
}

// One conversion through the C library, for comparing with our own arithmetic.
std::string iconvConvert(const std::string& text, const char* from, const char* to)
{
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPointer = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(descriptor, &in, &inLeft, &outPointer, &outLeft);
    iconv(descriptor, nullptr, nullptr, &outPointer, &outLeft);
    iconv_close(descriptor);
    if (result == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

TEST(Romaji, KanaReadingsTakeTheLongestMatchingSyllables)
{
    const std::pair<const char*, const char*> cases[] = {
        { "にっぽん", "nippon" },
        { "きゃっきゃ", "kyakkya" },
        { "しんいち", "shin'ichi" },
        { "ヴァイオリン", "vaiorin" },
        { "ちょっと", "chotto" },
        { "ぢゃ", "dya" },
        { "ふぁいる", "fairu" },
        { "う゛ぃ", "vi" }, // hiragana has no voiced u: う and the separate voicing mark
        { "ッヴァ", "vva" },
        { "ヵヶ", "kake" },
        { "ゐゑを", "iewo" },
        { "あっ", "atsu" }, // a small tsu with nothing to double stands alone
        { "っあ", "tsua" },
        { "んな", "nna" },
        { "CD-ROM", "CD-ROM" },
    };
    for (const auto& [reading, expected] : cases)
        EXPECT_EQ(romaji(sjis(reading)), expected) << reading;
}

// Readings with the long-vowel mark and the middle dot, as a Hepburn table writes them with
// the long vowels doubled (rāmen as "raamen").
TEST(Romaji, TheLongVowelMarkDoublesTheVowelAndTheMiddleDotIsABlank)
{
    const std::pair<const char*, const char*> cases[] = {
        { "ラーメン", "raamen" },
        { "コーヒー", "koohii" },
        { "たべるラーゆ", "taberuraayu" }, // 食べるラー油
        { "ヴァイオリン", "vaiorin" },
        { "ビスク・ドール", "bisuku dooru" },
        { "スーパー", "suupaa" },
        { "キャー", "kyaa" },
        { "ヴォー", "voo" },
        { "すげー", "sugee" }, // after hiragana too
        { "ぬーー", "nuuu" },
        { "ンー", "n- " }, // no vowel to lengthen
        { "ー", "- " },
    };
    for (const auto& [reading, expected] : cases)
        EXPECT_EQ(romaji(sjis(reading)), expected) << reading;
}

TEST(Romaji, PunctuationIsSpelledOutInAscii)
{
    const std::pair<const char*, const char*> cases[] = {
        { "やま、かわ", "yama, kawa" },
        { "かわ。", "kawa. " },
        { "あ　い", "a i" },
        { "〔あ〕；い：う", " (a) ; i: u" },
        { "あ・い", "a i" },
    };
    for (const auto& [reading, expected] : cases)
        EXPECT_EQ(romaji(sjis(reading)), expected) << reading;
}

// The romaji goes where the Shift-JIS reading went: what it leaves alone stays Shift-JIS,
// whole (the second byte of 阿, EUC-JP B0 A4, and the first of か, A4 AB, read like い).
TEST(Romaji, OtherCharactersPassThroughWholeInShiftJis)
{
    const std::pair<std::string, std::string> cases[] = {
        { sjis("阿か"), sjis("阿") + "ka" },
        { sjis("漢字です"), sjis("漢字") + "desu" },
        { sjis("熙÷"), sjis("熙÷") }, // the last row; a second byte past 0x7F
        { "\xB1" + sjis("か"), "\xB1ka" }, // half-width katakana
        { "\x88\x9F\xEE\xFC", "\x88\x9F\xEE\xFC" }, // 亜, a JIS X 0213 plane 1 row
        { "\xF0\x40" + sjis("か"), "\xF0\x40ka" }, // a JIS X 0213 plane 2 character
    };
    for (const auto& [reading, expected] : cases)
        EXPECT_EQ(romaji(reading), expected) << testing::PrintToString(reading);
}

TEST(Romaji, OutputStopsBeforeASyllableThatWouldNotFit)
{
    EXPECT_EQ(romaji(sjis("かきくけ"), 4), "ka");
    EXPECT_EQ(romaji(sjis("かきくけ"), 1), "");

    char untouched = '#';
    EXPECT_EQ(sjisToRomaji(sjis("か").c_str(), &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST(SjisToEuc, ConvertsMarksKanaAndCharactersBeyondJisX0208)
{
    EXPECT_EQ(euc(sjis("かな")), "\xA4\xAB\xA4\xCA");
    EXPECT_EQ(euc(sjis("、ー")), ", - ");
    // Every mark is ASCII, which EUC-JP holds as it is.
    EXPECT_EQ(euc(sjis("あ・い")), "\xA4\xA2 \xA4\xA4");
    // Half-width katakana is one Shift-JIS byte: the letter after it survives.
    EXPECT_EQ(euc(sjis("ｱa")),
        "\x8E\xB1"
        "a");
    EXPECT_EQ(euc("\xF0\x40"), "\x8F\xA1\xA1"); // a JIS X 0213 plane 2 character
    EXPECT_EQ(euc("\xFD\x40"
                  "a"),
        "a"); // no character: dropped
    EXPECT_EQ(euc("a\x82"), "a"); // a lead byte cut off by the end
}

TEST(SjisToEuc, StopsBeforeACharacterThatWouldPassTheLimit)
{
    EXPECT_EQ(euc(sjis("かき"), 3), "\xA4\xAB");
    EXPECT_EQ(euc(sjis("、"), 1), "");
    EXPECT_EQ(euc(sjis("あ、"), 3), "\xA4\xA2");
}

TEST(SjisCharToEuc, KindsAndBytesOfOneCharacter)
{
    struct Case {
        uint8_t s1, s2;
        JapaneseChar expected;
    };
    const Case cases[] = {
        { 0x82, 0xA0, { kJISX0208Kind, 0xA4, 0xA2 } }, // あ
        { 0x81, 0x80, { kJISX0208Kind, 0xA1, 0xE0 } }, // ÷, a second byte past 0x7F
        { 0xEA, 0xA4, { kJISX0208Kind, 0xF4, 0xA6 } }, // 熙, the last row
        { 0xB1, 0x00, { kHalfWidthKatakanaKind, 0x31, 0 } },
        { 0xF0, 0x40, { kUnconvertedKind, 0xF0, 0 } },
        { 0x80, 0x40, { kUnconvertedKind, 0x80, 0 } },
    };
    for (const Case& c : cases) {
        const JapaneseChar result = sjisCharToEUC({ 0, c.s1, c.s2 });
        EXPECT_EQ(result.kind, c.expected.kind) << std::hex << int(c.s1) << int(c.s2);
        EXPECT_EQ(result.first, c.expected.first) << std::hex << int(c.s1) << int(c.s2);
        EXPECT_EQ(result.second, c.expected.second) << std::hex << int(c.s1) << int(c.s2);
    }
}

TEST(SjisCharToEuc, AgreesWithTheCLibraryOnEveryJisX0208Character)
{
    int compared = 0;
    for (int s1 = 0x81; s1 <= 0xEA; ++s1) {
        if (s1 >= 0xA0 && s1 <= 0xDF)
            continue;
        for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
            const std::string pair { char(s1), char(s2) };
            const std::string expected = iconvConvert(pair, "SHIFT_JIS", "EUC-JP");
            if (expected.size() != 2)
                continue; // not a JIS X 0208 character
            const JapaneseChar result = sjisCharToEUC({ 0, uint8_t(s1), uint8_t(s2) });
            ASSERT_EQ(result.kind, kJISX0208Kind);
            ASSERT_EQ(std::string({ char(result.first), char(result.second) }), expected)
                << std::hex << s1 << ' ' << s2;
            ++compared;
        }
    }
    EXPECT_GT(compared, 6000);
}

// Every kana reading of the dictionary, hiragana and katakana alike, comes out as plain ASCII.
TEST(RomajiRealData, EveryKanaReadingOfEdictBecomesAscii)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    std::ifstream in(edict, std::ios::binary);
    const auto isKanaOnly = [](const std::string& eucText) {
        if (eucText.empty() || eucText.size() % 2 != 0)
            return false;
        for (size_t i = 0; i < eucText.size(); i += 2) {
            const auto first = uint8_t(eucText[i]);
            const auto second = uint8_t(eucText[i + 1]);
            const bool kana = (first == 0xA4 && second >= 0xA1 && second <= 0xF3)
                || (first == 0xA5 && second >= 0xA1 && second <= 0xF6)
                || (first == 0xA1 && second == 0xBC); // ー
            if (!kana)
                return false;
        }
        return true;
    };

    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t open = line.find(" [");
        const size_t close = line.find("] ");
        const std::string reading = open != std::string::npos && close > open
            ? line.substr(open + 2, close - open - 2)
            : line.substr(0, line.find(' '));
        if (!isKanaOnly(reading))
            continue;
        const std::string text = romaji(iconvConvert(reading, "EUC-JP", "SHIFT_JISX0213"), 1024);
        ASSERT_FALSE(text.empty()) << line;
        ASSERT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
            return c >= 0x20 && c < 0x7F;
        })) << text;
        ++checked;
    }
    EXPECT_GT(checked, 100000);
}

// The romaji of every headword and reading of the dictionary, whole and cut short, as an
// earlier build wrote them: kanji and marks passed through, long vowels, small tsu and the
// truncation at a syllable all take part.
TEST(RomajiRealData, EveryHeadwordAndReadingOfEdictKeepsItsRecordedRomaji)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    std::ifstream in(edict, std::ios::binary);
    yomira::test::Digest digest;
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t open = line.find(" [");
        const size_t close = line.find("] ");
        std::vector<std::string> texts { line.substr(0, line.find(' ')) };
        if (open != std::string::npos && close > open)
            texts.push_back(line.substr(open + 2, close - open - 2));
        for (const std::string& text : texts) {
            const std::string sjisText = iconvConvert(text, "EUC-JP", "SHIFT_JISX0213");
            if (sjisText.empty())
                continue;
            for (const size_t size : { size_t { 1024 }, size_t { 9 } })
                digest.add(sjisText, romaji(sjisText, size));
            ++checked;
        }
    }
    EXPECT_GT(checked, 300000);
    yomira::test::Digest source;
    source.add(edict.filename().string(), yomira::test::readFile(edict));
    if (source.hex() != "01e97f50d0bc13cf0bc70073c8fce5e1")
        GTEST_SKIP() << "the romaji were recorded from another EDICT";
    EXPECT_EQ(digest.hex(), "32d727deb34e3485925cd7f9b4657eb1");
}
