#pragma once

// The DSL bracket tags of BJRD Japanese-Russian dictionaries and the MJRD line format made from
// them: each known tag becomes one code byte below 0x20 ("[c navy]" 0x01, "[/c]" 0x04, "[ex]"
// 0x05 ... "[/ex]" 0x06), unknown tags disappear, and each "[m1][c navy]" block becomes one
// line ended by CR. expandMjrdCodes turns such a line into HTML for the article view.
//
// Every converter reads at most `length` bytes of its input and writes at most capacity - 1
// bytes and a NUL; output that does not fit is cut at a whole piece.
//
//   replaceTags("[c navy]word[/c] (1),2")  // -> "\x01word\x04 (1), 2"

#include <cstdint>

// Rewrites the tags of the DSL text: a backslash makes the next byte plain text, a known tag
// becomes its code, an unknown one is dropped, LF is dropped, and a blank follows ')', ';' or
// ',' before a byte from 0x30 up. The length written; 0 (and an empty output) after a '['
// without ']', which is logged.
int64_t replaceTags(const char* source, int64_t length, char* output, int64_t capacity);

// The MJRD lines of one BJRD record: for each "[m1][c navy]" block, the head up to "[/m]" and
// the translation from "[trn]" to "[/trn]", rewritten by replaceTags, then CR. The length
// written; 0 (and an empty output) when a block lacks "[/trn]", "[/m]" or "[trn]" (logged).
int64_t refineBJRDLine(const char* record, int64_t length, char* output, int64_t capacity);

// The HTML of an MJRD line: codes become colours, italics, bold and list items, occurrences of
// the query (NUL-terminated UTF-8, may be null) are highlighted, and the head is coloured until
// the first translation. With showExamples off, examples (0x05 ... 0x06) are left out, and a
// line whose only match of the query lies in an example gives 0 and writes nothing; with it on,
// numbered senses ("2)") start new lines. The article renderer passes the user's choice
// (gShowMJRDSamples), read once per search. Ends with "<br>"; the length written.
int64_t expandMjrdCodes(const char* line, int64_t length, char* output, int64_t capacity,
    const char* query, bool showExamples);
