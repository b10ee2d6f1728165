/*
 * Checks LArray, an array of fixed-size items numbered from 1, by filling small arrays and
 * comparing what can be read back. Items go in through AddItem, AddItems or InsertItems, and the
 * helpers turn the contents into a vector. Two modes matter throughout: a plain array appends and
 * then counts as unsorted, while a kept-sorted one asks its comparator where a new item belongs.
 * Changes refused on a locked array print a message, so those tests capture standard output around
 * the call.
 */
#include "util/containers/LArray.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Exposes what tests check beyond the public interface: the block's room and the comparator.
class ProbeArray : public LArray {
public:
    using LArray::LArray;
    int32_t Allocated() const { return mDataAllocated; }
    const LComparator* Comparator() const { return &GetComparator(); }
    bool OwnsIt() const { return OwnsComparator(); }
};

// The mode decides the outcome: with keepSorted the list may come in any order and ends up sorted,
// without it the array counts as unsorted even after a single value. Size 0 is enough because the
// items have a fixed size.
std::unique_ptr<LArray> intArray(std::initializer_list<int32_t> values, bool keepSorted = false)
{
    auto array = std::make_unique<LArray>(4, nullptr, keepSorted);
    for (const int32_t value : values)
        array->AddItem(&value, 0);
    return array;
}

// Needs an array of 4-byte items: GetItem writes a whole item into its vector slot, so a larger
// item size would overrun it. Indexes start at 1, hence the shift by one.
std::vector<int32_t> values(const LArray& array)
{
    std::vector<int32_t> result(array.GetCount());
    for (int32_t i = 1; i <= array.GetCount(); ++i)
        array.GetItem(i, &result[i - 1]);
    return result;
}

using Ints = std::vector<int32_t>;

// 8-byte items {key, tag} ordered by key alone, so equal keys stay tellable apart; the key
// search matches an int32 key.
struct Tagged {
    // Must stay the first member: one test passes a bare int32_t to FindIndex where an item is
    // expected, which works because Compare reads just these leading four bytes.
    int32_t key;
    int32_t tag;
};

class KeyComparator : public LComparator {
public:
    int Compare(const void* a, const void* b, uint32_t, uint32_t) const override
    {
        return static_cast<const Tagged*>(a)->key - static_cast<const Tagged*>(b)->key;
    }
    int CompareToKey(const void* item, uint32_t, const void* key) const override
    {
        return static_cast<const Tagged*>(item)->key - *static_cast<const int32_t*>(key);
    }
    std::unique_ptr<LComparator> Clone() const override
    {
        return std::make_unique<KeyComparator>();
    }
};

class DescendingComparator : public LLongComparator {
public:
    int Compare(const void* a, const void* b, uint32_t sa, uint32_t sb) const override
    {
        // Swapping the operands together with their sizes reverses the order: for 1 and 3 the base
        // compares 3 with 1, returns 2, and so 1 sorts behind 3.
        return LLongComparator::Compare(b, a, sb, sa);
    }
    // Assigning an array clones an owned comparator, so this has to return its own class; the
    // inherited version would turn a copied descending array into an ascending one.
    std::unique_ptr<LComparator> Clone() const override
    {
        return std::make_unique<DescendingComparator>();
    }
};

std::vector<int32_t> tags(const LArray& array)
{
    std::vector<int32_t> result;
    for (int32_t i = 1; i <= array.GetCount(); ++i) {
        Tagged item {};
        array.GetItem(i, &item);
        result.push_back(item.tag);
    }
    return result;
}

} // namespace

// An empty array counts as sorted, so FindInsertIndex names a definite place, 1, instead of
// kLastIndex. A miss is reported as 0, which cannot be mistaken for an item.
TEST(LArray, NewArrayIsSortedAndAnswersEmpty)
{
    LArray array(4, nullptr, false);
    const int32_t value = 1;
    int32_t out = 0;
    EXPECT_TRUE(array.IsSorted());
    EXPECT_EQ(array.FindIndex(&value, 0), 0);
    EXPECT_EQ(array.FindIndexOfKey(&value), 0);
    EXPECT_EQ(array.FindInsertIndex(&value, 0), 1);
    EXPECT_FALSE(array.PopLastItem(&out));
    EXPECT_FALSE(array.GetItem(1, &out));
    EXPECT_FALSE(array.GetItem(LArray::kLastIndex, &out));
}

// The flag records how items arrived, not their actual order. FindInsertIndex therefore answers
// kLastIndex for 2, though a bisection of 1, 2, 3 would give 2.
TEST(LArray, AppendingMarksUnsortedAndSearchesWalk)
{
    auto array = intArray({ 1, 2, 3 }); // in order, yet appended
    EXPECT_FALSE(array->IsSorted());
    const int32_t four = 4, two = 2;
    EXPECT_EQ(array->FindInsertIndex(&two, 0), LArray::kLastIndex);

    EXPECT_EQ(array->FindIndex(&two, 0), 2);
    EXPECT_EQ(array->GetFoundIndex(), 2);
    EXPECT_EQ(array->FindIndex(&four, 0), 0);
    EXPECT_EQ(array->GetFoundIndex(), 4); // one past the last item walked
}

TEST(LArray, LastIndexNamesTheLastItemAndZeroNamesNone)
{
    auto array = intArray({ 10, 20, 30 });
    int32_t out = 0;
    ASSERT_TRUE(array->GetItem(LArray::kLastIndex, &out));
    EXPECT_EQ(out, 30);
    EXPECT_FALSE(array->GetItem(0, &out));
    EXPECT_FALSE(array->GetItem(4, &out));
    EXPECT_FALSE(array->GetItem(-1, &out));

    array->RemoveItems(1, 0);
    EXPECT_EQ(values(*array), (Ints { 10, 20, 30 }));
    array->RemoveItems(1, LArray::kLastIndex);
    EXPECT_EQ(values(*array), (Ints { 10, 20 }));
}

// From 1, 2: index 0 is raised to 1, giving 0, 1, 2; index 99 is cut to 4, one past the end,
// giving 0, 1, 2, 9, 9; the 5 then goes in at 3. The result is the index really used, or 0 when
// nothing is inserted.
TEST(LArray, InsertItemsClampsTheIndexAndRepeatsTheItem)
{
    auto array = intArray({ 1, 2 });
    const int32_t zero = 0, nine = 9, five = 5;
    EXPECT_EQ(array->InsertItems(1, 0, &zero, 0), 1);
    EXPECT_EQ(array->InsertItems(2, 99, &nine, 0), 4);
    EXPECT_EQ(array->InsertItems(1, 3, &five, 0), 3);
    EXPECT_EQ(values(*array), (Ints { 0, 1, 5, 2, 9, 9 }));
    EXPECT_EQ(array->InsertItems(0, 1, &five, 0), 0);
    EXPECT_EQ(array->GetCount(), 6);

    // A null item only makes room, which the caller then fills.
    EXPECT_EQ(array->InsertItems(2, 1, nullptr, 0), 1);
    EXPECT_EQ(array->GetCount(), 8);
    EXPECT_EQ(values(*array).back(), 9);
}

// AddItems answers with the number of items added, unlike AddItem, which answers with an index. A
// plain array keeps the block's own order behind the 9, while the kept-sorted one spreads it
// around the 3.
TEST(LArray, AddItemsAppendsABlockOrPlacesEachWhenKeptSorted)
{
    const int32_t block[] = { 5, 1, 4 };
    auto plain = intArray({ 9 });
    EXPECT_EQ(plain->AddItems(block, 3), 3);
    EXPECT_EQ(values(*plain), (Ints { 9, 5, 1, 4 }));
    EXPECT_FALSE(plain->IsSorted());
    EXPECT_EQ(plain->AddItems(block, 0), 0);

    auto sorted = intArray({ 3 }, true);
    EXPECT_EQ(sorted->AddItems(block, 3), 3);
    EXPECT_EQ(values(*sorted), (Ints { 1, 3, 4, 5 }));

    {
        LArrayLocker lock(*plain);
        testing::internal::CaptureStdout();
        EXPECT_EQ(plain->AddItems(block, 3), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't add items to a locked Array");
    }
    EXPECT_EQ(plain->GetCount(), 4);
}

TEST(LArray, RemoveItemsCutsTheCountAtTheEnd)
{
    struct Case {
        int32_t count, index;
        Ints expected;
    };
    const Case cases[] = {
        { 5, 5, { 1, 2, 3, 4 } }, // count − 1 from item 5 of 6: the last two
        { 2, 2, { 1, 4, 5, 6 } },
        { 10, 1, {} },
        { 1, 7, { 1, 2, 3, 4, 5, 6 } },
        { 0, 1, { 1, 2, 3, 4, 5, 6 } },
        { -1, 2, { 1, 2, 3, 4, 5, 6 } },
    };
    for (const Case& c : cases) {
        auto array = intArray({ 1, 2, 3, 4, 5, 6 });
        array->RemoveItems(c.count, c.index);
        EXPECT_EQ(values(*array), c.expected) << c.count << " from " << c.index;
    }

    auto array = intArray({ 1, 2, 3, 4 });
    array->RemoveItemsAfter(1);
    EXPECT_EQ(values(*array), (Ints { 1 }));
    array->RemoveItemsAfter(0);
    EXPECT_EQ(array->GetCount(), 0);
}

TEST(LArray, KeepSortedInsertionPutsAnEqualItemBeforeTheOneHit)
{
    LArray array(8, std::make_unique<KeyComparator>(), true);
    for (const Tagged item : { Tagged { 5, 1 }, Tagged { 3, 2 }, Tagged { 5, 3 }, Tagged { 9, 4 } })
        array.AddItem(&item, 0);
    EXPECT_TRUE(array.IsSorted());
    // {3,2} {5,1}: the bisection hits {5,1} at 2 and puts {5,3} there; then {9,4} goes last.
    EXPECT_EQ(tags(array), (Ints { 2, 3, 1, 4 }));

    const int32_t key = 9, missing = 4;
    EXPECT_EQ(array.FindIndexOfKey(&key), 4);
    EXPECT_EQ(array.FindIndexOfKey(&missing), 0);
    EXPECT_EQ(array.FindInsertIndexForKey(&missing), 2);
}

TEST(LArray, BisectionLeavesTheLastBoundInFoundIndex)
{
    auto array = intArray({ 10, 20, 30, 40, 50 }, true);
    struct Case {
        int32_t value, index, foundIndex;
    };
    const Case cases[] = {
        { 35, 0, 3 }, // 30 < 35 moves lo to 4, 40 > 35 moves hi to 3
        { 5, 0, 0 }, { 60, 0, 6 },
        { 40, 4, 4 }, // the hit keeps the bound set by the probe before it
        { 30, 3, 4 }, // hit at the first probe: the previous search's value stays
    };
    // One array serves all rows, so their order matters: 40 leaves 4 in the found index, and the
    // row for 30 expects that 4 because its hit comes at the first probe. For 5 the upper bound
    // falls from 5 to 2 and then to 0; for 60 the lower bound climbs to 6.
    for (const Case& c : cases) {
        EXPECT_EQ(array->FindIndex(&c.value, 0), c.index) << c.value;
        EXPECT_EQ(array->GetFoundIndex(), c.foundIndex) << c.value;
    }
    // A miss gives the index of the first larger item, 3 for 25, or one past the end, 6 for 55. A
    // hit gives the item's own index, 2 for 20.
    for (const auto& [value, place] : { std::pair { 25, 3 }, { 5, 1 }, { 55, 6 }, { 20, 2 } })
        EXPECT_EQ(array->FindInsertIndex(&value, 0), place) << value;
}

TEST(LArray, ReadOnlyFindsAnswerAsTheLockingOnesAndWriteNothing)
{
    for (const bool keepSorted : { false, true }) {
        LArray array(8, std::make_unique<KeyComparator>(), keepSorted);
        for (const Tagged item : { Tagged { 40, 1 }, Tagged { 20, 2 }, Tagged { 30, 3 } })
            array.AddItem(&item, 0);
        const int32_t missing = 25;
        array.FindIndex(&missing, 4); // leaves a found index behind
        const int32_t foundBefore = array.GetFoundIndex();
        // A locked array still answers: the lookups neither take nor need the lock.
        LArrayLocker lock(array);
        for (const int32_t key : { 20, 25, 30, 40, 50 }) {
            const Tagged item { key, 0 };
            const int32_t index = array.FindIndexReadOnly(&item, 0);
            EXPECT_EQ(array.FindIndexOfKeyReadOnly(&key), index) << key;
            EXPECT_EQ(array.GetFoundIndex(), foundBefore) << key;
            EXPECT_EQ(array.FindIndex(&item, 0), index) << key << " sorted " << keepSorted;
            EXPECT_EQ(array.FindIndexOfKey(&key), index) << key;
            // The locking searches above changed the found index, so the miss is repeated to bring
            // back foundBefore (4 when walking, 2 when bisecting) for the next key's check.
            array.FindIndex(&missing, 4);
        }
    }
}

// Without a comparator of its own, the 8-byte array uses the base key comparison, which answers 1
// and so misses even the item itself, while FindIndex compares the bytes and finds it. With
// KeyComparator, the walk through an unsorted array does reach key 2.
TEST(LArray, KeySearchesThroughThePlainComparatorNeverMatch)
{
    for (const bool keepSorted : { false, true }) {
        LArray array(8, nullptr, keepSorted);
        const char item[8] = "abcdefg";
        array.AddItem(item, 0);
        EXPECT_EQ(array.FindIndexOfKey(item), 0);
        EXPECT_EQ(array.FindIndex(item, 0), 1);
    }
    LArray unsorted(8, std::make_unique<KeyComparator>(), false);
    for (const Tagged item : { Tagged { 4, 0 }, Tagged { 2, 0 } })
        unsorted.AddItem(&item, 0);
    const int32_t key = 2;
    EXPECT_EQ(unsorted.FindIndexOfKey(&key), 2);
}

// A null comparator leaves the choice to the item size. Signed order matters for -1: its bytes are
// all FF, so a bytewise order would put it last.
TEST(LArray, DefaultComparatorFollowsTheItemSize)
{
    // Four-byte items order as signed integers.
    auto ints = intArray({ 1, -1, std::numeric_limits<int32_t>::min(), 0 }, true);
    EXPECT_EQ(values(*ints), (Ints { std::numeric_limits<int32_t>::min(), -1, 0, 1 }));

    // Other sizes order bytewise: 0x0100 is stored 00 01, before 0x0001 stored 01 00.
    LArray shorts(2, nullptr, true);
    for (const uint16_t value : { uint16_t { 0x0001 }, uint16_t { 0x0100 } })
        shorts.AddItem(&value, 0);
    uint16_t first = 0;
    shorts.GetItem(1, &first);
    EXPECT_EQ(first, 0x0100);

    LArray defaults;
    EXPECT_EQ(defaults.GetItemSize(1), 8u);
}

TEST(LArray, SortFollowsTheComparatorAndSetsTheFlagEvenWithOneItem)
{
    // The fixed seed repeats the same values on each run. They lie between -25 and 24, so 500
    // items must contain duplicates; equal integers look alike, which lets std::sort serve as the
    // reference.
    std::mt19937 random(7);
    for (const int count : { 2, 9, 10, 40, 500 }) {
        std::vector<int32_t> expected;
        LArray array(4, nullptr, false);
        for (int i = 0; i < count; ++i) {
            const auto value = static_cast<int32_t>(random() % 50) - 25; // duplicates
            expected.push_back(value);
            array.AddItem(&value, 0);
        }
        array.Sort();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(values(array), expected) << count << " items";
        EXPECT_TRUE(array.IsSorted());
    }

    auto one = intArray({ 4 });
    EXPECT_FALSE(one->IsSorted());
    one->Sort();
    EXPECT_TRUE(one->IsSorted());
}

TEST(LArray, LockedArrayRefusesChangesWithItsMessages)
{
    auto array = intArray({ 1, 2, 3 });
    const int32_t nine = 9;
    int32_t out = 0;
    uint32_t size = 4;
    {
        LArrayLocker lock(*array);
        // Two locks are held together to show that locking nests; both end with the block, so the
        // later Unlock has no lock left to match.
        LArrayLocker nested(*array);
        testing::internal::CaptureStdout();
        EXPECT_EQ(array->AddItem(&nine, 0), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't add item to a locked Array");

        testing::internal::CaptureStdout();
        EXPECT_EQ(array->InsertItems(1, 1, &nine, 0), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't insert into a locked Array\n");

        testing::internal::CaptureStdout();
        array->RemoveItems(1, 1);
        EXPECT_FALSE(array->PopLastItem(&out));
        EXPECT_FALSE(array->PopLastItemBytes(&out, size));
        const std::string refusal = "Can't remove from a locked Array\n";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), refusal + refusal + refusal);

        // In-place changes do not look at the lock.
        EXPECT_EQ(array->SetItems(1, 1, &nine, 0), 1);
        array->SwapItems(1, 3);
    }
    EXPECT_EQ(values(*array), (Ints { 3, 2, 9 }));

    // An unbalanced unlock leaves the array usable.
    array->Unlock();
    EXPECT_EQ(array->AddItem(&nine, 0), 4);
    ASSERT_TRUE(array->PopLastItem(&out));
    EXPECT_EQ(out, 9);
}

namespace {

// A comparator that tries to change the array it is searching.
class MeddlingComparator : public LLongComparator {
public:
    // Takes a reference to the pointer because the comparator has to exist before the array it
    // will interfere with. The test sets the pointer once the array is filled; until then it is
    // null and Compare just compares.
    explicit MeddlingComparator(LArray*& target)
        : mTarget(target)
    {
    }
    int Compare(const void* a, const void* b, uint32_t sa, uint32_t sb) const override
    {
        const int32_t extra = 0;
        // AddItem answers 0 when refused and the new index otherwise, so mAdded stays 0 as long as
        // the attempts are refused.
        if (mTarget)
            mAdded += mTarget->AddItem(&extra, 0);
        return LLongComparator::Compare(a, b, sa, sb);
    }
    mutable int32_t mAdded = 0;

private:
    LArray*& mTarget;
};

} // namespace

TEST(LArray, SearchesLockTheArrayAgainstTheirComparator)
{
    LArray* target = nullptr;
    auto owned = std::make_unique<MeddlingComparator>(target);
    // Taken before the move: the array then owns the object, but the object itself stays where it
    // is, so the reference remains valid while the array keeps it.
    MeddlingComparator& comparator = *owned;
    LArray array(4, std::move(owned), true);
    for (const int32_t value : { 1, 2, 3 })
        array.AddItem(&value, 0);
    array.SetKeepSorted(false); // still sorted, so searches bisect; additions append
    ASSERT_TRUE(array.IsSorted());
    target = &array;

    const int32_t two = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(array.FindIndex(&two, 0), 2);
    EXPECT_EQ(array.FindInsertIndex(&two, 0), 2);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Can't add item to a locked Array"), std::string::npos);
    EXPECT_EQ(comparator.mAdded, 0);
    EXPECT_EQ(array.GetCount(), 3);
    target = nullptr;
}

// A null item has no bytes to compare, so it has no place in sorted order; the call is refused and
// no room is made.
TEST(LArray, NilItemIsRefusedByAKeepSortedArray)
{
    LArray array(4, nullptr, true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(array.InsertItems(1, 1, nullptr, 0), 0);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(), "Can't insert nil item into a sorted Array\n");
    EXPECT_EQ(array.GetCount(), 0);
}

// When kept sorted, the result can differ from the index given: setting item 1 of 1, 2, 3, 4 to 7
// removes the 1 and puts the 7 at 4. Index 0 and count 0 change nothing and give 0.
TEST(LArray, SetItemsOverwritesInPlaceOrReinsertsWhenKeptSorted)
{
    auto array = intArray({ 1, 2, 3, 4 }, true);
    const int32_t seven = 7;
    EXPECT_EQ(array->SetItems(1, 0, &seven, 0), 0);
    EXPECT_EQ(array->SetItems(0, 1, &seven, 0), 0);
    EXPECT_EQ(array->SetItems(1, 1, &seven, 0), 4); // removed, then inserted in order
    EXPECT_EQ(values(*array), (Ints { 2, 3, 4, 7 }));
    EXPECT_TRUE(array->IsSorted());

    array->SetKeepSorted(false);
    EXPECT_EQ(array->SetItems(9, 3, &seven, 0), 3); // cut at the last item
    EXPECT_EQ(values(*array), (Ints { 2, 3, 7, 7 }));
    EXPECT_FALSE(array->IsSorted());
}

// The size passed is 16 bytes, four times the item size, yet just the first value, 100, is copied.
// The 2 at index 2 shows that the neighbour was not overwritten.
TEST(LArray, FixedItemsNeverTakeMoreThanTheirSize)
{
    auto array = intArray({ 1, 2 });
    const int32_t wide[4] = { 100, 200, 300, 400 };
    EXPECT_EQ(array->SetItems(1, 1, wide, sizeof wide), 1);
    EXPECT_EQ(array->AddItem(wide, sizeof wide), 3);
    EXPECT_EQ(values(*array), (Ints { 100, 2, 100 }));
}

// MoveItem takes the item out and puts it back so that it ends at the target index: moving 1 to 4
// turns 5, 2, 3, 4, 1 into 2, 3, 4, 5, 1. A kept-sorted array ignores swaps and moves, since they
// would break the order its bisection depends on.
TEST(LArray, SwapAndMoveReorderUnlessKeptSorted)
{
    auto array = intArray({ 1, 2, 3, 4, 5 });
    array->SwapItems(1, LArray::kLastIndex);
    EXPECT_EQ(values(*array), (Ints { 5, 2, 3, 4, 1 }));
    array->SwapItems(2, 2);
    array->SwapItems(0, 2);
    array->MoveItem(1, 4);
    EXPECT_EQ(values(*array), (Ints { 2, 3, 4, 5, 1 }));
    array->MoveItem(5, 2);
    EXPECT_EQ(values(*array), (Ints { 2, 1, 3, 4, 5 }));
    array->MoveItem(6, 1);
    EXPECT_EQ(values(*array), (Ints { 2, 1, 3, 4, 5 }));

    auto sorted = intArray({ 3, 1, 2 }, true);
    sorted->SwapItems(1, 3);
    sorted->MoveItem(1, 3);
    EXPECT_EQ(values(*sorted), (Ints { 1, 2, 3 }));
    EXPECT_TRUE(sorted->IsSorted());
}

// The size goes in as the room at out and comes back as the number of bytes copied: 100 becomes 8,
// and a missing item makes it 0. The ninth byte of out stays zero and ends the string for the
// comparisons.
TEST(LArray, GetItemBytesCopiesAtMostTheGivenSize)
{
    LArray array(8, nullptr, false);
    array.AddItem("ABCDEFGH", 0);
    char out[9] = {};
    uint32_t size = 3;
    ASSERT_TRUE(array.GetItemBytes(1, out, size));
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(out, "ABC");

    size = 100;
    ASSERT_TRUE(array.GetItemBytes(1, out, size));
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(out, "ABCDEFGH");

    size = 8;
    EXPECT_FALSE(array.GetItemBytes(2, out, size));
    EXPECT_EQ(size, 0u);

    size = 8;
    ASSERT_TRUE(array.PopLastItemBytes(out, size));
    EXPECT_EQ(array.GetCount(), 0);
}

TEST(LArray, SetComparatorResortsAndRefusesNull)
{
    ProbeArray array(4, nullptr, true);
    for (const int32_t value : { 2, 3, 1 })
        array.AddItem(&value, 0);
    const LComparator* before = array.Comparator();

    testing::internal::CaptureStdout();
    array.SetComparator(std::unique_ptr<LComparator>());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "nil Comparator not allowed\n");
    EXPECT_EQ(array.Comparator(), before);

    // Passing a unique_ptr hands over ownership and, in a kept-sorted array, sorts again at once;
    // passing a reference, as below, merely borrows the comparator, which must then outlive its
    // use by the array.
    array.SetComparator(std::make_unique<DescendingComparator>());
    EXPECT_TRUE(array.OwnsIt());
    EXPECT_EQ(values(array), (Ints { 3, 2, 1 }));

    array.SetKeepSorted(false);
    array.SetComparator(*LLongComparator::GetShared());
    EXPECT_FALSE(array.OwnsIt());
    EXPECT_FALSE(array.IsSorted()); // more than one item: order unknown until sorted
    array.SetKeepSorted(true);
    EXPECT_EQ(values(array), (Ints { 1, 2, 3 }));
}

// Assignment replaces the target's item size, mode and comparator too: the 8-byte plain array
// becomes a 4-byte one kept in descending order, with 12 bytes for exactly three items. An owned
// comparator has to be cloned, because two owners would destroy it twice; a borrowed one is
// shared.
TEST(LArray, AssignmentCopiesItemsAndClonesAnOwnedComparator)
{
    ProbeArray source(4, std::make_unique<DescendingComparator>(), true);
    for (const int32_t value : { 1, 3, 2 })
        source.AddItem(&value, 0);

    ProbeArray target(8, nullptr, false);
    target = source;
    EXPECT_EQ(values(target), (Ints { 3, 2, 1 }));
    EXPECT_TRUE(target.OwnsIt());
    EXPECT_NE(target.Comparator(), source.Comparator());
    EXPECT_NE(dynamic_cast<const DescendingComparator*>(target.Comparator()), nullptr);
    EXPECT_EQ(target.Allocated(), 12);

    // The copy is independent and still keeps itself sorted.
    const int32_t five = 5;
    EXPECT_EQ(target.AddItem(&five, 0), 1);
    EXPECT_EQ(source.GetCount(), 3);

    ProbeArray borrowing(4, nullptr, false);
    ProbeArray copy(4, nullptr, false);
    copy = borrowing;
    EXPECT_FALSE(copy.OwnsIt());
    EXPECT_EQ(copy.Comparator(), borrowing.Comparator());
    EXPECT_EQ(copy.GetCount(), 0);
}

// The bytes needed are 4, 8, 12, 16 and 20, and the block doubles when they no longer fit: 12
// exceeds 8 and gives 16, where the fourth item still fits. The figures match growth by the larger
// of the current size and the bytes inserted, as with the 40 added to 24 below.
TEST(LArray, FixedBlockAtLeastDoublesAndKeepsItsSpareRoomOnRemoval)
{
    ProbeArray array(4, nullptr, false);
    std::vector<int32_t> allocations;
    for (int32_t value = 1; value <= 5; ++value) {
        array.AddItem(&value, 0);
        allocations.push_back(array.Allocated());
    }
    EXPECT_EQ(allocations, (Ints { 4, 8, 16, 16, 32 }));

    array.RemoveItems(2, 1); // 12 bytes used of 32: the 12 spare bytes stay
    EXPECT_EQ(array.Allocated(), 24);
    const int32_t many = 0;
    array.InsertItems(10, 1, &many, 0); // 13 items need 52 bytes: 24 + 40
    EXPECT_EQ(array.Allocated(), 64);

    ProbeArray reserved(10, 4, nullptr, false);
    EXPECT_EQ(reserved.Allocated(), 40);
    reserved.Reserve(0);
    EXPECT_EQ(reserved.Allocated(), 0);
}

TEST(LArrayDeathTest, GrowingPastTheThirtyTwoBitCountersEndsTheProcess)
{
    // The threadsafe style starts the child by running the test program anew. The child asks for
    // 4096 items of 2^20 bytes, 2^32 in all, one more than an unsigned 32-bit counter can hold;
    // the null item means that no source data is needed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LArray array(1 << 20, nullptr, false);
            array.InsertItems(4096, 1, nullptr, 0); // 4 GiB
        },
        testing::ExitedWithCode(1), "");
}
