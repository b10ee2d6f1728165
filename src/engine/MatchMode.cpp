/*
 * Turns a search mode into a test of the word boundaries around a match.
 */
#include "engine/MatchMode.h"

bool matchModeAccepts(bool atWordStart, bool atWordEnd, int searchMode)
{
    switch (searchMode) {
    case 2:
        return atWordStart;
    case 3:
        return atWordEnd;
    case 4:
    case 5:
        return atWordStart && atWordEnd;
    default:
        return true;
    }
}
