#pragma once

// The reading information of one kanji, one byte as the resource "kanji-reading-info" stores
// it: bits 0 to 2 the number of ON readings, bits 3 to 6 the number of KUN readings, bit 7 set
// for a Jouyou kanji. The table of all kanji numbers is cleared at start and filled from the
// resource by the first kanji list that needs it. Main thread only.
//
//   KanjiReadingInfo info { 0x8A };   // 2 ON readings, 1 KUN reading, Jouyou

#include <array>
#include <cstdint>

#include <QString>

struct KanjiReadingInfo {
    uint8_t bits = 0;

    int onCount() const { return bits & 0x07; }
    int kunCount() const { return (bits >> 3) & 0x0F; }
    bool isJouyou() const { return (bits & 0x80) != 0; }
};

inline constexpr int kKanjiReadingInfoCount = 6355;

extern std::array<KanjiReadingInfo, kKanjiReadingInfoCount> gKanjiReadingInfo;

// The table counts as loaded when the byte of kanji 0 holds a reading count.
bool kanjiReadingInfoLoaded();
// Reads the file into the table unless it is loaded: whether it is loaded then. A file that is
// missing or not exactly 6355 bytes long leaves the table as it was and logs a line.
bool loadKanjiReadingInfo(const QString& path);
// The same with the resource "kanji-reading-info".
bool loadKanjiReadingInfo();
// Clears the table, as at start.
void clearKanjiReadingInfo();
