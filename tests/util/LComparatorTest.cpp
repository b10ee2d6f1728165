/*
 * Checks the comparators that order the arrays' items: the byte functions, the base LComparator,
 * and LLongComparator for signed 32-bit integers. Calls take pointers with byte sizes, and the
 * sign of the result carries the order. The shared instances are global state, so the last test,
 * which deletes one, also asks for its replacement.
 */
#include "util/containers/LComparator.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareText(std::string_view a, std::string_view b)
{
    return compareBytesThenLength(
        a.data(), b.data(), static_cast<uint32_t>(a.size()), static_cast<uint32_t>(b.size()));
}

} // namespace

TEST(CompareBytesThenLength, OrdersBytesUnsignedThenShorterFirst)
{
    struct Case {
        std::string_view a, b;
        int expected;
    };
    // The result is a difference, not just a sign: lengths 5 and 2 give 3, and 0xFF - 0x01 gives
    // 254, where signed bytes would give -2.
    const Case cases[] = {
        { "ab", "abc", -1 }, // a prefix sorts first, by the length difference
        { "abcde", "ab", 3 },
        { "abd", "abc", 1 },
        { "\xFF", "\x01", 254 }, // bytes are unsigned
        { "", "a", -1 },
        { "same", "same", 0 },
        { "", "", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareText(c.a, c.b), c.expected) << c.a << " vs " << c.b;

    EXPECT_EQ(compareByteBlocks("abX", "abY", 2), 0);
    EXPECT_EQ(compareByteBlocks("\x80", "\x7F", 1), 1);
    EXPECT_EQ(compareByteBlocks(nullptr, nullptr, 0), 0);
}

TEST(LComparator, BaseKeySearchNeverMatches)
{
    const LComparator comparator;
    const char item[] = "key";
    // Item and key are the very same bytes, and still the answer is 1: matching a key needs an
    // override.
    EXPECT_EQ(comparator.CompareToKey(item, 3, item), 1);
    EXPECT_FALSE(comparator.IsEqualToKey(item, 3, item));
    EXPECT_TRUE(comparator.IsEqualTo("ab", "ab", 2, 2));
    EXPECT_FALSE(comparator.IsEqualTo("ab", "abc", 2, 3));
}

// Plain subtraction would fail here: kMin - 1 wraps to kMax, a positive value that would put the
// smallest number last. Just the sign is compared in the table, since some true differences do not
// fit in an int.
TEST(LLongComparator, OrdersSignedValuesEvenWhenTheirDifferenceOverflows)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t a, b;
        int expectedSign;
    };
    const Case cases[] = {
        { -5, 3, -1 },
        { 3, -5, 1 },
        { 7, 7, 0 },
        // first - second wraps in 32 bits for these pairs
        { kMin, 1, -1 },
        { kMax, -1, 1 },
        { kMin, kMax, -1 },
        { kMax, kMin, 1 },
    };
    const LLongComparator comparator;
    for (const Case& c : cases) {
        EXPECT_EQ(sign(comparator.Compare(&c.a, &c.b, 4, 4)), c.expectedSign)
            << c.a << " vs " << c.b;
        EXPECT_EQ(comparator.IsEqualTo(&c.a, &c.b, 4, 4), c.expectedSign == 0);
    }
    const int32_t seven = 7, three = 3;
    EXPECT_EQ(comparator.Compare(&seven, &three, 4, 4), 4); // the difference when it fits
}

TEST(LComparator, ClonesKeepTheirClass)
{
    const LLongComparator longComparator;
    const auto longClone = longComparator.Clone();
    EXPECT_NE(dynamic_cast<LLongComparator*>(longClone.get()), nullptr);

    const LComparator plain;
    const auto plainClone = plain.Clone();
    // A failed cast and a null clone look the same here, so the next check rules out the null.
    EXPECT_EQ(dynamic_cast<LLongComparator*>(plainClone.get()), nullptr);
    EXPECT_NE(plainClone, nullptr);
}

TEST(LComparator, SharedInstancesLiveUntilSomeoneDestroysThem)
{
    EXPECT_EQ(LComparator::GetShared(), LComparator::GetShared());
    EXPECT_EQ(LLongComparator::GetShared(), LLongComparator::GetShared());
    EXPECT_NE(static_cast<LComparator*>(LLongComparator::GetShared()), LComparator::GetShared());

    // Destroying a shared instance forgets it, so the next caller gets a live one.
    delete LLongComparator::GetShared();
    const int32_t one = 1, two = 2;
    // Using the new instance is the real test; comparing addresses would prove nothing, as it may
    // land where the old one was.
    EXPECT_LT(LLongComparator::GetShared()->Compare(&one, &two, 4, 4), 0);
}
