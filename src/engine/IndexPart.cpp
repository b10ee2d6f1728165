/*
 * Searches the sorted-out sections of an index file for the keys that share the longest start with
 * a query, and collects the addresses stored with them. ScanRecords walks the variable-length
 * records and hands each to a visitor; a Matcher judges its key, and an OffsetMerger gathers
 * addresses without duplicates. Bytes come from an image of the whole file when OpenIndex loaded
 * one, else from the open file through a scratch buffer. A section must be set before a scan that
 * takes its range from the object.
 */
#include "engine/IndexPart.h"

#include "util/files/ByteOrder.h"
#include "util/process/LogFile.h"
#include "util/process/Progress.h"
#include "util/process/UserInput.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"
#include "util/text/Utf8Search.h"

#include <algorithm>
#include <cstring>

namespace {

// "dogs" after "dog", "walked" after "walk".
bool isInflectedForm(const unsigned char* key, const unsigned char* previous)
{
    // Both strings carry their length in byte 0, so key[length] is the last character. Only
    // lengths and endings are compared, not the stems.
    const int length = key[0];
    const int previousLength = previous[0];
    if (length == previousLength + 1)
        return key[length] == 's';
    if (length == previousLength + 2)
        return key[length - 1] == 'e' && key[length] == 'd';
    return false;
}

// Whether the key holds the needle's bytes anywhere; most keys lack even the first byte.
bool containsBytes(
    const unsigned char* key, int64_t keyLength, const unsigned char* needle, int64_t needleLength)
{
    // Else the end below would point before the key.
    if (needleLength > keyLength)
        return false;
    // One past the last position where the needle still fits: a key of 5 bytes and a needle of 3
    // leave the starts 0, 1 and 2.
    const unsigned char* end = key + keyLength - needleLength + 1;
    for (const unsigned char* p = key; p < end;) {
        p = static_cast<const unsigned char*>(
            std::memchr(p, needle[0], static_cast<size_t>(end - p)));
        if (!p)
            return false;
        if (std::memcmp(p, needle, static_cast<size_t>(needleLength)) == 0)
            return true;
        ++p;
    }
    return false;
}

} // namespace

int entryMarkerWidth(const unsigned char* key)
{
    if (key[0] == 0 || key[1] < 0x80)
        return 1;
    // Tested before UTF-8, so a byte that could begin a character in either encoding counts as two
    // bytes wide. The width serves as the shortest match that Matcher accepts.
    if (isSJISLeadByte(key[1]))
        return 2;
    return std::min(utf8SequenceLength(key[1]), 4);
}

// --- COffsetArray ---

COffsetArray::COffsetArray()
    : LArray(sizeof(int32_t), nullptr, false)
{
}

COffsetArray::~COffsetArray() = default;

int32_t COffsetArray::AddItem(const void* item, uint32_t size)
{
    // Four bytes are read whatever size says, so an item must be at least an int32_t.
    int32_t address;
    std::memcpy(&address, item, sizeof address);
    mMinimum = std::min(mMinimum, address);
    mMaximum = std::max(mMaximum, address);
    return LArray::AddItem(item, size);
}

int32_t COffsetArray::OffsetAt(int32_t index) const
{
    // Indexes are 1-based; -1 reports one out of range.
    int32_t address = -1;
    if (index >= 1 && index <= GetCount())
        GetItem(index, &address);
    return address;
}

void COffsetArray::CopyFrom(const COffsetArray& other)
{
    // The base assignment knows nothing of the two bounds, so they are copied separately.
    LArray::operator=(other);
    mMinimum = other.mMinimum;
    mMaximum = other.mMaximum;
}

// --- OffsetMerger ---

OffsetMerger::OffsetMerger(COffsetArray& offsets)
    : mOffsets(offsets)
{
    // Starting from the addresses already in the array keeps Merge from adding them a second time.
    mHeld.reserve(static_cast<size_t>(offsets.GetCount()));
    for (int32_t i = 1; i <= offsets.GetCount(); ++i)
        mHeld.insert(offsets.OffsetAt(i));
}

void OffsetMerger::Reset()
{
    // The array and the set must be emptied together; an address left in the set would be refused
    // by later merges.
    mOffsets.RemoveItemsAfter(0);
    mHeld.clear();
}

int32_t OffsetMerger::Merge(const int32_t* addresses, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        // insert reports whether the address was new, so the array keeps the order of first
        // arrival.
        if (mHeld.insert(addresses[i]).second)
            mOffsets.AddOffset(addresses[i]);
    }
    return mOffsets.GetCount();
}

// --- CPart ---

// One record of the index: the bytes of its count, key and addresses.
struct CPart::Record {
    // Points into the loaded image or into mScratch. The next read may overwrite the scratch
    // buffer, so code that needs a record later keeps its offset, not this pointer.
    const unsigned char* bytes;
    int16_t count;
    int64_t offset;

    // The key as a length-prefixed string.
    const unsigned char* key() const { return bytes + 2; }
};

// The verdict on one record's key against the query.
struct CPart::Matcher {
    Matcher(const unsigned char* query, SearchMode mode, bool wholeWordRules)
        : query(query)
        , minimum(entryMarkerWidth(query))
        , mode(mode)
        , wholeWordRules(wholeWordRules)
    {
    }

    // +1 a longer match than before, 0 an equally long one, -1 none that counts; match and
    // length receive the matched part of the key.
    int Verdict(const unsigned char* key, const unsigned char*& match, int64_t& length) const
    {
        const int64_t queryLength = query[0];
        const bool wholeText = wholeWordRules && isWholeTextMode(mode);
        // A match that counts begins with this much of the query: most keys fail here.
        const int64_t needed = wholeText ? queryLength : std::max<int64_t>({ best, minimum, 1 });
        if (needed > queryLength || !containsBytes(key + 1, key[0], query + 1, needed))
            return -1;
        length = 0;
        match = findLongestMatchPascal(key, query, &length);
        if (!match)
            return -1;
        // A partial match becomes 0, which the minimum test below rejects, as the minimum is at
        // least 1.
        if (wholeText && length < queryLength)
            length = 0;
        length = std::min(length, queryLength);
        if (length < minimum || length < best)
            return -1;
        if (!matchesSearchMode(match, key, length, mode))
            return -1;
        // The match must start the key or follow a separator: "dog" counts in "hot dog" but not in
        // "hotdog". The first comparison also keeps match[-1] inside the key.
        if (wholeWordRules && mode == SearchMode::WholeWord && match != key + 1
            && !isSeparatorChar(match[-1]))
            return -1;
        return length > best ? 1 : 0;
    }

    // The shortest match that can count at all; above the query's length nothing counts.
    int64_t Threshold() const
    {
        return wholeWordRules && isWholeTextMode(mode) ? query[0] : std::max(minimum, 1);
    }

    // The longest start of the query that occurs in the key's bytes, when it is at least
    // atLeast bytes; else 0. It bounds the match length from above.
    int64_t ContainedPrefix(const unsigned char* key, int64_t atLeast) const
    {
        const int64_t queryLength = query[0];
        if (atLeast > queryLength || !containsBytes(key + 1, key[0], query + 1, atLeast))
            return 0;
        int64_t longest = 0;
        // Tries each start position: for the query "dogma" and the key "hot dog", position 4
        // agrees for three bytes, so the result is 3.
        for (int64_t i = 0; i < key[0] && longest < queryLength; ++i) {
            int64_t n = 0;
            while (n < queryLength && i + n < key[0] && key[1 + i + n] == query[1 + n])
                ++n;
            longest = std::max(longest, n);
        }
        return longest;
    }

    const unsigned char* query;
    int minimum;
    SearchMode mode;
    bool wholeWordRules;
    // Raised by the caller after a verdict of +1, not by Verdict itself. From 0, the first match
    // that counts is always longer.
    int64_t best = 0;
};

CPart::CPart() = default;

CPart::CPart(const char* indexPath, int64_t first, int64_t last)
    : CZFile(indexPath)
    , mFirst(first)
    , mLast(last)
{
}

CPart::~CPart() = default;

bool CPart::OpenIndex(const char* path, int mode)
{
    CZFile::Close();
    SetPath(path);
    // The old section is forgotten, so SetSection has to follow before FindString or DumpKeys can
    // see any records.
    mFirst = mLast = 0;
    mSectionOpen = false;
    mWholeFile = false;
    mImage.clear();
    mImage.shrink_to_fit();
    const int64_t size = GetSize();
    const bool load = mode == kLoadAlways || (mode == kLoadWhenSmall && size < kSmallIndexSize);
    // False means that no image is held, which also covers an index too large for the chosen mode;
    // reads then go to the file.
    if (!load || size <= 0 || OpenRead(0) < 0)
        return false;
    mImage.resize(static_cast<size_t>(size));
    mWholeFile = ReadBlock(mImage.data(), size) == size;
    CZFile::Close();
    // A partly read image is dropped so that BytesAt does not serve from it.
    if (!mWholeFile)
        mImage.clear();
    return mWholeFile;
}

int CPart::OpenSection()
{
    // Zero means already open, a positive or zero descriptor newly opened, and -1 failure.
    if (mSectionOpen)
        return 0;
    const int64_t bufferSize = std::clamp<int64_t>(mLast - mFirst, 0, kMaxSectionBuffer);
    const int descriptor = OpenRead(bufferSize);
    if (descriptor < 0)
        return -1;
    Seek(mFirst);
    mSectionOpen = true;
    return descriptor;
}

void CPart::CloseSection()
{
    CZFile::Close();
    mSectionOpen = false;
}

void CPart::SetSection(int64_t first, int64_t last)
{
    mFirst = first;
    mLast = last;
}

bool CPart::OpenForScan()
{
    // The result tells the caller whether it has to close the section afterwards. An image needs
    // no open file, and a section opened earlier stays open for its owner.
    if (mSectionOpen || mWholeFile)
        return false;
    OpenSection();
    return true;
}

inline const unsigned char* CPart::BytesAt(int64_t offset, int64_t count)
{
    if (!mWholeFile)
        return ReadBytes(offset, count);
    const auto size = static_cast<int64_t>(mImage.size());
    // Comparing count with size - offset avoids the overflow that offset + count could cause.
    if (offset < 0 || count < 0 || offset > size || count > size - offset)
        return nullptr;
    return mImage.data() + offset;
}

const unsigned char* CPart::ReadBytes(int64_t offset, int64_t count)
{
    if (offset < 0 || count < 0)
        return nullptr;
    // The buffer only grows, and growing may move it, so pointers from earlier calls are invalid
    // afterwards.
    if (static_cast<int64_t>(mScratch.size()) < count)
        mScratch.resize(static_cast<size_t>(count));
    int64_t got = count;
    if (count > 0 && (GetChars(mScratch.data(), got, offset) != 0 || got != count))
        return nullptr;
    return mScratch.data();
}

const int32_t* CPart::AddressesOf(const Record& record)
{
    // The list is held in one member buffer and lasts until the next call. The count must not be
    // negative, which ScanRecords and RecordAt check.
    mAddresses.resize(static_cast<size_t>(record.count));
    const unsigned char* bytes = record.bytes + IndexItem::kFixedSize + record.bytes[2];
    for (int32_t i = 0; i < record.count; ++i)
        mAddresses[i] = static_cast<int32_t>(readBigEndian32(bytes + 4 * i));
    return mAddresses.data();
}

template <typename Visit>
CPart::ScanEnd CPart::ScanRecords(int64_t first, int64_t last, Visit&& visit)
{
    // Fewer than four remaining bytes cannot be a record worth reading and end the scan normally.
    for (int64_t position = first; position < last - 3;) {
        const unsigned char* head = BytesAt(position, IndexItem::kFixedSize);
        if (!head)
            return ScanEnd::Unreadable;
        const auto count = static_cast<int16_t>((head[0] << 8) | head[1]);
        // The body is the key plus four bytes per address: a key of 3 bytes with 2 addresses makes
        // 3 + 8 = 11.
        const int64_t body = head[2] + 4 * int64_t(count);
        // Stored before the checks so that FindString can log the size of the record that failed
        // them.
        mRecordSize = IndexItem::kFixedSize + body;
        if (body < 0 || body > IndexItem::kMaxBodySize
            || body > last - position - IndexItem::kFixedSize)
            return ScanEnd::BadBodySize;
        // Reached only when a long key hides the negative count: -1 with a key of 10 bytes gives a
        // body of 6, while with 2 bytes the body is -2 and fails above.
        if (count < 0)
            return ScanEnd::NegativeCount;
        const unsigned char* bytes = BytesAt(position, IndexItem::kFixedSize + body);
        if (!bytes)
            return ScanEnd::Unreadable;
        // A visitor that stops the scan still yields Finished, so cancelling does not look like
        // damage.
        if (!visit(Record { bytes, count, position }))
            break;
        position += IndexItem::kFixedSize + body;
    }
    return ScanEnd::Finished;
}

bool CPart::RecordAt(int64_t offset, Record& record)
{
    const unsigned char* head = BytesAt(offset, IndexItem::kFixedSize);
    if (!head)
        return false;
    const auto count = static_cast<int16_t>((head[0] << 8) | head[1]);
    const unsigned char* bytes
        = BytesAt(offset, IndexItem::kFixedSize + head[2] + 4 * int64_t(count));
    if (!bytes || count < 0)
        return false;
    record = Record { bytes, count, offset };
    return true;
}

int32_t CPart::FindWord(const unsigned char* query, int64_t first, int64_t last,
    unsigned char* bestKey, COffsetArray& result, SearchMode mode)
{
    SetSection(first, last);
    const bool closeAfter = OpenForScan();
    Matcher matcher(query, mode, true);
    // Earlier addresses in result survive only if nothing matches, because the first match has
    // verdict +1 and resets the merger.
    OffsetMerger merger(result);
    // The verdict on one record against the best match so far, applied as the scan goes.
    const auto take = [&](const Record& record) {
        const unsigned char* match = nullptr;
        int64_t length = 0;
        const int verdict = matcher.Verdict(record.key(), match, length);
        if (verdict > 0) {
            if (bestKey) {
                bestKey[0] = static_cast<unsigned char>(length);
                // bestKey needs room for the length byte and up to the whole query; no terminator
                // is written.
                std::memcpy(bestKey + 1, match, static_cast<size_t>(length));
            }
            matcher.best = length;
            merger.Reset();
            merger.Merge(AddressesOf(record), record.count);
        } else if (verdict == 0 && result.GetCount() <= kMaxMergedAddresses) {
            // The limit is checked before merging, so one record's addresses may take the total
            // past it.
            merger.Merge(AddressesOf(record), record.count);
        }
        return true;
    };

    // Only the records of the longest match survive a scan. So first find the records whose
    // keys hold the longest start of the query at all (cheap byte tests), then take those in
    // order. When none of them matches that long (two-byte characters cut, the search mode),
    // the plain scan decides.
    int64_t top = 0;
    std::vector<int64_t> tied;
    ScanEnd end = ScanRecords(first, last, [&](const Record& record) {
        // The bar rises with top, so once a long start is found, records holding only shorter ones
        // fail the quick byte test.
        const int64_t contained
            = matcher.ContainedPrefix(record.key(), std::max(top, matcher.Threshold()));
        if (contained > top) {
            top = contained;
            tied.clear();
        }
        if (contained > 0 && contained == top)
            tied.push_back(record.offset);
        return true;
    });
    std::vector<int64_t> longest;
    for (const int64_t offset : tied) {
        Record record {};
        const unsigned char* match = nullptr;
        int64_t length = 0;
        // matcher.best is still 0 here, so a positive verdict just means that the match counts;
        // the length must then equal top.
        if (RecordAt(offset, record) && matcher.Verdict(record.key(), match, length) > 0
            && length == top)
            longest.push_back(offset);
    }
    if (!longest.empty()) {
        for (const int64_t offset : longest) {
            Record record {};
            // The record is read again because the scratch buffer may hold just one at a time. In
            // take the first one resets the result and the others, equally long, are merged.
            RecordAt(offset, record);
            take(record);
        }
    } else if (!tied.empty()) {
        end = ScanRecords(first, last, take);
    }
    // Damage ends the scan but is only logged; addresses gathered before it are kept.
    if (end == ScanEnd::BadBodySize)
        logPrintf("CPart::FindWord bufItem.GetAddrBlockSize() < 0\n");
    else if (end == ScanEnd::NegativeCount)
        logPrintf("CPart::FindWord integrity check fails\n");
    if (closeAfter)
        CloseSection();
    return result.GetCount();
}

std::unique_ptr<COffsetArray> CPart::FindString(
    const unsigned char* query, int16_t* bestLength, CProgressT* progress, SearchMode mode)
{
    auto result = std::make_unique<COffsetArray>();
    const bool closeAfter = OpenForScan();
    Matcher matcher(query, mode, false);
    OffsetMerger merger(*result);
    const int64_t first = mFirst;
    // At least 1, so that an empty section cannot cause a division by zero in the progress value.
    const int64_t span = std::max<int64_t>(mLast - mFirst, 1);
    int64_t records = 0;
    CancelPoll cancelled;
    const ScanEnd end = ScanRecords(mFirst, mLast, [&](const Record& record) {
        // Cancelling keeps what was found so far, and the caller receives it like a complete
        // result.
        if (cancelled())
            return false;
        if (++records % 100 == 0 && progress)
            progress->Update(0, static_cast<float>(record.offset - first) / span);
        const unsigned char* match = nullptr;
        int64_t length = 0;
        const int verdict = matcher.Verdict(record.key(), match, length);
        if (verdict > 0) {
            matcher.best = length;
            merger.Reset();
        }
        if (verdict >= 0)
            merger.Merge(AddressesOf(record), record.count);
        return true;
    });
    if (end == ScanEnd::BadBodySize || end == ScanEnd::NegativeCount) {
        char shown[5];
        // Short queries are padded with blanks to fill the five characters of the message.
        for (int i = 0; i < 5; ++i)
            shown[i] = i < query[0] ? static_cast<char>(query[1 + i]) : ' ';
        logPrintf("CPart::FindString: %c%c%c%c%c itemSize=%ld, entries = %ld ", shown[0], shown[1],
            shown[2], shown[3], shown[4], static_cast<long>(mRecordSize),
            static_cast<long>(records));
    }
    if (closeAfter)
        CloseSection();
    // Stays 0 when no key matched.
    if (bestLength)
        *bestLength = static_cast<int16_t>(matcher.best);
    return result;
}

int32_t CPart::DumpKeys(CZFile& output, const CDictCoder& coder)
{
    if (output.Create(32000) < 0)
        return 0;
    const bool closeAfter = OpenForScan();
    unsigned char previous[kPascalBufferSize] = {};
    int32_t written = 0;
    ScanRecords(mFirst, mLast, [&](const Record& record) {
        unsigned char decoded[kPascalBufferSize];
        coder.MapKeyClasses(record.key(), decoded);
        // A skipped key does not replace previous: after "walk", both "walks" and "walked" are
        // compared with "walk" and left out.
        if (written > 0 && isInflectedForm(decoded, previous))
            return true;
        output.WriteRaw(decoded + 1, decoded[0]);
        output.WriteRaw("\r", 1);
        std::memcpy(previous, decoded, sizeof decoded);
        ++written;
        return true;
    });
    output.FlushAndClose();
    if (closeAfter)
        CloseSection();
    return written;
}
