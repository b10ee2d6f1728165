/*
 * Checks two small string stores: fixed-size slots that carry a length byte before their text, and
 * an owned C string. The slot test builds tables with slotOf, lets findStringSlot overwrite a
 * match in place and reads the result back with textOf; the owner is driven through set, release
 * and get.
 */
#include "engine/index/StringSlots.h"
#include "engine/dict/OwnedCString.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The first byte is the length and the text follows: "cat" gives 3, c, a, t, then zeros. The
// caller keeps text short enough to fit behind the length byte.
StringSlot slotOf(const std::string& text)
{
    StringSlot slot {};
    slot[0] = static_cast<unsigned char>(text.size());
    std::memcpy(slot.data() + 1, text.data(), text.size());
    return slot;
}

std::string textOf(const StringSlot& slot)
{
    return std::string(reinterpret_cast<const char*>(slot.data() + 1), slot[0]);
}

} // namespace

TEST(StringSlots, TheFirstSlotHoldingTheKeyTakesTheValue)
{
    std::vector<StringSlot> table { slotOf("cat"), slotOf("cats"), slotOf("cat") };
    EXPECT_TRUE(findStringSlot(table, slotOf("cat").data(), slotOf("dog").data()));
    EXPECT_EQ(textOf(table[0]), "dog");
    EXPECT_EQ(textOf(table[2]), "cat");
    // A prefix of a slot's text, or a longer text, is no match.
    EXPECT_FALSE(findStringSlot(table, slotOf("ca").data(), slotOf("x").data()));
    EXPECT_FALSE(findStringSlot(table, slotOf("catsx").data(), slotOf("x").data()));
    EXPECT_TRUE(findStringSlot(table, slotOf("cats").data(), slotOf("").data()));
    EXPECT_EQ(textOf(table[1]), "");
    EXPECT_FALSE(findStringSlot({}, slotOf("cat").data(), slotOf("x").data()));
}

TEST(OwnedCString, KeepsItsOwnCopyOrNone)
{
    OwnedCString held;
    EXPECT_EQ(held.get(), nullptr);
    char text[] = "res/unused";
    held.set(text);
    // Changing the source after set proves that held copied the bytes.
    text[0] = 'X';
    EXPECT_STREQ(held.get(), "res/unused");
    held.set("");
    ASSERT_NE(held.get(), nullptr);
    EXPECT_STREQ(held.get(), "");
    held.set(nullptr);
    EXPECT_EQ(held.get(), nullptr);
    held.set("x");
    held.release();
    EXPECT_EQ(held.get(), nullptr);
}
