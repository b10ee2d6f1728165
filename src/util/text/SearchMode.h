#pragma once

// The kind of match a search asks for. Every function whose answer depends on it takes it as
// a parameter; only the entry points of a search read the preference ("search:showCompound")
// once, so a search on one thread never changes what a search on another sees.
//
//   findBySearchMode("catalog", "cat", SearchMode::BeginsWith)  // -> "catalog"
//   findBySearchMode("catalog", "cat", SearchMode::WholeText)   // -> null

#include <cstdint>

// The values are the preference's numbers; a number not named here (the default 0, or one
// from a newer preferences file) accepts every match wherever a mode is tested.
enum class SearchMode : int16_t {
    AnyMatch = 0,
    Contains = 1,
    BeginsWith = 2,
    EndsWith = 3,
    WholeText = 4, // the match is as long as the key or text it is tested against
    WholeWord = 5, // as WholeText, and the key index match starts at a word
    WholeString = 6, // the match starts the string and is as long as it
};

// The modes from 4 up (WholeText, WholeWord, WholeString, and higher numbers) compare whole
// words or texts; the others look for the key inside them.
constexpr bool isWholeTextMode(SearchMode mode)
{
    return static_cast<int16_t>(mode) >= static_cast<int16_t>(SearchMode::WholeText);
}

// The mode of a stored preference value, any number kept as it is.
constexpr SearchMode searchModeFromNumber(int16_t number)
{
    return static_cast<SearchMode>(number);
}
