#pragma once

// The HTML of a DSL-style article: bracket tags ("[b]", "[i]", "[c navy]", "[trn]", ...)
// become HTML or vanish, tags compared without case; an unknown tag stays as text. Reads at
// most `length` bytes, writes at most capacity - 1 bytes and a NUL.
//
//   dslToHtml("[P]x[/p]")  // -> "<b>x</b><br>"

#include <cstdint>

// LF becomes "<br>", occurrences of the query (NUL-terminated UTF-8, may be null; ASCII and
// Cyrillic case ignored) are highlighted; ends with "<br>". The length written.
int64_t dslToHtml(
    const char* record, int64_t length, char* output, int64_t capacity, const char* query);
