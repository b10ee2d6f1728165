#pragma once

// Text and file helpers that windows and dictionary readers share: trimming delimiters, the
// lines of a text file whatever its encoding and line ends, gloss clean-ups, shortening at a
// sensible break, creating a file with its folders, strings from bytes, and the EDICT word
// list of a part-of-speech mark.

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "japanese/EncodingTable.h"

// The text without leading and trailing ASCII delimiters (isAsciiDelimiterChar): "...word!?"
// gives "word"; the text itself (shared, not copied) when nothing goes; nothing when nothing
// is left ("?!").
std::optional<QString> stripDelimiterChars(const QString& text);

// The lines of the file at the UTF-8 path, decoded as UTF-8, else Shift_JIS X0213, else EUC-JP
// (each strictly: one bad byte fails it). The line end is the most frequent of "\r", "\n",
// "\r\n" and "\n\r" among the first hundred or so; a final line end leaves an empty last line.
// Nothing when the file cannot be read or no decoding takes it.
std::optional<QStringList> readLinesOfTextFile(const char* path);

// The text without its bracketed parts, and without a leading '~', U+301C or U+FF5E after
// that. With open 0 the first '(' or '[' picks the pair; open names it from the start ('(',
// '[', '{' or '<'). Text after an unmatched closing bracket goes too. When nothing would be
// left, the text unchanged: "kanji (かんじ)" gives "kanji ", "a) b" with '(' gives "a",
// "(all)" stays.
QString removeBracketedText(const QString& text, char16_t open = 0);

// The distinct items of a list joined with " / ": the text split at separator ("," when
// empty), items trimmed of spaces and tabs, items holding '*' or left empty dropped, each cut
// before cut, and an item dropped when one already kept contains it ignoring case.
// "dog、cat、dog" with "、" and "-" gives "dog / cat"; "category、cat" gives "category".
QString joinDistinctItems(const QString& text, const QString& separator, const QString& cut);

// A text of n characters or more cut near n at the best break among the indexes n/2+1 .. n-2:
// before the last line end; else just after the earliest '.'; else before the rightmost of
// the strongest of ';', '/', ',' and space (in that order); else at n. Shorter texts come back
// unchanged; n of 0 or less gives "".
QString shortenAtBreak(const QString& text, qsizetype n);

// Creates every missing folder of the path (0755) and an empty file at its end (0644); an
// existing file is left as it is. False, logged "Could not create file at <path>" or "Could
// not create directory at <path>", when something cannot be made (folders made before stay).
bool createPathWithFile(const QString& path);

// The bytes in the encoding; bytes that do not convert whole give what converts of the first
// 4096 units (textToUnicode); nothing for no bytes, a length below 1, or nothing converted.
std::optional<QString> stringFromBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding);
// The NUL-terminated bytes in the encoding; nothing for null or bytes not valid in it.
std::optional<QString> nsStringFromCString(const char* text, CFStringEncoding encoding);

// Shows the word list of the part-of-speech mark (its text up to the first space) in the
// word-list window: the file "list/edict/<mark>" of the data folder, built from the EDICT
// dictionary first when missing. False when the mark is empty, the list neither exists nor
// can be built, or the window cannot show it.
bool showEdictWordList(const QString& mark);

// Builds the mark's word-list file from the installed EDICT dictionary (found by the short
// name "edict"): the lines written, 0 without a mark or an EDICT dictionary, -2 when the list
// cannot be created, -3 when the dictionary cannot be opened.
int32_t exportEdictWordList(const char* mark);
