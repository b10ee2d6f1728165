/*
 * Checks a set of 32-bit integers: first with extreme values and clearing, then by giving it the
 * same inserts as a std::set and comparing the answers.
 */
#include "util/containers/Int32Set.h"

#include <climits>
#include <random>
#include <set>

#include <gtest/gtest.h>

TEST(Int32Set, InsertAnswersWhetherTheValueIsNewWhateverTheValue)
{
    Int32Set set;
    EXPECT_FALSE(set.Contains(0));
    // Zero, -1 and both limits must be ordinary members, so none of them can be mistaken for an
    // empty place.
    for (const int32_t value : { 0, -1, INT32_MIN, INT32_MAX, 480 }) {
        EXPECT_TRUE(set.Insert(value)) << value;
        EXPECT_FALSE(set.Insert(value)) << value;
        EXPECT_TRUE(set.Contains(value)) << value;
    }
    EXPECT_EQ(set.Size(), 5);
    set.Clear();
    EXPECT_EQ(set.Size(), 0);
    EXPECT_FALSE(set.Contains(INT32_MIN));
    EXPECT_FALSE(set.Contains(480));
    EXPECT_TRUE(set.Insert(480));
}

// Growing through many rehashes, with values that share their low bits, keeps every answer.
TEST(Int32Set, AgreesWithAnOrderedSetThroughGrowth)
{
    Int32Set set;
    std::set<int32_t> expected;
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Multiples of 65536 have 16 zero low bits, and the largest, 4999 * 65536 = 327614464,
        // still fits in int32_t. With 20000 draws from 5000 values, many inserts are repeats.
        const auto value = static_cast<int32_t>(random() % 5000) * 65536;
        EXPECT_EQ(set.Insert(value), expected.insert(value).second);
    }
    EXPECT_EQ(set.Size(), static_cast<int64_t>(expected.size()));
    for (int32_t value = 0; value < 5000; ++value)
        EXPECT_EQ(set.Contains(value * 65536), expected.count(value * 65536) == 1);
}
