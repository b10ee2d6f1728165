/*
 * Orders parallel start and end arrays in place, then thins them to ranges that do not overlap;
 * sort first, or an early range standing behind a later one is dropped.
 */
#include "engine/dict/Ranges.h"

#include <utility>

void sortRanges(int64_t* starts, int64_t* ends, int count)
{
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (starts[j] < starts[i]) {
                std::swap(starts[i], starts[j]);
                std::swap(ends[i], ends[j]);
            }
        }
    }
}

int dropUnorderedRanges(int64_t* starts, int64_t* ends, int count)
{
    if (count < 1)
        return 0;
    int kept = 1;
    for (int i = 1; i < count; ++i) {
        // Compared with the last range kept, not the last one read, so a dropped range blocks
        // nothing after it.
        if (starts[i] >= ends[kept - 1] && ends[i] >= starts[i]) {
            starts[kept] = starts[i];
            ends[kept] = ends[i];
            ++kept;
        }
    }
    return kept;
}
