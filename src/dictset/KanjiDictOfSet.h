#pragma once

// The kanji dictionary of a dictionary set, for the windows and look-ups handed that set (in
// place of reaching the process's gKanjiDict): the set's "kanjidic", null while it has none.
//
//   if (TKanjiDict* kanji = kanjiDictOf(center))
//       kanji->AppendEntry(number, &text);

class DictCenter;
class TKanjiDict;

TKanjiDict* kanjiDictOf(const DictCenter& center);
