#include "japanese/HalfWidthKatakana.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Half-width katakana as Japanese words hold them stand in place; a run with one sound mark,
// small kana or sign where no word has it is out of place whole: what Cyrillic and EUC-JP give
// read as Shift-JIS.
TEST(HalfWidthKatakana, RunsAreInPlaceAsJapaneseWordsHoldThem)
{
    const struct {
        QString text;
        HalfWidthKatakanaCount count;
    } cases[] = {
        { u"ﾊﾝｶｸｶﾀｶﾅﾃﾞｽ｡"_s, { 12, 0 } },
        { u"ｼﾞｭｰｽ･ｺｰﾋｰ ﾋﾟｮﾝ ﾃﾞｭｴｯﾄ ｳﾞｧｲｵﾘﾝ ｦ"_s, { 28, 0 } },
        { u"｢ﾃｽﾄ｣の結果､ﾃﾞｰﾀを保存｡"_s, { 11, 0 } }, // signs after kanji
        { u"ﾈｺ\tﾇｭ"_s, { 2, 2 } }, // ぬ takes no small ゅ
        { u"ｸ､｡ "_s, { 0, 3 } }, // a sign after a sign
        { u"ﾞｱ ｱﾟ ｷﾞ"_s, { 2, 4 } }, // sound marks at the start, on a kana that takes none
        { u"ｯｶ ｰｽ ｧｲ ､ｱ"_s, { 0, 8 } }, // ッ, ー, small kana and a sign that follow no kana
        { u"猫とカタカナ"_s, { 0, 0 } },
        { u""_s, { 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const HalfWidthKatakanaCount count = countHalfWidthKatakana(c.text);
        EXPECT_EQ(count.inPlace, c.count.inPlace);
        EXPECT_EQ(count.outOfPlace, c.count.outOfPlace);
    }
}
