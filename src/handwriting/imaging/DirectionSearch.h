#pragma once

// The dominant stroke directions of a drawn kanji: for each family of parallel lines (rows,
// columns and the two diagonals) the small tilt at which one line meets the most ink.
//
//   Bitmap bitmap = ...;                         // the kanji as ink and paper
//   optimizeDirections(bitmap, 200)              // -> {0, 0, 0, 0} for an upright grid

#include "handwriting/imaging/Bitmap.h"

#include <array>

enum DirectionFamily {
    kFamilyRows = 1,
    kFamilyColumns = 2,
    kFamilyDiagonal = 3,
    kFamilyAntiDiagonal = 4
};

// The most ink pixels (grey below 127) on one of the lines 0 .. lineCount - 1 of the family,
// tilted by angle degrees about the bitmap's centre; 0 for a bitmap without pixels.
int directionScore(const Bitmap& bitmap, int family, float angle, int lineCount);

// Per family, the angle scoring best: rows and columns within +-6 degrees in half degrees,
// the diagonals within +-12 in whole degrees; 0 when nothing scores.
std::array<float, 4> optimizeDirections(const Bitmap& bitmap, int lineCount);
