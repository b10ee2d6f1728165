/*
 * Reverses the bytes of integers, singly or across an array in place, either unconditionally or
 * only on a little-endian host. The array functions share the loop in swapEach and differ in the
 * swap they pass it; the conditional ones consult hostByteOrder first. Reversing twice restores
 * the value, so one routine serves both directions, to and from big-endian.
 */
#include "util/files/ByteOrder.h"

#include <bit>

namespace {

constexpr int32_t kLittleEndianTag = 1234;
constexpr int32_t kBigEndianTag = 4321;

template <typename T, typename Swap> int64_t swapEach(T* items, int64_t count, Swap swap)
{
    if (count <= 0)
        return 0;
    for (int64_t i = 0; i < count; ++i)
        items[i] = swap(items[i]);
    return count;
}

bool hostIsLittleEndian()
{
    return hostByteOrder() == kLittleEndianTag;
}

} // namespace

uint16_t swapInt16(uint16_t value)
{
    // The shift happens in int, and the cast drops the excess: 0x1234 gives 0x123412, cut to
    // 0x3412.
    return static_cast<uint16_t>((value << 8) | (value >> 8));
}

uint32_t swapInt32(uint32_t value)
{
    // 0x11223344 yields 0x11, 0x2200, 0x330000 and 0x44000000, together 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint64_t swapInt64(uint64_t value)
{
    // Each half is reversed on its own and the two halves trade places.
    return (static_cast<uint64_t>(swapInt32(static_cast<uint32_t>(value))) << 32)
        | swapInt32(static_cast<uint32_t>(value >> 32));
}

int64_t swapInt16Array(int16_t* items, int64_t count)
{
    return swapEach(items, count,
        [](int16_t v) { return static_cast<int16_t>(swapInt16(static_cast<uint16_t>(v))); });
}

int64_t swapUInt16Array(uint16_t* items, int64_t count)
{
    return swapEach(items, count, swapInt16);
}

void swapInt16Buffer(uint16_t* items, int64_t count)
{
    swapUInt16Array(items, count);
}

int64_t swapInt32Array(int32_t* items, int64_t count)
{
    return swapEach(items, count,
        [](int32_t v) { return static_cast<int32_t>(swapInt32(static_cast<uint32_t>(v))); });
}

int64_t swapUInt32Array(uint32_t* items, int64_t count)
{
    return swapEach(items, count, swapInt32);
}

int64_t swapLongArray(int64_t* items, int64_t count)
{
    return swapEach(items, count, [](int64_t v) {
        // The step through int32_t spreads the sign: a low half of 0xFEFFFFFF swaps to 0xFFFFFFFE
        // and is stored as -2. The old high half is lost.
        return static_cast<int64_t>(static_cast<int32_t>(swapInt32(static_cast<uint32_t>(v))));
    });
}

int64_t swapInt64Array(int64_t* items, int64_t count)
{
    return swapEach(items, count,
        [](int64_t v) { return static_cast<int64_t>(swapInt64(static_cast<uint64_t>(v))); });
}

int32_t hostByteOrder()
{
    static const int32_t tag
        = std::endian::native == std::endian::little ? kLittleEndianTag : kBigEndianTag;
    return tag;
}

void writeBigEndian16(uint16_t value, void* destination)
{
    auto* bytes = static_cast<unsigned char*>(destination);
    // Shifting the value, not its memory, puts the high byte first on any host, and the
    // destination needs no alignment.
    bytes[0] = static_cast<unsigned char>(value >> 8);
    bytes[1] = static_cast<unsigned char>(value);
}

int16_t hostToBigEndian16(uint16_t value)
{
    return static_cast<int16_t>(hostIsLittleEndian() ? swapInt16(value) : value);
}

int16_t bigEndianToHost16(uint16_t value)
{
    return hostToBigEndian16(value);
}

uint32_t hostToBigEndian32(uint32_t value)
{
    return hostIsLittleEndian() ? swapInt32(value) : value;
}

void hostToBigEndian32Array(uint32_t* items, int64_t count)
{
    if (hostIsLittleEndian())
        swapUInt32Array(items, count);
}

void bigEndianToHost32Array(uint32_t* items, int64_t count)
{
    hostToBigEndian32Array(items, count);
}
