#pragma once

// Which index fields the kanji entries show. Plain globals with the preferences' defaults;
// the application binds each to its settings key ("indices:showKNum", ... ,
// "search:hideAbsentIndex") and loads it at start-up. Non-zero shows the field.

#include <cstdint>

extern int16_t gShowKNum; // the kanji number, 1
extern int16_t gShowRadical; // 0
extern int16_t gShowGakken; // 1
extern int16_t gShowHalpern; // 1
extern int16_t gShowNelson; // 1
extern int16_t gShowRate; // the frequency, 1
extern int16_t gShowHaig; // 0
extern int16_t gShowHeisig; // 0
extern int16_t gShowOneil; // 0
extern int16_t gShowUnicode; // 0
extern int16_t gShowGrade; // 1
// Non-zero leaves index fields of value 0 out, 1.
extern int16_t gHideAbsentIndex;

// Whether the KANJIDIC field of the tag (kanjidicTag(' ', letter)) is shown: for I, K, P, Q, W
// and Y the boolean setting "indices:Spahn", "indices:Gakken", "indices:SKIP", "indices:Four",
// "indices:Korean", "indices:Pinyian" (false while unset); true for every other tag.
bool isKanjiFieldShown(uint16_t tag);
