#include "japanese/EdictMarkings.h"

#include "japanese/EdictEntries.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <cstring>

EdictMarkings::EdictMarkings(std::vector<Entry> entries)
    : mEntries(std::move(entries))
{
}

const EdictMarkings& EdictMarkings::builtIn()
{
    static const EdictMarkings markings({
        { "n", kPosNoun },
        { "v1", kPosIchidanVerb },
        { "v5", kPosGodanVerb },
        { "vs", posCode('v', ' ') },
        { "vi", posCode('v', ' ') },
        { "vt", posCode('v', ' ') },
        { "adj", kPosAdjective },
        { "adj-na", kPosAdjectivalNoun },
        { "adv", kPosAdverb },
        { "exp", kPosExpression },
        { "uk", posCode('u', 'k') },
    });
    return markings;
}

EdictMarkings::Mark EdictMarkings::FindMark(const char* text, int64_t length) const
{
    if (!text || length < 2 || text[0] != '(')
        return {};
    int64_t content = 1;
    while (content < length && text[content] != ')'
        && isSeparatorChar(static_cast<uint8_t>(text[content])))
        ++content;
    if (content >= length || isASCIIDigitChar(static_cast<uint8_t>(text[content])))
        return {};

    const char* close = static_cast<const char*>(
        std::memchr(text + content, ')', static_cast<size_t>(length - content)));
    if (!close)
        return {};
    const int64_t closeIndex = close - text;
    const int64_t markLength = closeIndex + 1;
    if (std::memchr(text + 1, ':', static_cast<size_t>(closeIndex - 1)))
        return { text, markLength, kNoteCode };
    if (closeIndex - content > kMaxContentLength)
        return {};

    const Entry* best = nullptr;
    for (const Entry& entry : mEntries) {
        const auto size = static_cast<int64_t>(entry.text.size());
        if (size == 0 || content + size > closeIndex
            || std::memcmp(text + content, entry.text.data(), static_cast<size_t>(size)) != 0
            || !isSeparatorChar(static_cast<uint8_t>(text[content + size])))
            continue;
        if (!best || size > static_cast<int64_t>(best->text.size()))
            best = &entry;
    }
    if (!best)
        return {};
    return { text, markLength, best->code };
}
