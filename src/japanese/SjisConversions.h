#pragma once

// Conversions between strings and 16-bit Shift-JIS codes (high byte first), over the
// encodings table's Mac Japanese (CP932):
//   sjisCodeOfString("漢字") == 0x8ABF    sjisCodeOfString("ab") == 0x6162
//   sjisCodeOfString("a") == 0            stringFromSJISCode(0x8ABF) == "漢"
// The wave dash has one mapping both ways: U+301C and U+FF5E give 0x8160, which gives U+301C.
// (The kanji number of a string, kanjiIndexOfString, is in engine/KanjiIndexService.h;
// kanjiStringForIndex, which needs the kanji code table, in kanji/KanjiLookups.h.)

#include <cstdint>

#include <QString>

// The code of what the string's start converts to in exactly two bytes: one double-byte
// character, or two single-byte ones. 0 for an empty or null string, a single single-byte
// character, or a first character that does not convert.
uint16_t sjisCodeOfString(const QString& string);

// The two bytes of the code decoded; a null string when they do not decode.
QString stringFromSJISCode(uint16_t code);

// The string in Shift_JIS X0213 with '?' for each character the encoding lacks, NUL-terminated
// in the buffer: as many whole characters as fit in bufferSize - 1 bytes. Returns the buffer,
// or a static empty string when nothing converted (an empty string, no room).
//   stringToSjisBuffer(u"日本a한"_s, buffer, 64)   // -> 93 FA 96 7B 61 3F: 日本a?
const char* stringToSjisBuffer(const QString& string, char* buffer, int64_t bufferSize);
