#pragma once

// The format-independent pieces of a universal dictionary's word index: the code page that
// knows character lengths and which language side a key is on, the bucket sorter of the build,
// and the catalog of sampled keys with their index offsets, so that a search reads only the
// stretch of the index that can hold a key.
//
// Catalog text, stored inside the index file: for each sampled record ESC '0', the first
// min(key length, 6) key bytes, ESC 'n' and the record's offset in decimal, no separators:
//     ESC '0' "abc" ESC 'n' "0" ESC '0' "kan" ESC 'n' "32790"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "japanese/EncodingTable.h"
#include "util/containers/KeyBucket.h"

// Character lengths and language sides of a dictionary's encoding.
class CodePage {
public:
    CodePage();

    // Stores the encoding and the two languages, sets the mode and forgets the switch.
    void SetEncoding(CFStringEncoding encoding, int16_t lang1, int16_t lang2);
    void ResetSwitch() { mSwitchPos = -1; }

    // Length of the character a byte starts: bytes up to 126 are 1; in Mac Japanese, Mac and
    // Windows Cyrillic and the Shift-JIS encodings a high byte is 2 (127 is 0); in UTF-8
    // 0xC2..0xDF are 2, 0xE0..0xEF 3, 0xF0..0xF4 4 and other high bytes 0; 0 in any other
    // encoding. CharLength(0xE3, UTF-8) == 3.
    static int CharLength(uint8_t byte, CFStringEncoding encoding);
    // 1 for the first-language side, 2 for the second, 0 for neither.
    int ClassOfByte(uint8_t byte) const;
    // Remembers the first offset whose key starts on the second-language side.
    void MarkSwitch(uint8_t byte, int64_t offset);
    // The part of the index that holds keys starting with the byte: [0, switch) for the first
    // side, [switch, total) for the second, everything when the switch is unknown or the mode
    // is not 2. False for missing outputs or an empty range.
    bool RangeForKey(uint8_t firstKeyByte, int64_t* from, int64_t* to) const;

    CFStringEncoding GetEncoding() const { return mEncoding; }
    int16_t Mode() const { return mMode; }
    int64_t SwitchPos() const { return mSwitchPos; }
    int64_t Total() const { return mTotal; }

protected:
    CFStringEncoding mEncoding = 0;
    int16_t mLang1 = 0;
    int16_t mLang2 = 0;
    int16_t mMode = 0; // 2 for the encodings whose high bytes mark the second side
    int64_t mSwitchPos = -1;
    int64_t mTotal = 0;
};

// A view of an index record as the sorter holds it: a length byte L, L - 1 key bytes, a
// position byte, a 32-bit count (host order) and count 32-bit values.
class UIndexRecord {
public:
    // Points the view at a record of size bytes; false when the bytes cannot hold one.
    bool Attach(const uint8_t* record, uint32_t size);

    const uint8_t* Key() const { return mRecord + 1; }
    uint32_t KeyLength() const { return mKeyLength; }
    uint32_t Count() const { return mCount; }
    uint32_t ValueAt(uint32_t index) const;
    // The size the record takes in the index file: 4 × count + key length + 3.
    int64_t StoredSize() const { return 4 * int64_t { mCount } + mKeyLength + 3; }

private:
    const uint8_t* mRecord = nullptr;
    uint32_t mKeyLength = 0;
    uint32_t mCount = 0;
};

// The bucket table of one index build.
class USorter {
public:
    static constexpr int32_t kBucketCount = KeyBucketTable::kSlotCount;

    // Takes the comparator new buckets sort by; without one, a plain LComparator.
    explicit USorter(std::unique_ptr<LComparator> comparator = nullptr);
    virtual ~USorter();

    // Deletes every bucket, puts the memory count back and clears the first counter; the
    // comparator stays.
    virtual void Reset();

    static int32_t BucketCount() { return kBucketCount; }
    // The bucket n (0..0xFFFE), or null when it was never made or n is outside.
    LVariableArray* BucketAt(int64_t n) const;
    // The first bucket number from n on whose bucket was made; BucketCount() when none was.
    int32_t NextBucketFrom(int32_t n) const;
    // The bucket for a key's first two bytes, made on first use.
    LVariableArray& BucketFor(const unsigned char* key) { return getKeyBucket(*mTable, key); }
    // The slot table's size plus the size of each bucket made.
    int64_t MemoryUsed() const { return mTable->memoryUsed; }

    // Two counters for the index builder, starting at 0.
    int64_t counters[2] = { 0, 0 };

private:
    std::unique_ptr<KeyBucketTable> mTable;
};

// Reads pieces of a text one after another.
struct TextReader {
    const char* text = nullptr;
    int64_t length = 0;
    int64_t position = 0;

    // Copies bytes into out (NUL-terminated, at most size - 1 of them) until the copy ends
    // with the terminator, which is cut off; with no terminator, up to a NUL byte or the end
    // (bytes beyond size - 1 are passed over). The length copied, or -1 when the text was
    // already used up.
    int64_t ReadUntil(char* out, int64_t size, const char* terminator);
};

// The sampled keys of a word index, one per stretch of more than 32768 index bytes.
class UCatalog : public CodePage {
public:
    struct Item {
        uint8_t key[8]
            = {}; // at most six bytes, seven when a double-byte character starts the sixth
        uint8_t keyLength = 0;
        int64_t offset = 0;
    };

    UCatalog();
    virtual ~UCatalog();

    // Writes the catalog text of the sorter's records into text, taking each record's offset
    // from the first record; returns the number of items.
    virtual int64_t Build(const USorter& sorter, std::string& text) const;
    // The range of index offsets [from, to) that can hold keys beginning with the key: mode 0
    // or below by the sampled keys (to keeps the caller's value past the last one), 2 the
    // whole index, any other mode the key's language side. False without items or with an
    // empty range.
    virtual bool FindRange(
        const uint8_t* key, int64_t keyLength, int64_t* from, int64_t* to, int mode) const;
    // Reads at most maximum items from catalog text and closes the table at total; the items
    // read before a malformed one stay.
    virtual void Load(const char* text, int64_t length, int64_t maximum, int64_t total);

    int64_t Count() const { return mCount; }
    bool HasItems() const { return !mItems.empty(); }
    // Item 0..Count(); the last closes the table.
    const Item& ItemAt(int64_t index) const { return mItems[static_cast<size_t>(index)]; }

private:
    int64_t mCount = 0;
    std::vector<Item> mItems;
};
