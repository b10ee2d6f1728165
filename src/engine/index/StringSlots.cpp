/*
 * Overwrites the first slot holding a length-prefixed key with the value; the length byte is
 * compared too, so "do" does not match "dox".
 */
#include "engine/index/StringSlots.h"

#include <algorithm>
#include <cstring>

bool findStringSlot(
    std::span<StringSlot> slots, const unsigned char* key, const unsigned char* value)
{
    const auto keySize = static_cast<size_t>(key[0]) + 1;
    const auto found = std::find_if(slots.begin(), slots.end(),
        [&](const StringSlot& slot) { return std::memcmp(slot.data(), key, keySize) == 0; });
    if (found == slots.end())
        return false;
    std::memcpy(found->data(), value, static_cast<size_t>(value[0]) + 1);
    return true;
}
