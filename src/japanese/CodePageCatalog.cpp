/*
 * Narrows an index search to a byte range by means of a small table of sampled keys. Build walks
 * the sorter's buckets in order and writes a key with its offset about every 32 KB; Load parses
 * that text back into items and notes where keys of the second byte class begin. FindRange then
 * answers from the items, from that switch position or with the whole index, depending on the
 * mode. The scheme holds only if offsets and keys both ascend in the order Build visits them.
 */
#include "japanese/CodePageCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "util/containers/LComparator.h"

namespace {

constexpr int64_t kItemSpacing = 32768; // index bytes between two sampled keys
constexpr int64_t kMaxItemKeyBytes = 6;
constexpr int64_t kMaxPieceLength = 255;
constexpr const char* kItemStart = "\x1B\x30"; // ESC '0'
constexpr const char* kOffsetStart = "\x1Bn";
constexpr int64_t kMinItemLength = 4; // the two marks around an empty key and offset
constexpr int16_t kLanguageRussian = 7;

bool isDoubleByteEncoding(CFStringEncoding encoding)
{
    return encoding == Encoding::MacJapanese || encoding == Encoding::MacCyrillic
        || encoding == Encoding::WindowsCyrillic || encoding == Encoding::ShiftJISX0213
        || encoding == Encoding::ShiftJIS;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

uint8_t asciiLower(uint8_t c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
}

} // namespace

CodePage::CodePage()
{
    SetEncoding(0, 0, 0);
}

void CodePage::SetEncoding(CFStringEncoding encoding, int16_t lang1, int16_t lang2)
{
    mEncoding = encoding;
    mLang1 = lang1;
    mLang2 = lang2;
    // Mode 2 marks encodings whose index can be split by byte class. The switch position is
    // dropped because it was measured under the previous encoding.
    mMode = isDoubleByteEncoding(encoding) || encoding == Encoding::UTF8 ? 2 : 0;
    ResetSwitch();
}

// Judges a character by its first byte alone; 0 means the byte cannot start one. 0xE3 gives 3 in
// UTF-8 and 2 in Shift JIS, whereas 0x82 is a continuation byte in UTF-8 and gives 0.
int CodePage::CharLength(uint8_t byte, CFStringEncoding encoding)
{
    if (byte <= 126)
        return 1;
    if (isDoubleByteEncoding(encoding))
        return byte == 127 ? 0 : 2;
    if (encoding == Encoding::UTF8) {
        if (byte >= 0xC2 && byte <= 0xDF)
            return 2;
        if (byte >= 0xE0 && byte <= 0xEF)
            return 3;
        if (byte >= 0xF0 && byte <= 0xF4)
            return 4;
    }
    return 0;
}

int CodePage::ClassOfByte(uint8_t byte) const
{
    if (mEncoding != Encoding::UTF8)
        return CharLength(byte, mEncoding);
    // With Russian any byte above 127 is class 2, so Cyrillic, which takes two bytes in UTF-8, is
    // split from ASCII. Otherwise only leads of three or four bytes are, and an accented Latin
    // letter starting with 0xC3 stays in class 1.
    if (mLang1 == kLanguageRussian || mLang2 == kLanguageRussian)
        return byte & 0x80 ? 2 : 1;
    return CharLength(byte, mEncoding) >= 3 ? 2 : 1;
}

void CodePage::MarkSwitch(uint8_t byte, int64_t offset)
{
    // Only the first class 2 key sets the position, so keys must arrive in index order.
    if (ClassOfByte(byte) == 2 && mSwitchPos == -1)
        mSwitchPos = offset;
}

bool CodePage::RangeForKey(uint8_t firstKeyByte, int64_t* from, int64_t* to) const
{
    if (!from || !to)
        return false;
    // Without a known switch the whole index is the only range sure to contain the key.
    if (mMode != 2 || mSwitchPos == -1) {
        *from = 0;
        *to = mTotal;
        return true;
    }
    switch (ClassOfByte(firstKeyByte)) {
    case 1:
        *from = 0;
        *to = mSwitchPos;
        break;
    case 2:
        *from = mSwitchPos;
        *to = mTotal;
        break;
    default:
        break;
    }
    return *from < *to;
}

bool UIndexRecord::Attach(const uint8_t* record, uint32_t size)
{
    mRecord = nullptr;
    if (!record || size < 1 || record[0] < 1)
        return false;
    const uint32_t keyLength = record[0] - 1u;
    // The layout is a length byte holding key length + 1, the key, one more byte, a 4-byte count,
    // then 4 bytes per value. A first byte of 4 means a 3-byte key and a 9-byte header, so two
    // values need 17 bytes. The sums are 64-bit so that a huge count cannot wrap past the size
    // check.
    const uint64_t header = 1 + uint64_t { keyLength } + 1 + 4;
    if (header > size)
        return false;
    uint32_t count;
    std::memcpy(&count, record + header - 4, 4);
    if (header + 4 * uint64_t { count } > size)
        return false;
    mRecord = record;
    mKeyLength = keyLength;
    mCount = count;
    return true;
}

// Needs a successful Attach and an index below the count; neither is checked here. memcpy is used
// because the values may lie at unaligned addresses.
uint32_t UIndexRecord::ValueAt(uint32_t index) const
{
    uint32_t value;
    std::memcpy(&value, mRecord + 1 + mKeyLength + 1 + 4 + 4 * size_t { index }, 4);
    return value;
}

USorter::USorter(std::unique_ptr<LComparator> comparator)
    : mTable(std::make_unique<KeyBucketTable>())
{
    mTable->comparator = comparator ? std::move(comparator) : std::make_unique<LComparator>();
    mTable->memoryUsed = static_cast<int64_t>(sizeof(mTable->buckets));
}

USorter::~USorter() = default;

void USorter::Reset()
{
    mTable->buckets.clear();
    // Back to the starting figure, which counts the bucket table itself. The comparator is kept.
    mTable->memoryUsed = static_cast<int64_t>(sizeof(mTable->buckets));
    counters[0] = 0;
}

LVariableArray* USorter::BucketAt(int64_t n) const
{
    if (n < 0 || n >= kBucketCount)
        return nullptr;
    return mTable->buckets.find(static_cast<size_t>(n));
}

// Returns the bucket count when no further bucket exists, which is what ends the loop in Build. A
// negative start is treated as 0.
int32_t USorter::NextBucketFrom(int32_t n) const
{
    const size_t made = mTable->buckets.nextMade(static_cast<size_t>(std::max(n, 0)));
    return static_cast<int32_t>(std::min<size_t>(made, kBucketCount));
}

// Returns the length of the piece, or -1 once the text is used up, so an empty piece (0) differs
// from the end. With a terminator, a full buffer ends the piece early and the next call carries on
// from there; without one, reading goes up to a NUL and whatever does not fit is consumed but
// dropped.
int64_t TextReader::ReadUntil(char* out, int64_t size, const char* terminator)
{
    if (!text || position >= length) {
        if (out && size > 0)
            out[0] = '\0';
        return -1;
    }
    int64_t copied = 0;
    const size_t terminatorLength = terminator ? std::strlen(terminator) : 0;
    if (terminatorLength > 0) {
        while (position < length && copied < size - 1) {
            out[copied++] = text[position++];
            out[copied] = '\0';
            // The end of the output is compared, not the text ahead, so the terminator is already
            // consumed when found and only has to be cut off again.
            if (static_cast<size_t>(copied) >= terminatorLength
                && std::memcmp(out + copied - terminatorLength, terminator, terminatorLength)
                    == 0) {
                copied -= static_cast<int64_t>(terminatorLength);
                out[copied] = '\0';
                break;
            }
        }
        return copied;
    }
    while (position < length) {
        const char c = text[position++];
        if (c == '\0')
            break;
        if (copied < size - 1)
            out[copied++] = c;
    }
    if (size > 0)
        out[copied] = '\0';
    return copied;
}

UCatalog::UCatalog() = default;

UCatalog::~UCatalog() = default;

int64_t UCatalog::Build(const USorter& sorter, std::string& text) const
{
    text.clear();
    int64_t offset = 0;
    // Starts above the spacing so that the first usable record is always sampled, at offset 0.
    // With records of 100 bytes the next sample falls at 32800, the first sum to exceed 32768.
    int64_t sinceLastItem = kItemSpacing + 1;
    int64_t items = 0;
    for (int32_t n = sorter.NextBucketFrom(0); n < USorter::BucketCount();
         n = sorter.NextBucketFrom(n + 1)) {
        LVariableArray* bucket = sorter.BucketAt(n);
        for (int32_t i = 1; i <= bucket->GetCount(); ++i) {
            UIndexRecord record;
            // A record that cannot be read adds nothing to the offset either.
            if (!record.Attach(bucket->ItemPtr(i), bucket->GetItemSize(i)))
                continue;
            if (sinceLastItem > kItemSpacing) {
                text += kItemStart;
                text.append(reinterpret_cast<const char*>(record.Key()),
                    std::min<size_t>(record.KeyLength(), kMaxItemKeyBytes));
                text += kOffsetStart;
                text += std::to_string(offset);
                ++items;
                sinceLastItem = 0;
            }
            offset += record.StoredSize();
            sinceLastItem += record.StoredSize();
        }
    }
    return items;
}

void UCatalog::Load(const char* text, int64_t length, int64_t maximum, int64_t total)
{
    // Old items go first, so a load that fails leaves an empty list and FindRange reports no
    // range.
    mCount = 0;
    mItems.clear();
    if (maximum < 0)
        return;
    // The maximum comes from an index file: never make room for more items than the text
    // can hold (each takes at least its two marks).
    const int64_t room = std::min(maximum, std::max<int64_t>(length, 0) / kMinItemLength);
    try {
        // One extra place is for the closing item.
        mItems.resize(static_cast<size_t>(room) + 1);
    } catch (const std::exception&) {
        mItems.clear();
        return;
    }
    ResetSwitch();
    TextReader reader { text, text ? length : 0, 0 };
    char piece[kMaxPieceLength];
    for (;;) {
        const int64_t pieceLength = reader.ReadUntil(piece, sizeof piece, kItemStart);
        if (pieceLength < 0)
            break;
        // The text begins with an item mark, so the first piece is empty and is passed over.
        if (pieceLength == 0)
            continue;
        const char* offsetMark = std::strstr(piece, kOffsetStart);
        if (!offsetMark)
            break;
        const char* key = piece;
        while (key < offsetMark && isSpace(*key))
            ++key;
        const char* keyEnd = key;
        while (keyEnd < offsetMark && !isSpace(*keyEnd))
            ++keyEnd;
        const int64_t offset = std::strtoll(offsetMark + 2, nullptr, 10);
        // Done before the room check, so the switch is found even among items that are no longer
        // stored.
        if (key < keyEnd)
            MarkSwitch(static_cast<uint8_t>(*key), offset);
        if (mCount >= room)
            continue;
        Item& item = mItems[static_cast<size_t>(mCount)];
        item.offset = offset;
        const auto keyLength = static_cast<int64_t>(keyEnd - key);
        int64_t copied = 0;
        // ASCII letters are stored in lower case. Five of them followed by a two-byte character
        // give a stored key of seven bytes.
        while (copied < kMaxItemKeyBytes && copied < keyLength) {
            const auto byte = static_cast<uint8_t>(key[copied]);
            if (byte & 0x80) {
                // A double-byte character keeps both bytes, even past the sixth.
                item.key[copied++] = byte;
                if (copied < keyLength) {
                    item.key[copied] = static_cast<uint8_t>(key[copied]);
                    ++copied;
                }
            } else {
                item.key[copied++] = asciiLower(byte);
            }
        }
        item.keyLength = static_cast<uint8_t>(copied);
        ++mCount;
    }
    Item& closing = mItems[static_cast<size_t>(mCount)];
    closing = Item {};
    closing.offset = total;
    mTotal = total;
}

bool UCatalog::FindRange(
    const uint8_t* key, int64_t keyLength, int64_t* from, int64_t* to, int mode) const
{
    // After a successful load the list has at least the closing item, so an empty one means
    // nothing is loaded, not that there are no samples.
    if (mItems.empty() || !key || !from || !to)
        return false;
    int64_t lo = 0;
    int64_t hi = mTotal;
    if (mCount == 0) {
        *from = lo;
        *to = hi;
        return hi > lo;
    }
    if (mode == 2) {
        *from = 0;
        *to = mTotal;
        return true;
    }
    if (mode > 0)
        return RangeForKey(key[0], from, to);
    // Items the key lies beyond raise the lower end; the first one after the key gives the upper
    // end. With a at 0, k at 33000 and s at 66000, m yields 33000 to 66000. An equal item moves
    // neither end, because matching records may begin before the sample, so k yields 0 to 66000. A
    // key before the first item passes it, since that range would be empty, and gets 0 to 33000.
    for (int64_t i = 0; i <= mCount; ++i) {
        const Item& item = mItems[static_cast<size_t>(i)];
        hi = i == mCount ? *to : item.offset;
        const auto n = static_cast<uint32_t>(std::min<int64_t>(item.keyLength, keyLength));
        const int order = compareByteBlocks(key, item.key, n);
        if (order > 0)
            lo = hi;
        else if (order < 0 && hi > lo)
            break;
    }
    *from = lo;
    *to = hi;
    return hi > lo;
}
