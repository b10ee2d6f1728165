#pragma once

// How well a dictionary line or a meaning list matches a search key: the key compared with
// the start of a line character by character in the dictionary's language, whether a rated
// match sits where the search mode wants it, the closeness of a match to a whole sense of a
// kanji's meanings, and the number of two-byte characters of a text. Stateless; the texts
// belong to the caller.
//
//   matchKeyPrefix("the cat", "cat", 0, "", &start, &end, &boundary)  // -> 3, start 4, end 6
//   senseMatchScore("car, big vehicle", 16, text + 9, 7)            // -> 3 * 256 + 1 = 769

#include <cstdint>

#include "util/text/MatchRating.h"
#include "util/text/SearchMode.h"

// The number of bytes of key that the start of line matches. A leading 0xE2 0x88 of the line
// and, in English (language 0), its leading stop words ("the ", "to be ") are passed over;
// the offset reached goes to start. Then each character of the line is normalised as search
// keys are (searchKeyChar: ASCII lower-cased, Russian bytes case-folded in language 7, a
// Japanese character (language 1) two bytes) and compared with the next bytes of key; an ASCII
// character listed in ignoreChars, and every ASCII character when ignoreChars is null, is
// passed over. end gets the offset of the last byte of the last matched character (start when
// none matched); boundary (set only with end) whether a separator byte follows it, or, in
// Japanese, a two-byte character that is neither kana nor kanji. Out-parameters may be null.
int64_t matchKeyPrefix(const char* line, const char* key, int16_t language, const char* ignoreChars,
    uint64_t* start, uint64_t* end, bool* boundary);

// matchModeAccepts for a match rated by rateMatchInEntry: it starts its word when no byte of
// the word lies before it, ends it when none lies after it.
bool byteMatchModeAccepts(MatchQuality rating, SearchMode mode);

// The ranking score of a match inside a comma-separated meaning list with parenthesised
// remarks: (bytes of the match's sense outside it and its remarks) * 256 + the commas of the
// list outside parentheses, as a 16-bit number; lower means closer to a whole sense. 0xFFFF
// when the match lies inside parentheses. "car" in "car, vehicle" scores 1.
uint16_t senseMatchScore(
    const char* text, int64_t textLength, const char* match, int64_t matchLength);

// The two-byte characters among length bytes of text (a byte above 0x80 starts one); separator
// bytes and Shift-JIS symbols are passed over a byte at a time. "猫 cat 犬" counts 2.
int64_t countDoubleByteChars(const char* text, int64_t length);
