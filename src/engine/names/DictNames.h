#pragma once

// Names of dictionaries taken from their paths and first lines, the language pair and kind that a
// file name tells, the values of catalog lines and sort keys, and the flags of languages.
//
//   languagesFromDictName("dicts/stardict-freedict-eng-rus", &s, &t)  // -> true, 0 and 7
//   dictKindFromName("edict-ru", &s, &t, &kind)  // -> 0x6A72 ('j' 'r'), kind 'edic', 1 and 7

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/names/DictKinds.h"

// The display name of a dictionary file in at most size - 1 bytes, NUL-terminated: the last
// path component (the folder's name for a path ending in '/'), a name cut to size - 1 bytes
// shortened back to a separator byte, then up to two extensions of at most 5 bytes ('.'
// included) removed. "/d/freedict-jpn-eng.dict.dz" gives "freedict-jpn-eng". The length.
int64_t nameFromPath(const char* path, char* text, int64_t size);

// The name as one printable line of UTF-8, for headings: bytes that are not UTF-8 shown as
// "\xFF", control characters (a line end among them) as U+FFFD. "b\xFF\ncat" gives
// "b\\xFF\uFFFDcat".
std::string printableName(std::string_view name);

// The title of a dictionary from its first line: only when the line holds two full-width
// question marks in a row (Shift-JIS or UTF-8), the first field between two '/' that contains
// "file" or "ictionar" (case-sensitive), cut to 127 bytes (and back to a separator byte when
// one lies past its tenth byte), at most size - 1 bytes, NUL-terminated.
// "？？ /EDICT Dictionary File/x/" gives "EDICT Dictionary File". The length; 0 (title
// untouched) when there is none. The line is only read: readers go on reading it afterwards.
int64_t dictNameFromPath(const char* text, char* title, int64_t size);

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
// the code's third; a longer word must be the language's name: "en", "eng" and "english" match
// "eng", "Albion" does not match "alb".
bool matchesThreeLetterCode(const char* word, const char* code);

// The language number of the abbreviation at the start of the word (leading separators
// skipped): "eng" 0, "rus" 7, "ge" 102, "es" 141, "geology" and "freedict" -1.
int16_t languageCodeFromAbbrev(const char* word);

// The language pair that a dictionary's file name spells ("eng-rus", "(fr-de)", "jpn_eng"),
// else that a title word of the name implies; a name of one word that is a code ("freedict-eng")
// gives that language as the source. Writes both numbers (-1 when unknown) through the
// pointers that are not null; true when both are known.
bool languagesFromDictName(const char* path, int16_t* source, int16_t* target);

// languagesFromDictName of the name, then the names of the EDICT family by prefix ("eiji",
// "waei", "enam", "edic", "jp", "kanjid", "kanjikana", "cedic") with their kind code and pair,
// then a two-letter extension (".jr", ".jr.txt") for a side still unknown. Writes the numbers
// and, for the family names, the kind through the pointers that are not null. The pair code:
// the source's letter in the high byte, the target's in the low ('e', 'j', 'r', 'f', 'd',
// 'u'; 0 for other languages).
uint16_t dictKindFromName(const char* name, int16_t* source, int16_t* target, DictKindCode* kind);

// The first "-2.4.2" of the name (the version of a dictd package), else the first ".dict.tar",
// else the first ".tar" (all case-sensitive); null when there is none. Dictionary names
// compare without it: "foo-2.4.2.tar.gz" gives "-2.4.2.tar.gz".
const char* findDictNameSuffix(const char* name);

// The language of an English language name at the start of text (leading separators
// skipped, ASCII case ignored): "Japanese" 1, "Russian" 7, "English" 0, "French" 101, "German"
// 102, "Ukrainian" 103, "Italian" 125, "Finnish" 117, "Bulgarian" 109, "Belorussian" 108,
// "Chinese" 110, "Greek" 118; -1 for any other.
int16_t languageCodeFromWord(const char* text);

// Moves the value of the first sortkey attribute (between the quotes of sortkey="...") to out,
// cut to outSize - 1 bytes and NUL-terminated; out may be text itself. Returns the offset just
// past the closing quote; 1 when text has no sortkey=" (out untouched), 0 when its closing quote
// is missing (out untouched).
int64_t readSortKeyAttribute(const char* text, char* out, int64_t outSize);

// The value of a catalog line "key = value" when its key (after leading separators) is key,
// compared case-sensitively: the text just after the '=', blanks kept. Null when the key
// differs, or when anything but separators stands between the key and the '='.
// ("  dict-lines = 3", "dict-lines") -> " 3"; ("dict-lines-count=3", "dict-lines") -> null.
const char* catalogValueAfterKey(const char* line, const char* key);

// The base name of the flag image of a language ("%s.png" names the image): 0 "us", 1 "jp",
// 7 "ru", 147 "tw", -1 "??", numbers without a flag of their own "world" or "xx".
const char* flagNameForLanguage(int language);
