/*
 * Implements prefix tests, byte searches, bounded copying, longest-match searches and number
 * formatting on plain C strings. The public longest-match functions are thin fronts of the
 * longestMatch template and differ in the length to beat, the acceptance rule and whether two-byte
 * characters are kept whole. The Pascal variant first makes terminated copies and then maps the
 * result back to the caller's string. The Shift-JIS searches advance through nextTwoByteChar, so a
 * pointer passed to them must stand at the start of a character, not on a second byte.
 */
#include "util/text/CStrings.h"

#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

namespace {

uint8_t byteAt(const char* text)
{
    return static_cast<uint8_t>(*text);
}

// Next character in the scans of this file: any byte from 0x80 up starts a two-byte character.
const char* nextTwoByteChar(const char* text)
{
    // The check of text[1] keeps a lone high byte at the end from carrying the scan past the
    // terminator.
    return hasHighBit(byteAt(text)) && text[1] != '\0' ? text + 2 : text + 1;
}

enum class Acceptance {
    Longer, // strictly longer than the best so far
    LongerOrFirstEqual, // or, as the first acceptance only, as long as the length passed in
};

// The longest-match search shared by every variant. best is the length to beat and receives
// the accepted length; twoByteChars steps over Shift-JIS characters and never counts half of one.
template <typename Unit>
const Unit* longestMatch(
    const Unit* text, const Unit* pattern, int64_t& best, Acceptance rule, bool twoByteChars)
{
    const auto isLead = [](Unit unit) {
        if constexpr (sizeof(Unit) == 1)
            return hasHighBit(static_cast<uint8_t>(unit));
        else
            return false;
    };
    const auto patternLength = static_cast<int64_t>(std::char_traits<Unit>::length(pattern));
    const Unit* found = nullptr;
    bool acceptedOnce = false;
    for (const Unit* p = text; *p != Unit(0);) {
        // An empty pattern never gets past this test, because *p is not the terminator here, so it
        // finds nothing.
        if (*p == pattern[0]) {
            int64_t count = 0;
            bool endsAfterLead = false;
            while (p[count] != Unit(0) && pattern[count] != Unit(0) && p[count] == pattern[count]) {
                // The flag is true while the last matched unit is a first byte still waiting for
                // its second. A second byte may itself be high, hence the test of the old value.
                // For 82 A0 82 A2 against 82 A0 82 A4 three bytes agree, the flag ends true and
                // the count drops to 2.
                if (twoByteChars)
                    endsAfterLead = !endsAfterLead && isLead(p[count]);
                ++count;
            }
            if (endsAfterLead)
                --count;
            // After one acceptance an equal length no longer counts, so among equally long matches
            // the earliest stays.
            const bool accepted = count > best
                || (rule == Acceptance::LongerOrFirstEqual && !acceptedOnce && count == best
                    && count > 0);
            if (accepted) {
                found = p;
                best = count;
                acceptedOnce = true;
            }
            // The whole pattern ends the search even if it did not beat best. With best 5 on entry
            // and the pattern "abc", the position of "abc" is returned and best stays 5.
            if (count == patternLength)
                return p;
        }
        if (twoByteChars && isLead(*p)) {
            if (p[1] == Unit(0))
                break;
            p += 2;
        } else {
            ++p;
        }
    }
    return found;
}

} // namespace

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool startsWithNoCase(const char* text, const char* prefix)
{
    return text && hasPrefixNoCase(text, prefix);
}

bool hasPrefixNoCase(const char* text, const char* prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

bool endsWithNoCase(const char* text, const char* suffix)
{
    const size_t textLength = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    // The length test must come first: with a longer suffix the subtraction would point before the
    // text.
    return suffixLength <= textLength && strcasecmp(text + textLength - suffixLength, suffix) == 0;
}

int64_t commonPrefixLength(const char* a, const char* b)
{
    int64_t n = 0;
    // Testing only a for its end is enough: if b ends first, its terminator differs from a[n] and
    // stops the loop.
    while (a[n] != '\0' && a[n] == b[n])
        ++n;
    return n;
}

bool isCharInString(uint8_t byte, const char* set)
{
    // strchr also finds the terminator of set, so byte 0 has to be ruled out beforehand.
    return set && byte != 0 && std::strchr(set, byte) != nullptr;
}

const char* findSeparatorSJIS(const char* text)
{
    for (const char* p = text; *p != '\0'; p = nextTwoByteChar(p)) {
        if (isSeparatorChar(byteAt(p)))
            return p;
    }
    return nullptr;
}

const char* findCharSJIS(const char* text, uint8_t byte)
{
    for (const char* p = text; *p != '\0'; p = nextTwoByteChar(p)) {
        if (byteAt(p) == byte)
            return p;
    }
    return nullptr;
}

const char* findCharOfSetSJIS(const char* text, const char* set, bool stepOverDoubleByte)
{
    if (!text || !set)
        return nullptr;
    for (const char* p = text; *p != '\0';) {
        if (hasHighBit(byteAt(p))) {
            p = stepOverDoubleByte ? nextTwoByteChar(p) : p + 1;
            continue;
        }
        if (isCharInString(byteAt(p), set))
            return p;
        ++p;
    }
    return nullptr;
}

void copyStringN(char* dst, const char* src, size_t n)
{
    if (!dst || !src)
        return;
    size_t i = 0;
    // The count is tested before src is read, so src needs no terminator within its first n bytes.
    for (; i < n && src[i] != '\0'; ++i)
        dst[i] = src[i];
    dst[i] = '\0';
}

const char* strcasestrWrapper(const char* text, const char* pattern)
{
    return ::strcasestr(text, pattern);
}

int compareStringsNoCase(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

void lowerCaseSJIS(char* text)
{
    // Stepping by whole characters matters because the second byte of a Shift-JIS character can
    // have the value of an ASCII capital, and lowering it would turn the character into another
    // one.
    for (char* p = text; *p != '\0'; p = const_cast<char*>(nextSJISChar(p)))
        *p = static_cast<char>(asciiToLower(byteAt(p)));
}

const char* findLongestMatch(const char* text, const char* pattern, int64_t* outLen)
{
    int64_t best = 0;
    const char* found = longestMatch(text, pattern, best, Acceptance::Longer, false);
    // When nothing is found, outLen keeps whatever the caller had in it.
    if (found && outLen)
        *outLen = best;
    return found;
}

const char* findLongestMatchMin(const char* text, const char* pattern, int64_t* inOutLen)
{
    return longestMatch(text, pattern, *inOutLen, Acceptance::LongerOrFirstEqual, false);
}

const char* findLongestMatchSJIS(const char* text, const char* pattern, int64_t* inOutLen)
{
    return longestMatch(text, pattern, *inOutLen, Acceptance::Longer, true);
}

const unsigned char* findLongestMatchPascal(
    const unsigned char* text, const unsigned char* pattern, int64_t* inOutLen)
{
    // Only what is copied is terminated: the call runs once for every key a search looks at.
    std::array<char, kPascalBufferSize + 1> textChars;
    std::array<char, kPascalBufferSize + 1> patternChars;
    std::memcpy(textChars.data(), text + 1, text[0]);
    std::memcpy(patternChars.data(), pattern + 1, pattern[0]);
    // The search runs on terminated copies, so a zero byte among the characters ends the string
    // early for it.
    textChars[text[0]] = 0;
    patternChars[pattern[0]] = 0;
    const char* found = findLongestMatchSJIS(textChars.data(), patternChars.data(), inOutLen);
    // Carries the offset in the copy over to the caller's string, past its length byte: offset 3
    // becomes text + 4.
    return found ? text + 1 + (found - textChars.data()) : nullptr;
}

const char16_t* findLongestMatchUni(
    const char16_t* text, const char16_t* pattern, int64_t* inOutLen)
{
    return longestMatch(text, pattern, *inOutLen, Acceptance::Longer, false);
}

char* formatByteSize(int64_t bytes, char* buf, int flags)
{
    constexpr float kKilo = 1024.0f;
    constexpr float kMega = 1048576.0f;
    constexpr float kGiga = 1073741824.0f;
    const auto x = static_cast<float>(bytes);
    // Negative numbers also take this branch and are written as plain bytes. Only this branch
    // looks at flags.
    if (x < kKilo)
        std::snprintf(buf, kNumberTextSize, "%" PRId64 "%s", bytes, (flags & 1) ? " bytes" : "");
    else if (x <= kMega)
        std::snprintf(buf, kNumberTextSize, "%.1f KB", static_cast<double>(x / kKilo));
    else if (static_cast<double>(x) <= 1.1 * kGiga)
        std::snprintf(buf, kNumberTextSize, "%.1f MB", static_cast<double>(x / kMega));
    else
        std::snprintf(buf, kNumberTextSize, "%.2f GB", static_cast<double>(x / kGiga));
    return buf;
}

char* formatThousands(int64_t n, char* buf)
{
    if (n <= 0) {
        buf[0] = '\0';
        return buf;
    }
    std::array<char, kNumberTextSize> digitText {};
    const auto count
        = static_cast<size_t>(std::snprintf(digitText.data(), digitText.size(), "%" PRId64, n));
    const std::string_view digits(digitText.data(), count);
    size_t out = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to write are a multiple of three: in 1234567
        // before the 2 (six left) and before the 5 (three left). The test of i keeps 123 from
        // starting with one. The largest int64_t has 19 digits and 6 commas, which fits
        // kNumberTextSize with the terminator.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            buf[out++] = ',';
        buf[out++] = digits[i];
    }
    buf[out] = '\0';
    return buf;
}
