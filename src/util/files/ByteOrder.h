#pragma once

// Byte order of the engine's files: on-disk integers are big-endian, and a
// double-byte Shift-JIS character is a 16-bit code with its lead byte high.
// Every host we run on is little-endian, so the conditional conversions swap.

#include <cstdint>

// Unconditional swaps.
uint16_t swapInt16(uint16_t value);
uint32_t swapInt32(uint32_t value);
uint64_t swapInt64(uint64_t value);

// In-place array swaps; a count of 0 or less changes nothing and returns 0.
int64_t swapInt16Array(int16_t* items, int64_t count);
int64_t swapUInt16Array(uint16_t* items, int64_t count);
void swapInt16Buffer(uint16_t* items, int64_t count);
int64_t swapInt32Array(int32_t* items, int64_t count);
int64_t swapUInt32Array(uint32_t* items, int64_t count);
// Each element's low 32 bits byte-reversed, stored back sign-extended: the
// layout of files written with 32-bit longs and read into 64-bit ones.
int64_t swapLongArray(int64_t* items, int64_t count);
int64_t swapInt64Array(int64_t* items, int64_t count);

// The host byte-order tag: 1234 on little-endian hosts.
int32_t hostByteOrder();

// Unaligned big-endian access: readBigEndian16 of 82 A0 gives 0x82A0. The reads are inline:
// character tests and index scans make them for every character and record.
void writeBigEndian16(uint16_t value, void* destination);
inline uint16_t readBigEndian16(const void* source)
{
    const auto* bytes = static_cast<const unsigned char*>(source);
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}
inline uint32_t readBigEndian32(const void* source)
{
    const auto* bytes = static_cast<const unsigned char*>(source);
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16)
        | (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

int16_t hostToBigEndian16(uint16_t value);
int16_t bigEndianToHost16(uint16_t value);
uint32_t hostToBigEndian32(uint32_t value);
void hostToBigEndian32Array(uint32_t* items, int64_t count);
void bigEndianToHost32Array(uint32_t* items, int64_t count);
