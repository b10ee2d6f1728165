#pragma once

// The clean-ups that some universal dictionaries' entries get before they are rendered. Each
// works in place on a NUL-terminated entry in a buffer of the given capacity, never writes
// past it (a step that would not fit is left out) and returns the entry's new length.
//
//   markPartOfSpeech("cat<i>noun</i>\tpet")      // -> "cat" 04 "n" 04 " • pet"
//   cutFirstBracketGroup("word [x] rest")        // -> "word  rest"
//   waroToHtml("〔あ〕word\nline")                 // -> "word<br>line"

#include <cstdint>

#include "japanese/EncodingTable.h"

// An example line "A: 日本語。\tJapanese.": the tab becomes a blank and the reading of the
// Japanese part (after "A: ", without a final "。") goes between 〔 and 〕 where the tab was.
// Parts over 4000 bytes, a text without reading and a line that would not fit stay as they are
// (apart from the tab).
int64_t insertExampleReading(char* entry, int64_t capacity, CFStringEncoding encoding);

// The last '/' (not the first byte) becomes ": " and the readings that the reading index knows
// of the word after it (KanaReadingLookup) follow after " - ". No '/', no room or no reading:
// nothing more is added.
int64_t appendKanaReading(char* entry, int64_t length, CFStringEncoding encoding, int64_t capacity);

// Each "<i>...</i>" becomes the byte 0x04, the text shortened ("noun" n, "verb" v, "adjective"
// and "adjectival" adj, ignoring case) and 0x04; an "<i>" without "</i>" loses its '<'; a tab
// becomes " • ". Stops two bytes short of the capacity.
int64_t markPartOfSpeech(char* entry, int64_t capacity);

// Removes the first group from a '[' after a blank (else after a tab) to the next ']'.
int64_t cutFirstBracketGroup(char* entry, int64_t length);

// Removes the first occurrence of the text.
int64_t removeFirstOccurrence(char* entry, int64_t length, const char* text);

// Every tab becomes a blank.
int64_t tabsToSpaces(char* entry, int64_t length);

// A warodai article as HTML into output (capacity bytes, NUL-terminated): its first group from
// 〔 to 〕 left out, each LF written as "<br>". The length written.
int64_t waroToHtml(const char* entry, int64_t length, char* output, int64_t capacity);
