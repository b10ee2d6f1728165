#pragma once

// Finding a query word in entry text for highlighting: the longest run of the word's units, in
// order, with ASCII delimiters and extra skip characters in the text passed over.
//
//   matchWordInText(u"x ab-c", 6, u"abc", 3, "-", &start, &end)  // -> 3, start 2, end 5

#include <cstdint>

// Walks the text's UTF-16 units: an ASCII delimiter or one of the skip characters (ASCII, may
// be null) never breaks a run; the word's next unit extends it; any other unit ends it, and the
// walk stops once a run has covered the whole word. Returns the longest run's length; start
// and end (may be null) receive the text positions of its first and last unit.
int64_t matchWordInText(const char16_t* text, int64_t textLength, const char16_t* word,
    int64_t wordLength, const char* skip, int64_t* start, int64_t* end);
