/*
 * Checks the byte-order helpers on hand-worked values: big-endian reads and writes through byte
 * pointers, single-value swaps, and in-place array swaps that return how many elements they
 * handled. The expected values of the conditional swaps hold on a little-endian host, which
 * hostByteOrder reports as 1234.
 */
#include "util/files/ByteOrder.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

TEST(ByteOrder, ReadsAndWritesBigEndianFields)
{
    const unsigned char sjisCode[] = { 0x82, 0xA0 };
    EXPECT_EQ(readBigEndian16(sjisCode), 0x82A0);

    const unsigned char word[] = { 0x00, 0x00, 0x01, 0x02 };
    EXPECT_EQ(readBigEndian32(word), 258u);

    unsigned char out[3] = { 0, 0, 0 };
    writeBigEndian16(0x889F, out + 1); // unaligned destination
    EXPECT_EQ(out[1], 0x88);
    EXPECT_EQ(out[2], 0x9F);
    EXPECT_EQ(readBigEndian16(out + 1), 0x889F);
}

TEST(ByteOrder, ConditionalSwapsAreSignedOnLittleEndianHosts)
{
    EXPECT_EQ(hostByteOrder(), 1234);
    EXPECT_EQ(hostToBigEndian16(0x0102), 0x0201);
    // 0x0180 swaps to 0x8001, which is -32767 as a signed 16-bit value, so widening it keeps the
    // minus sign.
    EXPECT_LT(hostToBigEndian16(0x0180), 0); // low byte 0x80 becomes the high byte
    EXPECT_EQ(bigEndianToHost16(0x0180), hostToBigEndian16(0x0180));
    EXPECT_EQ(hostToBigEndian32(0x01020304u), 0x04030201u);
    EXPECT_EQ(swapInt64(0x0102030405060708ull), 0x0807060504030201ull);
}

TEST(ByteOrder, LongArraySwapKeepsOnlyTheReversedLowWordSignExtended)
{
    // Only the low 32 bits count: 0x00000080 reverses to 0x80000000 and is sign-extended, while
    // the upper 0x77777777 is lost.
    std::array<int64_t, 2> longs { 0x7777777700000080LL, 0x01020304LL };
    EXPECT_EQ(swapLongArray(longs.data(), 2), 2);
    EXPECT_EQ(longs[0], static_cast<int64_t>(static_cast<int32_t>(0x80000000u)));
    EXPECT_EQ(longs[1], 0x04030201LL);
}

TEST(ByteOrder, ArraySwapsTwiceRestoreAndIgnoreEmptyCounts)
{
    std::array<int16_t, 3> shorts { 1, -2, 0x1234 };
    std::array<int32_t, 3> ints { 1, -2, 0x12345678 };
    std::array<int64_t, 2> wides { 1, -0x123456789LL };
    const auto shortsBefore = shorts;
    const auto intsBefore = ints;
    const auto widesBefore = wides;

    EXPECT_EQ(swapInt16Array(shorts.data(), 3), 3);
    EXPECT_EQ(swapInt32Array(ints.data(), 3), 3);
    EXPECT_EQ(swapInt64Array(wides.data(), 2), 2);
    // Without this, swaps that changed nothing would also pass the restore checks below.
    EXPECT_NE(shorts, shortsBefore);
    swapInt16Array(shorts.data(), 3);
    swapInt32Array(ints.data(), 3);
    swapInt64Array(wides.data(), 2);
    EXPECT_EQ(shorts, shortsBefore);
    EXPECT_EQ(ints, intsBefore);
    EXPECT_EQ(wides, widesBefore);

    EXPECT_EQ(swapInt32Array(ints.data(), 0), 0);
    EXPECT_EQ(swapUInt16Array(reinterpret_cast<uint16_t*>(shorts.data()), -5), 0);
    EXPECT_EQ(ints, intsBefore);
}
