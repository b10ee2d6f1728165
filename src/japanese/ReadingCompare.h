#pragma once

// Comparing a kana word with dictionary readings, tolerating the sound changes where a reading
// joins a word: a small っ for a t-row kana, a voiced kana for its plain partner (が for か), a
// half-voiced kana for its h-row partner (ぱ for は). Readings may carry the okurigana marker
// "." (た.べる) and the affix marker "-" (-かた, かた-). All kana here are hiragana; katakana
// are different characters. Also two small text utilities.

#include <cstdint>

#include <QString>

bool isTaRowKana(char16_t unit); // た to と, U+305F-U+3068, っ included
bool isVoicedKana(char16_t unit); // が..ぞ だ ぢ づ で ど ば び ぶ べ ぼ
bool isHalfVoicedKana(char16_t unit); // ぱ ぴ ぷ ぺ ぽ

// Whether the word's kana matches the reading's: equal; っ against a t-row kana either way; a
// voiced word kana against its plain partner; a half-voiced one against its h-row partner.
// Not symmetric: が matches か, but か does not match が.
bool kanaMatchesReadingChar(char16_t wordUnit, char16_t readingUnit);

namespace ReadingCompare {

// The word begins (ends) with the reading under kanaMatchesReadingChar: "がっこう" begins with
// "かつ", "かっこう" does not begin with "がつ". An empty reading is matched by every word.
bool isStartsWith(const QString& word, const QString& reading);
bool isEndsWith(const QString& word, const QString& reading);

// Units of the reading matched at the start (end) of the word, 0 when none. One leading and one
// trailing "-" are dropped. With a ".", the reading without dots is tried first, then only the
// stem before the first dot: "たべる" with "た.べる" gives 3, "ためす" with "た.ぶ" gives 1.
int32_t isStartsWithReading(const QString& word, const QString& reading);
int32_t isEndsWithReading(const QString& word, const QString& reading);

} // namespace ReadingCompare

// The text without leading and trailing delimiters (isDelimiterChar), then with every pair of
// blanks removed from the left: "  ab  " gives "ab", "a   b" gives "a b", "   " gives "".
QString trimDelimiters(const QString& text);
