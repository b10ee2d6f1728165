/*
 * Matches a file name extension, whatever its case, against fixed lists; pictures are also matched
 * by prefix, so "JPEG" passes through "jp".
 */
#include "util/files/MediaExtensions.h"

#include <algorithm>
#include <initializer_list>

#include <strings.h>

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size check comes first because a view need not end in NUL.
    return text.size() >= prefix.size()
        && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool isOneOf(std::string_view extension, std::initializer_list<std::string_view> names)
{
    return std::ranges::any_of(names, [&](std::string_view name) {
        // Equal sizes make the prefix test a whole match: "oggx" is not "ogg".
        return extension.size() == name.size() && startsWithNoCase(extension, name);
    });
}

} // namespace

bool isImageExtension(std::string_view extension)
{
    return std::ranges::any_of(std::initializer_list<std::string_view> { "jp", "tif", "pic" },
               [&](std::string_view prefix) { return startsWithNoCase(extension, prefix); })
        || isOneOf(extension, { "gif", "ico", "png", "bmp" });
}

bool isSoundExtension(std::string_view extension)
{
    return isOneOf(extension, { "mp3", "ogg", "wav" });
}
