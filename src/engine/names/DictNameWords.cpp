/*
 * Finds a word in a name by comparing case-folded bytes at each position in turn.
 */
#include "engine/names/DictNameWords.h"

#include "util/text/CharClasses.h"

#include <cstring>

const char* findNameWord(const char* text, std::string_view word)
{
    if (!text || word.empty())
        return nullptr;
    for (const char* at = text; *at != '\0'; ++at) {
        // Later starts have fewer bytes still, so the search can end; this also keeps at[i] inside
        // the string.
        if (strnlen(at, word.size()) < word.size())
            return nullptr;
        size_t i = 0;
        while (i < word.size()
            && asciiToLower(static_cast<uint8_t>(at[i]))
                == asciiToLower(static_cast<uint8_t>(word[i])))
            ++i;
        if (i == word.size())
            return at;
    }
    return nullptr;
}
