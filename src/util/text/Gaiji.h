#pragma once

// External characters ("gaiji") of EPWING books: book-specific 16-bit codes for characters
// outside JIS X 0208, mapped to UTF-8 for the eight books we carry tables for. The table kind
// (1 to 8) is chosen by the EPWING layer from the book's path.

#include <cstdint>

// The UTF-8 text of the code in the book kind's tables, NUL-terminated, or null when the kind
// is not 1 to 8 or neither of its tables holds the code: gaijiToUTF8(0xA121, 2) gives "仿".
// The text lives in a per-thread buffer that the thread's next call overwrites.
const char* gaijiToUTF8(uint16_t code, int kind);
