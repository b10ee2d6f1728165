/*
 * Walks a byte pointer through a stroke record, copying stroke letters, then hands notes after '|'
 * to skipStrokeVariants to find the next record.
 */
#include "util/text/StrokeRecords.h"

namespace {

bool opensStroke(char byte)
{
    return (byte >= 'A' && byte <= 'D') || (byte >= 'F' && byte <= 'M');
}

bool continuesStroke(char byte)
{
    return (byte >= 'a' && byte <= 'd') || (byte >= 'f' && byte <= 'm');
}

} // namespace

const char* parseStrokeRecord(
    const char* record, int maxStrokes, char* buffer, std::size_t capacity)
{
    const char* position = record;
    for (int i = 0; i < 2 && *position; ++i)
        ++position;
    std::size_t used = 0;
    const auto copy = [&](char byte) {
        // One byte stays free for the NUL; capacity 0 stores nothing.
        if (used + 1 < capacity)
            buffer[used++] = byte;
    };
    for (int stroke = 0; stroke < maxStrokes && opensStroke(*position); ++stroke) {
        copy(*position++);
        while (continuesStroke(*position))
            copy(*position++);
    }
    if (*position == '|')
        position = skipStrokeVariants(position + 1);
    if (capacity > 0)
        buffer[used] = '\0';
    return position;
}

const char* skipStrokeVariants(const char* text)
{
    // Where char is signed, 0x88 without the cast would be negative and the scan would run on.
    while (*text && static_cast<unsigned char>(*text) < 0x80)
        ++text;
    return text;
}
