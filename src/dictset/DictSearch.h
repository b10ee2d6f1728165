#pragma once

// The pieces of the search across dictionaries that stand on their own: which dictionaries a
// query's script reaches, the verb-conjugation short cut and the room test of the output.

#include <cstdint>

class CStyleTextHandler;

// Whether a dictionary of the two languages (engine language numbers, -1 unset) is searched for
// a query of the script (1 Japanese, 7 Cyrillic, 110 Chinese, others: any dictionary). Japanese
// and Chinese queries need a Japanese or Chinese side, Cyrillic ones a Russian, Ukrainian,
// Belarusian or Bulgarian side; an unset side, or 133 (a language without its own flag), fits
// every script.
//   languageFitsScript(7, 1, 0)    // -> false: a Cyrillic query, Japanese-English
//   languageFitsScript(7, -1, -1)  // -> true
bool languageFitsScript(int script, int16_t source, int16_t target);

// A Shift-JIS verb followed by a class marker, "v1".."v3", the digit alone, or either with a
// full-width v or digit, and perhaps one blank before it: writes the verb's conjugation table of
// that class into output and answers true. False, nothing written, for any other text.
//   conjugationQuery("たべる 1", output)   // -> true, the table of たべる (class 1)
bool conjugationQuery(const char* text, CStyleTextHandler& output);

// The output has a free style run and room for n more bytes.
bool outputHasRoom(const CStyleTextHandler& output, int64_t n);
