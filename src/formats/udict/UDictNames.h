#pragma once

// What the name and the header text of a universal text dictionary tell about its languages:
// language codes found in a file name, language words of a header, and the value after a
// header key.
//
//   languagesFromName("bukva_ru")                   // -> 103, 7 ("uk" counts inside a word)
//   languageCodeFromName("Russian")                 // -> 7
//   headerValueAfter("lang_from=\"ENG\" x", "lang_from")  // -> "ENG"

#include <cstdint>
#include <optional>
#include <string>

struct LanguagePair {
    int16_t source = -1;
    int16_t target = -1;
};

// The two language codes that a dictionary name carries ("ru", "en", "jp", "ja", "fr", ...),
// each counted only as a token: at the name's start, after an ASCII delimiter, or before one
// or the end ("uk" counts anywhere). The code found earlier in the name is the source. Both
// -1 unless two codes are found: "English-Russian" gives 0, 7; "german-dict" gives nothing.
LanguagePair languagesFromName(const char* name);

// The language of a language word: the first fragment of a fixed order that the text contains,
// ignoring case ("ru" 7, "bul" 109, ..., "en" 0, ..., "jp"/"ja"/"nih"/"nip" 1, "userDi" 133);
// -1 when none or for null. The order settles overlaps: "French" contains "en" and gives 0.
int16_t languageCodeFromName(const char* text);

// The value after a key of header text (the key found case-sensitively): separators after
// the key skipped, then up to the next separator (two-byte characters stepped over), or at
// most four bytes when none follows; at most 32 bytes. Nothing when the key is absent or no
// value follows it.
std::optional<std::string> headerValueAfter(const char* text, const char* key);
