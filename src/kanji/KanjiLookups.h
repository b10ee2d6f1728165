#pragma once

// Translations between the names of a kanji (kanji number, Shift-JIS code, Unicode unit, C
// string, lookup code typed by the user) and its radical data, read from the tables of the
// loaded kanji dictionary (gKanjiDict). Kanji numbers are 0-based; -1 means no kanji. The
// kanji number of a Shift-JIS code is kanjiIndexOfSjisCode (engine/KanjiIndexService.h).
//
// Lookup codes are length-prefixed strings (NUL-terminated after the text), letters in either
// case, a number right after the letter:
//   "123" -> kanji 122        "g1" -> Gakken number 1     "h20", "n..", "e..", "i..", "o.."
//   -> Halpern, Nelson, Heisig, Haig, O'Neil number      "u4e00" -> Unicode U+4E00
//   "p1-2-3" -> SKIP code (findKanjiBySkipCode)

#include <cstdint>

#include <QString>

// "0".."9".
bool isAsciiDigit(char c);

// True for the numbers of the loaded kanji dictionary's kanji (0..count - 1); false without one.
bool isLoadedKanji(int64_t kanji);

// The kanji of the string's first two bytes (high byte first), -1 when none.
int32_t kanjiIndexOfCString(const char* text);
// The kanji whose Unicode code is the unit, -1 when none.
int32_t kanjiIndexOfUnicode(char16_t unit);
// The kanji's Shift-JIS bytes and a NUL in one buffer shared by every call; for a number
// outside the kanji list the buffer is returned as the last call left it.
const char* kanjiCString(int32_t kanji);

// The kanji's character, decoded from its Shift-JIS code in the code table as
// stringFromSJISCode does: kanjiStringForIndex(0) == "亜" with the Debian kanjidic. A null
// string for a number outside 0..6354 or the loaded kanji.
QString kanjiStringForIndex(int64_t kanji);

// The kanji of the lookup code, -1 when none or the code is not recognised. "u" codes leave
// "0x" over the length byte and the letter in the caller's buffer.
int32_t findKanjiByIndexCode(unsigned char* code);
// The kanji whose SKIP code is the "p" code or continues it at a dash ("p1-2" finds 1-2-3 but
// not 1-20-1), in kanji-number order, at most capacity of them: how many were stored.
int32_t findKanjiBySkipCode(const unsigned char* code, int32_t* kanji, int32_t capacity);

// Stroke count of the radical (radStrokes), 0 outside the table.
int16_t radicalStrokeCount(int32_t radical);
int16_t kanjiRadicalStrokeCount(int32_t kanji);
// The Shift-JIS code of the first kanji of the kanji's radical (the radical's own character
// where it is a kanji); 0 for a radical outside 1..214.
uint16_t kanjiRadicalCode(int32_t kanji);
// How many kanji share the kanji's radical; 0 for a radical outside 1..214.
int16_t kanjiRadicalMemberCount(int32_t kanji);
