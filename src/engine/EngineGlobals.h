#pragma once

// Preference values that the engine reads directly. The application binds each to its settings
// key and loads it at start-up, before any window opens; until then they hold the defaults.

#include <cstdint>

// Search mode, "search:showCompound": 1 contains, 2 begins with, 3 ends with, 4 and 5 the whole
// word (5 also at word starts), 6 the whole string; any other value accepts every match.
extern int16_t gShowCompound;

// Word-type filter, "search:wordShown": 2 marked entries, 3 nouns, 4 verbs, 5 adjectives,
// 6 adverbs, 7 headwords of kanji only, 8 without kanji, 9 of exactly two kanji; other values
// filter nothing.
extern int16_t gWordShown;
