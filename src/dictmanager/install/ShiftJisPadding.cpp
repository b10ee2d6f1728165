/*
 * Appends whole two-byte spaces in place, from the old terminator on: 17 bytes miss 3, so one is
 * added and 1 answered.
 */
#include "dictmanager/install/ShiftJisPadding.h"

#include <cstring>

int padWithFullWidthSpaces(char* buffer)
{
    constexpr int kWidth = 20;
    const int missing = kWidth - static_cast<int>(std::strlen(buffer));
    if (missing <= 0)
        return 0;
    char* end = buffer + (kWidth - missing);
    for (int space = 0; space < missing / 2; ++space) {
        *end++ = '\x81';
        *end++ = '\x40';
    }
    *end = '\0';
    return missing % 2;
}
