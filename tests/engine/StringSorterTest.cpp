#include "engine/index/StringSorter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> itemsOf(const CStringSorter& sorter)
{
    std::vector<std::string> items;
    for (int32_t i = 1; i <= sorter.GetCount(); ++i) {
        std::string item(sorter.GetItemSize(i), '\0');
        EXPECT_TRUE(sorter.GetItem(i, item.data()));
        items.push_back(item);
    }
    return items;
}

TEST(CStringSorter, KeepsUnsignedByteOrderShorterFirstAndEveryDuplicate)
{
    CStringSorter sorter;
    // High bytes sort after ASCII (unsigned), a prefix before its extensions, 0x01 first of all;
    // the items carry no terminator, and equal ones stay.
    const std::vector<std::string> added
        = { "\x8e\x9e\x8a\xd4", "abc", "ab", "\x01\x9e", "b", "ab", "a\r", "a" };
    for (const std::string& item : added)
        ASSERT_GT(sorter.AddItem(item.data(), static_cast<uint32_t>(item.size())), 0) << item;
    EXPECT_EQ(itemsOf(sorter),
        (std::vector<std::string> {
            "\x01\x9e", "a", "a\r", "ab", "ab", "abc", "b", "\x8e\x9e\x8a\xd4" }));
}

} // namespace
