#pragma once

// Whether half-width katakana in a text stand as they do in Japanese words. Cyrillic and EUC-JP
// read as Shift-JIS give half-width katakana too, but in any order: sound marks after kana that
// take none, small kana after kana they never follow, signs after signs. Stateless; any thread.
//
//   countHalfWidthKatakana(u"ﾊﾝｶｸｶﾀｶﾅﾃﾞｽ｡")   // -> { 12, 0 }
//   countHalfWidthKatakana(u"ﾇｭ ｸ､｡")         // -> { 0, 5 }: ぬ takes no small ゅ; ｡ after ､

#include <QStringView>

struct HalfWidthKatakanaCount {
    qsizetype inPlace = 0; // in runs where each stands where Japanese words have it
    qsizetype outOfPlace = 0; // in runs where one does not
};

// The half-width katakana and signs (U+FF61 to U+FF9F) of the text, counted by runs: a run is
// in place when each sound mark follows a kana that takes it, each small kana, ッ and ー follows
// a half-width kana (small ャュョ one of the i row, ﾃ, ﾌ or ｳ), and each ｡､･ follows a character
// past ASCII that is no such sign.
HalfWidthKatakanaCount countHalfWidthKatakana(QStringView text);
