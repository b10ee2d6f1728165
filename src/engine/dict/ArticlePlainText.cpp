/*
 * Flattens an article's markup inside the caller's own buffer: the converter, set up from brText,
 * builds a separate string, which is cut to the original length and copied back.
 */
#include "engine/dict/ArticlePlainText.h"

#include "japanese/HtmlToText.h"
#include "util/process/LogFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kRunTogether = "rt";

void logUnknownEntity(std::string_view entity)
{
    logPrintf(
        "htmlToPlainText: unknown entity %.*s\n", static_cast<int>(entity.size()), entity.data());
}

} // namespace

int64_t htmlToPlainText(char* text, const char* brText)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    HtmlPlainTextOptions options;
    if (brText && brText == kRunTogether)
        options.lineBreak = ' ';
    else
        options.brText = brText;
    options.breakBeforeFirstHeading = false;
    options.onUnknownEntity = logUnknownEntity;
    // Converted apart and copied back, so that a list number never overwrites unread text.
    const std::string plain = htmlBytesToPlainText(std::string_view(text, length), options);
    const size_t kept = std::min(plain.size(), length);
    // kept is at most length, so the closing NUL lands at the latest on the old terminator: 8
    // converted bytes from a 5-byte text are cut to 5.
    std::memcpy(text, plain.data(), kept);
    text[kept] = '\0';
    return static_cast<int64_t>(kept);
}
