/*
 * Builds the keys by which headwords are compared, for a whole string or for one character at a
 * time. makeSearchKey drops a leading mark, in English asks skipLeadingStopWords how far to move
 * on, then copies the rest while folding and filtering it. searchKeyChar folds a single character
 * by similar but not identical rules, so a change to one needs a look at the other. Nothing here
 * keeps state between calls.
 */
#include "japanese/SearchKeys.h"

#include <array>
#include <cstring>
#include <string_view>

#include "japanese/Cyrillic.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

namespace {

constexpr std::array<std::string_view, 5> kStopWords { "a ", "an ", "be ", "to ", "the " };

bool isKeyBreakAt(const char* text, int64_t at, int64_t length)
{
    return at < length && (text[at] == ':' || text[at] == '{');
}

uint8_t toByte(const char* text)
{
    return static_cast<uint8_t>(*text);
}

} // namespace

int64_t skipLeadingStopWords(const char* text, int64_t length)
{
    int64_t skipped = 0;
    bool matched = true;
    while (matched) {
        matched = false;
        const int64_t remaining = length - skipped;
        // No stop word is the beginning of another, so their order in the table does not matter.
        // Each match restarts the scan at the new position: "to be cold" gives 3, then 6, then no
        // match.
        for (const std::string_view word : kStopWords) {
            const auto wordLength = static_cast<int64_t>(word.size());
            if (remaining <= wordLength
                || std::memcmp(text + skipped, word.data(), word.size()) != 0)
                continue;
            // A usage marker right after the stop words keeps them: "to {be}".
            int64_t next = skipped + wordLength;
            while (next < length && text[next] == ' ')
                ++next;
            // The marker may also stand after one ASCII character, as in "to a:". The 0 gives back
            // the words skipped in earlier rounds as well.
            if (isKeyBreakAt(text, next, length)
                || (next < length && !hasHighBit(toByte(text + next))
                    && isKeyBreakAt(text, next + 1, length)))
                return 0;
            skipped += wordLength;
            matched = true;
            break;
        }
    }
    return skipped;
}

int64_t makeSearchKey(const char* src, int64_t srcLength, int language, const char* ignoreSet,
    char* dst, int64_t dstSize, const char* stopString)
{
    int64_t i = 0;
    if (srcLength >= 2 && toByte(src) == 0x81 && toByte(src + 1) == 0xA1) // "■"
        i = 2;
    if (language == kSearchLanguageEnglish)
        i += skipLeadingStopWords(src + i, srcLength - i);
    const size_t stopLength = stopString ? std::strlen(stopString) : 0;
    int64_t n = 0;
    while (i < srcLength && n < dstSize) {
        // i moves by whole characters, so in Japanese the stop string cannot match from a second
        // byte on.
        if (stopLength > 0 && srcLength - i >= static_cast<int64_t>(stopLength)
            && std::memcmp(src + i, stopString, stopLength) == 0)
            break;
        const uint8_t c = toByte(src + i);
        if (hasHighBit(c)) {
            if (language == kSearchLanguageJapanese) {
                // A lead byte without its second byte is half a character and is dropped.
                if (i + 1 < srcLength && n + 2 <= dstSize) {
                    dst[n++] = src[i];
                    dst[n++] = src[i + 1];
                }
                i += 2;
                continue;
            }
            dst[n++] = static_cast<char>(language == kSearchLanguageRussian ? cyrToLower(c) : c);
        } else if (c > 0x0F && !isCharInString(c, ignoreSet)) {
            // The ignore set is tested before this folding, so it sees '{' and not '('.
            uint8_t key = asciiToLower(c);
            if (key == '{')
                key = '(';
            else if (key == '}')
                key = ')';
            else if (key == ':')
                key = 0x01; // sorts before every printable character
            dst[n++] = static_cast<char>(key);
        }
        ++i;
    }
    dst[n] = '\0';
    return n;
}

int searchKeyChar(const char* text, int language, const char* ignoreSet, char* out)
{
    // No length is passed: a Japanese character needs two readable bytes at text and two writable
    // ones at out. Unlike in makeSearchKey, '{', '}' and ':' keep their form.
    const uint8_t c = toByte(text);
    if (hasHighBit(c)) {
        if (language == kSearchLanguageJapanese) {
            out[0] = text[0];
            out[1] = text[1];
            return 2;
        }
        out[0] = static_cast<char>(language == kSearchLanguageRussian ? cyrToLower(c) : c);
        return 1;
    }
    if (!ignoreSet || isCharInString(c, ignoreSet))
        return 0;
    out[0] = static_cast<char>(asciiToLower(c));
    return 1;
}
