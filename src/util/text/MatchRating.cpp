/*
 * Scores search hits in two independent ways. The rating takes the margins of the match's word,
 * then walks the entry line once from its start, keeping the current script, parenthesis and sense
 * state while it counts words and commas, and packs the results into one integer. The edit
 * distance strips what two strings share at both ends, then fills a reusable matrix along a
 * diagonal band and stops once the limit is reached. The matrix is overwritten by each call, so
 * one object cannot serve two threads at once.
 */
#include "util/text/MatchRating.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

namespace {

// Room for 50 by 50 cells: two strings of up to 49 differing units need no new allocation.
constexpr int32_t kInitialCells = 2500;

uint8_t byteAt(const char* text, int64_t index)
{
    return static_cast<uint8_t>(text[index]);
}

bool isDoubleByteAt(const char* line, int64_t index)
{
    return isHighByte(byteAt(line, index));
}

// Two bytes for a double-byte character, one for a single byte or a lead byte cut by the NUL.
int charStepAt(const char* line, int64_t index)
{
    // Stepping two bytes over a cut lead byte would jump past the NUL and let the walk run out of
    // the line.
    return isDoubleByteAt(line, index) && line[index + 1] != '\0' ? 2 : 1;
}

// A word separator: a double-byte character that is neither kana nor kanji, or a single-byte
// separator.
bool isSeparatorAt(const char* line, int64_t index)
{
    return isDoubleByteAt(line, index) ? isSJISOtherChar(line + index)
                                       : isSeparatorChar(byteAt(line, index));
}

enum class Zone { BeforeMatch, InMatch, AfterMatch };

MatchQuality packQuality(int64_t before, int64_t after, int words, int commas, bool inParentheses)
{
    // The cast to uint8_t comes before the shift, so a large value wraps instead of spilling into
    // the next byte: 300 is stored as 44.
    const auto byte = [](int64_t value, int index) {
        return static_cast<MatchQuality>(static_cast<uint8_t>(value)) << (8 * index);
    };
    return byte(before, kQualityBefore) | byte(after, kQualityAfter) | byte(words, kQualityWords)
        | byte(commas, kQualityCommas) | byte(inParentheses ? 1 : 0, kQualityInParentheses);
}

} // namespace

uint8_t qualityByte(MatchQuality quality, int index)
{
    return static_cast<uint8_t>(quality >> (8 * index));
}

MatchQuality rateMatchInEntry(const char* line, const char* match, int64_t length)
{
    return rateMatchInEntry(line, match, length, matchWordMargins(line, match, length));
}

MatchQuality rateMatchInEntry(
    const char* line, const char* match, int64_t length, const MatchMargins& margins)
{
    const int64_t matchStart = match - line;
    const int64_t matchEnd = matchStart + length;
    // The first byte of the match alone decides which script is counted.
    const bool matchIsDoubleByte = isHighByte(byteAt(match, 0));

    // Separators do not change this, so a line that opens with one needs a starting value.
    bool currentIsDoubleByte = isDoubleByteAt(line, 0);
    int words = 0;
    int commas = 0;
    bool matchInParentheses = false;
    bool insideParentheses = false;
    bool previousWasSeparator = false;
    bool senseEnded = false;

    int64_t p = 0;
    while (line[p] != '\0') {
        if (matchIsDoubleByte && !currentIsDoubleByte) {
            // Single-byte text after single-byte text is of the other script and changes
            // nothing: a Japanese match steps over the glosses at once.
            while (line[p] != '\0' && line[p] != '<' && !isDoubleByteAt(line, p))
                ++p;
            if (line[p] == '\0')
                break;
        }
        const uint8_t c = byteAt(line, p);
        if (c == '<') {
            // Markup tags are not looked at.
            const char* close = std::strchr(line + p, '>');
            // An unclosed tag ends the walk; what was counted up to it stands.
            if (!close)
                break;
            p = close - line + 1;
            continue;
        }
        const int step = charStepAt(line, p);
        const bool separator = isSeparatorAt(line, p);
        // A separator belongs to the script of the text before it, so the punctuation after a
        // counted word is still seen.
        if (!separator)
            currentIsDoubleByte = isDoubleByteAt(line, p);
        if (currentIsDoubleByte != matchIsDoubleByte) {
            // Text of the other script is not counted.
            p += step;
            continue;
        }
        if (c == '(') {
            insideParentheses = true;
        } else if (c == ')') {
            insideParentheses = false;
            // Separators right after the parenthesis are passed over without counting, so that
            // they do not add a word. The loop stops at '(' to let the main loop open the next
            // parenthesis.
            ++p;
            while (line[p] != '\0' && line[p] != '(' && isSeparatorAt(line, p))
                p += charStepAt(line, p);
            continue;
        }
        const Zone zone = p < matchStart ? Zone::BeforeMatch
            : p < matchEnd               ? Zone::InMatch
                                         : Zone::AfterMatch;
        // The opening parenthesis itself ends up here too, as the flag is set above. The counters
        // and previousWasSeparator stay as they were before the parenthesis.
        if (insideParentheses) {
            matchInParentheses = matchInParentheses || zone == Zone::InMatch;
            p += step;
            continue;
        }
        // In "a, b, cat, d" the match "cat" gets 2 + 2 + 1 = 5.
        if (c == ',' && zone != Zone::InMatch)
            commas += zone == Zone::BeforeMatch ? 2 : 1;
        if (!matchIsDoubleByte && c == ']' && (line[p + 1] == ' ' || line[p + 1] == '(')) {
            // The end of the reading: only the glosses count.
            words = 0;
            commas = 0;
            p += 2;
            continue;
        }
        if (zone == Zone::BeforeMatch) {
            // Counted at the first separator of a run, so a double space adds one word, not two.
            if (separator && !previousWasSeparator)
                ++words;
            // Only the words of the match's own gloss item count.
            if (c == ',' || (c == ' ' && p > 0 && line[p - 1] == ','))
                words = 0;
        } else if (zone == Zone::AfterMatch) {
            // Never reset: after the first of these characters no later word counts, while commas
            // go on being counted above.
            if (c == ',' || c == '\r' || c == '.')
                senseEnded = true;
            else if (separator && !previousWasSeparator && !senseEnded)
                ++words;
        }
        previousWasSeparator = separator;
        p += step;
    }

    return packQuality(margins.before, margins.after, words, commas, matchInParentheses);
}

MatchMargins matchWordMargins(const char* line, const char* match, int64_t length)
{
    const int64_t matchStart = match - line;
    const int64_t matchEnd = matchStart + length;
    int64_t wordStart = 0;
    int64_t wordEnd = 0;
    findWordLimits(line, int64_t(std::strlen(line)), matchStart, matchEnd, &wordStart, &wordEnd);
    // The limits give the separator before the word; the word itself starts after it.
    if (wordStart < matchStart && isSeparatorChar(byteAt(line, wordStart)))
        ++wordStart;
    return { matchStart - wordStart, wordEnd - matchEnd };
}

int32_t minOfThree(int32_t a, int32_t b, int32_t c)
{
    return std::min({ a, b, c });
}

EditDistanceMatrix::EditDistanceMatrix()
    : mCells(new int32_t[kInitialCells])
    , mCapacity(kInitialCells)
{
}

int32_t EditDistanceMatrix::Distance(
    const char16_t* string1, const char16_t* string2, int32_t limit)
{
    // A null pointer counts as an empty string.
    const char16_t* first = string1 ? string1 : u"";
    const char16_t* second = string2 ? string2 : u"";
    int64_t length1 = uniStrLen(first);
    int64_t length2 = uniStrLen(second);
    // Units shared at the front, and below at the end, do not change the distance; dropping them
    // shrinks the matrix. "catalog" against "cutalog" leaves "a" against "u".
    while (length1 > 0 && length2 > 0 && *first == *second) {
        ++first;
        ++second;
        --length1;
        --length2;
    }
    while (length1 > 0 && length2 > 0 && first[length1 - 1] == second[length2 - 1]) {
        --length1;
        --length2;
    }
    if (length1 == 0 || length2 == 0 || !mCells)
        return int32_t(length1 + length2);
    // The distance is symmetric, so the shorter string can always form the columns; the band below
    // relies on n - a not being negative.
    if (length1 > length2) {
        std::swap(first, second);
        std::swap(length1, length2);
    }
    const int64_t a = length1; // columns: the shorter string
    const int64_t n = length2; // rows
    // Each edit changes the length by at most one, so the difference in length is a lower bound of
    // the distance.
    if (n - a >= limit)
        return int32_t(n - a);

    const int64_t cellsNeeded = (n + 1) * (a + 1);
    if (cellsNeeded > mCapacity) {
        // Twice the need, so that slightly longer strings later fit without allocating. The old
        // cells are released first, as nothing in them is carried over.
        const int64_t newCapacity = 2 * cellsNeeded;
        mCells.reset();
        mCapacity = 0;
        if (newCapacity > std::numeric_limits<int32_t>::max())
            return int32_t(a + n + 2);
        mCells.reset(new (std::nothrow) int32_t[size_t(newCapacity)]);
        if (!mCells)
            return int32_t(a + n + 2);
        mCapacity = int32_t(newCapacity);
    }

    int32_t* cells = mCells.get();
    const auto cell
        = [cells, a](int64_t m, int64_t k) -> int32_t& { return cells[m * (a + 1) + k]; };
    // The borders are the distances to an empty prefix: k or m insertions. They are rewritten each
    // time, since the row width changes with a.
    for (int64_t k = 0; k <= a; ++k)
        cell(0, k) = int32_t(k);
    for (int64_t m = 0; m <= n; ++m)
        cell(m, 0) = int32_t(m);

    // Unit k of the first string is first[k - 1], unit m of the second second[m - 1].
    const auto fill = [&](int64_t m, int64_t k) {
        const int32_t substitution = first[k - 1] == second[m - 1] ? 0 : 1;
        int32_t value
            = minOfThree(cell(m - 1, k) + 1, cell(m, k - 1) + 1, cell(m - 1, k - 1) + substitution);
        // Swapping two neighbours costs 1 where the plain steps cost 2. For "ab" and "ba" the last
        // cell is first 2, equal to cell(0, 0) + 2, and becomes 1.
        if (m > 1 && k > 1 && first[k - 2] == second[m - 1] && first[k - 1] == second[m - 2]
            && value == cell(m - 2, k - 2) + 2)
            --value;
        cell(m, k) = value;
    };

    // Fill along the band that leads to the final cell, so that the fill can stop as soon as
    // the diagonal reaches the limit.
    const int64_t d = n - a;
    // Round k completes column k down to row d + k - 1, then row d + k up to column k, so each
    // cell finds its upper and left neighbours ready. With a = 2 and n = 3 the rounds end at cells
    // (2, 1) and (3, 2), the latter being the answer.
    for (int64_t k = 1; k <= a; ++k) {
        for (int64_t m = 1; m <= d + k - 1; ++m)
            fill(m, k);
        for (int64_t column = 1; column <= k; ++column)
            fill(d + k, column);
        // Values never decrease along a diagonal, so the final cell, which lies on this one, could
        // not come out below the limit either.
        if (cell(d + k, k) >= limit)
            return cell(d + k, k);
    }
    return cell(n, a);
}
