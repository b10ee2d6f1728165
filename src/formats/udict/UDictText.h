#pragma once

// Small text helpers of the universal dictionary's article rendering.
//
//   minimumFitLength(8, std::nullopt)        // -> 5: long queries need five characters
//   appendWithComma(buffer, size, "cat")     // "dog" -> "dog, cat"
//   closingParenAfterCyrillic(u"(кот) (x)")  // -> 4

#include <cstdint>
#include <optional>

#include <QString>

// The given minimum match length when there is one, else the query's length up to 5.
int64_t minimumFitLength(int64_t queryLength, std::optional<int64_t> givenMinimum);

// Appends ", " and the text to a non-empty NUL-terminated buffer of size bytes, or the text
// alone to an empty one. False, and nothing changed, when the result and its NUL do not fit.
bool appendWithComma(char* buffer, int64_t size, const char* text);

// The index of the text in the string at or after the start; -1 when it does not occur.
qsizetype rangeOfStringFrom(const QString& string, const QString& text, qsizetype start);

// The index of the first kana or kanji; -1 when none.
qsizetype firstJapaneseCharIndex(const QString& string);

// The index of the first Cyrillic character (U+0400-U+0542); -1 when none.
qsizetype firstCyrillicCharIndex(const QString& string);

// The index of the first ')' that directly follows a Cyrillic character; -1 when none.
qsizetype closingParenAfterCyrillic(const QString& string);
