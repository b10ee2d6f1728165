#pragma once

// Vertical runs of row ends in a thinned kanji: each pass takes the right end of every row's
// first run, starts at the row whose end lies furthest left and follows rows whose ends stay
// within one column of each other, above and below. The ends taken are marked 26, so the next
// pass finds other runs.
//
//   sampleRowEnds(bitmap, points, 20000)   // an upright line: its pixels, top to bottom

#include "handwriting/imaging/Bitmap.h"
#include "util/containers/CvPoint.h"

#include <vector>

// At most 20 passes, until one adds nothing or maxPoints are written; the count written.
int sampleRowEnds(Bitmap& bitmap, std::vector<CvPoint>& points, int maxPoints);
