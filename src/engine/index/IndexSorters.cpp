/*
 * Gathers keys with the addresses of their lines and hands them back ordered by bucket and key
 * bytes. CSorter::Add files keys in a hash table and appends occurrences to one flat list; Finish
 * then drops the table, sorts key numbers, groups the addresses by key and totals the record
 * bytes, and only after it do KeyInOrder and RecordBytes have answers. SorterShards spreads the
 * buckets over several such sorters, which share no data and so can be filled and finished apart.
 * The comparators order packed records and plain byte strings, and WordSorter sets up its
 * sub-lists around one comparator.
 */
#include "engine/index/IndexSorters.h"

#include "engine/index/DictCoder.h"
#include "util/process/ParallelWork.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

// --- Comparators ---

int PackedStringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    // An item too short to hold the fixed header has no length byte to rely on, so the pair is
    // compared as plain bytes.
    if (size1 < IndexItem::kFixedSize || size2 < IndexItem::kFixedSize)
        return compareBytesThenLength(item1, item2, size1, size2);
    const int lengthA = a[2];
    const int lengthB = b[2];
    if (const int d
        = compareByteBlocks(a + 3, b + 3, static_cast<uint32_t>(std::min(lengthA, lengthB))))
        return d;
    // Both lengths come from single bytes, so the difference cannot overflow.
    return lengthA - lengthB;
}

std::unique_ptr<LComparator> PackedStringComparator::Clone() const
{
    return std::make_unique<PackedStringComparator>();
}

int StringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    if (const int d = compareByteBlocks(a, b, std::min(size1, size2)))
        return d;
    if (size1 == size2)
        return 0;
    // A NUL as the first extra byte still makes the longer string sort after: "ab" < "ab\0".
    return size1 > size2 ? std::max<int>(a[size2], 1) : -std::max<int>(b[size1], 1);
}

std::unique_ptr<LComparator> StringComparator::Clone() const
{
    return std::make_unique<StringComparator>();
}

// --- CSorter ---

uint32_t CSorter::HashOf(const unsigned char* codedKey, int64_t bucket)
{
    // The first byte of a coded key is its length, so a key has at most 255 bytes.
    const std::string_view bytes(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]);
    return static_cast<uint32_t>(
        std::hash<std::string_view>()(bytes) ^ static_cast<uint16_t>(bucket));
}

bool CSorter::Add(const unsigned char* codedKey, int64_t bucket, int32_t address, uint32_t hash)
{
    // Growing comes before the probe: it creates the first table, keeps a free slot for SlotOf to
    // stop at, and would invalidate the slot reference taken below.
    if (mRecordStarts.size() * 2 >= mSlots.size())
        Grow();
    const std::string_view bytes(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]);
    const auto keyBucket = static_cast<uint16_t>(bucket);
    Slot& slot = mSlots[SlotOf(bytes, keyBucket, hash)];
    const bool added = slot.record == kFreeSlot;
    if (added) {
        const size_t start = mRecords.size();
        // The margin is one head plus the records of the longest key, checked before the slot is
        // written so that a refused key leaves it free.
        if (start + 1 + 256 / sizeof(KeyHead) >= kFreeSlot)
            return false; // the records' places are 32-bit; no index comes near it
        slot = { static_cast<uint32_t>(start), hash };
        const auto number = static_cast<int32_t>(mRecordStarts.size());
        mRecordStarts.push_back(static_cast<uint32_t>(start));
        // The byte length is rounded up to whole records: with 16-byte heads, a 17-byte key takes
        // two records after its head, and an empty key takes none.
        mRecords.resize(start + 1 + (bytes.size() + sizeof(KeyHead) - 1) / sizeof(KeyHead));
        // The count starts at 0 because the shared step below counts the first address too.
        mRecords[start]
            = { number, address, 0, keyBucket, static_cast<uint8_t>(bytes.size()) };
        if (!bytes.empty())
            std::memcpy(mRecords.data() + start + 1, bytes.data(), bytes.size());
    } else {
        KeyHead& head = mRecords[slot.record];
        // Comparing with the last address alone is enough while addresses arrive in file order:
        // 120, 120, 480 files 120 and 480.
        if (address == head.lastAddress || head.count >= IndexItem::kMaxAddresses)
            return false;
        head.lastAddress = address;
    }
    // The head is looked up only now because the resize for a new key may have moved the records.
    KeyHead& head = mRecords[slot.record];
    ++head.count;
    mOccurrences.emplace_back(head.number, address);
    return added;
}

void CSorter::Reserve(int64_t keys, int64_t occurrences)
{
    try {
        // A key's head and, mostly, one record of its bytes.
        mRecords.reserve(static_cast<size_t>(2 * keys));
        mRecordStarts.reserve(static_cast<size_t>(keys));
        mOccurrences.reserve(static_cast<size_t>(occurrences));
    } catch (const std::exception&) {
        // No room ahead; Add grows the lists instead.
    }
}

void CSorter::PrefetchSlot(uint32_t hash) const
{
    if (!mSlots.empty())
        __builtin_prefetch(&mSlots[hash & (mSlots.size() - 1)]);
}

void CSorter::PrefetchRecord(uint32_t hash) const
{
    if (mSlots.empty())
        return;
    // The key's first slot holds it most of the time: the table is at most half full.
    const Slot& slot = mSlots[hash & (mSlots.size() - 1)];
    // The slot may belong to another key that collided with this one; that costs a useless
    // prefetch and changes no result.
    if (slot.record != kFreeSlot)
        __builtin_prefetch(&mRecords[slot.record]);
}

size_t CSorter::SlotOf(std::string_view bytes, uint16_t bucket, uint32_t hash) const
{
    const size_t mask = mSlots.size() - 1;
    // Linear probing that wraps at the end of the table; it terminates because Add keeps at least
    // half of the slots free.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = mSlots[i];
        if (slot.record == kFreeSlot)
            return i;
        // The stored hash is tested first so that most mismatches never touch the records. The
        // bucket counts as part of the key, so the same bytes in two buckets are two keys.
        if (slot.hash == hash && mRecords[slot.record].bucket == bucket
            && BytesOf(slot.record) == bytes)
            return i;
    }
}

void CSorter::Grow()
{
    // Doubling from 1024 keeps the size a power of two, which the masks rely on.
    std::vector<Slot> filed(std::max<size_t>(mSlots.size() * 2, 1024));
    mSlots.swap(filed);
    const size_t mask = mSlots.size() - 1;
    for (const Slot& slot : filed) {
        if (slot.record == kFreeSlot)
            continue;
        // The stored hash gives the new place without reading the records: hash 1500 moves from
        // slot 476 of 1024 to slot 1500 of 2048. Filed keys are distinct, so the first free slot
        // will do.
        size_t i = slot.hash & mask;
        while (mSlots[i].record != kFreeSlot)
            i = (i + 1) & mask;
        mSlots[i] = slot;
    }
}

void CSorter::Finish()
{
    // Lookups are over, so the table's memory is released before the ordering lists are allocated.
    mSlots = {};
    const size_t keys = mRecordStarts.size();
    // std::string_view orders bytes as unsigned values, shorter prefixes first, as the
    // comparator of the records does.
    const auto byBytes = [&](int32_t a, int32_t c) {
        return BytesOf(mRecordStarts[static_cast<size_t>(a)])
            < BytesOf(mRecordStarts[static_cast<size_t>(c)]);
    };
    mOrder.resize(keys);
    if (keys < kBucketCount / 16) {
        // Few keys: one sort by bucket and bytes costs less than a table of every bucket.
        std::iota(mOrder.begin(), mOrder.end(), 0);
        std::sort(mOrder.begin(), mOrder.end(), [&](int32_t a, int32_t c) {
            const uint16_t bucketA = HeadOf(a).bucket;
            const uint16_t bucketC = HeadOf(c).bucket;
            return bucketA != bucketC ? bucketA < bucketC : byBytes(a, c);
        });
    } else {
        // Keys by bucket (counting), then by their bytes within each bucket.
        std::vector<uint32_t> bucketStarts(kBucketCount + 2, 0);
        for (size_t k = 0; k < keys; ++k)
            ++bucketStarts[HeadOf(static_cast<int32_t>(k)).bucket + 1u];
        for (size_t b = 1; b < bucketStarts.size(); ++b)
            bucketStarts[b] += bucketStarts[b - 1];
        // A second copy advances as keys are placed, while bucketStarts stays intact to bound the
        // sorts below.
        std::vector<uint32_t> next(bucketStarts.begin(), bucketStarts.end() - 1);
        for (size_t k = 0; k < keys; ++k)
            mOrder[next[HeadOf(static_cast<int32_t>(k)).bucket]++] = static_cast<int32_t>(k);
        for (size_t b = 0; b + 1 < bucketStarts.size(); ++b)
            std::sort(
                mOrder.begin() + bucketStarts[b], mOrder.begin() + bucketStarts[b + 1], byBytes);
    }
    // Addresses by key, each key's in the order read.
    mAddressStarts.assign(keys + 1, 0);
    for (size_t k = 0; k < keys; ++k)
        mAddressStarts[k + 1]
            = mAddressStarts[k] + static_cast<uint32_t>(HeadOf(static_cast<int32_t>(k)).count);
    mAddresses.resize(mOccurrences.size());
    std::vector<uint32_t> filled(mAddressStarts.begin(), mAddressStarts.end() - 1);
    // Walking the occurrences in reading order keeps each key's addresses in that order: (0, 120),
    // (1, 300), (0, 480) become 120, 480, 300 with starts 0, 2, 3.
    for (const auto& [key, address] : mOccurrences)
        mAddresses[filled[static_cast<size_t>(key)]++] = address;
    mOccurrences = {};
    // The record bytes up to each bucket that holds keys, in order: a table of every bucket
    // would cost more than the keys of a small dictionary.
    mFilledBuckets.clear();
    mFilledBucketEnds.clear();
    int64_t bytes = 0;
    for (const int32_t k : mOrder) {
        const KeyHead& head = HeadOf(k);
        // An address takes four bytes in the record, so a 5-byte key with two addresses adds 13
        // bytes to the fixed part.
        bytes += IndexItem::kFixedSize + head.length + 4 * int64_t { head.count };
        // The order is by bucket, so comparing with the last bucket listed is enough to find a new
        // one.
        if (mFilledBuckets.empty() || mFilledBuckets.back() != head.bucket) {
            mFilledBuckets.push_back(head.bucket);
            mFilledBucketEnds.push_back(bytes);
        } else {
            mFilledBucketEnds.back() = bytes;
        }
    }
}

int64_t CSorter::RecordBytes(int64_t first, int64_t end) const
{
    // The record bytes of the buckets below one.
    const auto bytesBelow = [this](int64_t bucket) -> int64_t {
        // The last filled bucket below the given one holds the running total. With 20 bytes in
        // bucket 5 and 30 in bucket 9 the ends are 20 and 50, so the range 6 to 10 gives 50 - 20 =
        // 30.
        const auto filled = static_cast<size_t>(
            std::lower_bound(mFilledBuckets.begin(), mFilledBuckets.end(), bucket)
            - mFilledBuckets.begin());
        return filled == 0 ? 0 : mFilledBucketEnds[filled - 1];
    };
    first = std::clamp<int64_t>(first, 0, kBucketCount);
    // Clamping the end to the start makes a reversed range count 0 bytes.
    end = std::clamp<int64_t>(end, first, kBucketCount);
    return bytesBelow(end) - bytesBelow(first);
}

CSorter::Filed CSorter::KeyInOrder(int64_t place) const
{
    // Places are positions in the sorted order, while records and address starts are indexed by
    // key number. The result points into this sorter's own lists, so it must not outlive them.
    const int32_t k = mOrder[static_cast<size_t>(place)];
    const uint32_t record = mRecordStarts[static_cast<size_t>(k)];
    const KeyHead& head = mRecords[record];
    return { int64_t { head.bucket }, BytesOf(record), mAddresses.data() + mAddressStarts[k],
        head.count };
}

// --- SorterShards ---

SorterShards::SorterShards(int count, int64_t keys, int64_t occurrences)
{
    // At least one sorter must exist, since the shares below and ShardOf divide by the count.
    count = std::max(count, 1);
    for (int s = 0; s < count; ++s) {
        mShards.push_back(std::make_unique<CSorter>());
        mShards.back()->Reserve(keys / count, occurrences / count);
    }
}

int64_t SorterShards::RecordBytes(int64_t first, int64_t end) const
{
    int64_t bytes = 0;
    // A bucket's keys all sit in one sorter, so the sum counts no record twice.
    for (const std::unique_ptr<CSorter>& shard : mShards)
        bytes += shard->RecordBytes(first, end);
    return bytes;
}

void SorterShards::Finish()
{
    runEach(Count(), [&](int shard) { Shard(shard).Finish(); });
}

// --- WordSorter ---

WordSorter::WordSorter()
{
    for (int i = 0; i < kListCount; ++i) {
        auto list = std::make_unique<LExtArray>();
        // The comparator member is declared before the lists, so it is destroyed after them.
        list->SetComparator(mComparator);
        // Two bytes per kanji, one character more for okurigana: 2, 4, 4, 6, 6 ... 14.
        list->SetKeyLength(2 * (i / 2 + 1) + (i % 2 == 1 ? 2 : 0));
        mLists[static_cast<size_t>(i)] = std::move(list);
    }
}

WordSorter::~WordSorter() = default;
