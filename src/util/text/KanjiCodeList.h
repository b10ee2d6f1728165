#pragma once

// Filling the list of kanji code points that kanjiIndexForUnicode (UniChars.h) reads.
//
//   setKanjiUnicodeCodes({ 0x4E9C, 0x5516 });   // when the kanji dictionary loads
//   setKanjiUnicodeCodes({});                   // when it goes

#include <cstdint>
#include <vector>

// Replaces gKanjiUnicodeCodes under the lock the reverse table is built under, so that a search
// on another thread building the table never reads the list half assigned.
void setKanjiUnicodeCodes(std::vector<uint16_t> codes);
