/*
 * Derives language codes and header values from plain C strings. One ordered fragment table serves
 * both language lookups: names use its leading entries with a token test, while header words use
 * the whole table and accept a fragment anywhere. Header values are found separately, by key and
 * separators. Null input yields an empty result, and nothing is kept between calls.
 */
#include "formats/udict/UDictNames.h"

#include "util/text/CStrings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>
#include <string_view>

namespace {

struct LanguageFragment {
    const char* text;
    int16_t language;
};

// The fragments of language words, in the order that settles overlaps.
constexpr LanguageFragment kWordFragments[] = {
    { "ru", 7 },
    { "bul", 109 },
    { "pol", 136 },
    { "hun", 122 },
    { "cze", 112 },
    { "swe", 144 },
    { "dut", 114 },
    { "por", 137 },
    { "dan", 113 },
    { "est", 115 },
    { "gre", 118 },
    { "nor", 134 },
    { "uk", 103 },
    { "en", 0 },
    { "sp", 141 },
    { "ge", 102 },
    { "fr", 101 },
    { "it", 125 },
    { "fin", 117 },
    { "ch", 110 },
    { "jp", 1 },
    { "ja", 1 },
    { "nih", 1 },
    { "nip", 1 },
    { "userDi", 133 },
};

// Dictionary names carry the same codes up to "ja", in the same order.
constexpr size_t kNameCodeCount = 22;

// "uk" is found inside words ("bukva" is Ukrainian); the other codes only as tokens.
constexpr const char* kCodeCountedAnywhere = "uk";

constexpr size_t kMaxHeaderValue = 32;
constexpr size_t kValueWithoutSeparator = 4;

// Bytes from 0x80 up are not delimiters, so a code touching a multi-byte character needs its other
// side to qualify.
bool isAsciiDelimiter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && !std::isalnum(byte);
}

// The position of the first occurrence of the code that counts (see languagesFromName);
// npos when none.
size_t findLanguageToken(std::string_view name, const char* code, bool anywhere)
{
    const size_t codeLength = std::strlen(code);
    for (size_t from = 0; from + codeLength <= name.size(); ++from) {
        // The search runs to a NUL, not to the view's end, so the view must cover a terminated
        // string.
        const char* found = strcasestrWrapper(name.data() + from, code);
        if (!found)
            return std::string_view::npos;
        const size_t at = static_cast<size_t>(found - name.data());
        const size_t end = at + codeLength;
        if (anywhere || at == 0 || isAsciiDelimiter(name[at - 1]) || end == name.size()
            || isAsciiDelimiter(name[end]))
            return at;
        // With the loop's increment, the next search starts one byte past the rejected hit, so
        // overlapping hits are still tried.
        from = at;
    }
    return std::string_view::npos;
}

} // namespace

LanguagePair languagesFromName(const char* name)
{
    LanguagePair pair;
    if (!name)
        return pair;
    const std::string_view text(name);
    bool haveFirst = false;
    size_t firstAt = 0;
    int16_t firstLanguage = -1;
    for (const LanguageFragment& code : std::span(kWordFragments).first(kNameCodeCount)) {
        const bool anywhere = std::strcmp(code.text, kCodeCountedAnywhere) == 0;
        const size_t at = findLanguageToken(text, code.text, anywhere);
        if (at == std::string_view::npos)
            continue;
        // Table order picks the two codes and position only orders them: "en-ru-fr" meets "ru" at
        // 3, then "en" at 0, giving 0, 7 without trying "fr".
        if (!haveFirst) {
            haveFirst = true;
            firstAt = at;
            firstLanguage = code.language;
            continue;
        }
        const bool firstEarlier = firstAt < at;
        pair.source = firstEarlier ? firstLanguage : code.language;
        pair.target = firstEarlier ? code.language : firstLanguage;
        break;
    }
    return pair;
}

int16_t languageCodeFromName(const char* text)
{
    if (!text)
        return -1;
    // Moving entries changes results: "Dutch" contains both "dut" and "ch", and gives 114 because
    // "dut" comes first.
    for (const LanguageFragment& fragment : kWordFragments) {
        if (strcasestrWrapper(text, fragment.text))
            return fragment.language;
    }
    return -1;
}

std::optional<std::string> headerValueAfter(const char* text, const char* key)
{
    // An empty key would match at the very start of the text, so it is refused here.
    if (!text || !key || *key == '\0')
        return std::nullopt;
    const char* found = std::strstr(text, key);
    if (!found)
        return std::nullopt;
    const char* value = found + std::strlen(key);
    while (*value != '\0' && isSeparatorChar(static_cast<uint8_t>(*value)))
        ++value;
    if (*value == '\0')
        return std::nullopt;
    const char* end = findSeparatorSJIS(value);
    // Without a closing separator "English" is cut to "Engl"; the count is in bytes.
    const size_t length
        = end ? static_cast<size_t>(end - value) : strnlen(value, kValueWithoutSeparator);
    return std::string(value, std::min(length, kMaxHeaderValue));
}
