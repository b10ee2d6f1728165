#pragma once

// A stroke follower guided by direction: from the first ink pixel it looks three pixels ahead
// to choose a direction, then walks column by column (or row by row) the way the stroke runs,
// bridging small sideways steps. Followed pixels are marked 25, look-ahead pixels 26 or 31.
//
//   BmPointStorage strokes = traceAllStrokes(bitmap);   // a flat line: one polyline

#include "handwriting/imaging/Bitmap.h"
#include "handwriting/imaging/PointStorage.h"

// Every stroke found, each followed by (-3, -3); a record's tag is the direction (0 east,
// counter-clockwise) in which its point was reached, 0 for starts, gaps and separators.
BmPointStorage traceAllStrokes(Bitmap& bitmap);
