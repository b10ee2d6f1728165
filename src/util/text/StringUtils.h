#pragma once

// The program-wide string helpers: containment and prefix tests, index searches, cuts before,
// after and between markers, bounds-checked access, path components, replacing and number
// scanning. Each function takes the string it works on first and never changes it.
//
// Conventions:
// - Positions and lengths count UTF-16 units from 0.
// - Not found is -1 for positions and counts, nothing (std::nullopt) for strings and lists,
//   and a TextRange with location -1 for ranges.
// - Case-sensitive means unit-by-unit comparison. A name ending in L (strstrl, startWithL ...)
//   is the case-insensitive twin of the name without it.
// - An empty search string is never found.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "util/text/TextRange.h"

namespace Utils {

using ::TextRange;

// Options of rangeOfString, with the values stored callers know.
enum SearchOption : unsigned {
    CaseInsensitiveSearch = 1,
    LiteralSearch = 2, // our comparisons are always literal; accepted for compatibility
    BackwardsSearch = 4, // the last occurrence
    AnchoredSearch = 8, // only at the start (at the end when searching backwards)
};

// The first (or, backwards, the last) occurrence of the string lying wholly inside the range;
// the range is cut to the text. "a<b>c" for "<b>" gives {1, 3}.
TextRange rangeOfString(
    const QString& text, const QString& string, unsigned options, TextRange range);
TextRange rangeOfString(const QString& text, const QString& string, unsigned options = 0);

// --- Bounds-checked access ---
// The unit at the index; 0, with the warning "index = 3   is out of range [0,3]", outside.
char16_t characterAtIndexEx(const QString& text, qsizetype index);
// rangeOfString when the range lies inside the text; otherwise the warning
// "[5 2] is out of range [0,6]" and not found.
TextRange rangeOfStringEx(
    const QString& text, const QString& string, unsigned options, TextRange range);

// --- Tests ---
bool strstr(const QString& text, const QString& string);
bool strstrl(const QString& text, const QString& string);
inline bool containsString(const QString& text, const QString& string)
{
    return strstrl(text, string);
}
// An empty prefix matches only an empty text.
bool startWith(const QString& text, const QString& prefix);
// An empty prefix never matches.
bool startWithL(const QString& text, const QString& prefix);
bool endWith(const QString& text, const QString& suffix);
bool endWithL(const QString& text, const QString& suffix);
bool isEqualToStringL(const QString& text, const QString& string);
inline bool isEqualToStringCaseInsensitive(const QString& text, const QString& string)
{
    return isEqualToStringL(text, string);
}
// The string occurs at the index, ignoring case; false when it would not fit there.
bool hasSubstring(const QString& text, const QString& string, qsizetype index);
// The string occurs at the index, case-sensitive; false when it would not fit there.
bool isEqualToString(const QString& text, const QString& string, qsizetype index);
// isEqualToString holds at some index from fromIndex on (a test, not a count).
bool countOccurencesOf(const QString& text, const QString& string, qsizetype fromIndex);
// Not empty, and only '0'-'9' and '-'.
bool isNumber(const QString& text);

// --- Index searches (-1 when absent) ---
qsizetype indexOfCharacter(const QString& text, int64_t character);
// Within range.location up to its end, the end cut to the text.
qsizetype indexOfCharacter(const QString& text, int64_t character, TextRange range);
// First unit that occurs anywhere in characters.
qsizetype indexOfOneOfTheCharacters(const QString& text, const QString& characters);
qsizetype indexOfString(const QString& text, const QString& string);
// First occurrence ignoring case from the index on; -1 at once for an index at or past the end.
qsizetype indexOfStringAfterIndex(const QString& text, const QString& string, qsizetype index);
// Last occurrence ignoring case lying wholly before the index (cut to the text).
qsizetype indexOfStringBeforeIndex(const QString& text, const QString& string, qsizetype index);
qsizetype countOccurencesOfCharacter(const QString& text, char16_t character);
// Length of the common prefix: "kanji" and "kana" give 3.
qsizetype countMatchedCharacters(const QString& text, const QString& string);
// How many times in a row the text of the range recurs, shifted one unit at a time: 1 when it
// does not recur; 0 for a range past the end. "aaab" with {0, 1} gives 3.
qsizetype countOccurencesOfRange(const QString& text, TextRange range);
// The last position where the string's first unit occurs, with the length of the agreement
// there through fitLength (0 without a candidate); -1 when either string is empty or no
// position qualifies. "abcab" and "abx" give 3 with fit 2.
qsizetype strBestFitIndex(const QString& text, const QString& string, qsizetype* fitLength);

// --- Cuts (nothing when the marker is absent) ---
// From the first occurrence of the character, the character included.
std::optional<QString> strchr(const QString& text, char16_t character);
inline std::optional<QString> substringFromCharacter(const QString& text, char16_t character)
{
    return strchr(text, character);
}
std::optional<QString> substringAfterCharacter(const QString& text, char16_t character);
std::optional<QString> substringToCharacter(const QString& text, char16_t character);
// Before the first occurrence; the text itself when the character is absent.
QString truncateToCharacter(const QString& text, char16_t character);
// Up to and including the first occurrence.
std::optional<QString> substringEndedWithCharacter(const QString& text, char16_t character);
// Between the first and the second occurrence: "say \"hi\"" with '"' gives "hi".
std::optional<QString> substringBetweenQuotes(const QString& text, char16_t quote);
// Before the first occurrence of the string.
std::optional<QString> substringToString(const QString& text, const QString& string);
std::optional<QString> substringToStringL(const QString& text, const QString& string);
inline std::optional<QString> substringBeforeString(const QString& text, const QString& string)
{
    return substringToString(text, string);
}
inline std::optional<QString> substringBeforeStringL(const QString& text, const QString& string)
{
    return substringToStringL(text, string);
}
// Before the first occurrence; the text itself when the string is absent.
QString truncateToString(const QString& text, const QString& string);
// From the first occurrence, the string included.
std::optional<QString> substringFromString(const QString& text, const QString& string);
std::optional<QString> substringFromStringL(const QString& text, const QString& string);
// After the first occurrence.
std::optional<QString> substringAfterString(const QString& text, const QString& string);
std::optional<QString> substringAfterStringL(const QString& text, const QString& string);
// After the first open, before the first close that follows: "a[b]c" with "[" "]" gives "b".
std::optional<QString> substringBetweenString(
    const QString& text, const QString& open, const QString& close);
std::optional<QString> substringBetweenStringL(
    const QString& text, const QString& open, const QString& close);
// Every text between an open and the next close, in order: "<k>a</k><k>b</k>" with "<k>"
// "</k>" gives "a", "b".
std::optional<QStringList> componentsBetweenString(
    const QString& text, const QString& open, const QString& close);
// The text before the first NUL, LF or CR.
QString firstLine(const QString& text);
// The first line holding something other than spaces and line ends: "\n\n  ab\ncd" gives "ab";
// a text of nothing else gives itself.
QString firstCharLine(const QString& text);
// "/usr/bin" and "usr/bin" give "usr"; "/" gives "".
QString firstPathComponent(const QString& text);
// The text after the first '/' from index 1 on, short of the last unit: "/usr/bin" gives "bin".
std::optional<QString> stringByDeletingFirstPathComponent(const QString& text);

// --- Path components, '/'-separated; trailing slashes do not count ---
// "/tmp/lock/" gives "lock"; "/" gives "/".
QString lastPathComponent(const QString& path);
// "a/b.tar.gz" gives "gz"; "a/b", "a/.profile" and "a/b." give "".
QString pathExtension(const QString& path);
// "a/b.txt" gives "a/b"; "a/b/" gives "a/b".
QString stringByDeletingPathExtension(const QString& path);
// Joins with exactly one '/': "a/" and "b" give "a/b".
QString stringByAppendingPathComponent(const QString& path, const QString& component);

// --- Aliases (symbolic links) ---
// The path names a symbolic link.
bool isAlias(const QString& path);
// The file a link leads to (link chains followed); the path itself when it is no link; nothing
// when the link dangles.
std::optional<QString> resolveAliasFile(const QString& path);

// --- Replacing (literal, over the whole text; an empty target replaces nothing) ---
QString stringByReplacingOccurrencesOfString(
    const QString& text, const QString& target, const QString& replacement);
QString stringByDeletingOccurrencesOfString(const QString& text, const QString& target);

// --- Numbers ---
// The distinct runs of at least minimumDigits ASCII digits (3 at least), in order; the year of
// a 2001-2009 date written "2005-06-07" is skipped. "12 34567 2005-06-07 99999 34567" with 4
// gives "34567", "99999".
std::optional<QStringList> scanNumbersGtThan(const QString& text, int64_t minimumDigits);

} // namespace Utils

// Controls, space, ASCII punctuation and the digits (0x00-0x40, 0x5B-0x60, 0x7B-0x7E): where a
// capped text may be cut. Letters, 0x7F and units from 0x80 up are not.
bool isASCIINonLetter(char16_t unit);

namespace NewLine {
// LF, CR and NEL (U+0085): test a unit with newLineCharacterSet().contains(unit).
const QString& newLineCharacterSet();
} // namespace NewLine
