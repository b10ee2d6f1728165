#pragma once

// The key coding of the EDICT key index (".idxn"): every word of a dictionary line becomes a
// compact coded key, and the index lists per key the addresses of the lines that hold it.
//
// Coded key (length-prefixed, at most 255 bytes): a digit is one byte 1-10, a Latin letter
// (ASCII or full-width, either case) one byte 11-36, a katakana one byte (37 + code - 0x8340)
// mod 256, a hiragana the same as its katakana when kana folding is on (else its two
// Shift-JIS bytes), a kanji or other double-byte character its two bytes; a symbol ends the
// key. Words without kanji fold their hiragana, words with kanji keep it:
//   たべる, タベル -> 67 93 112      食べる -> 0x90 0x48 0x82 0xD7 0x82 0xE9
//   ABC1, ＡＢＣ１ -> 11 12 13 2
//
// The normalised key is the uncompressed form used for bucketing and for matching inside
// lines: Shift-JIS codes, letters in ASCII lower case, symbols dropped.
//
// Index file ".idxn" (all numbers big-endian): a 256-byte DictHeader, then the IndexItem
// records (16-bit address count n, key length byte L, L key bytes, n 32-bit line addresses)
// ordered by bucket and, within a bucket, by key bytes with shorter prefixes first. The
// records form three sections by the key's first character: ASCII, kana, kanji and the rest.

#include <cstdint>

class COffsetArray;

// Buckets: the first two bytes of a normalised key, katakana moved down to 0x8000-0x8056.
inline constexpr int64_t kBucketCount = 65535;
inline constexpr int64_t kKanaSectionBucket = 0x8000;
inline constexpr int64_t kKanjiSectionBucket = 0x829F;

// Key scripts: the section a key is looked up in.
enum KeyScriptValue : int {
    kScriptLatin = 1,
    kScriptKana = 2,
    kScriptKanji = 3,
};

// Classes of the code units of a coded key.
enum KeyCodeClass : int {
    kCodeDigit,
    kCodeLatin,
    kCodeKana,
    kCodeKanji, // 0x889F and above
    kCodeDoubleByte, // other two-byte units
    kCodeOther, // one-byte units from 125 up, which coded keys do not hold
};

class CDictCoder {
public:
    // Set up at construction.
    CDictCoder();

    // Fills the alphabet table below.
    void Setup();

    // The 16-bit code of the character at text (NUL-terminated): katakana, kanji and other
    // double-byte characters their Shift-JIS code; hiragana its code, or its katakana code
    // when folding; a full-width letter or digit its ASCII lower-case form; an ASCII letter its
    // lower case; any other byte itself. width (may be null) receives 2 when the first byte is
    // above 0x80 and a second byte follows, else 1.
    uint16_t NormalizeChar(const char* text, bool fold, int* width) const;
    // The same for a character whose sjisCharClass is known.
    uint16_t NormalizeCharOfClass(const char* text, int charClass, bool fold, int* width) const;

    // The normalised form of the NUL-terminated Shift-JIS text into output (capacity bytes with
    // its NUL): symbols dropped, codes up to 0x8000 as one byte, larger codes as two bytes.
    // "Ｄｏｇ!" gives "dog". The length.
    int16_t EncodeString(const char* text, char* output, int64_t capacity, bool fold) const;
    // EncodeString of a length-prefixed key into a length-prefixed output (at most 255 bytes,
    // kept whole characters); output may be key. The length.
    int16_t EncodeKey(const unsigned char* key, unsigned char* output, bool fold) const;
    // Codes a length-prefixed key into a coded key (rules above); output may be key. The
    // number of characters taken from the key (up to a symbol, or the 255-byte limit).
    int16_t NormalizeKey(const unsigned char* key, unsigned char* output, bool fold) const;
    // Decodes a coded key back into Shift-JIS (digits and letters in ASCII, kana as katakana)
    // into a length-prefixed output of at most 255 bytes; output may be key. The number of
    // characters written. 67 93 112 gives タベル.
    int16_t MapKeyClasses(const unsigned char* key, unsigned char* output) const;
    // The class of one code unit of a coded key.
    KeyCodeClass CodeClass(uint16_t unit) const;
    // 3 when the length-prefixed text holds a kanji or other double-byte character (not kana),
    // else 2 when it holds kana, else 1.
    int KeyScript(const unsigned char* key) const;
    // The bucket of a normalised length-prefixed key: its first two bytes big-endian, a
    // katakana first character (0x8340-0x8396) lowered by 0x340. "dog" gives 0x646F.
    int64_t BucketOf(const unsigned char* normalisedKey) const;

    int64_t radix = 0;
    int64_t digitCount = 0;
    int64_t latinCount = 0;
    int64_t kanaCount = 0;
    int64_t kanjiCount = 0;
    int64_t kanjiRange1 = 0;
    int64_t kanjiRange2 = 0;
    int64_t radixToTheFourth = 0;
    int64_t digitBase = 0;
    int64_t latinBase = 0;
    int64_t kanaBase = 0;
    int64_t kanjiBase = 0;
    int64_t end = 0;
};

// A coded key too short to look up: empty, or of the Latin script and below two bytes (one
// ASCII letter finds nothing).
bool isKeyTooShort(const unsigned char* codedKey, int script);

// Whether an address may join a key's addresses: fewer than IndexItem::kMaxAddresses held and
// the address not among them.
bool canAddAddress(const int32_t* addresses, int64_t count, int32_t address);

// One key of the index with the addresses of its lines. The builder and the section reader
// each keep one with room for all kMaxAddresses addresses.
class IndexItem {
public:
    static constexpr int kMaxAddresses = 8096;
    static constexpr int kMaxKeyLength = 255;
    static constexpr int kFixedSize = 3; // count and key length
    // The largest record: 3 + 255 + 4 x 8096 = 32642 bytes; its body 32639.
    static constexpr int kMaxBodySize = kMaxKeyLength + 4 * kMaxAddresses;

    IndexItem();

    // No key, no addresses.
    void Clear();
    // Appends a code to the key (below 0x80 one byte, else two bytes high first) and drops the
    // addresses; a character that would make the key longer than 255 bytes is ignored.
    // Inline: an index build appends every character of the dictionary.
    void AppendChar(uint16_t code)
    {
        const int bytes = code < 0x80 ? 1 : 2;
        mCount = 0;
        int length = mKey[0];
        if (length + bytes > kMaxKeyLength)
            return;
        if (bytes == 2)
            mKey[1 + length++] = static_cast<unsigned char>(code >> 8);
        mKey[1 + length++] = static_cast<unsigned char>(code & 0xFF);
        mKey[0] = static_cast<unsigned char>(length);
        mKey[1 + length] = mKey[2 + length] = 0;
    }
    // False when the address is held already or kMaxAddresses are held.
    bool AddAddress(int32_t address);
    // Adds the addresses that the array does not hold yet; the array's count.
    int32_t MergeAddressesInto(COffsetArray& offsets) const;

    const int32_t* Addresses() const { return mAddresses; }
    int32_t* Addresses() { return mAddresses; }
    int16_t GetCount() const { return mCount; }
    void SetCount(int16_t count) { mCount = count; }
    int GetKeyLength() const { return mKey[0]; }
    // The key, length-prefixed; AppendChar keeps two NULs behind it, so that its characters
    // also read as a C string.
    const unsigned char* GetKey() const { return mKey; }
    unsigned char* GetKey() { return mKey; }
    // 3 + key length + 4 x count.
    int64_t GetSize() const { return kFixedSize + GetKeyLength() + 4 * int64_t(mCount); }
    int64_t GetAddrBlockSize() const { return GetSize() - kFixedSize; }

private:
    int16_t mCount = 0;
    unsigned char mKey[258] = {};
    int32_t mAddresses[kMaxAddresses];
};

// The 256-byte header of ".idxn", held in host order; stored big-endian.
struct DictHeader {
    enum Field : int {
        kLinesIndexed = 0, // non-empty lines read
        kDistinctKeys = 1,
        kDictionarySize = 2, // the data file's size when the index was built
        kMaxAddressCount = 3,
        kMaxAddressCountCopy = 4,
        kOccurrences = 5, // words handed to the index
        kOccurrenceBytes = 6, // their bytes before coding
        kFileLength = 7, // the index file's length
        kLongestLine = 8, // at least 4
        kDistinctKeyBytes = 9, // bytes of the distinct keys before coding
        kScriptCharacters = 9, // + script 1..3: characters of the occurrences of that script
        kSection1Start = 13, // always 256
        kSection2Start = 14,
        kSection3Start = 15,
        kSectionsEnd = 16, // the file length
        kScriptKeys = 16, // + script: distinct keys of that script
        kScriptOccurrences = 19, // + script: occurrences of that script
        kReservedField = 23,
    };
    static constexpr int kFieldCount = 24;
    static constexpr int kNameSize = 32;
    static constexpr int kReservedSize = 128;
    static constexpr int kSize = 256;

    // Everything zero.
    DictHeader();
    // With at most 31 bytes of the name.
    explicit DictHeader(const char* dictionaryName);

    // Zeroes every field but the dictionary size and the section fields (2 and 13-16).
    void ClearFields();
    // The 256 bytes of the file header: the fields big-endian, the name, the reserved bytes.
    void ToBytes(unsigned char* bytes) const;
    // Takes the 24 fields from the first 96 bytes of a file header (name and reserved bytes
    // are not loaded).
    void ReadFields(const unsigned char* bytes);

    int32_t fields[kFieldCount] = {};
    char name[kNameSize] = {};
    unsigned char reserved[kReservedSize] = {};
};
