/*
 * Merges the newest range into a sorted list in two passes. The first only compares, so a newest
 * range that is absorbed leaves the caller's arrays untouched. The second builds the new list in
 * local arrays and copies it back.
 */
#include "engine/dict/MatchRanges.h"

#include <algorithm>
#include <array>

int mergeMatchRange(int64_t* starts, int64_t* ends, int count, int64_t* coveredLength)
{
    if (count < 1)
        return 0;
    // Tested before the limit below, which 99 would also exceed.
    if (count == kMeasureFirstRange) {
        if (coveredLength)
            *coveredLength = ends[0] - starts[0] + 1;
        return 1;
    }
    if (count > kMaxMergedRanges)
        return count;
    const int64_t start = starts[count - 1];
    const int64_t end = ends[count - 1];
    const int earlier = count - 1;

    std::array<bool, kMaxMergedRanges> overlapped {};
    int insertAt = 0;
    for (int i = 0; i < earlier; ++i) {
        if (ends[i] < start) {
            // The newest goes after the last range that ends before it starts.
            insertAt = i + 1;
            continue;
        }
        if (starts[i] > end)
            continue;
        const bool contains = starts[i] <= start && end <= ends[i];
        // Equal widths favour the listed range: [0,3] + [2,5] keeps [0,3].
        if (contains || ends[i] - starts[i] >= end - start)
            return earlier;
        overlapped[static_cast<size_t>(i)] = true;
    }

    std::array<int64_t, kMaxMergedRanges> keptStarts {};
    std::array<int64_t, kMaxMergedRanges> keptEnds {};
    int kept = 0;
    auto keep = [&](int64_t s, int64_t e) {
        keptStarts[static_cast<size_t>(kept)] = s;
        keptEnds[static_cast<size_t>(kept)] = e;
        ++kept;
    };
    for (int i = 0; i < earlier; ++i) {
        if (i == insertAt)
            keep(start, end);
        if (!overlapped[static_cast<size_t>(i)])
            keep(starts[i], ends[i]);
    }
    // The loop stops before this index, so a newest range that belongs last, or is the only one,
    // is added here.
    if (insertAt == earlier)
        keep(start, end);
    std::copy_n(keptStarts.begin(), kept, starts);
    std::copy_n(keptEnds.begin(), kept, ends);
    if (coveredLength) {
        int64_t covered = 0;
        for (int i = 0; i < kept; ++i)
            covered += ends[i] - starts[i] + 1;
        *coveredLength = covered;
    }
    return kept;
}
