/*
 * Pads buffers of one repeated letter and checks the new length, the answer and that whole
 * two-byte spaces were added.
 */
#include "dictmanager/install/ShiftJisPadding.h"

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

TEST(ShiftJisPadding, FillsToTwentyBytesWithFullWidthSpaces)
{
    // From 15 bytes two spaces reach 19; a third would need 21, so odd lengths end there and
    // answer 1.
    const struct {
        size_t length;
        size_t paddedLength;
        int answer;
    } cases[] = { { 15, 19, 1 }, { 0, 20, 0 }, { 18, 20, 0 }, { 19, 19, 1 }, { 20, 20, 0 } };
    for (const auto& c : cases) {
        std::array<char, 21> buffer {};
        std::memset(buffer.data(), 'a', c.length);
        EXPECT_EQ(padWithFullWidthSpaces(buffer.data()), c.answer) << c.length;
        const std::string padded(buffer.data());
        ASSERT_EQ(padded.size(), c.paddedLength) << c.length;
        for (size_t at = c.length; at < padded.size(); at += 2)
            EXPECT_EQ(padded.substr(at, 2), "\x81\x40") << c.length;
    }
}
