#pragma once

// Pads a Shift-JIS label of the conjugation table to 20 bytes with full-width spaces (0x81 0x40):
// a 15-byte string gets two (19 bytes) and the answer 1, the byte still missing.

// The buffer holds a NUL-terminated string and room for 21 bytes. With d = 20 - its length,
// appends d / 2 full-width spaces and answers d % 2; nothing and 0 when d is not positive.
int padWithFullWidthSpaces(char* buffer);
