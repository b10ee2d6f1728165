/*
 * Pulls numbers and short codes out of a KANJIDIC line without splitting it into fields. The
 * number and code lookups first cut the line to its field range, then find a two-byte tag by
 * substring search and parse the digits behind it. No state is kept between calls. Most tags begin
 * with the separating blank, so their letter does not match in the middle of a field.
 */
#include "kanji/KanjidicFields.h"

#include <algorithm>
#include <charconv>

namespace {

// Two kanji bytes, a blank and four code characters fill bytes 0 to 6, so byte 7 is the blank that
// opens the first field's tag.
constexpr size_t kFieldsStart = 7;
constexpr size_t kFieldRangeSize = 511;
// A second " S" counts when it starts this close after the first; its number must end within
// kAltStrokeWindow bytes of the first tag.
constexpr size_t kAltStrokeMinGap = 2;
constexpr size_t kAltStrokeMaxGap = 8;
constexpr size_t kAltStrokeWindow = 10;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t findTag(std::string_view line, uint16_t tag, size_t from)
{
    if (from >= line.size())
        return std::string_view::npos;
    const char pattern[2] = { static_cast<char>(tag >> 8), static_cast<char>(tag & 0xFF) };
    return line.find(std::string_view(pattern, 2), from);
}

// The number at the start of the text, up to its first blank; 0 when the text does not start
// with a digit or the number does not fit.
int32_t numberAt(std::string_view text, int base)
{
    if (text.empty() || !isDigit(text.front()))
        return 0;
    // Parsing stops at the first character that is no digit of the base, so "4-5" gives 4.
    text = text.substr(0, std::min(text.find(' '), text.size()));
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() ? value : 0;
}

} // namespace

std::string_view kanjidicFieldRange(std::string_view line)
{
    line = line.substr(0, std::min(line.size(), kFieldRangeSize));
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end at it.
    const size_t end = line.find_first_of(std::string_view("\0\r\n", 3));
    return end == std::string_view::npos ? line : line.substr(0, end);
}

int32_t kanjidicFieldValue(std::string_view line, uint16_t tag)
{
    line = kanjidicFieldRange(line);
    // This pseudo tag is two blanks, which single separators do not match, so it is handled before
    // the search.
    if (tag == kTagLineNumber) {
        const size_t blank = line.find(' ');
        return blank == std::string_view::npos ? 0 : numberAt(line.substr(blank + 1), 10);
    }
    const size_t found = findTag(line, tag, kFieldsStart);
    if (found == std::string_view::npos)
        return 0;
    return numberAt(line.substr(found + 2), tag == kTagUnicode ? 16 : 10);
}

int32_t kanjidicAltStrokeCount(std::string_view line)
{
    line = kanjidicFieldRange(line);
    const size_t first = findTag(line, kTagStrokes, kFieldsStart);
    if (first == std::string_view::npos)
        return 0;
    // With " S11 S12 G3" the window is " S11 S12 G": the second tag sits at 4, its number starts
    // at 6, and the result is 12.
    const std::string_view window = line.substr(first, kAltStrokeWindow);
    const size_t second = findTag(window, kTagStrokes, kAltStrokeMinGap);
    const bool secondCounts = second != std::string_view::npos && second <= kAltStrokeMaxGap
        && second + 2 < window.size() && isDigit(window[second + 2]);
    return numberAt(window.substr(secondCounts ? second + 2 : 2), 10);
}

size_t kanjidicReadingsStart(std::string_view line)
{
    for (size_t blank = line.find(' ', kFieldsStart); blank != std::string_view::npos;
         blank = line.find(' ', blank + 1)) {
        const bool fieldFollows
            = blank + 1 < line.size() && line[blank + 1] >= 'A' && line[blank + 1] <= 'Z';
        // A blank at the very end of the line also counts, as no letter follows it.
        if (!fieldFollows)
            return blank;
    }
    return std::string_view::npos;
}

std::string kanjidicSkipField(std::string_view line)
{
    line = kanjidicFieldRange(line);
    const size_t found = findTag(line, kTagSkip, kFieldsStart);
    if (found == std::string_view::npos || found + 2 >= line.size() || !isDigit(line[found + 2]))
        return {};
    const size_t end = std::min(line.find(' ', found + 2), line.size());
    return std::string(line.substr(found, end - found)) + ' ';
}
