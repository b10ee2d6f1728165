#include "engine/MatchRanges.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

} // namespace

TEST(MatchRanges, MergesTheNewestRange)
{
    const struct {
        Ranges earlier;
        std::pair<int64_t, int64_t> newest;
        Ranges merged;
        int64_t covered;
    } cases[] = {
        { {}, { 3, 5 }, { { 3, 5 } }, 3 },
        { { { 2, 4 } }, { 8, 9 }, { { 2, 4 }, { 8, 9 } }, 5 },
        { { { 8, 9 } }, { 2, 4 }, { { 2, 4 }, { 8, 9 } }, 5 },
        // Covering earlier ranges drops them.
        { { { 2, 4 }, { 8, 9 } }, { 0, 5 }, { { 0, 5 }, { 8, 9 } }, 8 },
        { { { 2, 4 }, { 6, 7 } }, { 1, 9 }, { { 1, 9 } }, 9 },
        // Covered by an earlier range: absorbed, the count stays.
        { { { 2, 9 } }, { 3, 4 }, { { 2, 9 } }, 8 },
        { { { 2, 9 } }, { 2, 9 }, { { 2, 9 } }, 8 },
        // Overlapping without covering: both stay, counted once.
        { { { 2, 5 } }, { 4, 8 }, { { 2, 5 }, { 4, 8 } }, 7 },
    };
    for (const auto& c : cases) {
        std::vector<int64_t> starts;
        std::vector<int64_t> ends;
        for (const auto& [s, e] : c.earlier) {
            starts.push_back(s);
            ends.push_back(e);
        }
        starts.push_back(c.newest.first);
        ends.push_back(c.newest.second);
        int64_t covered = -1;
        const int count = mergeMatchRange(
            starts.data(), ends.data(), static_cast<int>(starts.size()), &covered);
        Ranges merged;
        for (int i = 0; i < count; ++i)
            merged.emplace_back(starts[i], ends[i]);
        EXPECT_EQ(merged, c.merged) << "newest " << c.newest.first << "," << c.newest.second;
        EXPECT_EQ(covered, c.covered);
    }
}

TEST(MatchRanges, CountsOutsideTheRangeChangeNothing)
{
    int64_t starts[12] = { 5 };
    int64_t ends[12] = { 7 };
    int64_t covered = -1;
    EXPECT_EQ(mergeMatchRange(starts, ends, 0, &covered), 0);
    EXPECT_EQ(mergeMatchRange(starts, ends, 11, &covered), 11);
    EXPECT_EQ(covered, -1);
    EXPECT_EQ(starts[0], 5);
}
