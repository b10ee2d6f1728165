#pragma once

// What the engine's statistics need of the kanji data: the kanji number of a Shift-JIS code
// and the grade of each kanji. The kanji data installs the lookup and fills the grades when it
// loads; until then there is no kanji number and no grade.

#include <cstdint>
#include <vector>

// The kanji number (0..6354) of a Shift-JIS code, or -1.
using KanjiIndexLookup = int (*)(uint16_t sjisCode);

// The kanji number of the code: -1 outside 0x889F..0xEAA5 or while no lookup is installed.
// 0x88A0 gives -1 until the kanji data loads.
int kanjiIndexOfSjisCode(uint16_t sjisCode);

// Installs the lookup for the whole process; null removes it.
void setKanjiIndexLookup(KanjiIndexLookup lookup);

// One grade per kanji number (0 or negative when unknown); empty until the kanji data loads.
// Filled once, then only read.
extern std::vector<int16_t> gKanjiGrade;
