/*
 * Checks that randomInRange turns one std::rand() value per call into a number between low and
 * high, both included. The tests record the values that follow seedRandom(), seed again, and
 * compute the expected result from the same values in step, so an extra std::rand() call in
 * between would shift every comparison.
 */
#include "util/process/RandomNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The rand() values that follow seedRandom().
std::vector<int64_t> seededValues(int count)
{
    seedRandom();
    std::vector<int64_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(std::rand());
    return values;
}

} // namespace

TEST(RandomNumbers, RangesOfFewerThanTwoNumbersAnswerLowAndStillUseUpAValue)
{
    const std::vector<int64_t> values = seededValues(3);
    seedRandom();
    EXPECT_EQ(randomInRange(5, 5), 5);
    EXPECT_EQ(randomInRange(7, 3), 7);
    // The two calls above used up values[0] and values[1], although their ranges left nothing to
    // choose.
    EXPECT_EQ(std::rand(), values[2]);
}

TEST(RandomNumbers, SeededSequencesRepeatAndScaleTheValueIntoTheRange)
{
    const std::vector<int64_t> values = seededValues(50);
    seedRandom();
    for (const int64_t r : values) {
        const int64_t value = randomInRange(1, 6);
        // With r = 1000000000, r * 6 / 2147483647 is 2 after truncation, so the result is 3.
        EXPECT_EQ(value, 1 + r * 6 / 2147483647);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
    }
    seedRandom();
    for (const int64_t r : values)
        EXPECT_EQ(randomInRange(-1000, 1000), -1000 + r * 2001 / 2147483647);
}

TEST(RandomNumbers, RangesWiderThanThirtyTwoBitsDoNotOverflow)
{
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t low;
        int64_t high;
    } ranges[] = { { 0, int64_t(1) << 40 }, { -(int64_t(1) << 62), int64_t(1) << 62 },
        { kMin, kMax }, { kMin, 0 }, { 0, kMax } };
    for (const auto& range : ranges) {
        const std::vector<int64_t> values = seededValues(20);
        seedRandom();
        for (const int64_t r : values) {
            const int64_t value = randomInRange(range.low, range.high);
            EXPECT_GE(value, range.low);
            EXPECT_LE(value, range.high);
            // From kMin to kMax the count is 2 to the 64th, too large for int64_t, so it is
            // computed in long double. The tolerance grows with it, but stays at 2 for the range
            // up to 2 to the 40th.
            const long double count = static_cast<long double>(range.high) - range.low + 1;
            const long double expected = range.low + r * count / 2147483647.0L;
            EXPECT_LE(std::fabs(static_cast<long double>(value) - expected),
                std::max(2.0L, count * 1e-15L))
                << range.low << ".." << range.high << " r " << r;
        }
    }
}
