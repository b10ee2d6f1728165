#pragma once

// Kana-tolerant search: does a text contain a word, forgiving the differences between a
// dictionary form and running text? Katakana match hiragana, ー matches う, voicing is ignored
// at the first kana, っ counts as つ after it, and the pattern's last kana may move from the
// u- to the i-column or from the i- to the e-column: 書き contains 書く, 取れ contains 取り.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

// Membership in the hiragana columns of the rows あ か さ た な は ま ら.
bool isUColumnKana(char16_t unit); // う く す つ ぬ ふ む る
bool isIColumnKana(char16_t unit); // い き し ち に ひ み り
bool isEColumnKana(char16_t unit); // え け せ て ね へ め れ

namespace KanaCompare {

// --- Strings (the text first) ---

// The pattern matches the text's units from the index on under the tolerant rules; never for
// an empty pattern or one that does not fit: "がっこう" at 0 matches "かつこう".
bool startWithH(const QString& text, const QString& pattern, int32_t index = 0);
// The first index at which startWithH holds; -1 when none.
int32_t indexOfSubstring(const QString& text, const QString& pattern);
// The text contains the pattern literally or tolerantly; false for an empty pattern.
bool strstrH(const QString& text, const QString& pattern);
// Same length, and equal literally or tolerantly.
bool isEqualToH(const QString& text, const QString& other);
// The text ends with the pattern literally, or its last units are isEqualToH to it; false for
// an empty pattern or one longer than the text.
bool endWithH(const QString& text, const QString& pattern);
// The text split at every occurrence of the separator.
QStringList kanjiKanaComponentsSeparatedByString(const QString& text, const QString& separator);

// --- Lists: the first element that qualifies; nothing when none does or the argument is a
// null string ---

std::optional<QString> findMatchedToStart(const QStringList& list, const QString& text);
std::optional<QString> findMatchedToEnd(const QStringList& list, const QString& text);
std::optional<QString> findMatchedToStartH(const QStringList& list, const QString& text);
std::optional<QString> findMatchedToEndH(const QStringList& list, const QString& text);
std::optional<QString> findStringStartedWith(const QStringList& list, const QString& prefix);
std::optional<QString> findStringStartedWithH(const QStringList& list, const QString& prefix);
std::optional<QString> findStringEqualToH(const QStringList& list, const QString& text);

// The first element whose text before its first blank is at most length units long (an
// element without a blank counts as 0); the element count when none is.
qsizetype indexOfStringShorterThan(const QStringList& list, int32_t length);
// The first longest element; -1 for an empty list.
qsizetype indexOfLongestString(const QStringList& list);

// Debugging output on standard output: one line per element, padded with U+3000 to 10 units,
// followed by the other list's element at the same index when it has one.
void printWith(const QStringList& list, const QStringList& other);
// One line: "[" the elements "]   [" the other's elements "]".
void printWith1(const QStringList& list, const QStringList& other);

} // namespace KanaCompare
