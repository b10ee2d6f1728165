#pragma once

// Reads a decimal integer as scanf's "%d" does: white space skipped, an optional sign, then
// digits. Never looks at or past `end`.
//   " -12x" -> -12, the cursor left at "x"        " x" -> nothing, the cursor unmoved

#include <optional>

// On success moves the cursor past the digits; a number beyond int reads as INT_MAX or
// -INT_MAX.
std::optional<int> scanNumber(const char*& cursor, const char* end);
