#pragma once

// Small functions over UTF-16 text (NUL-terminated unless a length is given): character and
// script tests, word breaks, kana and case conversion, string helpers, line breaks for cutting
// text, Latin-1 entity decoding, and the table from kanji code points to kanji numbers.
// Units outside the Basic Multilingual Plane get no special treatment.

#include <cstdint>
#include <vector>

#include <QString>

// --- Character tests ---
// ASCII controls, space and punctuation: 0x00-0x2F, 0x3A-0x40, 0x5B-0x60, 0x7B-0x7E; never
// digits, letters, 0x7F or a unit above.
bool isAsciiDelimiterChar(char16_t unit);
bool isUnicodeDelimiter(char16_t unit); // the same test
// U+30FB, U+FF01-U+FF0F, U+FF1A-U+FF20, U+FF3B-U+FF40, U+FF5B-U+FF65, U+2010-U+206F,
// U+3000-U+303F and U+25A0-U+2E7F, except the iteration mark U+3005, which belongs to words.
bool isJapanesePunctuation(char16_t unit);
// Japanese punctuation, U+2000-U+2BFF, U+FFF0 and above, or an ASCII delimiter.
bool isDelimiterChar(char16_t unit);
bool isKanjiChar(char16_t unit); // U+4E00-U+9FA5
bool isHiraganaChar(char16_t unit); // U+3040-U+3099 (the combining voiced mark included)
bool isKatakanaChar(char16_t unit); // U+30A0-U+30FF, U+31F0-U+31FF
bool isCyrillicExtChar(char16_t unit); // U+0400-U+0542
bool isCJKCompatibilityChar(char16_t unit); // U+F900-U+FAAA
bool containsKanji(const QString& text);

// --- Word classes and script ---
// 13 below 0x80, 4 kanji or U+3005, 3 hiragana, 2 katakana, 7 Cyrillic, 10 anything else.
int wordClassOfUniChar(char16_t unit);
// A word ends after a (followed by b) when a is the particle を (U+3092), or when the classes
// differ and one is katakana or ASCII: kanji + hiragana runs on, a + あ breaks.
bool isWordBreakBetween(char16_t a, char16_t b);
// Script of a short text, decided by the first kanji (4), katakana (3), Cyrillic unit (7,
// U+F7A0-U+F7E1 included) or ASCII letter (0); else 3 when hiragana occur, else 0.
int scriptOfUniChars(const char16_t* units, int64_t count);
// The run of units around pos, within 0..end-1, of the same utf16CharClass as text[pos]:
// "abc,def" at 1 gives first 0, last 2. False (both outputs pos) when text[pos] is an ASCII
// delimiter or pos lies outside the text.
bool sameClassRun(const char16_t* text, int64_t end, int64_t pos, int64_t* first, int64_t* last);

// --- Kana and case ---
char16_t katakanaToHiraganaChar(char16_t unit); // U+30A1-U+30F6 minus 0x60
void katakanaToHiragana(char16_t* text); // in place, up to the NUL
void hiraganaToKatakana(char16_t* text); // U+3041-U+3096 plus 0x60, in place
// Lower case by our own fixed table (Latin, Greek, Cyrillic, Armenian, Georgian, Roman
// numerals, circled letters). Deliberately narrower than Unicode: U+FF21 and U+212A stay.
// U+0130 gives U+0069, U+10A0 gives U+10D0.
char16_t uniToLower(char16_t unit);

// --- Strings ---
int64_t uniStrLen(const char16_t* text); // 0 for null
// Sum of the lengths of count consecutive slots of 256 units (each read up to its NUL, at most
// 256 units).
int64_t totalUniLength(const char16_t* slotTexts, int64_t count);
// -1 when either is null, 0 when equal, else first differing units a minus b (as unsigned).
int uniStrCmp(const char16_t* a, const char16_t* b);

// --- Line breaks ---
// CR, LF or NUL, a backslash followed by 'n', "<p>" or "<br>" (lower case) at text.
bool isLineBreakAt(const char16_t* text);
// Index of the last line break among the first length units, a break being recognised only
// when it lies wholly within them; length when there is none. "abcd<br>ef" gives 4.
int64_t lastLineBreak(const char16_t* text, int64_t length);

// --- HTML entities ---
// Replaces the named Latin-1 entities ("&nbsp;" to "&yuml;", case-sensitive) in place and
// returns the new length: "caf&eacute; &amp; x" (19 units) becomes "café &amp; x" (12).
int64_t decodeHtmlEntities(char16_t* text, int64_t length);

// --- Kanji numbers ---
// Unicode code point of each kanji number, filled when the kanji dictionary loads; empty
// until then.
extern std::vector<uint16_t> gKanjiUnicodeCodes;
inline constexpr int kKanjiCount = 6355;

// The kanji number of a code point U+4E00-U+9FA5 (0 outside the range or for no kanji of the
// list), building the reverse table on first use.
int kanjiIndexForUnicode(uint32_t codePoint);
// Builds the reverse table from gKanjiUnicodeCodes unless it is built. While the list is
// empty the table stays unbuilt, so a later call tries again.
void initReverseKanjiTable();
// Forgets the reverse table, for tests that refill the kanji list.
void resetReverseKanjiTableForTesting();
