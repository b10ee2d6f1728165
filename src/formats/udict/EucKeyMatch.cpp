#include "formats/udict/EucKeyMatch.h"

#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"
#include "util/text/UniChars.h"

#include <bitset>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kFirstRowByte = 0xA1;
constexpr uint8_t kLastRowByte = 0xFE;
constexpr char16_t kFirstNonAsciiUnit = 0x80;

bool isRowByte(uint8_t byte)
{
    return byte >= kFirstRowByte && byte <= kLastRowByte;
}

// What the decoder reads as the walk does: whether ASCII bytes are themselves, and the
// two-byte characters (by their bytes as one big-endian number) that give one non-ASCII unit
// no other of them gives.
struct LearntCharacters {
    bool asciiAsItself = false;
    std::bitset<0x10000> ownUnit;
};

uint16_t characterCode(uint8_t lead, uint8_t trail)
{
    return static_cast<uint16_t>(lead << 8 | trail);
}

LearntCharacters learnCharacters()
{
    LearntCharacters learnt;
    // The thread's decoder, whose character table the search's own decoding has mostly filled.
    TextDecoder* decoder = TextDecoder::forThisThread(Encoding::EUCJP);
    if (!decoder)
        return learnt;
    char16_t out[4] = {};
    for (int byte = 1; byte < kFirstNonAsciiUnit; ++byte) {
        const char in = static_cast<char>(byte);
        const ConversionResult read = decoder->decode(&in, 1, out, std::size(out));
        if (read.status != kConversionOK || read.consumed != 1 || read.produced != 1
            || out[0] != byte)
            return learnt;
    }
    learnt.asciiAsItself = true;
    // A row is learnt up to its first character that does not read as one unit: each of those
    // costs a converter call, and the rows past the kana and the kanji ends have many. What is
    // not learnt is decoded, as before.
    std::vector<char16_t> units(0x10000, 0);
    for (int lead = kFirstRowByte; lead <= kLastRowByte; ++lead) {
        for (int trail = kFirstRowByte; trail <= kLastRowByte; ++trail) {
            const char in[2] = { static_cast<char>(lead), static_cast<char>(trail) };
            const ConversionResult read = decoder->decode(in, 2, out, std::size(out));
            if (read.status != kConversionOK || read.consumed != 2 || read.produced != 1)
                break;
            if (out[0] >= kFirstNonAsciiUnit)
                units[characterCode(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))]
                    = out[0];
        }
    }
    std::vector<uint8_t> givers(0x10000, 0);
    for (const char16_t unit : units) {
        if (unit != 0 && givers[unit] < 2)
            ++givers[unit];
    }
    for (size_t code = 0; code < units.size(); ++code)
        learnt.ownUnit[code] = units[code] != 0 && givers[units[code]] == 1;
    return learnt;
}

const LearntCharacters& learntCharacters()
{
    static const LearntCharacters learnt = learnCharacters();
    return learnt;
}

} // namespace

std::optional<EucKeyMatch> EucKeyMatch::forCharacter(
    const char* encoded, int64_t length, char16_t unit)
{
    if (!encoded || length != 2)
        return std::nullopt;
    const auto lead = static_cast<uint8_t>(encoded[0]);
    const auto trail = static_cast<uint8_t>(encoded[1]);
    const LearntCharacters& learnt = learntCharacters();
    if (!learnt.asciiAsItself || !isRowByte(lead) || !isRowByte(trail)
        || !learnt.ownUnit[characterCode(lead, trail)])
        return std::nullopt;
    TextDecoder* decoder = TextDecoder::forThisThread(Encoding::EUCJP);
    char16_t out[4] = {};
    const ConversionResult read
        = decoder ? decoder->decode(encoded, 2, out, std::size(out)) : ConversionResult {};
    if (read.status != kConversionOK || read.produced != 1 || out[0] != unit)
        return std::nullopt;
    return EucKeyMatch(characterCode(lead, trail), learnt.ownUnit);
}

std::optional<KeyCharacterMatch> EucKeyMatch::firstOccurrence(const uint8_t* key, int length) const
{
    const CharacterSet& ownUnit = *mWalkable;
    KeyCharacterMatch match;
    const uint8_t* p = key;
    const uint8_t* const end = key + length;
    // Reads the character at p: false for bytes the walk does not read; else p steps over it
    // and delimiter says whether it is an ASCII delimiter, code gives its bytes (0 for ASCII).
    const auto read = [&](bool& delimiter, uint16_t& code) {
        const uint8_t byte = *p;
        if (byte >= kFirstNonAsciiUnit) {
            if (end - p < 2)
                return false;
            code = characterCode(byte, p[1]);
            delimiter = false;
            p += 2;
            return static_cast<bool>(ownUnit[code]);
        }
        code = 0;
        delimiter = isUnicodeDelimiter(byte);
        ++p;
        return byte != 0;
    };
    bool delimiter = true; // the key's start counts as one
    uint16_t code = 0;
    for (int64_t unit = 0; p < end && !match.found; ++unit) {
        const bool afterDelimiter = delimiter;
        if (!read(delimiter, code))
            return std::nullopt;
        if (code == mCode)
            match = { true, unit, afterDelimiter, p == end };
    }
    if (match.found && p < end) {
        if (!read(delimiter, code))
            return std::nullopt;
        match.atEnd = delimiter;
    }
    // The rest only has to read as the walk reads it.
    while (p < end) {
        if (!read(delimiter, code))
            return std::nullopt;
    }
    return match;
}
