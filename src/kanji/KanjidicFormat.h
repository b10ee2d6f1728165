#pragma once

// KANJIDIC lines held by dictionaries other than the kanji dictionary, as display text: the
// kanji with its readings and meanings, and its index fields as a row of labels over a row of
// values.
//
// For now the line itself stands for the readings and both rows stay empty; the kanji data's
// own entry formatting will take their place.

#include <cstdint>

// The line's index fields as a value row and a label row, each NUL-terminated in its
// capacity. True when the rows were written.
bool formatKanjidicColumns(
    const char* line, int64_t length, char* valueRow, char* labelRow, int64_t rowCapacity);

// The kanji with its readings and meanings, ending in CR, in at most capacity - 1 bytes and a
// NUL. The length written.
int64_t formatKanjidicReadings(const char* line, int64_t length, char* output, int64_t capacity);
