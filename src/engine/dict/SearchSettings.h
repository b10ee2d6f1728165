#pragma once

// The settings one search runs with, read from the preferences once at its entry point and
// passed down as a value: a search on one thread never sees another thread's settings.
//
//   SearchSettings settings = currentSearchSettings();   // what the preferences say now
//   settings.mode = SearchMode::WholeWord;                // this search only
//   dict.Search(query, handler, nullptr, &fit, &total, settings);

#include <cstdint>

#include "util/text/SearchMode.h"

// How entries are formatted and filtered ("search:romaji", "search:speechPart",
// "search:wordShown"; see EngineGlobals.h for the values).
struct ResultFormat {
    int16_t romaji = 2; // 0 off, 1 romaji in the entry's style, 2 bracketed, in the romaji colour
    int16_t speechPart = 0; // even: part-of-speech marks written; below 3: EDICT marks hidden
    int16_t wordShown = 0; // the word-type filter of matchesPartOfSpeech
    // E-book text read as plain characters (the replies to other programs); else as the
    // process-wide read switches say.
    bool plainBookText = false;

    bool romajiShown() const { return romaji != 0; }
    bool partOfSpeechMarksWritten() const { return speechPart % 2 == 0; }
    bool edictMarksHidden() const { return speechPart < 3; }
};

struct SearchSettings {
    SearchMode mode = SearchMode::AnyMatch;
    ResultFormat format;
    int16_t maxEntries = 1000; // most entries kept and written ("search:maxReturnedEntries")
    bool splitPhrase = false; // a phrase lookup goes on after each match ("search:slitExpression")
    // Keys close to a word by edit distance count too (the word index; Alt held when the user
    // acted). Never from the preferences.
    bool nearKeys = false;
};

// The settings the preferences hold now (gShowCompound, gRomaji, gSpeechPart, gWordShown,
// gMaxReturnedEntries, gSlitExpression), each read once.
SearchSettings currentSearchSettings();
