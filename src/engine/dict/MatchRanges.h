#pragma once

// The byte ranges that the words of a query matched inside one entry, kept sorted by start,
// each inclusive at both ends, never overlapping, at most ten of them.

#include <cstdint>

inline constexpr int kMaxMergedRanges = 10;
// The count that asks mergeMatchRange only for the length of the first range.
inline constexpr int kMeasureFirstRange = 99;

// The first count - 1 pairs are the sorted ranges; pair count - 1 is the newest. Where the
// newest overlaps a listed range that contains it or is at least as wide, the newest is
// dropped and count - 1 comes back ("absorbed"; coveredLength untouched). Otherwise the listed
// ranges it overlaps are dropped, it takes its place in start order, the new number of ranges
// comes back and coveredLength (may be null) receives the bytes of the ranges kept.
//   [0,3] + [2,8]        ->  [2,8], 1, covered 7
//   [0,9] + [2,3]        ->  [0,9], 1 (absorbed)
//   [2,4] [8,9] + [0,5]  ->  [0,5] [8,9], 2, covered 8
// kMeasureFirstRange: covered = the first range's length, result 1. A count below 1 gives 0;
// one above kMaxMergedRanges changes nothing and is returned as it is.
int mergeMatchRange(int64_t* starts, int64_t* ends, int count, int64_t* coveredLength);
