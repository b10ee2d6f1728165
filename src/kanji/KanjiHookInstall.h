#pragma once

// Gives the engine the loaded kanji tables: installs the KanjiIndexService (the kanji number
// of a Shift-JIS code, the grade of each kanji) and fills the Unicode code of each kanji.
// Until then, and again after removeKanjiHooks, the engine sees no kanji numbers and no grades.

#include <cstdint>

void installKanjiHooks(int32_t kanjiCount);
void removeKanjiHooks();
