#pragma once

// Fills the engine's kanji hooks from the loaded kanji tables: the kanji number of a
// Shift-JIS code (kanjiIndexOfSjisCode), the grade and the Unicode code of each kanji. Until
// then, and again after removeKanjiHooks, the engine sees no kanji numbers and no grades.

#include <cstdint>

void installKanjiHooks(int32_t kanjiCount);
void removeKanjiHooks();
