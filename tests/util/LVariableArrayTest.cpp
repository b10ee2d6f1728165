/*
 * Checks LVariableArray, whose items have their own byte lengths, by adding strings and reading
 * them back. The items share one block, with offsets telling where they begin, so inserting,
 * resizing or removing one has to shift those behind it; mixed lengths and empty strings make a
 * wrong shift visible. ProbeVariableArray adds the block's room and address, which show when the
 * block grows or moves.
 */
#include "util/containers/LVariableArray.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ProbeVariableArray : public LVariableArray {
public:
    using LVariableArray::LVariableArray;
    int32_t Allocated() const { return mDataAllocated; }
    const uint8_t* Block() const { return mItemsH.GetPtr(); }
};

using Strings = std::vector<std::string>;

void add(LVariableArray& array, std::initializer_list<std::string_view> items)
{
    for (const std::string_view item : items)
        array.AddItem(item.data(), static_cast<uint32_t>(item.size()));
}

// Items carry no terminator, so the length has to come from GetItemSize. The strings are copies
// and stay valid when the array later moves its block.
Strings items(const LVariableArray& array)
{
    Strings result;
    for (int32_t i = 1; i <= array.GetCount(); ++i) {
        const auto* bytes = reinterpret_cast<const char*>(array.ItemPtr(i));
        result.emplace_back(bytes, array.GetItemSize(i));
    }
    return result;
}

} // namespace

TEST(LVariableArray, KeepsItemsOfTheirOwnSizes)
{
    LVariableArray array;
    add(array, { "kanji", "", "a", "reading" });
    EXPECT_EQ(items(array), (Strings { "kanji", "", "a", "reading" }));
    EXPECT_EQ(array.GetItemSize(LVariableArray::kLastIndex), 7u);
    // A wrong index gives 0, the same as the empty item at 2, so a size of 0 does not tell whether
    // an item exists.
    EXPECT_EQ(array.GetItemSize(0), 0u);
    EXPECT_EQ(array.GetItemSize(5), 0u);

    char out[16] = {};
    uint32_t size = 3;
    ASSERT_TRUE(array.GetItemBytes(4, out, size));
    EXPECT_EQ(std::string(out, size), "rea");
    ASSERT_TRUE(array.GetItem(1, out));
    EXPECT_EQ(std::string(out, 5), "kanji");
}

TEST(LVariableArray, KeepSortedOrdersBytewiseWithPrefixesFirst)
{
    LVariableArray array(nullptr, true);
    add(array, { "abc", "b", "ab", "", "abc", "\xE3\x81\x82" });
    EXPECT_EQ(items(array), (Strings { "", "ab", "abc", "abc", "b", "\xE3\x81\x82" }));
    EXPECT_EQ(array.FindIndex("b", 1), 5);
    EXPECT_EQ(array.FindIndex("abcd", 4), 0);
    // The order is an empty item, ab, abc, abc, b: abcd comes behind both copies of its prefix
    // abc, so its place is 5, that of b.
    EXPECT_EQ(array.FindInsertIndex("abcd", 4), 5);
}

TEST(LVariableArray, InsertingAndRemovingShiftTheItemsBehind)
{
    LVariableArray array;
    add(array, { "one", "two", "three", "four", "five", "six" });
    EXPECT_EQ(array.InsertItems(2, 2, "xy", 2), 2);
    EXPECT_EQ(array.InsertItems(1, 0, "first", 5), 1);
    EXPECT_EQ(items(array),
        (Strings { "first", "one", "xy", "xy", "two", "three", "four", "five", "six" }));

    array.RemoveItems(3, 3);
    EXPECT_EQ(items(array), (Strings { "first", "one", "three", "four", "five", "six" }));
    // Index 5 of 6 leaves two items to remove, so the count of 5 is cut to 2.
    array.RemoveItems(5, array.GetCount() - 1);
    EXPECT_EQ(items(array), (Strings { "first", "one", "three", "four" }));

    char out[16] = {};
    uint32_t size = sizeof out;
    ASSERT_TRUE(array.PopLastItemBytes(out, size));
    EXPECT_EQ(std::string(out, size), "four");
    array.RemoveItemsAfter(0);
    EXPECT_EQ(array.GetCount(), 0);
    // Adding after emptying shows that the offsets start over as well.
    add(array, { "again" });
    EXPECT_EQ(items(array), (Strings { "again" }));
}

TEST(LVariableArray, ReplacingSwappingAndMovingResizeThePlaces)
{
    LVariableArray array;
    add(array, { "a", "bbbb", "cc", "" });
    // Growing bbbb to 11 bytes moves cc back by 7; shrinking that item to 1 byte then moves cc
    // forward by 10. The empty item at the end has no bytes but must keep its place in the order.
    EXPECT_EQ(array.SetItems(1, 2, "longer text", 11), 2);
    EXPECT_EQ(items(array), (Strings { "a", "longer text", "cc", "" }));
    EXPECT_EQ(array.SetItems(1, 2, "s", 1), 2);
    EXPECT_EQ(items(array), (Strings { "a", "s", "cc", "" }));

    array.SwapItems(1, 3);
    EXPECT_EQ(items(array), (Strings { "cc", "s", "a", "" }));
    array.SwapItems(4, 1);
    EXPECT_EQ(items(array), (Strings { "", "s", "a", "cc" }));
    array.MoveItem(4, 1);
    EXPECT_EQ(items(array), (Strings { "cc", "", "s", "a" }));
    array.MoveItem(1, 3);
    EXPECT_EQ(items(array), (Strings { "", "s", "cc", "a" }));
}

TEST(LVariableArray, SortOrdersItemsAsUnsignedBytes)
{
    std::mt19937 random(11);
    for (const int count : { 2, 10, 300 }) {
        LVariableArray array;
        Strings expected;
        for (int i = 0; i < count; ++i) {
            // Lengths of 0 to 5 over three byte values make duplicates and prefixes likely.
            // std::string also compares its chars as unsigned bytes, so 0xFF goes last in both and
            // std::sort can be the reference.
            std::string item(random() % 6, '\0');
            for (char& c : item)
                c = static_cast<char>("ab\xFF"[random() % 3]);
            expected.push_back(item);
            array.AddItem(item.data(), static_cast<uint32_t>(item.size()));
        }
        array.Sort();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(items(array), expected) << count << " items";
        EXPECT_TRUE(array.IsSorted());
    }

    LVariableArray one;
    add(one, { "only" });
    one.Sort();
    EXPECT_FALSE(one.IsSorted()); // nothing to sort, and the flag stays as it was
}

TEST(LVariableArray, AddsWithinTheReservedRoomNeverMoveTheBlock)
{
    ProbeVariableArray array;
    array.Reserve(10, 100);
    EXPECT_EQ(array.Allocated(), 100);
    const uint8_t* block = array.Block();
    add(array, { "abc", "defgh" });
    EXPECT_EQ(array.Allocated(), 100);
    EXPECT_EQ(array.Block(), block);
    array.RemoveItems(1, 1);
    // The 3 bytes of abc leave the block, 100 - 3 = 97, which keeps 92 spare bytes behind the 5 of
    // defgh.
    EXPECT_EQ(array.Allocated(), 97); // the spare room stays as it was
    EXPECT_EQ(items(array), (Strings { "defgh" }));

    // A loader's pattern: reserve for every item, then add them one by one.
    ProbeVariableArray loaded;
    const std::string item(2000, 'x');
    loaded.Reserve(3000, 3000 * 2000);
    block = loaded.Block();
    for (int i = 0; i < 3000; ++i)
        loaded.AddItem(item.data(), static_cast<uint32_t>(item.size()));
    EXPECT_EQ(loaded.Block(), block);
    EXPECT_EQ(loaded.Allocated(), 3000 * 2000);
    EXPECT_EQ(loaded.GetItemSize(3000), 2000u);
}

TEST(LVariableArray, GrowthPastTheReservedRoomIsGeometric)
{
    ProbeVariableArray array;
    std::vector<int32_t> sizes { array.Allocated() };
    for (int i = 0; i < 10000; ++i) {
        array.AddItem("item", 4);
        if (array.Allocated() != sizes.back())
            sizes.push_back(array.Allocated());
    }
    // Doubling from 4 bytes, for example, would reach 65,536 in 14 steps, which meets the three
    // limits: at most 20 sizes, at least the 40,000 bytes stored, and less than twice that.
    EXPECT_LE(sizes.size(), 20u); // one growth per item would make 10,000
    EXPECT_GE(array.Allocated(), 40000);
    EXPECT_LT(array.Allocated(), 2 * 40000);
    EXPECT_EQ(items(array).back(), "item");
}

TEST(LVariableArray, AssignmentCopiesTheOffsetsToo)
{
    LVariableArray source(nullptr, true);
    add(source, { "pear", "fig", "apple" });
    LVariableArray target;
    add(target, { "old" });
    // The target also takes over keeping itself sorted, as kiwi lands between fig and pear. The
    // banana added to the source afterwards must not show up in the copy.
    target = source;
    add(source, { "banana" });
    EXPECT_EQ(items(target), (Strings { "apple", "fig", "pear" }));
    add(target, { "kiwi" });
    EXPECT_EQ(items(target), (Strings { "apple", "fig", "kiwi", "pear" }));

    LVariableArray empty;
    target = empty;
    EXPECT_EQ(target.GetCount(), 0);
    add(target, { "x" });
    EXPECT_EQ(items(target), (Strings { "x" }));
}
