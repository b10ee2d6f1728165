/*
 * Checks the conversion of Japanese text to romaji and hiragana, and the plain width and script
 * transforms in Henkan. Text with kanji needs a dictionary reading first, so those results depend
 * on how MeCab splits the words, while Henkan maps characters only. The results carry no spaces
 * between words beyond those in the input.
 */
#include "japanese/Transliteration.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Our own fixtures: MeCab's ipadic readings through ICU's transforms.
TEST(Transliteration, RomajiAndHiraganaOfJapaneseText)
{
    struct Case {
        const char16_t* text;
        const char16_t* romaji;
        const char16_t* hiragana;
    };
    // Romaji follows the kana spelling, not the sound: the particle は in 今日は gives "kyouha", not
    // "kyouwa".
    const std::vector<Case> cases {
        { u"東京に行きました", u"toukyouniikimashita", u"とうきょうにいきました" },
        { u"日本語の辞書", u"nihongonojisho", u"にほんごのじしょ" },
        { u"学校", u"gakkou", u"がっこう" },
        // Latin words and punctuation have no reading and stand as written; so do blanks.
        { u"今日は いい天気 ですね。", u"kyouha iitenki desune.", u"きょうは いいてんき ですね。" },
        { u"Hello world", u"Hello world", u"Hello world" },
        { u" 漢字 ", u" kanji ", u" かんじ " },
        // ICU writes the long-vowel mark as a vowel.
        { u"ワープロ", u"wāpuro", u"わあぷろ" },
        { u"", u"", u"" },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(transliterateToRomaji(text), QString::fromUtf16(c.romaji)) << text.toStdString();
        EXPECT_EQ(hiraganaTransliteration(text), QString::fromUtf16(c.hiragana))
            << text.toStdString();
    }
}

TEST(Transliteration, HiraganaFromRomaji)
{
    EXPECT_EQ(transliterateToHiragana(u"toukyou ni ikimashita"_s), u"とうきょう に いきました"_s);
    // The apostrophe ends the syllable at n; without it "ni" would be read as に.
    EXPECT_EQ(transliterateToHiragana(u"shin'ichi"_s), u"しんいち"_s);
    EXPECT_EQ(transliterateToHiragana(u""_s), u""_s);
}

TEST(Transliteration, EachThreadHasItsOwnTaggerAndTransforms)
{
    // Sized before the threads start, because each thread holds a reference to its own element;
    // growing the vector would invalidate them. Separate elements also need no lock.
    std::vector<QString> results(4);
    std::vector<std::thread> threads;
    for (QString& result : results) {
        threads.emplace_back([&result] {
            for (int round = 0; round < 50; ++round)
                result = transliterateToRomaji(u"東京に行きました"_s);
        });
    }
    // Joining first makes the results complete before they are read below.
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& result : results)
        EXPECT_EQ(result, u"toukyouniikimashita"_s);
}

TEST(Henkan, WidthKanaAndLatinTransforms)
{
    // The space widens to U+3000 along with letters and digits, and the next check reverses it.
    EXPECT_EQ(Henkan::stringToFullwidth(u"ABC ｶﾀｶﾅ 123"_s), u"ＡＢＣ　カタカナ　１２３"_s);
    EXPECT_EQ(Henkan::stringToHalfwidth(u"ＡＢＣ　カタカナ　１２３"_s), u"ABC ｶﾀｶﾅ 123"_s);
    EXPECT_EQ(Henkan::stringKatakanaToHiragana(u"カタカナ"_s), u"かたかな"_s);
    EXPECT_EQ(Henkan::stringHiraganaToKatakana(u"ひらがな"_s), u"ヒラガナ"_s);
    EXPECT_EQ(Henkan::stringHiraganaToLatin(u"ひらがな"_s), u"hiragana"_s);
    EXPECT_EQ(Henkan::stringLatinToHiragana(u"hiragana"_s), u"ひらがな"_s);
    EXPECT_EQ(Henkan::stringKatakanaToLatin(u"カタカナ"_s), u"katakana"_s);
    EXPECT_EQ(Henkan::stringLatinToKatakana(u"katakana"_s), u"カタカナ"_s);
}

// An identifier that ICU does not know gives back the input with either flag value, so callers get
// no sign of the failure.
TEST(Henkan, RefusedTransformLeavesTheTextUnchanged)
{
    EXPECT_EQ(
        Henkan::stringTransformWithTransform(u"かな"_s, "No-Such-Transform", false), u"かな"_s);
    EXPECT_EQ(
        Henkan::stringTransformWithTransform(u"かな"_s, "No-Such-Transform", true), u"かな"_s);
}
