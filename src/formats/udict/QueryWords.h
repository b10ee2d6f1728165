#pragma once

// The words of a query or of a record's key text, as the word index stores and looks them up.
//
//   splitWords(u"the black cat", 13, words, joined)  // -> 2: "black", "cat"; joined "the black
//   cat" splitWords(u"cat (pet)", 9, words, joined)       // -> 2: "cat", "pet"; joined "cat"

#include <cstdint>

inline constexpr int kMaxQueryWords = 10;
inline constexpr int kWordSlotUnits = 256; // 255 units and a NUL
inline constexpr int kMaxWordUnits = kWordSlotUnits - 1;

// What a query lookup works in (FindQuery): the words, the joined query, and what the lookup
// found out about them. The renderer loads the matcher from here.
struct QueryWords {
    char16_t words[kMaxQueryWords][kWordSlotUnits] = {};
    char16_t joined[kWordSlotUnits] = {};
    int16_t wordCount = 0;
    int16_t matchedLength = 0;
    // 1 when the joined query matched in full, so the matcher loads it as one word.
    int16_t wholeQuery = 0;
};

// The 22 two-letter and 14 three-letter words ("an", "the", "etc", "v5u" ...) that Latin and
// Cyrillic queries and keys leave out as words of their own (units compared as they are).
bool isStopWord(const char16_t* word, int64_t length);

// Splits length units into at most ten words, each NUL-terminated in its slot, and returns
// their number. Delimiters (ASCII punctuation and controls, Japanese punctuation) end a word; a
// Japanese character starts a new one after a word of three or more units when the two meet
// at a word break (isWordBreakBetween); a word ends at 255 units. In Latin and Cyrillic text a
// one-unit word is dropped, and so is a stop word, after it joined the query. The joined text
// holds the words, one blank between, up to the first '(' and below 255 units.
int splitWords(
    const char16_t* text, int64_t length, char16_t (*words)[kWordSlotUnits], char16_t* joined);
