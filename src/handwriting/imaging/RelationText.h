#pragma once

// One stroke's relations to the other strokes of its record as a line of coloured letters,
// for the stroke analyser's list:
//
//   relationText(record, 0)             // "1. D=  0  x" for a bar crossed by an upright
//   relationText(record, 0, &other, 2)  // ... " ~120 (40)": the cost against stroke 3 there
//
// Per other stroke: blank (none), x (crossing), L/R (left of, right of), U/T/V (above; after
// L; otherwise), D/C/E (below, likewise), + and - (the stroke's two sides, which also turn the
// colour red and blue for the rest of the line).

#include "handwriting/KanjiData.h"
#include "util/text/AttributedText.h"

AttributedText relationText(
    const KanjiData& record, int stroke, const KanjiData* other = nullptr, int otherStroke = 0);
