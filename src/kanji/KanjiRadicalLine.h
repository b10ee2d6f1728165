#pragma once

// A radical as one line of the kanji page: its character, numbers, stroke count and reading.
//
//   AppendRadicalLine(0, 4, output)   // "Radical (二): #7 (1), 2 strokes, reading: に"

#include <cstdint>
#include <string>

#include "util/containers/Rect.h"

class CStyleTextHandler;

// The radical (1..214): its cell in the component picture into rect, its reading (Shift-JIS)
// into reading, and the number of components that are forms of it; -1, with nothing filled,
// outside 1..214 or without the radical tables.
int16_t RadicalInfo(int32_t radical, Rect* rect, std::string& reading);

// Appends the radical line in style 1. Mode 2 (and 0): n is a component index and the line is
// that of its radical, with the component's stroke count; mode 3: n is a radical number
// 1..214; mode 4: n is a kanji number and the line is that of its radical. Nothing for another
// mode, a negative n, or a number that leads to no kanji.
void AppendRadicalLine(int64_t n, int16_t mode, CStyleTextHandler& output);
