#pragma once

// Stroke-order records: a two-byte kanji code, then one group per stroke (a capital 'A'-'D'
// or 'F'-'M' followed by any small 'a'-'d' or 'f'-'m'), then optionally '|' and variant notes
// up to the next byte of 0x80 or above (the next record's code) or the terminating NUL.

#include <cstddef>

// Copies at most maxStrokes groups into buffer (at most capacity - 1 bytes, always
// NUL-terminated when capacity > 0; letters beyond the room are read but dropped) and returns
// the position reached: the next record once all strokes and notes are read, or the first
// stroke not copied. "\x88\x9fAbCdFf|x\x88\xa0" with 2 strokes copies "AbCd" and returns at 'F';
// with 3 it copies "AbCdFf" and returns at "\x88\xa0", the next record.
const char* parseStrokeRecord(
    const char* record, int maxStrokes, char* buffer, std::size_t capacity);

// The first byte of 0x80 or above, or the terminating NUL, at or after text.
const char* skipStrokeVariants(const char* text);
