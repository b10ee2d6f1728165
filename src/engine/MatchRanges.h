#pragma once

// The byte ranges that the words of a query matched inside one entry line, kept sorted by
// start, each inclusive at both ends, at most ten of them.

#include <cstdint>

inline constexpr int kMaxMergedRanges = 10;

// The first count - 1 pairs are sorted ranges; pair count - 1 is the newest. When an earlier
// range covers the newest one, the newest is dropped and count - 1 comes back (an unchanged
// number of ranges means "absorbed"). Otherwise the earlier ranges that the newest covers are
// dropped and the newest moves to its sorted place; the new number of ranges comes back.
// coveredLength (may be null) receives the bytes covered by the ranges kept.
//   [2,4] [8,9] + [0,5]  ->  [0,5] [8,9], 2, covered 8
//   [2,9] + [3,4]        ->  [2,9], 1 (absorbed)
// A count outside 1..kMaxMergedRanges changes nothing and is returned as it is.
int mergeMatchRange(int64_t* starts, int64_t* ends, int count, int64_t* coveredLength);
