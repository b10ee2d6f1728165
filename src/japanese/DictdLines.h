#pragma once

// Text functions of the dictd-style dictionaries: the key of a headword line and the display
// form of an article line.

#include <cstdint>

// The style-marker byte around text that the renderer shows as ISO Latin 1.
inline constexpr char kLatinTextMarker = 3;

// Language pair code: the letter of the first language in the high byte, of the second in the
// low byte ('e' English, 'j' Japanese, 'r' Russian, 'f' French, 'd' German, 'u' Ukrainian).
constexpr uint16_t languagePair(char first, char second)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(first) << 8) | static_cast<uint8_t>(second));
}

// Rewrites the start of a NUL-terminated headword line in place into its lower-cased key and
// returns the key length: the key ends at a lower-case Cyrillic letter (where the Russian text
// of an English headword begins), ',', " ," or '('; stress marks (0x60) are dropped and trailing
// separators and digits trimmed. "`abandon, ..." gives "abandon".
int64_t dictdHeadwordKey(char* text);

// Rewrites one article line of length bytes for display into destination (capacity
// destinationSize, at least 3) and returns the output length without its NUL: '*' (the start
// of the body) becomes ": " with the transcription after it skipped, ';' becomes ", ", in the
// body a bracketed part becomes a space and an upper-case letter not after a space is blanked;
// trailing spaces go and a CR ends the line. For the pairs 'fr' and 'rf' the French text is
// enclosed in kLatinTextMarker bytes. A line that does not fit is cut.
int64_t formatDictdLine(
    const char* source, char* destination, int64_t length, uint16_t pair, int64_t destinationSize);
