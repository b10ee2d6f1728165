/*
 * Replaces the held string with its own copy, terminator included; null only releases.
 */
#include "engine/dict/OwnedCString.h"

#include <cstring>

void OwnedCString::set(const char* text)
{
    release();
    if (!text)
        return;
    const size_t size = std::strlen(text) + 1;
    mText = std::make_unique<char[]>(size);
    std::memcpy(mText.get(), text, size);
}
