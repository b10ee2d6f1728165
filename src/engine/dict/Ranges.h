#pragma once

// Byte ranges of the matches inside one result line, kept as two parallel arrays of starts
// and ends. A line carries a handful of them (at most ten), so the plain sorts here suffice.

#include <cstdint>

// Sorts the pairs by start, in place, by exchanges; not stable, so pairs with equal starts may
// change order: [5,9] [5,7] [1,2] gives [1,2] [5,7] [5,9].
void sortRanges(int64_t* starts, int64_t* ends, int count);

// Keeps the first range, then every range that starts at or after the end of the range kept
// before it and does not end before it starts; the kept pairs move to the front and their
// number is returned. [0,5] [3,8] [5,9] [12,10] keeps [0,5] [5,9]. 0 for a count below 1.
int dropUnorderedRanges(int64_t* starts, int64_t* ends, int count);
