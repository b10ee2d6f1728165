#include "util/text/Utf8Validity.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// What a byte at a character's start allows: the sequence's length (0: no lead byte) and the
// range of the byte after it, which rules out overlong forms, surrogates (ED A0..BF) and values
// past U+10FFFF (F4 90..BF).
struct LeadRule {
    uint8_t length;
    uint8_t low;
    uint8_t high;
};

constexpr std::array<LeadRule, 256> kLeadRules = [] {
    std::array<LeadRule, 256> rules {};
    for (int byte = 0; byte < 256; ++byte) {
        const uint8_t length = byte >= 0xF0 ? (byte <= 0xF4 ? 4 : 0)
            : byte >= 0xE0                  ? 3
            : byte >= 0xC2                  ? 2
                                            : 0;
        rules[static_cast<size_t>(byte)] = { length, 0x80, 0xBF };
    }
    rules[0xE0].low = 0xA0;
    rules[0xED].high = 0x9F;
    rules[0xF0].low = 0x90;
    rules[0xF4].high = 0x8F;
    return rules;
}();

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

#if defined(__SSE2__)
// How many of the sixteen bytes at `at` begin with whole characters that need no look at a
// second byte's range: ASCII, two-byte sequences and three-byte ones led by E1..EC or EE..EF
// (most scripts, all of Japanese), each with its continuation bytes. A sequence that the
// sixteenth byte cuts is left to the next look. 0 when the block holds anything else.
int simpleCharacterBytes(const unsigned char* at)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto bits = [](__m128i matches) {
        return static_cast<unsigned>(_mm_movemask_epi8(matches));
    };
    const unsigned high = bits(bytes);
    if (high == 0)
        return 16;
    const auto within = [&](unsigned char low, unsigned char top) {
        const __m128i lowest = _mm_set1_epi8(static_cast<char>(low));
        const __m128i highest = _mm_set1_epi8(static_cast<char>(top));
        return bits(_mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(bytes, lowest), bytes),
            _mm_cmpeq_epi8(_mm_min_epu8(bytes, highest), bytes)));
    };
    const unsigned continuation = within(0x80, 0xBF);
    const unsigned twoByteLead = within(0xC2, 0xDF);
    const unsigned threeByteLead = within(0xE1, 0xEC) | within(0xEE, 0xEF);
    if ((high & ~(continuation | twoByteLead | threeByteLead)) != 0)
        return 0;
    const unsigned expected = ((twoByteLead | threeByteLead) << 1) | (threeByteLead << 2);
    if ((expected & 0xFFFF) != continuation)
        return 0;
    // A sequence running past the block begins at its fifteenth byte, or at its fourteenth
    // for three bytes.
    if (expected >> 16 == 0)
        return 16;
    return (twoByteLead | threeByteLead) & 0x8000 ? 15 : 14;
}
#endif

} // namespace

bool isWellFormedUtf8(std::string_view bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at < end) {
#if defined(__SSE2__)
        // Sixteen bytes at once while they hold only common characters; a character of any
        // other kind is looked at alone, by its rule.
        if (end - at >= 16) {
            if (const int checked = simpleCharacterBytes(at)) {
                at += checked;
                continue;
            }
        }
#endif
        if (end - at >= 8 && std::endian::native == std::endian::little) {
            uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            const uint64_t high = word & kHighBits;
            if (high == 0) {
                at += 8;
                continue;
            }
            // The ASCII before the first byte with its high bit set.
            at += std::countr_zero(high) / 8;
        } else if (*at < 0x80) {
            ++at;
            continue;
        }
        const LeadRule rule = kLeadRules[*at];
        if (rule.length == 0 || end - at < rule.length || at[1] < rule.low || at[1] > rule.high)
            return false;
        if (rule.length >= 3 && !isContinuation(at[2]))
            return false;
        if (rule.length == 4 && !isContinuation(at[3]))
            return false;
        at += rule.length;
    }
    return true;
}
