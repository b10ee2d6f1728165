#include "util/text/Utf8Validity.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

} // namespace

bool isWellFormedUtf8(std::string_view bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at < end) {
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
