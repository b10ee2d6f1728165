/*
 * Merges the newest matched range into a short sorted list and measures the bytes covered.
 * mergeMatchRange works on the caller's arrays, and ranges that only partly overlap stay separate,
 * so coveredBytes has to count their shared bytes once.
 */
#include "engine/MatchRanges.h"

#include <algorithm>
#include <array>

namespace {

// Bytes in the union of the sorted ranges.
int64_t coveredBytes(const int64_t* starts, const int64_t* ends, int count)
{
    int64_t covered = 0;
    int64_t reached = INT64_MIN; // one past the last byte counted
    for (int i = 0; i < count; ++i) {
        // Skips bytes already counted: [0,5] [4,8] gives 6, then 8 - 6 + 1 = 3, so 9 in all.
        const int64_t from = std::max(starts[i], reached);
        if (ends[i] >= from) {
            covered += ends[i] - from + 1;
            reached = ends[i] + 1;
        }
    }
    return covered;
}

} // namespace

int mergeMatchRange(int64_t* starts, int64_t* ends, int count, int64_t* coveredLength)
{
    if (count < 1 || count > kMaxMergedRanges)
        return count;
    const int64_t start = starts[count - 1];
    const int64_t end = ends[count - 1];
    const int earlier = count - 1;

    int kept = earlier;
    // The lambda takes its element by reference because the index is worked out from the element's
    // address.
    const bool absorbed = std::any_of(starts, starts + earlier, [&](const int64_t& s) {
        const auto i = &s - starts;
        return s <= start && end <= ends[i];
    });
    if (!absorbed) {
        // Built aside, since inserting in place would overwrite earlier ranges not yet read.
        std::array<int64_t, kMaxMergedRanges> keptStarts {};
        std::array<int64_t, kMaxMergedRanges> keptEnds {};
        kept = 0;
        bool placed = false;
        for (int i = 0; i < earlier; ++i) {
            if (start <= starts[i] && ends[i] <= end)
                continue; // covered by the newest
            if (!placed && start < starts[i]) {
                keptStarts[kept] = start;
                keptEnds[kept++] = end;
                placed = true;
            }
            keptStarts[kept] = starts[i];
            keptEnds[kept++] = ends[i];
        }
        // No kept range starts after the newest, so it goes last.
        if (!placed) {
            keptStarts[kept] = start;
            keptEnds[kept++] = end;
        }
        std::copy_n(keptStarts.begin(), kept, starts);
        std::copy_n(keptEnds.begin(), kept, ends);
    }
    if (coveredLength)
        *coveredLength = coveredBytes(starts, ends, kept);
    return kept;
}
