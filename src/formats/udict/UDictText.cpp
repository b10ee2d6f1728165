/*
 * Stateless helpers for joining and searching short texts. The character searches share one
 * template that runs a test over UTF-16 units and gives an index or -1; the joining helper works
 * on a caller's byte buffer instead.
 */
#include "formats/udict/UDictText.h"

#include "japanese/ScriptClasses.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kLongestMinimumFit = 5;

template <typename Test> qsizetype firstIndexWhere(const QString& string, Test test)
{
    const auto found = std::find_if(string.begin(), string.end(),
        [&](QChar c) { return test(static_cast<char16_t>(c.unicode())); });
    return found == string.end() ? -1 : found - string.begin();
}

} // namespace

int64_t minimumFitLength(int64_t queryLength, std::optional<int64_t> givenMinimum)
{
    return givenMinimum ? *givenMinimum : std::min(queryLength, kLongestMinimumFit);
}

bool appendWithComma(char* buffer, int64_t size, const char* text)
{
    if (!buffer || !text || size < 1)
        return false;
    // strnlen looks at no more than size bytes, so a buffer without a NUL gives used == size and
    // is refused before strcat could run off its end. "dog" plus "cat" needs 3 + 2 + 3 + 1 = 9
    // bytes.
    const size_t used = strnlen(buffer, static_cast<size_t>(size));
    const char* separator = used > 0 ? ", " : "";
    const size_t needed = used + std::strlen(separator) + std::strlen(text) + 1;
    if (used == static_cast<size_t>(size) || needed > static_cast<size_t>(size))
        return false;
    std::strcat(buffer, separator);
    std::strcat(buffer, text);
    return true;
}

qsizetype rangeOfStringFrom(const QString& string, const QString& text, qsizetype start)
{
    // A negative start would make indexOf count from the end of the string, so it is refused here.
    if (start < 0 || start > string.size())
        return -1;
    return string.indexOf(text, start);
}

qsizetype firstJapaneseCharIndex(const QString& string)
{
    return firstIndexWhere(string, isJapaneseChar);
}

qsizetype firstCyrillicCharIndex(const QString& string)
{
    return firstIndexWhere(string, isCyrillicExtChar);
}

qsizetype closingParenAfterCyrillic(const QString& string)
{
    // Starts at 1 because a ')' at index 0 has no character before it.
    for (qsizetype i = 1; i < string.size(); ++i) {
        if (string[i] == u')' && isCyrillicExtChar(static_cast<char16_t>(string[i - 1].unicode())))
            return i;
    }
    return -1;
}
