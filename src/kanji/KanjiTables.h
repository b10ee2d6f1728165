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

// A list of kanji numbers that holds none.
inline constexpr KanjiTable<int32_t> kNoKanjiList = [] {
    KanjiTable<int32_t> list {};
    list.fill(-1);
    return list;
}();

// The tables an index build fills. The loaded dictionary's are gKanjiTables, which the names
// below stand for; a rebuild fills a set of its own and copies it in whole while the dictionary
// is held alone, so no reader sees half of one build and half of another.
struct KanjiTableSet {
    KanjiTable<uint16_t> sjisCode {}; // the first two bytes of the kanji's line
    KanjiTable<int16_t> strokes {}; // the first S field
    KanjiTable<int16_t> altStrokes {}; // a second S field right after the first, else strokes
    KanjiTable<int16_t> gakken {}; // K
    KanjiTable<int16_t> halpern {}; // H
    KanjiTable<int16_t> nelson {}; // N
    KanjiTable<int16_t> radical {}; // C, or B when there is no C
    KanjiTable<int16_t> nelsonRadical {}; // B
    KanjiTable<int16_t> frequency {}; // F
    KanjiTable<int16_t> haig {}; // V
    KanjiTable<int16_t> heisig {}; // L
    KanjiTable<int16_t> oNeil {}; // DO
    KanjiTable<uint16_t> unicode {}; // U, hexadecimal
    KanjiTable<int16_t> grade {}; // G
    KanjiTable<int8_t> jlptLevel {}; // 1..5, 0 for none; from the resource "jlptlev"

    // The lists start empty as the program's data: a process writes them only when a
    // dictionary fills them (TKanjiDict::InitTables writes only what differs).
    // Position p: the kanji with Gakken number p + 1.
    KanjiTable<int32_t> byGakken = kNoKanjiList;
    // By stroke count, ties in Gakken order.
    KanjiTable<int32_t> byStrokes = kNoKanjiList;
    // By radical, then stroke count, then Gakken order.
    KanjiTable<int32_t> byRadical = kNoKanjiList;
    // Per stroke count s (index s - 1) and per radical r (index r - 1): the first kanji of the
    // sorted list with that count or radical, -1 for none.
    std::array<int32_t, kMaxStrokeCounts> firstOfStrokes {};
    std::array<int32_t, kMaxRadicals> firstOfRadical {};
    // Per radical (index r - 1): how many kanji have it.
    std::array<int16_t, kRadMembersSize> radMembers {};
    // firstOfRadical of the radicals in descending order of members.
    std::array<int32_t, kMaxRadicals> radByMembers {};
    // The lists were filled since they were last emptied: known without reading their 84 KB,
    // which would bring them into memory in every process, most of which never read a list.
    bool listsFilled = false;

    // Every table back to "no data" (numbers 0, lists and firsts -1) but the JLPT levels, which
    // come from a resource, not from the kanjidic.
    void clear();

    friend bool operator==(const KanjiTableSet&, const KanjiTableSet&) = default;
};

extern KanjiTableSet gKanjiTables;

inline KanjiTable<uint16_t>& kSjisCode = gKanjiTables.sjisCode;
inline KanjiTable<int16_t>& kStrokes = gKanjiTables.strokes;
inline KanjiTable<int16_t>& kAltStrokes = gKanjiTables.altStrokes;
inline KanjiTable<int16_t>& kGakken = gKanjiTables.gakken;
inline KanjiTable<int16_t>& kHalpern = gKanjiTables.halpern;
inline KanjiTable<int16_t>& kNelson = gKanjiTables.nelson;
inline KanjiTable<int16_t>& kRadical = gKanjiTables.radical;
inline KanjiTable<int16_t>& kNelsonRadical = gKanjiTables.nelsonRadical;
inline KanjiTable<int16_t>& kFrequency = gKanjiTables.frequency;
inline KanjiTable<int16_t>& kHaig = gKanjiTables.haig;
inline KanjiTable<int16_t>& kHeisig = gKanjiTables.heisig;
inline KanjiTable<int16_t>& kONeil = gKanjiTables.oNeil;
inline KanjiTable<uint16_t>& kUnicode = gKanjiTables.unicode;
inline KanjiTable<int16_t>& kGrade = gKanjiTables.grade;
inline KanjiTable<int8_t>& kJlptLevel = gKanjiTables.jlptLevel;

inline KanjiTable<int32_t>& kByGakken = gKanjiTables.byGakken;
inline KanjiTable<int32_t>& kByStrokes = gKanjiTables.byStrokes;
inline KanjiTable<int32_t>& kByRadical = gKanjiTables.byRadical;
inline std::array<int32_t, kMaxStrokeCounts>& firstOfStrokes = gKanjiTables.firstOfStrokes;
inline std::array<int32_t, kMaxRadicals>& firstOfRadical = gKanjiTables.firstOfRadical;
inline std::array<int16_t, kRadMembersSize>& radMembers = gKanjiTables.radMembers;
inline std::array<int32_t, kMaxRadicals>& radByMembers = gKanjiTables.radByMembers;

// Kanji number per Shift-JIS code (index code - kFirstKanjiSjisCode), -1 for none.
extern std::array<int16_t, kSjisToKanjiSize> sjisToKanji;
// A buffer for one kanjidic line; each reader has its own.
using KanjiLineBuffer = std::array<char, kKanjiLineBufferSize>;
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
