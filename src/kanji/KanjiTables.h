#pragma once

// The per-kanji tables of the loaded kanji dictionary, indexed by kanji number (the kanji's
// 0-based position among the data lines of the kanjidic: 0..6354 with the shipped data), and
// the lists derived from them. They are filled while the kanji dictionary indexes itself and
// only read afterwards, by the lookups, the entry renderers, the kanji lists and grids.
//
//   kSjisCode[0] == 0x889F (亜), kStrokes[0] == 7, kRadical[0] == 7
//
// A value of 0 in an index-number table means the field is absent from the kanji's line; -1
// in a list means "no kanji".

#include <array>
#include <cstdint>

#include "util/text/UniChars.h"

class TKanjiDict;

inline constexpr int kMaxKanji = 7000;
inline constexpr int kMaxStrokeCounts = 100; // stroke counts 1..100
inline constexpr int kMaxRadicals = 300; // radical numbers 1..300
inline constexpr int kRadMembersSize = 304;
inline constexpr int kKanjiLineBufferSize = 8192;
// Shift-JIS kanji codes: 0x889F..0xEAA5.
inline constexpr uint16_t kFirstKanjiSjisCode = 0x889F;
inline constexpr uint16_t kLastKanjiSjisCode = 0xEAA5;
inline constexpr int kSjisToKanjiSize = kLastKanjiSjisCode - kFirstKanjiSjisCode + 1;

// The kanji dictionary the tables belong to; null until the dictionary set creates it.
extern TKanjiDict* gKanjiDict;

template <typename T> using KanjiTable = std::array<T, kMaxKanji>;

extern KanjiTable<uint16_t> kSjisCode; // the first two bytes of the kanji's line
extern KanjiTable<int16_t> kStrokes; // the first S field
extern KanjiTable<int16_t> kAltStrokes; // a second S field right after the first, else kStrokes
extern KanjiTable<int16_t> kGakken; // K
extern KanjiTable<int16_t> kHalpern; // H
extern KanjiTable<int16_t> kNelson; // N
extern KanjiTable<int16_t> kRadical; // C, or B when there is no C
extern KanjiTable<int16_t> kNelsonRadical; // B
extern KanjiTable<int16_t> kFrequency; // F
extern KanjiTable<int16_t> kHaig; // V
extern KanjiTable<int16_t> kHeisig; // L
extern KanjiTable<int16_t> kONeil; // DO
extern KanjiTable<uint16_t> kUnicode; // U, hexadecimal
extern KanjiTable<int16_t> kGrade; // G
extern KanjiTable<int8_t> kJlptLevel; // 1..5, 0 for none; from the resource "jlptlev"

extern KanjiTable<int32_t> kByGakken; // position p: the kanji with Gakken number p + 1
extern KanjiTable<int32_t> kByStrokes; // by stroke count, ties in Gakken order
extern KanjiTable<int32_t> kByRadical; // by radical, then stroke count, then Gakken order
// Per stroke count s (index s - 1) and per radical r (index r - 1): the first kanji of the
// sorted list with that count or radical, -1 for none.
extern std::array<int32_t, kMaxStrokeCounts> firstOfStrokes;
extern std::array<int32_t, kMaxRadicals> firstOfRadical;
// Per radical (index r - 1): how many kanji have it.
extern std::array<int16_t, kRadMembersSize> radMembers;
// firstOfRadical of the radicals in descending order of members.
extern std::array<int32_t, kMaxRadicals> radByMembers;

// Work list: scratch of the sorts, then a kanji-number buffer the searches and lists share.
extern KanjiTable<int32_t> kListBuffer;
// Kanji number per Shift-JIS code (index code - kFirstKanjiSjisCode), -1 for none.
extern std::array<int16_t, kSjisToKanjiSize> sjisToKanji;
// The line buffer of the kanji dictionary.
extern std::array<char, kKanjiLineBufferSize> kLineBuffer;
// The 0-based component position of each kanji's radical (see RadTable.h), -1 for none.
extern KanjiTable<int16_t> kRadicalComponent;

// Every per-kanji table and list back to "no data": numbers 0, lists and firsts -1.
void clearKanjiTables();

// True for 0..kMaxKanji - 1: the numbers the tables can be indexed with.
inline bool isKanjiTableIndex(int64_t kanji)
{
    return kanji >= 0 && kanji < kMaxKanji;
}

// True for 0..kKanjiCount - 1.
inline bool isValidKanjiIndex(int64_t kanji)
{
    return static_cast<uint64_t>(kanji) < static_cast<uint64_t>(kKanjiCount);
}
