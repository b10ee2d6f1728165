#pragma once

// Romaji of Shift-JIS readings, by way of EUC-JP: にっぽん gives "nippon", しんいち "shin'ichi",
// ヴァイオリン "vaiorin", コーヒー "koohii". Kana are matched longest first against built-in
// tables; every other character passes through in its Shift-JIS bytes.

#include <cstddef>
#include <cstdint>

// One character before or after sjisCharToEUC.
struct JapaneseChar {
    uint8_t kind = 0;
    uint8_t first = 0;
    uint8_t second = 0;
};

// Kinds of a converted character.
constexpr uint8_t kHalfWidthKatakanaKind = 3; // first = the JIS X 0201 code, no second byte
constexpr uint8_t kJISX0208Kind = 5; // first and second = the EUC-JP pair
constexpr uint8_t kUnconvertedKind = 0x7F; // first = the Shift-JIS lead byte, no second byte

// Converts one Shift-JIS character by the JIS X 0208 arithmetic; the input's kind is ignored.
// 0x82 0xA0 (あ) gives {5, 0xA4, 0xA2}; 0xB1 (half-width ｱ) gives {3, 0x31}.
JapaneseChar sjisCharToEUC(JapaneseChar sjis);

// Converts NUL-terminated Shift-JIS text to EUC-JP, writing at most limit bytes (no
// terminator), and returns the count. Nine marks are spelled out: 、 as ", ", ー as "- ",
// ・ as " ", and so on. The walk stops before a character that would not
// fit whole. Half-width katakana become EUC-JP's 0x8E form; characters beyond JIS X 0208 take
// their EUC-JIS-2004 bytes, or nothing when the pair is no character.
size_t sjisToEUC(const char* text, char* out, size_t limit);

// Writes the romaji of NUL-terminated Shift-JIS text into out, NUL-terminated, at most
// size - 1 bytes; a syllable that would not fit ends the text. The long-vowel mark ー doubles
// the vowel before it, as kana long vowels are written (ラーメン "raamen"; "- " where no kana
// vowel precedes it), and ・ becomes a blank. Returns the length.
size_t sjisToRomaji(const char* text, char* out, size_t size);
