#pragma once

// Unsigned numbers seven bits a byte, low bits first, the top bit set where more bytes follow:
// the lists of ascending numbers the indexes keep store their gaps so, most in one byte.

#include <bit>
#include <cstdint>

// The bytes putVarint writes for the value: counted without a loop, as it runs per number.
inline uint32_t varintLength(uint32_t value)
{
    return (static_cast<uint32_t>(std::bit_width(value | 1u)) + 6) / 7;
}

// Writes the value at `at`; returns the byte after it.
inline unsigned char* putVarint(unsigned char* at, uint32_t value)
{
    for (; value > 0x7F; value >>= 7)
        *at++ = static_cast<unsigned char>((value & 0x7F) | 0x80);
    *at++ = static_cast<unsigned char>(value);
    return at;
}

// Reads the value at `at` and moves past it: false (at and value unspecified) when it does
// not end before `end` or runs past 32 bits, as in lists read from a file that may be garbled.
inline bool readVarint(const unsigned char*& at, const unsigned char* end, uint32_t& value)
{
    value = 0;
    for (int shift = 0; shift < 32 && at < end; shift += 7) {
        const unsigned char byte = *at++;
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}
