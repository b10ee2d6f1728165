#pragma once

#include <cstdint>

// Line counts of an EDICT file for the information sheet.
struct EdictStatistics {
    int64_t fileLength = 0;
    int32_t entries = 0;
    int32_t kanjiLines = 0;
    int32_t hiraganaLines = 0;
    int32_t katakanaLines = 0;
    int32_t otherLines = 0;
    int32_t kanji1 = 0;
    int32_t kanji2 = 0;
    int32_t kanji3 = 0;
    int32_t kanji4 = 0;
    int32_t kanjiMore = 0; // the first kanji has no kanji number
    int32_t level1 = 0;
    int32_t level2 = 0;
    int32_t level3 = 0;
    int32_t level4 = 0;
    int32_t level5 = 0;
    int32_t levelN = 0;
};
