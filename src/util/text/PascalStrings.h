#pragma once

// Length-prefixed strings: byte 0 holds the length n (0-255), bytes 1..n the characters, no
// terminator. Every buffer that receives one has room for kPascalBufferSize bytes.

#include <cstdint>

#include <QString>

inline constexpr int kPascalMaxLength = 255;
inline constexpr int kPascalBufferSize = kPascalMaxLength + 1;

// Copies the characters to dst and ends them with NUL (dst holds n + 1 bytes); returns dst.
char* pascalToCString(const unsigned char* src, char* dst);
// A C string as a length-prefixed string, cut to its first 255 bytes; returns dst.
unsigned char* cToPascalString(const char* src, unsigned char* dst);
// The same in place: the characters move one byte right behind the length byte.
unsigned char* cToPascalInPlace(char* text);
// The reverse in place: the characters move one byte left and a NUL follows them.
char* pascalToCInPlace(unsigned char* pstring);
// Copies the length byte and the characters; returns dst.
unsigned char* copyPascalString(unsigned char* dst, const unsigned char* src);
// Appends src's characters to dst; returns dst, or null (dst untouched) when the result would
// exceed 255 bytes.
unsigned char* appendPascalString(unsigned char* dst, const unsigned char* src);
// Compares from the length byte on, over a's length + 1 bytes: the difference a - b of the
// first differing bytes, else 0. A shorter string orders first: "ab" < "aaa".
int comparePascalStrings(const unsigned char* a, const unsigned char* b);
// The characters decoded as UTF-8; a null QString for a null pointer or bytes that are not UTF-8.
QString stringFromPascal(const unsigned char* pstring);
