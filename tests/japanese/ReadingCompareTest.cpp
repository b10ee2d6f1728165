/*
 * Pins down how kana in a word match a dictionary reading, from single characters to readings with
 * dot and hyphen markers. The tolerance has a direction: voiced or half-voiced kana in the word
 * match the plain kana of the reading, but not the reverse. Prefix and suffix tests show the same
 * rule on strings, and the reading functions return a matched length instead of yes or no. The
 * last test covers trimDelimiters, which works on plain text.
 */
#include "japanese/ReadingCompare.h"

#include "engine/prefs/EngineGlobals.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(KanaPredicates, VoicedHalfVoicedAndTaRow)
{
    const std::u16string voiced = u"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
    const std::u16string halfVoiced = u"ぱぴぷぺぽ";
    // Runs over all hiragana letters from ぁ to ゖ, so those not listed must give false, ゔ among
    // them.
    for (char16_t unit = 0x3041; unit <= 0x3096; ++unit) {
        EXPECT_EQ(isVoicedKana(unit), voiced.find(unit) != std::u16string::npos)
            << std::hex << int(unit);
        EXPECT_EQ(isHalfVoicedKana(unit), halfVoiced.find(unit) != std::u16string::npos)
            << std::hex << int(unit);
    }
    EXPECT_TRUE(isTaRowKana(u'た'));
    EXPECT_TRUE(isTaRowKana(u'っ'));
    EXPECT_TRUE(isTaRowKana(u'と'));
    EXPECT_FALSE(isTaRowKana(u'ど'));
    EXPECT_FALSE(isTaRowKana(u'ぞ'));
}

TEST(KanaPredicates, WordKanaAgainstReadingKana)
{
    struct Case {
        char16_t word;
        char16_t reading;
        bool matches;
    };
    const std::vector<Case> cases {
        { u'か', u'か', true }, { u'っ', u'つ', true }, { u'つ', u'っ', true },
        { u'っ', u'ち', true }, { u'っ', u'く', false }, // only t-row kana stand for っ
        { u'が', u'か', true }, { u'か', u'が', false }, // not symmetric
        { u'ど', u'と', true }, { u'ば', u'は', true }, { u'ぱ', u'は', true },
        { u'は', u'ぱ', false }, { u'ぱ', u'ば', false },
        { u'カ', u'か', false }, // katakana are other characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kanaMatchesReadingChar(c.word, c.reading), c.matches)
            << std::hex << int(c.word) << " " << int(c.reading);
    }
}

TEST(ReadingCompare, StartsAndEndsWithTolerantKana)
{
    using namespace ReadingCompare;
    // が matches か, then っ matches つ. With the voicing swapped, the next call fails at the first
    // kana.
    EXPECT_TRUE(isStartsWith(u"がっこう"_s, u"かつ"_s));
    EXPECT_FALSE(isStartsWith(u"かっこう"_s, u"がつ"_s));
    EXPECT_TRUE(isStartsWith(u"びと"_s, u"ひと"_s));
    EXPECT_TRUE(isStartsWith(u"ぱん"_s, u"はん"_s));
    EXPECT_FALSE(isStartsWith(u"はん"_s, u"ぱん"_s));
    EXPECT_FALSE(isStartsWith(u"た"_s, u"たべ"_s)); // a word shorter than the reading
    EXPECT_TRUE(isStartsWith(u"たべる"_s, QString()));

    EXPECT_TRUE(isEndsWith(u"ひとびと"_s, u"ひと"_s));
    EXPECT_TRUE(isEndsWith(u"がっこう"_s, u"こう"_s));
    EXPECT_FALSE(isEndsWith(u"ひとひと"_s, u"びと"_s));
    EXPECT_FALSE(isEndsWith(u"と"_s, u"ひと"_s));
}

TEST(ReadingCompare, MatchedLengthOfReadingsWithMarkers)
{
    // Lengths count matched kana without the markers; 0 means no match at that end.
    struct Case {
        const char16_t* word;
        const char16_t* reading;
        int32_t startLength;
        int32_t endLength;
    };
    // For うまれ and う.まれる the part after the dot does not fit, so only the stem counts: 1. A hyphen
    // is skipped and does not tie the reading to one end: -かた also matches the start of かたな.
    const std::vector<Case> cases {
        { u"たべる", u"た.べる", 3, 3 },
        { u"たべない", u"た.べ", 2, 0 },
        { u"ためす", u"た.ぶ", 1, 0 }, // only the stem before the dot matched
        { u"かたな", u"-かた", 2, 0 },
        { u"かたな", u"かた-", 2, 0 },
        { u"ゆうがた", u"-かた", 0, 2 }, // が matches か
        { u"かた", u"-", 0, 0 },
        { u"かた", u"", 0, 0 },
        { u"か", u"かた", 0, 0 },
        { u"いきる", u"い.きる", 3, 3 },
        { u"うまれ", u"う.まれる", 1, 0 },
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        const QString reading = QString::fromUtf16(c.reading);
        EXPECT_EQ(ReadingCompare::isStartsWithReading(word, reading), c.startLength)
            << word.toStdString() << " " << reading.toStdString();
        EXPECT_EQ(ReadingCompare::isEndsWithReading(word, reading), c.endLength)
            << word.toStdString() << " " << reading.toStdString();
    }
}

TEST(TrimDelimiters, EndsTrimmedAndBlankPairsRemoved)
{
    struct Case {
        const char16_t* text;
        const char16_t* trimmed;
    };
    // Inner blanks vanish two at a time: three leave one, while two or four leave none and join
    // the letters.
    const std::vector<Case> cases {
        { u"  ab  ", u"ab" }, { u" ", u"" }, { u"   ", u"" }, { u"", u"" }, { u"a   b", u"a b" },
        { u"a    b", u"ab" }, { u"a  b", u"ab" },
        { u"「辞書」。", u"辞書" }, // Japanese punctuation is a delimiter too
        { u"々 x", u"々 x" }, // the iteration mark belongs to words
    };
    for (const Case& c : cases) {
        const QString trimmed = trimDelimiters(QString::fromUtf16(c.text));
        EXPECT_EQ(trimmed, QString::fromUtf16(c.trimmed))
            << QString::fromUtf16(c.text).toStdString();
        // QString's == treats null and empty as equal, so the check above cannot tell them apart.
        EXPECT_FALSE(trimmed.isNull());
    }
}
