#pragma once

// The built-in grapheme table: for a grapheme (kanji component) number, where a grapheme of
// that kind sits in a kanji (its area code), which kanji's strokes supply it, which of that
// kanji's strokes they are, and a glyph for it. Rows are ordered by stroke count; a number
// that occurs twice (40, 129) is found at its first row.
//
//   findGraphemeArea(205).nKanji == 1685   // area 1 (left), strokes 6..7 of kanji 1685
//   findGraphemeArea(300).grID == -1       // the "none" entry

#include <span>

#include "handwriting/StrokeContext.h"

// Area codes of GraphemeDescr::grType: the part of the drawing area a grapheme occupies.
enum GraphemeArea : int16_t {
    kGraphemeLeft = 1,
    kGraphemeRight = 2,
    kGraphemeLeftOrRight = 3, // by the pen position
    kGraphemeTop = 4,
    kGraphemeBottom = 8,
    kGraphemeWhole = 16, // nearly the whole area
    // 7 and 255 have no fixed part: a square around the pen position.
};

// The table's rows, without the end row.
std::span<const GraphemeDescr> graphemeTable();

// The first row whose grID is the number; the "none" entry (grID -1, the rest 0) when none.
GraphemeDescr findGraphemeArea(int grapheme);
