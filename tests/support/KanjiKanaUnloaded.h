#pragma once

// The application's KanjiKana dictionary as a new process has it, never loaded, while this lives
// and again afterwards: a test that fills or empties it leaves no list (or an emptied list that
// counts as loaded) to the tests after it, and a test of the first load sees one.
//
//   const KanjiKanaUnloaded unloaded;
//   load(kanjiKanaDictionary());   // this test's rows, gone at '}'

#include "japanese/KanjiKana.h"

namespace yomira::test {

class KanjiKanaUnloaded {
public:
    KanjiKanaUnloaded() { unloadKanjiKanaDictionary(); }
    ~KanjiKanaUnloaded() { unloadKanjiKanaDictionary(); }
    KanjiKanaUnloaded(const KanjiKanaUnloaded&) = delete;
    KanjiKanaUnloaded& operator=(const KanjiKanaUnloaded&) = delete;
};

} // namespace yomira::test
