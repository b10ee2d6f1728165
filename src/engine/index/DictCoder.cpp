/*
 * Brings Shift-JIS words into the forms the index searches by, so that spellings differing in case
 * or character width meet in one key. EncodeString and EncodeKey give plain folded text;
 * NormalizeKey packs digits, letters and katakana into one-byte codes and keeps kanji as two
 * bytes. MapKeyClasses unpacks such a key by the ranges fixed in Setup, and BucketOf derives a
 * bucket number from its first two bytes. After them come the bounded address list kept for one
 * key and the header's conversion to and from big-endian bytes.
 */
#include "engine/index/DictCoder.h"

#include "engine/index/IndexPart.h"
#include "util/files/ByteOrder.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint16_t kFirstKatakana = 0x8340;
constexpr uint16_t kLastKatakana = 0x8396;
constexpr uint16_t kFirstFullWidthDigit = 0x824F;
constexpr uint16_t kFirstKanjiUnit = 0x889F;

uint16_t codeAt(const char* text)
{
    return static_cast<uint16_t>(
        (static_cast<uint8_t>(text[0]) << 8) | static_cast<uint8_t>(text[1]));
}

// A length-prefixed key as NUL-terminated text with a spare NUL behind it, so that the
// two-byte reads of the character classes stay inside.
struct KeyText {
    explicit KeyText(const unsigned char* key)
        : length(key[0])
    {
        std::memcpy(bytes.data(), key + 1, static_cast<size_t>(length));
        bytes[static_cast<size_t>(length)] = 0;
        bytes[static_cast<size_t>(length) + 1] = 0;
    }
    const char* at(int i) const { return bytes.data() + i; }

    int length;
    std::array<char, 258> bytes; // length bytes and two NULs
};

// Whether the character at text (i of length bytes) takes two bytes.
int widthAt(const char* text, int i, int length)
{
    // A lead byte at the very end counts as one byte, so a key cut in mid-character does not run
    // past its length.
    return static_cast<uint8_t>(text[i]) > 0x80 && i + 1 < length ? 2 : 1;
}

// The one-byte code of a katakana character: 37 .. 123, and 64 for the long-vowel mark.
uint8_t kanaCode(int64_t kanaBase, uint16_t katakana)
{
    // 0x8341 gives 37 + 1 = 38. The long-vowel mark 0x815B lies below the range: 37 + 0x815B -
    // 0x8340 is -448, and its low byte is 64.
    return static_cast<uint8_t>((kanaBase + katakana - kFirstKatakana) & 0xFF);
}

} // namespace

// --- CDictCoder ---

CDictCoder::CDictCoder()
{
    Setup();
}

void CDictCoder::Setup()
{
    // The code ranges follow from the counts: digits 1 to 10, letters 11 to 36, kana from 37, with
    // kanjiBase at 125. One-byte codes must not rise above 0x80, since widthAt takes a higher byte
    // for the first half of a two-byte character. The radix comes to 8767, whose fourth power,
    // about 5.9e15, needs more than 32 bits.
    digitCount = 10;
    latinCount = 26;
    kanaCount = 88;
    kanjiRange1 = 5981;
    kanjiRange2 = 2661;
    kanjiCount = kanjiRange1 + kanjiRange2 + 1;
    radix = digitCount + latinCount + kanaCount + kanjiCount;
    radixToTheFourth = radix * radix * radix * radix;
    digitBase = 1;
    latinBase = digitBase + digitCount;
    kanaBase = latinBase + latinCount;
    kanjiBase = kanaBase + kanaCount;
    end = kanjiBase + kanjiCount;
}

uint16_t CDictCoder::NormalizeChar(const char* text, bool fold, int* width) const
{
    return NormalizeCharOfClass(text, sjisCharClass(text), fold, width);
}

uint16_t CDictCoder::NormalizeCharOfClass(
    const char* text, int charClass, bool fold, int* width) const
{
    const auto first = static_cast<uint8_t>(text[0]);
    const bool twoBytes = first > 0x80 && text[1] != 0;
    if (width)
        *width = twoBytes ? 2 : 1;
    switch (charClass) {
    case kClassHiragana:
        return fold ? sjisHiraganaToKatakanaCode(text) : codeAt(text);
    case kClassFullWidthLetter:
        return sjisFullWidthToASCII(codeAt(text));
    case kClassFullWidthDigit:
        return static_cast<uint16_t>('0' + (codeAt(text) - kFirstFullWidthDigit));
    case kClassASCIILetter:
        return asciiToLower(first);
    default:
        return twoBytes ? codeAt(text) : first;
    }
}

int16_t CDictCoder::EncodeString(const char* text, char* output, int64_t capacity, bool fold) const
{
    if (capacity < 1)
        return 0;
    int64_t length = 0;
    for (const char* p = text; *p;) {
        int width;
        const int charClass = sjisCharClass(p);
        const uint16_t code = NormalizeCharOfClass(p, charClass, fold, &width);
        // A symbol is skipped and the text goes on, whereas NormalizeKey ends the key there.
        if (charClass != kClassSymbol) {
            const int bytes = code <= 0x8000 ? 1 : 2;
            // One byte is kept for the NUL, and a character that does not fit stops the copy
            // before any of its bytes is written. With a capacity of 4, a second two-byte
            // character would need 4 of the 3 usable bytes, so the result has 2.
            if (length + bytes > capacity - 1 || length + bytes > INT16_MAX)
                break;
            if (bytes == 2)
                output[length++] = static_cast<char>(code >> 8);
            output[length++] = static_cast<char>(code & 0xFF);
        }
        p += width;
    }
    output[length] = 0;
    return static_cast<int16_t>(length);
}

// Key and output may be the same buffer: the key is copied first, and the output is written last.
int16_t CDictCoder::EncodeKey(const unsigned char* key, unsigned char* output, bool fold) const
{
    const KeyText text(key);
    std::array<char, 257> encoded;
    const int16_t length = EncodeString(text.at(0), encoded.data(), encoded.size(), fold);
    output[0] = static_cast<unsigned char>(length);
    std::memcpy(output + 1, encoded.data(), length);
    return length;
}

// Returns the number of characters, while output[0] holds the number of bytes. 'B' becomes 12, and
// '3' becomes 4 whether it is one or two bytes wide, so both widths share a key.
int16_t CDictCoder::NormalizeKey(const unsigned char* key, unsigned char* output, bool fold) const
{
    const KeyText text(key);
    std::array<unsigned char, 256> coded;
    int length = 0;
    int16_t characters = 0;
    for (int i = 0; i < text.length;) {
        const char* p = text.at(i);
        const int width = widthAt(text.bytes.data(), i, text.length);
        std::array<unsigned char, 2> bytes {};
        int count = 1;
        switch (sjisCharClass(p)) {
        case kClassASCIIDigit:
            bytes[0] = static_cast<unsigned char>(digitBase + (p[0] - '0'));
            break;
        case kClassFullWidthDigit:
            bytes[0] = static_cast<unsigned char>(digitBase + (codeAt(p) - kFirstFullWidthDigit));
            break;
        case kClassASCIILetter:
            bytes[0] = static_cast<unsigned char>(latinBase + (asciiToLower(p[0]) - 'a'));
            break;
        case kClassFullWidthLetter:
            bytes[0]
                = static_cast<unsigned char>(latinBase + (sjisFullWidthToASCII(codeAt(p)) - 'a'));
            break;
        case kClassKatakana:
            bytes[0] = kanaCode(kanaBase, codeAt(p));
            break;
        case kClassHiragana:
            if (fold) {
                bytes[0] = kanaCode(kanaBase, sjisHiraganaToKatakanaCode(p));
                break;
            }
            [[fallthrough]];
        default: // kanji and other double-byte characters
            count = width;
            bytes[0] = static_cast<unsigned char>(p[0]);
            bytes[1] = static_cast<unsigned char>(p[1]);
            break;
        case kClassSymbol:
            count = 0;
            break;
        }
        // This leaves the loop, not just the character: a symbol, or the first character that does
        // not fit, ends the key. 'ab', a symbol and 'cd' give the two codes 11 and 12.
        if (count == 0 || length + count > IndexItem::kMaxKeyLength)
            break;
        std::memcpy(coded.data() + length, bytes.data(), count);
        length += count;
        ++characters;
        i += width;
    }
    output[0] = static_cast<unsigned char>(length);
    std::memcpy(output + 1, coded.data(), length);
    return characters;
}

// The order of the tests matters: kanji units are taken out first, then the upper bounds rise, so
// no test needs a lower bound. What is left splits at 0x8000.
KeyCodeClass CDictCoder::CodeClass(uint16_t unit) const
{
    if (unit >= kFirstKanjiUnit)
        return kCodeKanji;
    if (unit < latinBase)
        return kCodeDigit;
    if (unit < kanaBase)
        return kCodeLatin;
    if (unit < kanjiBase)
        return kCodeKana;
    if (unit > 0x8000)
        return kCodeDoubleByte;
    return kCodeOther;
}

// Undoes the packing of NormalizeKey but not its folding: 12 gives 'b' even if the word had 'B'. A
// kana code grows from one byte to two, 38 into 0x8341, so a key that fitted when packed can be
// cut at the limit here.
int16_t CDictCoder::MapKeyClasses(const unsigned char* key, unsigned char* output) const
{
    const KeyText text(key);
    std::array<unsigned char, 256> decoded;
    int length = 0;
    int16_t characters = 0;
    for (int i = 0; i < text.length;) {
        const auto first = static_cast<uint8_t>(text.bytes[i]);
        const int width = widthAt(text.bytes.data(), i, text.length);
        const uint16_t unit = width == 2 ? codeAt(text.at(i)) : first;
        std::array<unsigned char, 2> bytes { first, static_cast<uint8_t>(text.bytes[i + 1]) };
        int count = width;
        switch (CodeClass(unit)) {
        case kCodeDigit:
            bytes[0] = static_cast<unsigned char>('0' + unit - digitBase);
            count = 1;
            break;
        case kCodeLatin:
            bytes[0] = static_cast<unsigned char>('a' + unit - latinBase);
            count = 1;
            break;
        case kCodeKana: {
            const auto katakana = static_cast<uint16_t>(kFirstKatakana + unit - kanaBase);
            bytes = { static_cast<unsigned char>(katakana >> 8),
                static_cast<unsigned char>(katakana & 0xFF) };
            count = 2;
            break;
        }
        case kCodeKanji:
        case kCodeDoubleByte:
        case kCodeOther:
            break; // copied as they are
        }
        if (length + count > IndexItem::kMaxKeyLength)
            break;
        std::memcpy(decoded.data() + length, bytes.data(), count);
        length += count;
        ++characters;
        i += width;
    }
    output[0] = static_cast<unsigned char>(length);
    std::memcpy(output + 1, decoded.data(), length);
    return characters;
}

// Takes the text before coding. One kanji decides at once; kana in mixed text outweighs letters,
// and an empty key counts as Latin.
int CDictCoder::KeyScript(const unsigned char* key) const
{
    const KeyText text(key);
    bool kana = false;
    for (int i = 0; i < text.length; i += hasHighBit(static_cast<uint8_t>(text.bytes[i])) ? 2 : 1) {
        const int charClass = sjisCharClass(text.at(i));
        if (charClass == kClassKanji)
            return kScriptKanji;
        kana = kana || charClass == kClassKatakana || charClass == kClassHiragana;
    }
    return kana ? kScriptKana : kScriptLatin;
}

int64_t CDictCoder::BucketOf(const unsigned char* normalisedKey) const
{
    const int length = normalisedKey[0];
    const int64_t high = length >= 1 ? normalisedKey[1] : 0;
    const int64_t low = length >= 2 ? normalisedKey[2] : 0;
    // Codes 11 and 12 give 0x0B0C, or 2828; a missing byte counts as 0.
    const int64_t bucket = (high << 8) | low;
    // A key that starts with a two-byte katakana moves down, 0x8341 to 0x8001, below the values of
    // Shift-JIS lead bytes, which begin at 0x81.
    if (bucket >= kFirstKatakana && bucket <= kLastKatakana)
        return bucket - 0x340;
    return bucket;
}

// --- IndexItem ---

IndexItem::IndexItem() = default;

void IndexItem::Clear()
{
    mCount = 0;
    mKey[0] = 0;
    mKey[1] = mKey[2] = 0;
}

bool isKeyTooShort(const unsigned char* codedKey, int script)
{
    // The length is in coded bytes: one letter is too short, one kana code is enough.
    return codedKey[0] == 0 || (script == kScriptLatin && codedKey[0] < 2);
}

bool canAddAddress(const int32_t* addresses, int64_t count, int32_t address)
{
    if (count >= IndexItem::kMaxAddresses)
        return false;
    // Lines are read in order, so a new address usually follows the last one.
    if (count == 0 || address > addresses[count - 1])
        return true;
    // Reached by an address at or below the last one: after 10 and 20, another 20 is found and
    // refused.
    return std::find(addresses, addresses + count, address) == addresses + count;
}

bool IndexItem::AddAddress(int32_t address)
{
    if (!canAddAddress(mAddresses, mCount, address))
        return false;
    mAddresses[mCount++] = address;
    return true;
}

int32_t IndexItem::MergeAddressesInto(COffsetArray& offsets) const
{
    OffsetMerger merger(offsets);
    return merger.Merge(mAddresses, mCount);
}

// --- DictHeader ---

DictHeader::DictHeader() = default;

DictHeader::DictHeader(const char* dictionaryName)
{
    if (dictionaryName)
        std::strncpy(name, dictionaryName, kNameSize - 1);
}

void DictHeader::ClearFields()
{
    for (int i = 0; i < kFieldCount; ++i) {
        // The dictionary size and the section fields, both ends of their range included, survive,
        // as do name and reserved.
        if (i != kDictionarySize && (i < kSection1Start || i > kSectionsEnd))
            fields[i] = 0;
    }
}

void DictHeader::ToBytes(unsigned char* bytes) const
{
    for (int i = 0; i < kFieldCount; ++i) {
        // Unsigned, so the shifts of 24, 16, 8 and 0 work alike for negative fields; 0x01020304
        // becomes 01 02 03 04 on any machine.
        const auto value = static_cast<uint32_t>(fields[i]);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<unsigned char>(value >> (24 - 8 * b));
    }
    std::memcpy(bytes + 4 * kFieldCount, name, kNameSize);
    std::memcpy(bytes + 4 * kFieldCount + kNameSize, reserved, kReservedSize);
}

// Name and reserved bytes are not read back; the buffer needs 4 * kFieldCount bytes.
void DictHeader::ReadFields(const unsigned char* bytes)
{
    for (int i = 0; i < kFieldCount; ++i)
        fields[i] = static_cast<int32_t>(readBigEndian32(bytes + 4 * i));
}
