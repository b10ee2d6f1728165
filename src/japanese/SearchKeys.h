#pragma once

// Search keys of headwords by the search language: English stop words dropped, ASCII
// lowered, Japanese double-byte characters kept whole, Russian (Mac Cyrillic) bytes
// case-folded.
//
//   makeSearchKey("the Cat: x{y}", 13, kSearchLanguageEnglish, nullptr, key, 64, nullptr)
//   // -> key "cat\x01 x(y)"

#include <cstdint>

// Search languages that change the key.
inline constexpr int kSearchLanguageEnglish = 0;
inline constexpr int kSearchLanguageJapanese = 1;
inline constexpr int kSearchLanguageRussian = 7;

// Bytes of leading English stop words ("a " "an " "be " "to " "the ", case-sensitive) to skip:
// 6 for "to be cold"; 0 when a ':' or '{' follows them ("to {be}") or only the word is left.
int64_t skipLeadingStopWords(const char* text, int64_t length);
// Writes the search key of srcLength bytes into dst (dstSize bytes plus a NUL) and returns its
// length: a leading Shift-JIS "■" and, in English, stop words dropped; ASCII lowered, '{' '}'
// as '(' ')', ':' as 0x01; bytes 0x00-0x0F and those in ignoreSet (may be null) dropped;
// Japanese double-byte characters kept whole, Russian bytes case-folded. The key ends at
// stopString when given. "the Cat: x{y}" gives "cat\x01 x(y)".
int64_t makeSearchKey(const char* src, int64_t srcLength, int language, const char* ignoreSet,
    char* dst, int64_t dstSize, const char* stopString);
// The key form of the one character at text, written to out: returns 0 (dropped: every ASCII
// byte when ignoreSet is null), 1 or 2 bytes.
int searchKeyChar(const char* text, int language, const char* ignoreSet, char* out);
