#pragma once

// Names of dictionaries taken from their paths and first lines, the language pair and kind that a
// file name tells, and the plain text of an entry written in HTML.
//
//   languagesFromDictName("dicts/stardict-freedict-eng-rus", &s, &t)  // -> true, 0 and 7
//   dictKindFromName("edict-ru", &s, &t, &kind)  // -> 0x6A72 ('j' 'r'), kind 'edic', 1 and 7

#include <cstdint>

#include "engine/DictKinds.h"

// The display name of a dictionary file in at most size - 1 bytes, NUL-terminated: the last
// path component (the folder's name for a path ending in '/'), a name cut to size - 1 bytes
// shortened back to a separator byte, then up to two extensions of at most 5 bytes ('.'
// included) removed. "/d/freedict-jpn-eng.dict.dz" gives "freedict-jpn-eng". The length.
int64_t nameFromPath(const char* path, char* text, int64_t size);

// The title of a dictionary from its first line: only when the line holds two full-width
// question marks in a row (Shift-JIS or UTF-8), the first field between two '/' that contains
// "file" or "ictionar", cut to 127 bytes (and back to a separator byte), at most size - 1 bytes,
// NUL-terminated. "？？ /EDICT Dictionary File/x/" gives "EDICT Dictionary File". The length;
// 0 (title untouched) when there is none.
int64_t dictNameFromPath(const char* text, char* title, int64_t size);

// Turns the NUL-terminated HTML in place into plain text: tags dropped, <br> and the end of a
// paragraph become lineBreak, &amp; &lt; &gt; &quot; &nbsp; decoded. "a<br>b &amp; c</p>"
// with "\r" gives "a\rb & c\r". The new length.
int64_t htmlToPlainText(char* text, const char* lineBreak);

// Where the meaningful part of a dictionary file name begins: after a numbering such as "02 "
// (a '0', a digit 1-5 and a separator, before any '#'), else after a leading "stardict" and
// one separator, then after the name of a collection of converted dictionaries, "freedict"
// or "dictd" (the first found) and one separator. "stardict-freedict-eng-rus" gives
// "eng-rus"; the name itself when nothing is skipped.
const char* stripDictNamePrefix(const char* name);

// The word's first two characters are the code's two and its third is a separator character
// (the end included), ignoring ASCII case: "pl" matches "pl-ru", not "plus".
bool matchesTwoLetterCode(const char* word, const char* code);
// The word's first two characters are the code's first two and its third is a separator or
// the code's third: "en", "eng" and "english" all match "eng".
bool matchesThreeLetterCode(const char* word, const char* code);

// The language number of the abbreviation at the start of the word (leading separators
// skipped): "eng" 0, "rus" 7, "ge" 102, "es" 141, "geology" and "freedict" -1.
int16_t languageCodeFromAbbrev(const char* word);

// The language pair that a dictionary's file name spells ("eng-rus", "(fr-de)", "jpn_eng"),
// else that a title word of the name implies. Writes both numbers (-1 when unknown) through
// the pointers that are not null; true when both are known.
bool languagesFromDictName(const char* path, int16_t* source, int16_t* target);

// languagesFromDictName of the name, then the names of the EDICT family by prefix ("eiji",
// "waei", "enam", "edic", "jp", "kanjid", "kanjikana", "cedic") with their kind code and pair,
// then a two-letter extension (".jr", ".jr.txt") for a side still unknown. Writes the numbers
// and, for the family names, the kind through the pointers that are not null. The pair code:
// the source's letter in the high byte, the target's in the low ('e', 'j', 'r', 'f', 'd',
// 'u'; 0 for other languages).
uint16_t dictKindFromName(const char* name, int16_t* source, int16_t* target, DictKindCode* kind);
