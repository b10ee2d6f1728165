#pragma once

// The words that show a kanji in use, below its entry on the kanji page: the user
// dictionary's rows holding it, and the example words holding it among their first three
// characters, those beginning with it first.
//
//   appendKanjiExamples(kanji of 時, output)
//   // "\r" "UserDict\r" <rows>   (the heading only when a row holds 時)
//   // "Examples\r" "◆　時間 [じかん] ...\r" "◆　時計 [とけい] ...\r" "◆　一時 [いちじ] ..."
//
// The example-words file is Shift-JIS EDICT lines (kanjiSamples.txt); a file whose path holds
// "-ru." is plain UTF-8 lines, shown as they stand.

#include <cstdint>
#include <string>

#include "engine/dict/SearchSettings.h"

class CStyleTextHandler;

// Appends a CR, the kanji's user-dictionary rows under "UserDict" and its example words from
// kanjiSamplesFilePath() under "Examples"; a heading without rows is left out. The kanji is in
// style 2, the rest in style 1. Nothing for a number outside the loaded kanji. 0.
int32_t appendKanjiExamples(int32_t kanji, CStyleTextHandler& output,
    const SearchSettings& settings = currentSearchSettings());

// As appendKanjiExamples with the example words of the file at the path; the first CR is in
// the table style breakStyle.
int32_t appendKanjiExamplesFrom(const std::string& path, int32_t kanji, CStyleTextHandler& output,
    const SearchSettings& settings, int breakStyle = 1);
