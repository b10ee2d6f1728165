/*
 * Checks a kana comparison that overlooks the difference between hiragana and katakana and, at
 * certain positions, voicing, small kana and verb endings. The first tests fix the column members
 * and the pairs that match; the later ones apply the same tolerance to positions and lists. The
 * list finders run over one ordered list in which several entries can qualify, so the order of
 * entries decides the result. The last test compares captured standard output.
 */
#include "japanese/KanaCompare.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(KanaColumns, Members)
{
    const QString u = u"うくすつぬふむる"_s;
    const QString i = u"いきしちにひみり"_s;
    const QString e = u"えけせてねへめれ"_s;
    // The range runs from ぁ to ゖ, so small and voiced kana are covered too: ぅ and ぐ are in none of
    // the strings and must belong to no column.
    for (char16_t unit = 0x3041; unit <= 0x3096; ++unit) {
        EXPECT_EQ(isUColumnKana(unit), u.contains(QChar(unit))) << std::hex << int(unit);
        EXPECT_EQ(isIColumnKana(unit), i.contains(QChar(unit))) << std::hex << int(unit);
        EXPECT_EQ(isEColumnKana(unit), e.contains(QChar(unit))) << std::hex << int(unit);
    }
}

TEST(KanaCompare, TolerantContainment)
{
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool found;
    };
    // Voicing is overlooked at the first kana, a changed ending at the last. A one-kana pattern
    // counts as a first kana, so く is not found in き although 書く is found in 書きます.
    const std::vector<Case> cases {
        { u"カタカナ", u"かたかな", true },
        { u"ラーメン", u"らうめん", true }, // ー stands for う
        { u"ラーメン", u"らーめん", true },
        { u"らうめん", u"らーめん", true },
        { u"ライメン", u"らーめん", false },
        { u"手紙を書きます", u"書く", true }, // く to き at the last kana
        { u"取れる", u"取り", true }, // り to れ
        { u"書け", u"書き", false }, // け - き is 4
        { u"書か", u"書く", false },
        { u"見る", u"見い", false }, // i- to u-column is no change the search forgives
        { u"がっこう", u"かつこう", true }, // voicing at the first kana, っ as つ later
        { u"かっこ", u"がつこ", true },
        { u"がき", u"がぎ", false }, // voicing counts after the first kana
        { u"き", u"く", false }, // a one-kana pattern gets only the first-kana rules
        { u"abc", u"", false },
        { u"", u"", false },
        { u"ab", u"abc", false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString pattern = QString::fromUtf16(c.pattern);
        EXPECT_EQ(KanaCompare::strstrH(text, pattern), c.found)
            << text.toStdString() << " / " << pattern.toStdString();
    }
}

// Every i-column kana whose code unit lies below the pattern's last kana + 3 qualifies.
TEST(KanaCompare, LastKanaShiftIsASignedDifference)
{
    // る is U+308B, so い at U+3044 gives a difference of -71, well below 3; an absolute difference
    // would reject it.
    for (const char16_t* text :
        { u"かい", u"かき", u"かし", u"かち", u"かに", u"かひ", u"かみ", u"かり" }) {
        EXPECT_TRUE(KanaCompare::startWithH(QString::fromUtf16(text), u"かる"_s))
            << QString::fromUtf16(text).toStdString();
    }
    // く is U+304F, which puts the bound at U+3052: い at U+3044 lies below it, し at U+3057 does
    // not.
    EXPECT_TRUE(KanaCompare::startWithH(u"かい"_s, u"かく"_s));
    EXPECT_FALSE(KanaCompare::startWithH(u"かし"_s, u"かく"_s));
}

TEST(KanaCompare, IndexesAndAnchors)
{
    EXPECT_EQ(KanaCompare::indexOfSubstring(u"今日ガッコウへ"_s, u"かつこう"_s), 2);
    EXPECT_EQ(KanaCompare::indexOfSubstring(u"ab"_s, u"abc"_s), -1);
    // The third argument is the start index: from 2 only タ is left for a pattern of two kana, and
    // a negative start is refused.
    EXPECT_TRUE(KanaCompare::startWithH(u"xカタ"_s, u"かた"_s, 1));
    EXPECT_FALSE(KanaCompare::startWithH(u"xカタ"_s, u"かた"_s, 2));
    EXPECT_FALSE(KanaCompare::startWithH(u"xカタ"_s, u"かた"_s, -1));

    EXPECT_TRUE(KanaCompare::isEqualToH(u"カタ"_s, u"かた"_s));
    EXPECT_TRUE(KanaCompare::isEqualToH(u""_s, u""_s));
    EXPECT_FALSE(KanaCompare::isEqualToH(u"カタナ"_s, u"かた"_s));

    EXPECT_TRUE(KanaCompare::endWithH(u"手紙を書き"_s, u"書く"_s));
    EXPECT_TRUE(KanaCompare::endWithH(u"abc"_s, u"bc"_s));
    EXPECT_FALSE(KanaCompare::endWithH(u"abc"_s, u""_s));
    EXPECT_FALSE(KanaCompare::endWithH(u"bc"_s, u"abc"_s));
    EXPECT_FALSE(KanaCompare::endWithH(u"書きます"_s, u"書く"_s));

    EXPECT_EQ(KanaCompare::kanjiKanaComponentsSeparatedByString(u"a,,b"_s, u","_s),
        QStringList({ u"a"_s, u""_s, u"b"_s }));
}

TEST(KanaCompareLists, FindersReturnTheFirstThatQualifies)
{
    // Because カタ stands before かた, a tolerant finder returns カタ where the exact one goes on to かた.
    const QStringList list { u"書く"_s, u"カタ"_s, u"かた"_s, u"ab"_s };
    EXPECT_EQ(KanaCompare::findMatchedToStart(list, u"abc"_s), u"ab"_s);
    EXPECT_EQ(KanaCompare::findMatchedToEnd(list, u"xカタ"_s), u"カタ"_s);
    EXPECT_EQ(KanaCompare::findMatchedToStartH(list, u"書きます"_s), u"書く"_s);
    EXPECT_EQ(KanaCompare::findMatchedToEndH(list, u"手紙を書き"_s), u"書く"_s);
    EXPECT_EQ(KanaCompare::findStringStartedWith(list, u"か"_s), u"かた"_s);
    EXPECT_EQ(KanaCompare::findStringStartedWithH(list, u"か"_s), u"カタ"_s);
    EXPECT_EQ(KanaCompare::findStringEqualToH(list, u"かた"_s), u"カタ"_s);
    EXPECT_FALSE(KanaCompare::findStringEqualToH(list, u"かたな"_s));
    EXPECT_FALSE(KanaCompare::findMatchedToStart(list, QString()));
    EXPECT_FALSE(KanaCompare::findStringStartedWithH(QStringList(), u"か"_s));
}

TEST(KanaCompareLists, LengthsAndLongest)
{
    const QStringList entries { u"食べ物 たべもの"_s, u"物 もの"_s, u"noblank"_s };
    // The length measured is that of the word before the blank: 食べ物 has 3 units and is passed
    // over, 物 has 1.
    EXPECT_EQ(KanaCompare::indexOfStringShorterThan(entries, 2), 1);
    EXPECT_EQ(KanaCompare::indexOfStringShorterThan(entries, 0), 2); // no blank counts as 0
    // With no entry short enough the result is the size of the list, here 1, not -1.
    EXPECT_EQ(KanaCompare::indexOfStringShorterThan(QStringList { u"長い 語"_s }, 1), 1);

    EXPECT_EQ(KanaCompare::indexOfLongestString({ u"ab"_s, u"abc"_s, u"xyz"_s }), 1);
    EXPECT_EQ(KanaCompare::indexOfLongestString({}), -1);
}

TEST(KanaCompareLists, PrintsPaddedColumns)
{
    testing::internal::CaptureStdout();
    KanaCompare::printWith({ u"書く"_s, u"かた"_s }, { u"x"_s });
    KanaCompare::printWith1({ u"a"_s, u"b"_s }, { u"c"_s });
    const std::string printed = testing::internal::GetCapturedStdout();
    // The first column is filled with ideographic spaces to ten characters: 書く takes 2, leaving 8.
    const QString expected = u"書く"_s + QString(8, QChar(0x3000)) + u"x\nかた"_s
        + QString(8, QChar(0x3000)) + u"\n[a b]   [c]\n"_s;
    EXPECT_EQ(QString::fromStdString(printed), expected);
}
