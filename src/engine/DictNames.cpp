#include "engine/DictNames.h"

#include "util/text/CStrings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kSjisQuestionMarks = "\x81\x48\x81\x48";
constexpr std::string_view kUtf8QuestionMarks = "\xEF\xBC\x9F\xEF\xBC\x9F";
constexpr size_t kMaxTitleField = 127;
constexpr size_t kMinCutTitle = 10;
constexpr size_t kMaxExtension = 5; // ".dict" and ".dz" go, ".backup" stays

// Drops bytes from the end while the last is not a separator and more than `keep` remain, so that
// a cut name ends at a word boundary.
size_t backToSeparator(std::string_view text, size_t length, size_t keep)
{
    while (length > keep && !isSeparatorChar(static_cast<uint8_t>(text[length - 1])))
        --length;
    return length;
}

int64_t copyOut(std::string_view text, char* destination, int64_t size)
{
    const auto length = std::min<int64_t>(static_cast<int64_t>(text.size()), size - 1);
    std::memcpy(destination, text.data(), static_cast<size_t>(length));
    destination[length] = '\0';
    return length;
}

// Replaces `length` bytes at `at` by as much of the replacement as fits in them; the new end.
char* replaceInPlace(char* out, std::string_view replacement, size_t length)
{
    const size_t kept = std::min(replacement.size(), length);
    std::memmove(out, replacement.data(), kept);
    return out + kept;
}

struct Entity {
    std::string_view name;
    char character;
};

constexpr Entity kEntities[] = {
    { "&amp;", '&' },
    { "&lt;", '<' },
    { "&gt;", '>' },
    { "&quot;", '"' },
    { "&nbsp;", ' ' },
};

// The tag name without '<', '/' and attributes, lower-cased: "</P class=x>" gives "p".
std::string_view tagName(std::string_view tag, char* buffer, size_t size)
{
    size_t i = 1;
    if (i < tag.size() && tag[i] == '/')
        ++i;
    size_t n = 0;
    while (i < tag.size() && n < size && std::isalnum(static_cast<unsigned char>(tag[i])))
        buffer[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
    return { buffer, n };
}

} // namespace

int64_t nameFromPath(const char* path, char* text, int64_t size)
{
    if (!path || !text || size < 1)
        return 0;
    std::string_view whole(path);
    while (whole.size() > 1 && whole.back() == '/')
        whole.remove_suffix(1);
    const size_t slash = whole.rfind('/');
    std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);

    size_t length = std::min<size_t>(name.size(), static_cast<size_t>(size - 1));
    if (length < name.size())
        length = backToSeparator(name, length, 1);
    name = name.substr(0, length);
    for (int removed = 0; removed < 2; ++removed) {
        const size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtension)
            break;
        name = name.substr(0, dot);
    }
    return copyOut(name, text, size);
}

int64_t dictNameFromPath(const char* text, char* title, int64_t size)
{
    if (!text || !title || size < 1)
        return 0;
    const std::string_view line(text);
    if (line.find(kSjisQuestionMarks) == std::string_view::npos
        && line.find(kUtf8QuestionMarks) == std::string_view::npos)
        return 0;
    // Fields between two '/': the text before the first '/' and after the last one are not.
    size_t start = line.find('/');
    while (start != std::string_view::npos) {
        const size_t end = line.find('/', start + 1);
        if (end == std::string_view::npos)
            break;
        std::string_view field = line.substr(start + 1, end - start - 1);
        if (field.find("file") != std::string_view::npos
            || field.find("ictionar") != std::string_view::npos) {
            if (field.size() > kMaxTitleField)
                field = field.substr(0, backToSeparator(field, kMaxTitleField, kMinCutTitle));
            return copyOut(field, title, size);
        }
        start = end;
    }
    return 0;
}

int64_t htmlToPlainText(char* text, const char* lineBreak)
{
    if (!text)
        return 0;
    const std::string_view breakText = lineBreak ? lineBreak : "";
    const char* in = text;
    char* out = text;
    while (*in) {
        if (*in == '<') {
            const char* close = std::strchr(in, '>');
            if (!close) // an unclosed tag: the rest is markup
                break;
            const std::string_view tag(in, static_cast<size_t>(close - in + 1));
            char buffer[8];
            const std::string_view name = tagName(tag, buffer, sizeof buffer);
            const bool isBreak = name == "br" || (tag.size() > 1 && tag[1] == '/' && name == "p");
            if (isBreak)
                out = replaceInPlace(out, breakText, tag.size());
            in = close + 1;
            continue;
        }
        if (*in == '&') {
            const std::string_view rest(in);
            const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                [&](const Entity& e) { return rest.starts_with(e.name); });
            if (entity != std::end(kEntities)) {
                *out++ = entity->character;
                in += entity->name.size();
                continue;
            }
        }
        *out++ = *in++;
    }
    *out = '\0';
    return out - text;
}
