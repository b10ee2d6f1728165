#include "util/containers/UnivComparator.h"

#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareItems(const LComparator& comparator, std::string_view a, std::string_view b)
{
    return sign(comparator.Compare(
        a.data(), b.data(), static_cast<uint32_t>(a.size()), static_cast<uint32_t>(b.size())));
}

} // namespace

TEST(CUnivComparator, OrdersByMode)
{
    struct Case {
        int16_t mode;
        std::string_view a;
        std::string_view b;
        int order;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        // Mode 1: the bytes after the first decide, then the first byte.
        { 1, "\002ab"sv, "\001ac"sv, -1 },
        { 1, "\001ab"sv, "\002ab"sv, -1 },
        { 1, "\005ab"sv, "\005ab"sv, 0 },
        { 1, "\005a"sv, "\005ab"sv, 0 }, // a shorter item agreeing on its bytes is no different
        { 1, "\001\377"sv, "\002\001"sv, 1 }, // unsigned bytes
        // Mode 2: length-prefixed text, then the lengths, then the whole items.
        { 2, "\002ab"sv, "\003abc"sv, -1 },
        { 2, "\002ba"sv, "\003abc"sv, 1 },
        { 2, "\002abz"sv, "\002aby"sv, 1 },
        { 2, "\011ab"sv, "\011ab"sv, 0 }, // a length byte past the item is cut to the item
        // Other modes: bytes, then length.
        { 0, "ab"sv, "abc"sv, -1 },
        { 0, "\002ab"sv, "\001ac"sv, 1 },
        // An empty item has no first byte: the default order in every mode.
        { 1, ""sv, "\001"sv, -1 },
        { 2, "\001a"sv, ""sv, 1 },
    };
    for (const Case& c : cases) {
        const CUnivComparator comparator(c.mode);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " case " << (&c - cases));
        EXPECT_EQ(compareItems(comparator, c.a, c.b), c.order);
        EXPECT_EQ(compareItems(comparator, c.b, c.a), -c.order);
        EXPECT_EQ(comparator.IsEqualTo(c.a.data(), c.b.data(), static_cast<uint32_t>(c.a.size()),
                      static_cast<uint32_t>(c.b.size())),
            c.order == 0);
    }
}

TEST(CUnivComparator, CloneKeepsTheModeAndKeySearchNeverMatches)
{
    const CUnivComparator comparator(1);
    const auto clone = comparator.Clone();
    const auto* univ = dynamic_cast<const CUnivComparator*>(clone.get());
    ASSERT_NE(univ, nullptr);
    EXPECT_EQ(univ->mode(), 1);
    EXPECT_EQ(compareItems(*clone, "\002ab", "\001ac"), -1);
    EXPECT_FALSE(comparator.IsEqualToKey("ab", 2, "ab"));
}
