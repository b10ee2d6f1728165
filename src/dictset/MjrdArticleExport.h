#pragma once

// The Japanese-Russian articles of the EDICT headwords, for comparing the two dictionaries'
// coverage (the developer query ".te" of the kanji search runs it):
//
//   exportMjrdArticles(center)  // -> 0; <data folder>/dev/MJRD-e.utf8 holds the articles

class DictCenter;

// Writes the articles of the set's "MJRD.utf8" for the headwords of its "edict", in EDICT's
// order and each run of equal articles once, to the developer folder's "MJRD-e.utf8"; nothing
// when either dictionary is not loaded. 0, or -1 when the file cannot be written.
int exportMjrdArticles(const DictCenter& center);
