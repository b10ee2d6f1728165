#pragma once

// The reading information of one kanji, one byte as the resource "kanji-reading-info" stores
// it: bits 0 to 2 the number of ON readings, bits 3 to 6 the number of KUN readings, bit 7 set
// for a Jouyou kanji. The table of all kanji numbers is cleared at start and filled by the
// kanji page. Main thread only.
//
//   KanjiReadingInfo info { 0x8A };   // 2 ON readings, 1 KUN reading, Jouyou

#include <array>
#include <cstdint>

struct KanjiReadingInfo {
    uint8_t bits = 0;

    int onCount() const { return bits & 0x07; }
    int kunCount() const { return (bits >> 3) & 0x0F; }
    bool isJouyou() const { return (bits & 0x80) != 0; }
};

inline constexpr int kKanjiReadingInfoCount = 6355;

extern std::array<KanjiReadingInfo, kKanjiReadingInfoCount> gKanjiReadingInfo;
