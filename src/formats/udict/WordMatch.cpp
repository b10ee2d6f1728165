/*
 * Finds the longest run of a word's units in a text in one forward pass. The current run and the
 * best one are kept apart, so a later, shorter run cannot replace the reported position.
 */
#include "formats/udict/WordMatch.h"

#include "util/text/CStrings.h"
#include "util/text/UniChars.h"

int64_t matchWordInText(const char16_t* text, int64_t textLength, const char16_t* word,
    int64_t wordLength, const char* skip, int64_t* start, int64_t* end)
{
    if (!text || !word || wordLength <= 0)
        return 0;
    int64_t best = 0;
    int64_t run = 0;
    int64_t runStart = 0;
    for (int64_t i = 0; i < textLength; ++i) {
        const char16_t unit = text[i];
        // The range test guards the cast to a byte: U+3042 would otherwise be looked up as 0x42,
        // the letter B.
        if (unit < 128
            && (isUnicodeDelimiter(unit)
                || (skip && isCharInString(static_cast<uint8_t>(unit), skip))))
            continue;
        if (run < wordLength && unit == word[run]) {
            if (run == 0)
                runStart = i;
        } else if (run == wordLength) {
            break; // the whole word matched
        } else if (unit == word[0]) {
            runStart = i;
            run = 0;
        } else {
            run = 0;
            continue;
        }
        ++run;
        // Of equal runs the first wins; without a match start and end stay unwritten.
        if (run > best) {
            best = run;
            if (start)
                *start = runStart;
            if (end)
                *end = i;
        }
    }
    return best;
}
