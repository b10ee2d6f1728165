#pragma once

// The analysis steps and listings the diagnostic views show that no recogniser step needs:
// segment set listings, contour-peeling thinning, the 3 x 3 pattern census and the line width
// of a drawn kanji.
//
//   thinByPeeling(bitmap);              // the skeleton as pixels of value 4
//   describeSegmentSetShort(set)        // -> "Segms= 3  H-V-D-D   [1 2 0 0]  nods= 0 ..."

#include "handwriting/imaging/Bitmap.h"
#include "handwriting/imaging/StrokeSegment.h"

#include <string>

std::string describeSegment(const StrokeSegment& segment);
std::string describeSegmentSet(const KanjiSegments& set);
std::string describeSegmentSetShort(const KanjiSegments& set);

inline constexpr uint8_t kPeeledSkeleton = 4;
// Peels traced boundaries off the ink (value 1) until none is left, at most 1000 rounds.
void thinByPeeling(Bitmap& bitmap);

// Census of the 8-neighbour patterns of the non-paper pixels: result marks the neighbours of
// pixels with more than two of them (neighbour count + 8); the listing shows every pattern
// seen more than nine times.
std::string censusPatterns(const Bitmap& thinned, Bitmap& result);

// The most frequent run length of ink along rows (or columns), times 1.6, truncated.
int dominantRunWidth(const Bitmap& bitmap, bool alongRows);
