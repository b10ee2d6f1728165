/*
 * Reads the part-of-speech groups that open an EDICT gloss directly from its bytes. The helpers
 * work on bounded views, where a read past the end yields NUL, so a short text and a terminated
 * one end alike. A group is measured first, then its comma-separated words are tried in turn until
 * one gives a code, and runs of groups are walked by adding up the measured lengths. Bytewise
 * searching suits Shift-JIS here because its trail bytes start at 0x40, above '(', ')', ',' and
 * the blank. No state is kept between calls.
 */
#include "japanese/EdictGroups.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "japanese/EdictEntries.h"
#include "util/text/CStrings.h"

namespace {

constexpr int64_t kMaxGroupBytes = 100;

// Lets a look-ahead such as p + 4 run beyond a short word without a check at each use.
uint8_t byteAt(std::string_view text, size_t i)
{
    return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

// The text up to its NUL, at most limit bytes.
std::string_view boundedView(const char* text, size_t limit)
{
    return text ? std::string_view(text, strnlen(text, limit)) : std::string_view();
}

int64_t groupLength(std::string_view text)
{
    size_t i = byteAt(text, 0) == '(' ? 1 : 0;
    // scanned bounds the search while i counts from the text's start, so a leading '(' is part of
    // the result: "(n) x" gives 3, "n) x" gives 2. A further '(' before the ')' gives 0, so nested
    // groups are not measured.
    for (int64_t scanned = 0; scanned < kMaxGroupBytes; ++scanned, ++i) {
        const uint8_t c = byteAt(text, i);
        if (c == ')')
            return static_cast<int64_t>(i + 1);
        if (c == '\0' || c == '(')
            return 0;
    }
    return 0;
}

int codeOfWord(std::string_view group, size_t p)
{
    // Single letters at fixed offsets stand in for comparing whole words: the third letter tells
    // "adv" from "adj", and the 'n' at offset 4 picks out "adj-na". A word beginning with n gives
    // the noun code whatever follows.
    switch (byteAt(group, p)) {
    case 'a':
        if (byteAt(group, p + 2) == 'j')
            return byteAt(group, p + 4) == 'n' ? kPosAdjectivalNoun : kPosAdjective;
        return byteAt(group, p + 2) == 'v' ? kPosAdverb : 0;
    case 'e':
        return byteAt(group, p + 1) == 'x' ? kPosExpression : 0;
    case 'n':
        return kPosNoun;
    case 'v':
        switch (byteAt(group, p + 1)) {
        case '1':
            return kPosIchidanVerb;
        case '5':
            return kPosGodanVerb;
        case 'u':
            return kPosVerbU;
        default:
            return posCode('v', ' ');
        }
    default:
        return 0;
    }
}

// group ends at its ')' (or wherever the text ends).
int groupCode(std::string_view group)
{
    size_t p = byteAt(group, 0) == '(' ? 1 : 0;
    while (p < group.size()) {
        if (const int code = codeOfWord(group, p))
            return code;
        const size_t comma = group.find(',', p);
        if (comma == std::string_view::npos)
            return 0;
        // For "(uk,n)", p = 1 finds 'u' and no code; the comma at 3 moves p to 4, where 'n' gives
        // the noun code.
        p = comma + 1;
        while (p < group.size() && isSeparatorChar(byteAt(group, p)))
            ++p;
    }
    return 0;
}

// The group that starts at text (at its '(' or just after it), cut at its ')'.
std::string_view groupAt(std::string_view text)
{
    const size_t close = text.find(')');
    return close == std::string_view::npos ? text : text.substr(0, close + 1);
}

int leadingPosCode(std::string_view afterParen, int64_t* consumed)
{
    *consumed = 0;
    const int64_t length = groupLength(afterParen);
    if (length == 0)
        return 0;
    const int code = groupCode(afterParen.substr(0, static_cast<size_t>(length)));
    // A group without a code leaves consumed at 0. Otherwise the + 1 below counts the '(' that
    // precedes afterParen: for "n) (vs) study" the length is 2, and with the '(' and the blank 4
    // bytes are consumed.
    if (code == 0)
        return 0;
    *consumed = length + 1 + (byteAt(afterParen, static_cast<size_t>(length)) == ' ' ? 1 : 0);
    return code;
}

int posCodeOfGloss(std::string_view gloss, int64_t* consumed)
{
    *consumed = 0;
    const size_t open = gloss.substr(0, 5).find('(');
    if (open == std::string_view::npos)
        return -1;
    size_t index = open;
    int first = 0;
    bool firstSeen = false;
    // Each step lands just behind a group and its blank: "(n) (vs) study" goes from 0 to 4 to 9,
    // where 's' ends the loop. A later group without a code also ends it, so "(n) (uk) x" stops at
    // 4 and keeps the noun code.
    while (byteAt(gloss, index) == '(') {
        int64_t step = 0;
        const int code = leadingPosCode(gloss.substr(index + 1), &step);
        if (!firstSeen) {
            first = code;
            firstSeen = true;
        }
        if (code == 0 || step == 0)
            break;
        index += static_cast<size_t>(step);
    }
    if (first > 0)
        *consumed = static_cast<int64_t>(std::min(index, gloss.size()));
    return first;
}

// One of the group's comma-separated marks begins with the mark and a separator ("(n,vs)"
// holds vs); a mark beginning with v needs no separator (v matches vs).
bool groupHoldsMark(std::string_view content, std::string_view mark)
{
    // The mark must not be empty, since its first byte is read; edictHasPosMark turns empty marks
    // away beforehand.
    for (size_t start = 0; start < content.size();) {
        while (start < content.size() && content[start] == ' ')
            ++start;
        const std::string_view item = content.substr(start);
        if (item.starts_with(mark)
            && (mark[0] == 'v' || isSeparatorChar(byteAt(item, mark.size()))))
            return true;
        const size_t comma = content.find(',', start);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return false;
}

} // namespace

int64_t parenGroupLength(const char* text)
{
    return groupLength(boundedView(text, kMaxGroupBytes + 2));
}

int posCodeOfGroup(const char* group)
{
    return groupCode(groupAt(boundedView(group, kMaxGroupBytes + 2)));
}

int edictLeadingPosCode(const char* text, int64_t* consumed)
{
    int64_t count = 0;
    // The two extra bytes leave room for a leading '(' and for the byte behind the ')', where
    // leadingPosCode looks for a blank.
    const int code = leadingPosCode(boundedView(text, kMaxGroupBytes + 2), &count);
    if (consumed)
        *consumed = count;
    return code;
}

int edictPosCodeOfGloss(const char* gloss, int64_t length, int64_t* consumed)
{
    int64_t count = 0;
    const int code = gloss && length > 0
        ? posCodeOfGloss(std::string_view(gloss, static_cast<size_t>(length)), &count)
        : -1;
    if (consumed)
        *consumed = count;
    return code;
}

bool edictHasPosMark(const char* text, const char* mark)
{
    if (!text || !mark || *mark == '\0')
        return false;
    const char* group = *text == '(' ? text : std::strchr(text, '(');
    const size_t markLength = std::strlen(mark);
    while (group) {
        const int64_t length = parenGroupLength(group);
        if (length == 0)
            return false;
        // The content runs from after the '(' through the ')'.
        if (groupHoldsMark(std::string_view(group + 1, static_cast<size_t>(length - 1)),
                std::string_view(mark, markLength)))
            return true;
        // length includes the '(', so next is the byte just behind the ')'. At most one blank may
        // separate two groups, and next[1] is read only once next[0] is known to be a blank and
        // not the NUL.
        const char* next = group + length;
        if (next[0] == '(')
            group = next;
        else if (next[0] == ' ' && next[1] == '(')
            group = next + 1;
        else
            group = nullptr;
    }
    return false;
}
