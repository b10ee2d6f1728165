#pragma once

// What the stroke-order generator makes of one KanjiVG drawing: its kanji data line and the
// direction letters of each stroke.
//   kvgDataLine(0x4E00, drawing)  ->  "4e00:M11,54.25c...X5.5,50.5"
//   strokeLetterGroup(a stroke going right, then down)  ->  "M"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KanjiVgStrokes.h"

// The line "<code>:<path>/<path>...X<x>,<y>;<x>,<y>..."; nothing when a path holds one of
// the line's separators (':', '/', 'X', ';') or a line end.
std::optional<std::string> kvgDataLine(char32_t code, const KanjiVgDrawing& drawing);

// The stroke as direction letters: the polyline simplified, each piece long enough to count
// turned into the nearest of the eight directions, runs of one direction kept as one letter,
// the pairs down/down-left, down/down-right, down/right and right/down as J, K, L and M. The
// first letter is a capital, the others small; a stroke without length gives "B".
std::string strokeLetterGroup(const Polyline& stroke);

// The direction step 0..7 (y down) nearest to the vector.
int nearestStrokeStep(double dx, double dy);

// The stroke-order text from records grouped by stroke count (index s - 1 for s strokes,
// 24 groups): "\r1\r" <records of 1 stroke> "\r2\r" ... each record a two-byte Shift-JIS code
// and its letters.
std::string strokeOrderText(const std::vector<std::string>& sections);
