#pragma once

// Preference values of the engine. The application binds each to its settings key and loads
// it at start-up, before any window opens; until then they hold the defaults. The search
// settings among them are read once per search, by currentSearchSettings (SearchSettings.h).

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "util/text/RGBColor.h"

// Search mode, "search:showCompound": the numbers of SearchMode, BeginsWith (2) until the
// settings are loaded. Atomic: the preferences
// window may change it while a search on a worker thread reads it.
extern std::atomic<int16_t> gShowCompound;

// Word-type filter, "search:wordShown": 2 marked entries, 3 nouns, 4 verbs, 5 adjectives,
// 6 adverbs, 7 headwords of kanji only, 8 without kanji, 9 of exactly two kanji; other values
// (1 until the settings are loaded) filter nothing.
extern int16_t gWordShown;

// Part-of-speech option, "search:speechPart": result writing adds part-of-speech marks while
// it is even; entry matching formats EDICT entries differently below 3.
extern int16_t gSpeechPart;

// Romaji option, "search:romaji": 0 off, 1 romaji in the entry's style, 2 bracketed romaji in
// the romaji colour.
extern int16_t gRomaji;

// Phrase option, "search:slitExpression": non-zero makes a phrase lookup search what follows
// each match again, word by word. Off by default.
extern int16_t gSlitExpression;

// Most entries one search keeps and writes, "search:maxReturnedEntries" (10 to 8000).
extern int16_t gMaxReturnedEntries;

// Whether the searches across dictionaries write a header line above each dictionary's
// entries (on by default); the main window turns it off for some of its searches.
extern bool gShowDictHeaders;

// Point size of result text, "text:textSize".
extern int16_t gTextSize;

// Colour of matched text, "word:selectionColor".
extern RGBColor gSelectionColor;

// Whether the examples of MJRD articles are shown, "showMJRDSamples": 0 hidden (the default),
// any other value shown. The result view flips it when the user clicks an article's
// examples link.
extern int gShowMJRDSamples;

// Whether example sentences show the reading of their Japanese text, "word:kana" (on by
// default).
extern bool gKanaSpelling;

// Whether an example sentence is followed by the line after it in the file (its word list),
// the user default "ShowBLine": 0 off (the default), any other value on. The result view
// toggles it.
extern int gShowBLine;

// Colour of inserted romaji, "word:romajiColor".
extern RGBColor gRomajiColor;

// Colour of the dictionary's first-language words in plain entry text, "word:firstLangColor":
// the colour and a flag that the preferences set whenever the colour is not black. Off (black,
// flag clear) until the user picks one.
extern RGBColor gFirstLanguageColor;
extern bool gHasFirstLanguageColor;

// Fragments of dictionary file names (lower-case, compared ignoring case) whose text
// dictionaries keep the headword of an XML record in its text: the authors' surnames that name
// explanatory and encyclopaedic dictionaries. Empty until the application sets it at start-up.
extern std::vector<std::string> gKeepHeadwordNameFragments;
