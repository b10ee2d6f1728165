#pragma once

// Abbreviation dictionaries with a French side mark their French text with a pair of bytes 3:
// "сокр.\3abr.\3 ..." is Russian, then "abr." in Latin-1, then Russian again.

#include <cstdint>
#include <cstring>

// Calls piece(text, length, latin) for each run in order: the runs outside the marker pairs
// (latin false, empty ones left out) and the marked runs without their markers (latin true).
// A marker without its pair stays in the text.
template <typename Piece> void forEachLatinPiece(const char* text, int64_t length, Piece piece)
{
    constexpr char kLatinMarker = 3;
    const char* from = text;
    const char* end = text + length;
    while (const char* open = static_cast<const char*>(
               std::memchr(from, kLatinMarker, static_cast<size_t>(end - from)))) {
        const char* close = static_cast<const char*>(
            std::memchr(open + 1, kLatinMarker, static_cast<size_t>(end - open - 1)));
        if (!close)
            break;
        if (open > from)
            piece(from, open - from, false);
        piece(open + 1, close - open - 1, true);
        from = close + 1;
    }
    if (from < end)
        piece(from, end - from, false);
}
