/*
 * Maps each search mode to the word edges a match must touch, with unlisted modes accepting every
 * match.
 */
#include "engine/index/MatchMode.h"

bool matchModeAccepts(bool atWordStart, bool atWordEnd, SearchMode mode)
{
    switch (mode) {
    case SearchMode::BeginsWith:
        return atWordStart;
    case SearchMode::EndsWith:
        return atWordEnd;
    case SearchMode::WholeText:
    case SearchMode::WholeWord:
        return atWordStart && atWordEnd;
    default:
        return true;
    }
}
