#pragma once

// The key text of a record, as the word index builder takes it, and the normal form that keys,
// queries and matched entry text share.
//
//   extractKey("<k>cat</k> кошка", 18, true, true, "<k>")     // -> 3, "cat"
//   extractKey("big dog : собака", 18, false, true, " : ")     // -> 7, "big dog"
//   stripDslKeyMarkup("[b]cat[/b] [ref]see[/ref] x")          // -> "cat  x"
//   normaliseKey(u"ねこ Cat", kNormaliseLowerCase | kNormaliseToKatakana)  // -> u"ネコ cat"

#include <cstdint>

#include <QString>

// The full-width braces around the readings of EIJIRO records ("愛｛あい｝").
inline constexpr char16_t kBracedReadingOpen = u'\uFF5B'; // ｛
inline constexpr char16_t kBracedReadingClose = u'\uFF5D'; // ｝

inline constexpr int kNormaliseLowerCase = 1;
inline constexpr int kNormaliseToKatakana = 2; // hiragana become katakana
inline constexpr int kNormaliseToHiragana = 4; // katakana become hiragana

// A copy with the modes applied, unit for unit, so that positions in the copy are positions in
// the string: lower case (Unicode's simple mapping), then the kana folding. An empty or null
// string comes back as it is.
QString normaliseKey(const QString& string, int modes);

// Takes the key part of a record of length bytes in place (NUL-terminated) and returns its
// length; 0 for no key.
// - markup and cut: the text between the separator ("<k>" when empty) and the next occurrence
//   of the separator without its first character, less the two bytes before that ("</k>");
// - otherwise markup: the record's plain text (stripRecordMarkup);
// - then cut: from the start up to the separator (": " when empty), which is searched after the
//   leading ASCII delimiters, trailing blanks dropped; a record without it stays whole.
int64_t extractKey(char* text, int64_t length, bool markup, bool cut, const char* separator);

// Drops DSL bracket tags from a NUL-terminated text in place and returns the new length: a line
// feed becomes a blank; the content of "[*]", "[ref]" and "[c brown]" goes with its closing tag
// ("[/*]", "[/ref]", "[/c]"), and stays when that tag is missing; an unclosed '[' ends the text.
int64_t stripDslKeyMarkup(char* text);
