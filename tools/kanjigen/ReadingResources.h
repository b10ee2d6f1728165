#pragma once

// Two small resources of the kanji page's lists and reference tables:
//   kanji-reading-info   a byte per kanji number (6355): the ON count in bits 0-2, the KUN
//                        count in bits 3-6, bit 7 for a Jouyou kanji (school grades 1 to 8)
//   hiragana.txt         the kana chart the word page shows, Shift-JIS, a row a line (CR)

#include <cstdint>
#include <string>

class KanjidicSource;

// Each count is capped at its field: 生 has more KUN readings than four bits hold.
uint8_t kanjiReadingInfoByte(int onCount, int kunCount, int grade);
// The table of every kanji number below 6355; kanji the kanjidic lacks stay 0.
std::string kanjiReadingInfo(const KanjidicSource& kanjidic);
// The chart in Shift-JIS.
std::string hiraganaChart();
