#pragma once

// Search and comparison of NUL-terminated UTF-8 text (StarDict dictionaries, the user
// dictionary, UTF-8 EDICT files, highlighted result text), ignoring the case of ASCII letters
// and of the Russian alphabet, optionally stepping over punctuation, and reporting how a match
// sits among the words of the text. They work in place on the given bytes and never allocate;
// only the forms taking a QString key convert it.
//
// A character's length follows from its first byte (utf8SequenceLength); malformed text is
// stepped through by the same rule, except that a character never extends past the NUL.
// Folding: A-Z to a-z, А-Я (U+0410-U+042F) to а-я, Ё (U+0401) to ё; nothing else, so Ѐ
// (U+0400) matches only itself.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <QString>

#include "util/text/SearchMode.h"
#include "util/text/TextRange.h"

// Where a match sits: inside a word, at its start, at its end, or the whole word.
enum MatchClass : int {
    kNoMatch = 0,
    kMatchInsideWord = 1,
    kMatchAtWordStart = 2,
    kMatchAtWordEnd = 3,
    kMatchWholeWord = 5,
};

// True when a match of the class satisfies the search mode: a whole word always, anything in
// Contains and AnyMatch, otherwise class and mode must have the same number (kMatchAtWordStart in
// BeginsWith, kMatchAtWordEnd in EndsWith).
bool matchClassAccepted(int matchClass, SearchMode mode);

// The longest prefix of at most limit bytes that cuts no character: ("日本", 4) -> 3 bytes.
std::string_view utf8Prefix(std::string_view text, size_t limit);

// 0xC0-0xDF 2, 0xE0-0xEF 3, 0xF0-0xF7 4, 0xF8-0xFB 5, 0xFC-0xFD 6, any other byte 1.
// Inline: the walks over whole articles call it for every character.
inline int utf8SequenceLength(uint8_t firstByte)
{
    if (firstByte >= 0xC0 && firstByte <= 0xDF)
        return 2;
    if (firstByte >= 0xE0 && firstByte <= 0xEF)
        return 3;
    if (firstByte >= 0xF0 && firstByte <= 0xF7)
        return 4;
    if (firstByte >= 0xF8 && firstByte <= 0xFB)
        return 5;
    if (firstByte >= 0xFC && firstByte <= 0xFD)
        return 6;
    return 1;
}

// Order of the first characters of a and b ignoring case: a shorter character orders first;
// one-byte characters give the difference of the folded bytes. The length of a's character
// goes to aLength when given.
int utf8CompareCharNoCase(const char* a, const char* b, int* aLength = nullptr);
// One number for each class of characters that utf8CompareCharNoCase holds equal (length and
// folded bytes), for indexes whose hits these searches then check; its length goes to length.
uint64_t utf8FoldedCharCode(const char* p, int* length);
// Order of two strings ignoring case: the first non-zero character verdict, else -2 when a is a
// proper prefix of b ("abc" vs "ABCD"), 2 for the reverse, 0 when equal.
int utf8CompareNoCase(const char* a, const char* b);
// As utf8CompareNoCase over at most limit bytes (0: no limit); 0 when those bytes agree
// ("abcd" and "abcX" with limit 3). Characters of different lengths, or one cut by the limit,
// are compared byte by byte.
int utf8CompareNoCaseN(const char* a, const char* b, int64_t limit);
// 5 when key and text are equal, 2 when the key begins the text, 0 otherwise or for null.
int utf8HasPrefixNoCase(const char* text, const char* key);
// First character position of text that the key begins; null when none or for null.
const char* utf8FindNoCase(const char* text, const char* key);
// As utf8FindNoCase, trying at most maxPositions character positions.
const char* utf8FindNoCaseN(const char* text, const char* key, int64_t maxPositions);

// The character at p is an ASCII delimiter (the NUL included), or one of U+FF00-U+FF20,
// U+FF3B-U+FF3F, U+3000-U+303F (full-width punctuation, CJK symbols, ideographic space).
bool isUTF8Delimiter(const char* p);

// First occurrence of key in text ignoring case, in UTF-16 positions, with its class (ASCII
// delimiters mark word edges). {kNotFoundLocation, 0} and class 0 when either is empty or the
// key is absent. matchClass may be null.
TextRange rangeWithMatchClass(const QString& text, const QString& key, int* matchClass);
// rangeWithMatchClass on the text decoded from UTF-8.
TextRange utf8RangeWithMatchClass(const char* text, const QString& key, int* matchClass);

// A match of the kind the mode asks for, or null; matchClass (may be null) gets its class.
// Contains: anywhere, classed by the neighbouring bytes ("cat" in "a cat sat" 5, "catalog" 2,
// "bobcat" 3, "scatter" 1). BeginsWith: the text's start when the key begins it (class 1).
// EndsWith: the first occurrence, class 1 when a separator byte follows it, else 0.
// WholeText and WholeWord: the text's start when text equals key (class 1). Other modes: null.
const char* findBySearchMode(
    const char* text, const char* key, SearchMode mode, int* matchClass = nullptr);

// First position of text where the key matches ignoring case; with skipDelimiters,
// delimiters on either side are stepped over and a position starting with an ASCII delimiter
// is not tried ("ab-c" matches "abc" in "x abc, y"). matchedBytes gets the text bytes walked
// (delimiters after the last key character not counted); matchClass the class, by the
// characters before and after the match. Null when nothing matches.
const char* utf8FindIgnoringDelimiters(const char* text, const char* key, bool skipDelimiters,
    int64_t* matchedBytes = nullptr, int* matchClass = nullptr);

struct PrefixMatch {
    int matchClass = kNoMatch; // 5 both used up, 2 key used up first, 0 no match
    int64_t length = 0; // characters matched, a run of delimiters on both sides counting one
};
// Matches key against the start of text stepping over delimiters, which must occur on both
// sides at the same places: text "abc!" and key "abc." give {5, 4}; text "abc" and key "abc."
// give class 0.
PrefixMatch utf8PrefixIgnoringDelimiters(const char* text, const char* key);

// {0, characters matched} of a prefix match of key (as UTF-8) against text; matchClass (may be
// null) gets its class, or 0 when the mode does not accept it (matchClassAccepted).
TextRange utf8FindWord(
    const char* text, const QString& key, SearchMode mode, int* matchClass = nullptr);
// {byte offset, matched bytes} of the first match of key (as UTF-8) in text, {0, 0} when none;
// matchClass (may be null) gets its class, or 0 when the mode does not accept it.
TextRange utf8FindWithClass(const char* text, const QString& key, bool skipDelimiters,
    SearchMode mode, int* matchClass = nullptr);

// True for names ending in ".png", ".zip", ".gz", ".mpg", ".mov" or ".rar" (case-sensitive).
bool isCompressedMediaFile(const char* fileName);
