#pragma once

// Whether a key found in a word index or a line counts under the search mode
// ("search:showCompound"): 2 wants the match at a word start, 3 at a word end, 4 and 5 both;
// every other mode takes any match.
//
//   matchModeAccepts(true, false, 2)   // -> true: "cat" in "catalog" begins a word
//   matchModeAccepts(true, false, 4)   // -> false: not the whole word

// The search mode comes from the caller, which reads the setting once per search.
bool matchModeAccepts(bool atWordStart, bool atWordEnd, int searchMode);
