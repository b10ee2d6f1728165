#include "japanese/ScriptClasses.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ScriptClasses, ClassOfOneCharacter)
{
    struct Case {
        char16_t unit;
        int script;
        int language;
    };
    const std::vector<Case> cases {
        { u'a', 0, 0 },
        { u'Z', 0, 0 },
        { 0x00E9, 0, -1 }, // é: Latin for the script, no language letter
        { 0x00C0, 0, -1 },
        { u'.', 12, -1 },
        { u' ', 12, -1 },
        { u'5', -1, -1 },
        { 0x3000, -1, -1 }, // ideographic space
        { 0x3042, 1, 1 }, // あ
        { 0x30A2, 1, 1 }, // ア
        { 0x31F0, 1, 1 }, // small katakana ku
        { 0x4E00, 1, 1 },
        { 0x9FA5, 1, 1 },
        { 0x9FA6, -1, -1 },
        { 0x0416, 7, 7 }, // Ж
        { 0x052F, 7, 7 },
        { 0x03B1, 118, 118 }, // α
        { 0xF900, -1, 110 },
        { 0xFAAA, -1, 110 },
        { 0xFAAB, -1, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scriptClassOfChar(c.unit), c.script) << std::hex << int(c.unit);
        EXPECT_EQ(languageClassOfChar(c.unit), c.language) << std::hex << int(c.unit);
    }
}

TEST(ScriptClasses, LettersOfALanguage)
{
    EXPECT_TRUE(isLetterForLanguage(u'Q', 0));
    EXPECT_FALSE(isLetterForLanguage(0x00E9, 0));
    EXPECT_TRUE(isLetterForLanguage(0x6F22, 1)); // 漢
    EXPECT_FALSE(isLetterForLanguage(u'a', 1));
    EXPECT_TRUE(isLetterForLanguage(0x0430, 7));
    EXPECT_FALSE(isLetterForLanguage(0x03B1, 118)); // Greek is no search language
    EXPECT_EQ(isCyrillicCharAlt(0x0500), isCyrillicChar(0x0500));
}

TEST(ScriptClasses, ScriptOfTheFirstTellingCharacter)
{
    EXPECT_EQ(scriptOfCFString(u"hello world"_s), 0);
    EXPECT_EQ(scriptOfCFString(u"hello мир"_s), 7);
    EXPECT_EQ(scriptOfCFString(u"1. λόγος 漢字"_s), 118);
    EXPECT_EQ(scriptOfCFString(u"abc 漢字 мир"_s), 1);
    EXPECT_EQ(scriptOfCFString(QString()), 0);
}

TEST(ScriptClasses, LineEndsAreWholeUnits)
{
    EXPECT_TRUE(isLineEndChar(0));
    EXPECT_TRUE(isLineEndChar(u'\n'));
    EXPECT_TRUE(isLineEndChar(u'\r'));
    EXPECT_FALSE(isLineEndChar(0x4E00)); // its low byte is NUL
    EXPECT_FALSE(isLineEndChar(0x0D0D));
}

TEST(DetectLanguages, FirstByTotalSecondByWhatFollowsTheFirst)
{
    struct Case {
        const char16_t* text;
        int16_t first;
        int16_t second;
    };
    const std::vector<Case> cases {
        // Latin letters outnumber the kanji and follow them on each line.
        { u"日本 land\n漢字 word\n", 0, 0 },
        // Kanji outnumber the letters; the letters follow them.
        { u"日本語辞書 a\r漢字辞典 b", 1, 0 },
        // English first on each line: the Japanese part is what follows.
        { u"dog 犬\ncat 猫\n", 0, 1 },
        // One script only: nothing follows another script.
        { u"only english text", 0, 0 },
        { u"мир мир\nдом", 7, 0 },
        // A tie goes to the earlier class of 0, 1, 7, 118, 110.
        { u"ab漢字", 0, 1 },
        // U+4E00 does not end the line: the letters after it still count as following.
        { u"一 abc", 0, 0 },
        { u"", 0, 0 },
        { u"... ,,, 123", 0, 0 },
    };
    for (const Case& c : cases) {
        const DetectedLanguages languages = detectLanguagesOfString(QString::fromUtf16(c.text));
        EXPECT_EQ(languages.first, c.first) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(languages.second, c.second) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(DetectLanguages, LineEndResetsTheLineClasses)
{
    // Had the kanji U+4E00 ended the line, the Cyrillic letters would start a new line and
    // never count as following; had a real line end been missed, they would.
    const DetectedLanguages joined = detectLanguagesOfString(u"a\x4E00"
                                                             u"жжж"_s);
    EXPECT_EQ(joined.second, 7);
    const DetectedLanguages split = detectLanguagesOfString(u"ab\nжжжж"_s);
    EXPECT_EQ(split.first, 7);
    EXPECT_EQ(split.second, 0); // nothing followed a second class
}

TEST(DominantScript, LargestClassAndItsShare)
{
    float share = -1.0f;
    EXPECT_EQ(dominantScriptOfString(u"abcd漢"_s, &share), 0);
    EXPECT_FLOAT_EQ(share, 0.8f);

    // Delimiters are not examined; other characters are, even without a class.
    EXPECT_EQ(dominantScriptOfString(u"漢字, é!"_s, &share), 1);
    EXPECT_FLOAT_EQ(share, 2.0f / 3.0f);

    EXPECT_EQ(dominantScriptOfString(u"жж ab"_s), 0); // a tie goes to the earlier class
}

TEST(DominantScript, NothingCountedLeavesTheShare)
{
    float share = 0.25f;
    EXPECT_EQ(dominantScriptOfString(u"..., !?"_s, &share), -1);
    EXPECT_EQ(share, 0.25f);

    EXPECT_EQ(dominantScriptOfString(u"123"_s, &share), -1);
    EXPECT_EQ(share, 0.0f); // digits were examined but belong to no class
}

TEST(DominantScript, ATallyOfPiecesAgreesWithTheJoinedText)
{
    // UTF-8 pieces, ASCII and not, some cut inside a character or invalid: each is decoded on
    // its own, as QString::fromUtf8 would, and the tally counts them as one text.
    const std::vector<std::string> pieces { "dog", "собака", "\xE7\x8A", "\xAC 犬", "", "a\xFF b",
        "\xF0\x9F\x90\x95", "1.2, ?" };
    QString joined;
    ScriptTally tally;
    for (const std::string& piece : pieces) {
        joined += QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        tally.addUtf8(piece);
    }
    float joinedShare = -1.0f;
    float tallyShare = -2.0f;
    EXPECT_EQ(tally.dominant(&tallyShare), dominantScriptOfString(joined, &joinedShare));
    EXPECT_FLOAT_EQ(tallyShare, joinedShare);

    ScriptTally empty;
    float share = 0.5f;
    EXPECT_EQ(empty.dominant(&share), -1);
    EXPECT_EQ(share, 0.5f);
}
