/*
 * Checks the merging of a newly found range into a list of earlier ones, held as two parallel
 * arrays of starts and ends that are changed in place. The newest range goes in last; the call
 * returns how many ranges remain and reports the positions they cover. Both ends belong to a
 * range, so (3,5) covers 3.
 */
#include "engine/dict/MatchRanges.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

} // namespace

TEST(MatchRanges, MergesTheNewestRange)
{
    // No real total is negative, so -1 still there after the call shows that covered was not
    // written, as happens when the newest range is dropped.
    constexpr int64_t kUntouched = -1;
    const struct {
        Ranges earlier;
        std::pair<int64_t, int64_t> newest;
        Ranges merged;
        // Sum over the merged ranges: (2,4) and (8,9) give 3 + 2 = 5.
        int64_t covered;
    } cases[] = {
        { {}, { 3, 5 }, { { 3, 5 } }, 3 },
        { { { 2, 4 } }, { 8, 9 }, { { 2, 4 }, { 8, 9 } }, 5 },
        { { { 8, 9 } }, { 2, 4 }, { { 2, 4 }, { 8, 9 } }, 5 },
        { { { 2, 4 }, { 8, 9 } }, { 5, 6 }, { { 2, 4 }, { 5, 6 }, { 8, 9 } }, 7 },
        // A wider newest range replaces the narrower ones it overlaps.
        { { { 0, 3 } }, { 2, 8 }, { { 2, 8 } }, 7 },
        { { { 2, 4 }, { 8, 9 } }, { 0, 5 }, { { 0, 5 }, { 8, 9 } }, 8 },
        { { { 2, 4 }, { 6, 7 } }, { 1, 9 }, { { 1, 9 } }, 9 },
        // An overlapping listed range that holds it, or is at least as wide, drops it.
        { { { 0, 9 } }, { 2, 3 }, { { 0, 9 } }, kUntouched },
        { { { 2, 9 } }, { 2, 9 }, { { 2, 9 } }, kUntouched },
        { { { 0, 5 } }, { 3, 8 }, { { 0, 5 } }, kUntouched },
        { { { 2, 4 }, { 8, 14 } }, { 4, 9 }, { { 2, 4 }, { 8, 14 } }, kUntouched },
        { { { 2, 4 }, { 8, 12 } }, { 4, 9 }, { { 4, 9 } }, 6 },
    };
    for (const auto& c : cases) {
        std::vector<int64_t> starts;
        std::vector<int64_t> ends;
        for (const auto& [s, e] : c.earlier) {
            starts.push_back(s);
            ends.push_back(e);
        }
        // The newest range has to be the last entry, whatever its start.
        starts.push_back(c.newest.first);
        ends.push_back(c.newest.second);
        int64_t covered = kUntouched;
        const int count = mergeMatchRange(
            starts.data(), ends.data(), static_cast<int>(starts.size()), &covered);
        Ranges merged;
        // The vectors keep their old size, so only the first count entries are the result.
        for (int i = 0; i < count; ++i)
            merged.emplace_back(starts[i], ends[i]);
        EXPECT_EQ(merged, c.merged) << "newest " << c.newest.first << "," << c.newest.second;
        EXPECT_EQ(covered, c.covered) << "newest " << c.newest.first << "," << c.newest.second;
    }
}

TEST(MatchRanges, SpecialCounts)
{
    int64_t starts[kMaxMergedRanges + 2] = { 5, 1 };
    int64_t ends[kMaxMergedRanges + 2] = { 7, 2 };
    int64_t covered = -1;
    EXPECT_EQ(mergeMatchRange(starts, ends, 0, &covered), 0);
    EXPECT_EQ(mergeMatchRange(starts, ends, -3, &covered), 0);
    // This count comes back as it went in, with covered left alone.
    EXPECT_EQ(mergeMatchRange(starts, ends, 11, &covered), 11);
    EXPECT_EQ(covered, -1);
    // The measuring count reports the first range alone and moves nothing.
    EXPECT_EQ(mergeMatchRange(starts, ends, kMeasureFirstRange, &covered), 1);
    // The first range is (5,7), three positions. The second starts lower, at 1, and would have
    // moved to the front in a merge.
    EXPECT_EQ(covered, 3);
    EXPECT_EQ(starts[1], 1);
}
