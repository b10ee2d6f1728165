#pragma once

// Whether a key found in a word index or a line counts under the search mode: BeginsWith wants
// the match at a word start, EndsWith at a word end, WholeText and WholeWord both; every other
// mode takes any match.
//
//   matchModeAccepts(true, false, SearchMode::BeginsWith)  // -> true: "cat" in "catalog"
//   matchModeAccepts(true, false, SearchMode::WholeText)   // -> false: not the whole word

#include "util/text/SearchMode.h"

bool matchModeAccepts(bool atWordStart, bool atWordEnd, SearchMode mode);
