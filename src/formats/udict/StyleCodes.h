#pragma once

// The one-byte style codes that the markup converters leave in their output, expanded into
// HTML for the article view: 0x01/0x02 italics, 0x03/0x04 bold, 0x0B/0x0C small text, colours
// from 0x07, 0x0F and 0x13 up. Other bytes, a tab among them, pass through.
//
//   styleCodesToHtml("\x03" "a" "\x04")  // -> "<b>a</b>"

#include <cstdint>

// Expands the codes of the source (length bytes) while the output is more than 50 bytes short
// of its size; the output is NUL-terminated. With skipColouredSpans, a 0x07 that a 0x08 follows
// drops both codes and the text between them. The length written.
int64_t styleCodesToHtml(
    const char* source, int64_t length, char* destination, int64_t size, bool skipColouredSpans);
