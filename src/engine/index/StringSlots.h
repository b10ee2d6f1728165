#pragma once

// A table of fixed 256-byte slots, each holding a length-prefixed string (the first byte is
// the length): the slot that holds a key is overwritten with a new value.
//
//   findStringSlot(slots, "\x03" "cat", "\x03" "dog")  // -> true, the slot "cat" now "dog"

#include <array>
#include <span>

using StringSlot = std::array<unsigned char, 256>;

// Overwrites the first slot whose length byte and bytes equal key's with value (length byte
// included) and returns true; false, nothing written, when no slot holds key.
bool findStringSlot(
    std::span<StringSlot> slots, const unsigned char* key, const unsigned char* value);
