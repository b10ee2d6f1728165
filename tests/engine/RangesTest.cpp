/*
 * Checks two steps on ranges held as parallel arrays of starts and ends: sorting them by start,
 * and dropping those that do not follow the last one kept. Both work in place, so Split turns a
 * table's pairs into two arrays and joined turns them back for comparison.
 */
#include "engine/dict/Ranges.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;

struct Split {
    std::vector<int64_t> starts;
    std::vector<int64_t> ends;

    explicit Split(const Ranges& ranges)
    {
        for (const auto& [start, end] : ranges) {
            starts.push_back(start);
            ends.push_back(end);
        }
    }
    int count() const { return static_cast<int>(starts.size()); }
    // Takes the count as an argument because dropping ranges shortens the list but not the
    // vectors; entries past the count are leftovers. It must not exceed their size.
    Ranges joined(int count) const
    {
        Ranges result;
        for (int i = 0; i < count; ++i)
            result.emplace_back(starts[i], ends[i]);
        return result;
    }
};

} // namespace

TEST(Ranges, SortByStartKeepsPairsTogether)
{
    const struct {
        Ranges input;
        Ranges sorted;
    } cases[] = {
        { { { 7, 9 }, { 1, 3 }, { 4, 5 } }, { { 1, 3 }, { 4, 5 }, { 7, 9 } } },
        { { { 5, 9 }, { 5, 7 }, { 1, 2 } }, { { 1, 2 }, { 5, 7 }, { 5, 9 } } }, // not stable
        { { { -4, 0 }, { 1LL << 40, 1LL << 41 }, { 0, 1 } },
            { { -4, 0 }, { 0, 1 }, { 1LL << 40, 1LL << 41 } } },
        { { { 3, 4 } }, { { 3, 4 } } },
        { {}, {} },
    };
    for (const auto& c : cases) {
        Split split(c.input);
        // Each end has to move with its start. Equal starts may change places, as (5,9) and (5,7)
        // do.
        sortRanges(split.starts.data(), split.ends.data(), split.count());
        EXPECT_EQ(split.joined(split.count()), c.sorted);
    }
}

TEST(Ranges, DropUnorderedKeepsRangesThatFollowTheLastKeptOne)
{
    const struct {
        Ranges input;
        Ranges kept;
    } cases[] = {
        { { { 0, 5 }, { 3, 8 }, { 5, 9 }, { 12, 10 } }, { { 0, 5 }, { 5, 9 } } },
        { { { 0, 5 }, { 3, 8 }, { 9, 12 } }, { { 0, 5 }, { 9, 12 } } },
        // Compared with the last range kept, not the one before in the input, so that no two
        // kept ranges overlap: (4,6) lies inside (0,10).
        { { { 0, 10 }, { 2, 3 }, { 4, 6 }, { 10, 12 } }, { { 0, 10 }, { 10, 12 } } },
        { { { 9, 2 }, { 2, 4 }, { 9, 9 } }, { { 9, 2 }, { 2, 4 }, { 9, 9 } } }, // first kept as is
        { { { 1, 2 } }, { { 1, 2 } } },
    };
    for (const auto& c : cases) {
        Split split(c.input);
        // A range stays if it starts at or after the last kept end and does not end before its own
        // start. After (0,5), (3,8) goes, (5,9) stays as it only touches, and (12,10) goes for
        // running backwards.
        const int kept = dropUnorderedRanges(split.starts.data(), split.ends.data(), split.count());
        EXPECT_EQ(split.joined(kept), c.kept);
    }
    // With a count of 0 the arrays may be null.
    EXPECT_EQ(dropUnorderedRanges(nullptr, nullptr, 0), 0);
}
