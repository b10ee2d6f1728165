#pragma once

// Where a word of one character first occurs in an EUC-JP word-index key, read from the key's
// bytes instead of its decoded units. A one-kana or one-kanji search reads tens of thousands of
// keys, and decoding each of them costs several times the walk over its bytes.
//
// The walk gives what decoding would only where the two agree by construction: ASCII bytes
// that the decoder reads as themselves, and two-byte characters (first and second byte 0xA1-0xFE)
// that it reads as one unit of their own, outside ASCII, no other such character giving the
// same unit. Which characters qualify is learnt once per process from the decoder itself (each
// row up to its first character that does not read); a key with any other byte (a NUL,
// half-width kana, three-byte characters, a character not learnt or a cut one) is left to the
// decoder, since its decoding may then differ anywhere.
//
//   const auto matcher = EucKeyMatch::forCharacter("\xA5\xAB", 2, u'カ');
//   matcher->firstOccurrence(keyBytes, keyLength);  // as findLongestMatchUni on the decoded key

#include <bitset>
#include <cstdint>
#include <optional>

struct KeyCharacterMatch {
    bool found = false;
    int64_t at = 0; // the unit where it first occurs
    bool atStart = false; // at the key's start or after an ASCII delimiter
    bool atEnd = false; // at the key's end or before an ASCII delimiter
};

class EucKeyMatch {
public:
    // The matcher of one character given by its EUC-JP bytes and the unit they decode to;
    // nothing when the character or the decoder does not qualify.
    static std::optional<EucKeyMatch> forCharacter(
        const char* encoded, int64_t length, char16_t unit);

    // The character's first occurrence in the key; nothing when the key holds bytes that the
    // walk does not read (the caller decodes it).
    std::optional<KeyCharacterMatch> firstOccurrence(const uint8_t* key, int length) const;

private:
    using CharacterSet = std::bitset<0x10000>;

    EucKeyMatch(uint16_t code, const CharacterSet& walkable)
        : mCode(code)
        , mWalkable(&walkable)
    {
    }

    uint16_t mCode; // the character's two bytes, big-endian
    // The two-byte characters the walk reads (by their bytes, big-endian); learnt once.
    const CharacterSet* mWalkable;
};
