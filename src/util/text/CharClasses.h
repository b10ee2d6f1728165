#pragma once

// Character classes of the engine's Shift-JIS text (and of single-byte Russian and English
// text), kana conversion, stepping through mixed single- and double-byte text, word
// boundaries and the search-mode test of the searches.
//
// A Shift-JIS code is read at a pointer as two bytes, high byte first, whether or not the first
// byte is a lead byte: a single-byte character is read together with the byte after it, so
// every code test reads two bytes. Walking "by characters" steps two bytes after a byte above
// 0x80 and one otherwise; a lead byte followed by NUL counts as one byte, so that no walk
// passes the terminator.

#include <array>
#include <cstdint>

#include "util/text/SearchMode.h"

// Numbered classes of sjisCharClass (the key coder and the word breaker work on them).
enum SJISCharClass : int {
    kClassKatakana = 2,
    kClassHiragana = 3,
    kClassKanji = 4, // also every other double-byte character
    kClassFullWidthLetter = 5,
    kClassFullWidthDigit = 6,
    kClassCyrillic = 7, // UTF-16 classes only
    kClassSymbol = 12,
    kClassASCIILetter = 13,
    kClassASCIIDigit = 14,
};

// Where a match lies inside a line.
enum BoundaryClass : int {
    kInsideWord = 1,
    kAtWordStart = 2,
    kAtWordEnd = 3,
    kWholeWord = 4,
};

// --- Byte tests ---
// Inline: searches ask them for every byte of every entry they rate.
inline bool hasHighBit(uint8_t byte) // 0x80-0xFF
{
    return byte >= 0x80;
}
inline bool isHighByte(uint8_t byte) // above 0x80
{
    return byte > 0x80;
}
// 0x80-0x9F or 0xDD-0xFE (also the Mac Cyrillic letters)
inline bool isSJISLeadByte(uint8_t byte)
{
    return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xDD && byte <= 0xFE);
}
inline bool isASCIILetter(uint8_t byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}
inline bool isASCIIDigitChar(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}
inline bool isASCIIAlnum(uint8_t byte)
{
    return isASCIILetter(byte) || isASCIIDigitChar(byte);
}
bool isOneOfChars(uint8_t byte, uint8_t a, uint8_t b, uint8_t c, uint8_t d);
// True when the byte equals a, b or c (line ends: CR, LF and NUL).
inline bool isOneOfThreeChars(char byte, char a, char b, char c)
{
    return byte == a || byte == b || byte == c;
}
// 'A'-'Z' to 'a'-'z', every other byte unchanged (tolower of the C locale, whatever the
// application's locale). Inline: index builds and searches lower every letter they read.
inline uint8_t asciiToLower(uint8_t byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
}
// The character at text takes two bytes: its first byte is above 0x80.
inline bool isDoubleByteLead(const char* text)
{
    return isHighByte(static_cast<uint8_t>(*text));
}

// The start of the character after the one at text (see the walking rule above).
const char* nextSJISChar(const char* text);

// --- Code tests (two bytes read at the pointer) ---
bool isSJISHiragana(const char* text); // 0x829F-0x82F1
bool isSJISKatakana(const char* text); // 0x8340-0x8396 and the long-vowel mark 0x815B
bool isSJISKana(const char* text);
bool isSJISKanji(const char* text); // 0x889F-0x9FFC, 0xE040-0xEAA5 and the iteration mark 0x8158
// Below 0x824F (punctuation, and every single-byte character) or 0x8492-0x873F.
bool isSJISSymbol(const char* text);
bool isSJISFullWidthLetter(const char* text); // 0x8260-0x8279, 0x8281-0x829A
bool isSJISFullWidthDigit(const char* text); // 0x824F-0x8259
// A double-byte character that is neither kana nor kanji (full-width punctuation, letters...).
bool isSJISOtherChar(const char* text);

// The classes of the two-byte codes 0x8000-0xFFFF, by the rule of sjisCharClass.
extern const std::array<uint8_t, 0x8000> kHighCodeClasses;

// Class of the character at text, the first that holds of: 13 ASCII letter, 2 katakana,
// 3 hiragana, 4 kanji, 5 full-width letter, 14 ASCII digit, 6 full-width digit, 12 symbol,
// 4 any other byte from 0x80 up (half-width katakana too), 12 anything else. Inline: searches
// and index builds ask it of every character.
inline int sjisCharClass(const char* text)
{
    const auto first = static_cast<uint8_t>(*text);
    if (!hasHighBit(first)) {
        // Below 0x80 no two-byte range applies.
        if (isASCIILetter(first))
            return kClassASCIILetter;
        return isASCIIDigitChar(first) ? kClassASCIIDigit : kClassSymbol;
    }
    return kHighCodeClasses[((first << 8) | static_cast<uint8_t>(text[1])) - 0x8000];
}

// True when a word break follows the character at text: kanji + hiragana (okurigana) run on,
// any change into kanji, katakana or ASCII letters, or out of katakana or ASCII letters, breaks.
bool isBreakAfter(const char* text);
// The same for the character at text of class here, followed by one of class next (the
// sjisCharClass of each): a scan that knows the classes already asks this. Inline: index
// builds ask it of every character.
inline bool isBreakBetween(const char* text, int here, int next)
{
    // Spaces and commas are symbols too.
    if (here == kClassSymbol || next == kClassSymbol)
        return true;
    // The particle wo ends a word.
    if (static_cast<uint8_t>(text[0]) == 0x82 && static_cast<uint8_t>(text[1]) == 0xF0)
        return true;
    if (here == next)
        return false;
    return next == kClassKanji || next == kClassKatakana || next == kClassASCIILetter
        || here == kClassKatakana || here == kClassASCIILetter;
}

// True when the characters at a and b belong to different word scripts; two kanji always do.
bool isScriptChange(const char* a, const char* b);

// 2 for a double-byte character that is neither kana nor kanji, 1 for a single-byte separator,
// else 0.
int sjisDelimiterClass(const char* text);

// --- UTF-16 classes ---
bool isUTF16Hiragana(char16_t unit); // U+3040-U+309F
bool isUTF16Katakana(char16_t unit); // U+30A0-U+30FF
bool isUTF16CJK(char16_t unit); // U+4E00-U+9FA4
bool isUTF16Cyrillic(char16_t unit); // U+0400-U+04FE
// 3 hiragana or U+2010, 2 katakana, 4 CJK, 7 Cyrillic, 12 ASCII separator, 13 anything else.
int utf16CharClass(char16_t unit);

// --- Code conversions ---
// A full-width capital (0x8260-0x8279) to its small letter; other codes unchanged.
uint16_t sjisFullWidthToLower(uint16_t code);
// A full-width letter to its small ASCII letter: 0x8260 (Ａ) gives 'a'.
uint16_t sjisFullWidthToASCII(uint16_t code);
// The code at text with hiragana mapped to katakana: 0x82DD gives 0x837E, 0x82DE gives 0x8380
// (katakana skip 0x837F). Other codes unchanged.
uint16_t sjisHiraganaToKatakanaCode(const char* text);
// The reverse for katakana 0x8340-0x8396 (0x8394-0x8396 give 0x82F2-0x82F4).
uint16_t sjisKatakanaToHiraganaCode(const char* text);

// In-place conversion of every hiragana (or katakana) character of the first length bytes;
// true when anything changed. A double-byte character cut by the length is left alone.
bool sjisHiraganaToKatakana(char* text, int64_t length);
bool sjisKatakanaToHiragana(char* text, int64_t length);

// Switches the kana of a length-prefixed string of double-byte characters in place:
// 1 when hiragana were turned into katakana, -1 for the reverse, 0 when it holds no kana, and
// 0 as soon as kana of the other kind follow (those converted so far stay converted).
int toggleKanaPString(unsigned char* pstring);

// --- Scans of NUL-terminated text, walking by characters ---
// Start of the last character that begins before position; null when position <= start.
const char* previousCharStart(const char* start, const char* position);
const char* findSJISSymbol(const char* text);
// First delimiter: a separator byte, or in double-byte mode also a double-byte Shift-JIS symbol
// (single-byte text is scanned byte by byte).
const char* findDelimiter(const char* text, bool doubleByteMode);
// First single-byte character equal to byte; never a byte of a double-byte character.
const char* findASCIIChar(const char* text, uint8_t byte);
// First character whose first byte equals byte.
const char* findCharInSJIS(const char* text, uint8_t byte);
// First byte below 0x80 that occurs in set; for the Shift-JIS encodings 1 and 0x628 the
// second byte of a double-byte character is stepped over. Null for a null text or set.
const char* findCharOfSet(const char* text, const char* set, int encoding);
// Start of the last run of bytes below 0x28 (controls, space, !"#$%&') within length bytes.
const char* findTrailingGap(const char* text, int64_t length);
bool hasSJISKanji(const unsigned char* pstring);
// Lowers 'A'-'Z' in place, leaving both bytes of double-byte characters alone.
void lowerASCIIInSJIS(char* text);

// --- Boundaries and the search mode ---
// Boundary class of the match at matchOffset in a NUL-terminated line: a word start when the
// match begins the line or follows a script change, a word end when a separator or a
// double-byte non-kana, non-kanji character (or the end of the line) follows.
int boundaryClassAt(const char* line, int64_t matchOffset, int64_t matchLength);
// found = wanted, found is a whole word, or anything is wanted (kInsideWord).
bool boundaryAccepts(int found, int wanted);
// A whole word (wanted 4) also needs at least neededLength bytes matched.
bool matchesBoundary(
    const char* line, int64_t matchOffset, int64_t matchLength, int64_t neededLength, int wanted);
// Word around [before, after] in length bytes: start at the last separator at or before
// `before` (0 when none), end at the first separator at or after `after` (length when none).
// Either output may be null.
void findWordLimits(const char* text, int64_t length, int64_t before, int64_t after,
    int64_t* wordStart, int64_t* wordEnd);
// Whether a match of matchLength bytes at match, inside the characters of pstring, satisfies
// the mode: BeginsWith at the first character, EndsWith at the last byte, WholeText and
// WholeWord the same length, WholeString both; Contains with a one-byte match acts as
// BeginsWith; other modes accept every match. "b" in "\x03abc": Contains false, EndsWith false.
bool matchesSearchMode(
    const unsigned char* match, const unsigned char* pstring, int64_t matchLength, SearchMode mode);

// --- Words worth indexing ---
// The two bytes at text are one of "at" "an" "be" "id" "in" "no" "on" "of" "or" "ph" "pl" "pn"
// "to" "qv" "uk" "vs" "vt".
bool isSJISStopChar(const char* text);
// The three bytes at text are one of "adv" "and" "fem" "loc" "hon" "giv" "suf" "v5u".
bool isStopTriple(const char* text);
// False for words of 0 or 1 bytes, the stop words above and "abbr", and words of digits only.
bool isIndexableWord(const unsigned char* pstring);
