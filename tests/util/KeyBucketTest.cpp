#include "util/containers/KeyBucket.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Orders items by their last byte, so a test can tell it is the one in use.
class LastByteComparator : public LComparator {
public:
    int Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override
    {
        return static_cast<const unsigned char*>(a)[sizeA - 1]
            - static_cast<const unsigned char*>(b)[sizeB - 1];
    }
    std::unique_ptr<LComparator> Clone() const override
    {
        return std::make_unique<LastByteComparator>();
    }
};

} // namespace

TEST(KeyBucket, OneBucketPerFirstTwoBytesMadeOnFirstUse)
{
    auto table = std::make_unique<KeyBucketTable>();
    table->comparator = std::make_unique<LastByteComparator>();
    const unsigned char ab[] = { 'a', 'b', 'z' };
    const unsigned char abToo[] = { 'a', 'b', 'c' };
    const unsigned char ba[] = { 'b', 'a' };

    LVariableArray& first = getKeyBucket(*table, ab);
    EXPECT_EQ(table->memoryUsed, static_cast<int64_t>(sizeof(LVariableArray)));
    EXPECT_EQ(&getKeyBucket(*table, abToo), &first);
    EXPECT_EQ(table->memoryUsed, static_cast<int64_t>(sizeof(LVariableArray)));
    EXPECT_NE(&getKeyBucket(*table, ba), &first);
    EXPECT_EQ(table->memoryUsed, 2 * static_cast<int64_t>(sizeof(LVariableArray)));
    EXPECT_EQ(table->buckets[0x6162].get(), &first);

    // The bucket keeps itself sorted with the table's comparator.
    first.AddItem("xz", 2);
    first.AddItem("ya", 2);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(*first.ItemPtr(1), 'y');
}

TEST(KeyBucket, TheTwoHighestKeysShareTheLastSlot)
{
    const unsigned char fffe[] = { 0xFF, 0xFE };
    const unsigned char ffff[] = { 0xFF, 0xFF };
    const unsigned char zero[] = { 0x00, 0x00 };
    EXPECT_EQ(keyBucketSlot(fffe), 0xFFFE);
    EXPECT_EQ(keyBucketSlot(ffff), 0xFFFE);
    EXPECT_EQ(keyBucketSlot(zero), 0);
    auto table = std::make_unique<KeyBucketTable>();
    EXPECT_EQ(&getKeyBucket(*table, fffe), &getKeyBucket(*table, ffff));
}

// Slots are made a first byte's 256 at a time: a slot beside a made one and a slot of a first
// byte no key reached both hold no bucket, the walk finds the made ones, and clearing takes
// every bucket away.
TEST(KeyBucket, SlotsNeverReachedHoldNoBucketUntilMadeAndClearTakesAllAway)
{
    KeyBucketSlots table;
    EXPECT_EQ(table.find(0x6162), nullptr);
    table[0x6162] = std::make_unique<LVariableArray>(nullptr, true);
    table[0xFFFE] = std::make_unique<LVariableArray>(nullptr, true);
    EXPECT_EQ(table.find(0x6162), table[0x6162].get());
    EXPECT_NE(table.find(0xFFFE), nullptr);
    for (const size_t empty : { 0x6161, 0x6163, 0x61FF, 0x6200, 0x0000, 0xFFFD })
        EXPECT_EQ(table.find(empty), nullptr) << empty;
    // The walk over made buckets, from any slot.
    struct Step {
        size_t from, next;
    };
    for (const Step& s : { Step { 0, 0x6162 }, Step { 0x6162, 0x6162 }, Step { 0x6163, 0xFFFE },
             Step { 0x6200, 0xFFFE }, Step { 0xFFFF, 0x10000 } })
        EXPECT_EQ(table.nextMade(s.from), s.next) << s.from;
    table.clear();
    EXPECT_EQ(table.find(0x6162), nullptr);
    EXPECT_EQ(table.find(0xFFFE), nullptr);
}
