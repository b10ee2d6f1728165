#pragma once

// Helpers over NUL-terminated byte strings that the engine and the format readers call for
// every line they look at: prefix tests, the separator test, scans that step over two-byte
// characters, and longest-match searches. No state, no allocation;
// every buffer belongs to the caller. Case folding covers the ASCII letters only.
//
// In the scans here every byte from 0x80 up starts a two-byte character whose second byte is
// stepped over (a first byte right before the terminator ends the scan).

#include <cstddef>
#include <cstdint>

// --- Tests and copies ---
bool startsWith(const char* text, const char* prefix); // case-sensitive; "" is a prefix of all
bool startsWithNoCase(const char* text, const char* prefix); // false for a null text
bool hasPrefixNoCase(const char* text, const char* prefix); // text must not be null
// The last strlen(suffix) bytes equal suffix ignoring case; false when suffix is longer.
bool endsWithNoCase(const char* text, const char* suffix);
int64_t commonPrefixLength(const char* a, const char* b);
// The byte occurs in set (never the terminator); false for a null set.
bool isCharInString(uint8_t byte, const char* set);
// 0x00-0x2F, 0x3A-0x40, 0x5B-0x60, 0x7B-0x7E: controls, space, ASCII punctuation. Inline: a
// search asks it for every byte of every entry it rates.
inline bool isSeparatorChar(uint8_t byte)
{
    return byte <= 0x2F || (byte >= 0x3A && byte <= 0x40) || (byte >= 0x5B && byte <= 0x60)
        || (byte >= 0x7B && byte <= 0x7E);
}
const char* findSeparatorSJIS(const char* text);
const char* findCharSJIS(const char* text, uint8_t byte);
// First byte below 0x80 that occurs in set; bytes from 0x80 up never match and, with
// stepOverDoubleByte, the byte after each is skipped. Null when text or set is null.
const char* findCharOfSetSJIS(const char* text, const char* set, bool stepOverDoubleByte = true);
// Copies at most n bytes and always a NUL after them (dst holds n + 1); nothing for null pointers.
void copyStringN(char* dst, const char* src, size_t n);
const char* strcasestrWrapper(const char* text, const char* pattern);
int compareStringsNoCase(const char* a, const char* b);
// Lowers the ASCII letters in place; double-byte characters (first byte above 0x80) untouched.
void lowerCaseSJIS(char* text);

// --- Longest match: the earliest position in text where the longest prefix of pattern
// occurs; a whole-pattern match returns at once. Null when nothing was accepted. ---
// Accepts any match longer than the best so far; outLen (may be null) gets the best length.
// "abcd" in "xabcyabcd" gives offset 5, length 4.
const char* findLongestMatch(const char* text, const char* pattern, int64_t* outLen);
// Accepts a match longer than *inOutLen, or, only as the first acceptance, one of exactly
// *inOutLen bytes (not empty).
const char* findLongestMatchMin(const char* text, const char* pattern, int64_t* inOutLen);
// Accepts a match longer than *inOutLen; steps over two-byte characters and never counts half
// of one.
const char* findLongestMatchSJIS(const char* text, const char* pattern, int64_t* inOutLen);
// The same on length-prefixed strings; the result points among text's characters.
const unsigned char* findLongestMatchPascal(
    const unsigned char* text, const unsigned char* pattern, int64_t* inOutLen);
// The same on NUL-terminated UTF-16, lengths in units.
const char16_t* findLongestMatchUni(
    const char16_t* text, const char16_t* pattern, int64_t* inOutLen);

// --- Numbers ---
// Room that formatByteSize and formatThousands need, whatever the number.
inline constexpr size_t kNumberTextSize = 32;
// 1023 -> "1023" (" bytes" appended with flag bit 0), 1024 -> "1.0 KB", 1048576 -> "1024.0 KB",
// 1048577 -> "1.0 MB", above 1.1 x 2^30 "%.2f GB". Returns buf.
char* formatByteSize(int64_t bytes, char* buf, int flags);
// 1234567 -> "1,234,567"; 0 or less gives "". Returns buf.
char* formatThousands(int64_t n, char* buf);
