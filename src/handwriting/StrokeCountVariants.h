#pragma once

// Readings of a drawing with one stroke fewer or one more, for writers whose stroke count
// differs from the stored kanji's: two consecutive strokes whose first ends where the second
// starts become one (a turn written as two strokes), and one stroke is cut at a sharp turn
// (阝 written with two strokes in one), or where it ran along the pen's way between two
// strokes. Each reading costs a little, so that a drawing matched as drawn wins.
//
//   for (const StrokeCountVariant& variant : strokeCountVariants(input))
//       KanjiData::Distance(stored, variant.record.compact, 0) + variant.cost;

#include <cstdint>
#include <vector>

#include "handwriting/KanjiData.h"

struct StrokeCountVariant {
    KanjiData record; // features computed
    int64_t cost = 0;
};

// The readings of the input record (in the frame, features computed), at most a few of each
// kind, the likeliest first. Leaves the feature work data as the input's computation left it.
std::vector<StrokeCountVariant> strokeCountVariants(const KanjiData& input);
