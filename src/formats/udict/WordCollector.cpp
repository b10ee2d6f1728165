#include "formats/udict/WordCollector.h"

#include "japanese/CodePageCatalog.h"
#include "util/containers/KeyBucket.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

// Length byte and 32-bit count around the key.
constexpr int64_t kRecordOverhead = 1 + 4;
constexpr int kNewRecordGrowth = 25;
// Keys are stored length-prefixed in blocks of at most this many bytes; a key never crosses a
// block. The first blocks are smaller, doubling up to the full size, so that a build of a few
// words takes little memory.
constexpr uint32_t kKeyBlockBits = 20;
constexpr uint32_t kKeyBlockSize = uint32_t { 1 } << kKeyBlockBits;
constexpr uint32_t kFirstKeyBlockBits = 9;
static_assert(1 + WordCollector::kMaxKeyLength <= (1 << kFirstKeyBlockBits));
constexpr size_t kFirstSlots = 64;

int64_t recordBytes(int64_t keyLength, int64_t capacity)
{
    return kRecordOverhead + keyLength + 4 * capacity;
}

// The room a record of count offsets has: four at a time, never less than four.
int64_t capacityFor(int64_t count)
{
    return std::max<int64_t>(WordCollector::kOffsetsPerStep,
        (count + WordCollector::kOffsetsPerStep - 1) / WordCollector::kOffsetsPerStep
            * WordCollector::kOffsetsPerStep);
}

// The size of the key block of that number.
uint32_t keyBlockSize(size_t block)
{
    return uint32_t { 1 } << std::min<size_t>(kFirstKeyBlockBits + block, kKeyBlockBits);
}

size_t hashOf(std::string_view key)
{
    return std::hash<std::string_view>()(key);
}

// The bytes that choose a key's bucket: its word's first two (0 for a byte the word lacks).
std::array<unsigned char, 2> bucketBytesOf(std::string_view key)
{
    const size_t wordLength = key.size() - 1;
    return { static_cast<unsigned char>(wordLength > 0 ? key[0] : 0),
        static_cast<unsigned char>(wordLength > 1 ? key[1] : 0) };
}

// Bytes that choose the bucket of a slot number.
std::array<unsigned char, 2> bucketBytesOfSlot(size_t slot)
{
    return { static_cast<unsigned char>(slot >> 8), static_cast<unsigned char>(slot & 0xFF) };
}

} // namespace

WordCollector::WordCollector() = default;

WordCollector::~WordCollector() = default;

int32_t WordCollector::BucketOf(const uint8_t* key, int keyLength)
{
    const auto bytes = bucketBytesOf(
        std::string_view(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength)));
    return keyBucketSlot(bytes.data());
}

int WordCollector::AddKeyOffset(const uint8_t* key, int keyLength, uint32_t offset)
{
    if (!key || keyLength <= 0)
        return 0;
    keyLength = std::min(keyLength, kMaxKeyLength);
    const std::string_view bytes(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength));
    if (mRecords.size() * 2 >= mSlots.size())
        Grow();
    const auto hash = static_cast<uint32_t>(hashOf(bytes));
    Slot& slot = mSlots[SlotOf(bytes, hash)];
    if (slot.record == 0) {
        mRecords.push_back({ StoreKey(bytes), 1, offset, 0 });
        slot = { static_cast<uint32_t>(mRecords.size()), hash };
        return keyLength + kNewRecordGrowth;
    }
    Record& record = mRecords[slot.record - 1];
    const int64_t capacity = capacityFor(record.count);
    if (recordBytes(keyLength, capacity) >= kMaxRecordBytes)
        return 0;
    if (LastOffset(record) == offset)
        return 0;
    const int grown = record.count == capacity ? 4 * kOffsetsPerStep : 0;
    AppendOffset(record, offset);
    return grown;
}

std::string_view WordCollector::KeyOf(const Record& record) const
{
    const uint8_t* stored
        = mKeyBlocks[record.key >> kKeyBlockBits].get() + (record.key & (kKeyBlockSize - 1));
    return { reinterpret_cast<const char*>(stored + 1), stored[0] };
}

uint32_t WordCollector::LastOffset(const Record& record) const
{
    if (record.count == 1)
        return record.first;
    return mChunks[record.last].offsets[(record.count - 1) % kOffsetsPerStep];
}

void WordCollector::AppendOffset(Record& record, uint32_t offset)
{
    if (record.count == 1) {
        mChunks.push_back({ { record.first, offset }, 0 });
        record.first = record.last = static_cast<uint32_t>(mChunks.size() - 1);
    } else if (record.count % kOffsetsPerStep == 0) {
        mChunks.push_back({ { offset }, 0 });
        mChunks[record.last].next = static_cast<uint32_t>(mChunks.size() - 1);
        record.last = mChunks[record.last].next;
    } else {
        mChunks[record.last].offsets[record.count % kOffsetsPerStep] = offset;
    }
    ++record.count;
}

uint32_t WordCollector::StoreKey(std::string_view key)
{
    if (mKeyBlocks.empty()
        || mKeyBlockUsed + 1 + key.size() > keyBlockSize(mKeyBlocks.size() - 1)) {
        mKeyBlocks.push_back(
            std::make_unique_for_overwrite<uint8_t[]>(keyBlockSize(mKeyBlocks.size())));
        mKeyBlockUsed = 0;
    }
    uint8_t* stored = mKeyBlocks.back().get() + mKeyBlockUsed;
    stored[0] = static_cast<uint8_t>(key.size());
    std::memcpy(stored + 1, key.data(), key.size());
    const auto position
        = static_cast<uint32_t>((mKeyBlocks.size() - 1) << kKeyBlockBits) + mKeyBlockUsed;
    mKeyBlockUsed += static_cast<uint32_t>(1 + key.size());
    return position;
}

size_t WordCollector::SlotOf(std::string_view key, uint32_t hash) const
{
    const size_t mask = mSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = mSlots[i];
        if (slot.record == 0 || (slot.hash == hash && KeyOf(mRecords[slot.record - 1]) == key))
            return i;
    }
}

void WordCollector::Grow()
{
    std::vector<Slot> filed(std::max(mSlots.size() * 2, kFirstSlots));
    mSlots.swap(filed);
    const size_t mask = mSlots.size() - 1;
    for (const Slot& slot : filed) {
        if (slot.record == 0)
            continue;
        size_t i = slot.hash & mask;
        while (mSlots[i].record != 0)
            i = (i + 1) & mask;
        mSlots[i] = slot;
    }
}

void WordCollector::OffsetsOf(const Record& record, std::vector<uint32_t>& offsets) const
{
    offsets.clear();
    if (record.count == 1) {
        offsets.push_back(record.first);
        return;
    }
    for (uint32_t chunk = record.first; offsets.size() < record.count;
         chunk = mChunks[chunk].next) {
        const size_t taken = std::min<size_t>(kOffsetsPerStep, record.count - offsets.size());
        offsets.insert(offsets.end(), mChunks[chunk].offsets, mChunks[chunk].offsets + taken);
    }
}

std::vector<uint32_t> WordCollector::Ordered() const
{
    // Keys lie in their blocks in the order of the records: one pass in that order reads them
    // as they are stored; sorting then mostly compares the eight bytes taken from each.
    struct Sorted {
        uint64_t start; // the first eight bytes, big-endian, zero-padded
        uint32_t record;
    };
    std::vector<Sorted> sorted(mRecords.size());
    for (size_t r = 0; r < mRecords.size(); ++r) {
        const std::string_view key = KeyOf(mRecords[r]);
        uint64_t start = 0;
        for (size_t i = 0; i < 8; ++i)
            start = start << 8 | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0u);
        sorted[r] = { start, static_cast<uint32_t>(r) };
    }
    std::sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& c) {
        if (a.start != c.start)
            return a.start < c.start;
        // std::string_view orders bytes as unsigned values, shorter prefixes first.
        return KeyOf(mRecords[a.record]) < KeyOf(mRecords[c.record]);
    });
    std::vector<uint32_t> order(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        order[i] = sorted[i].record;
    return order;
}

void WordCollector::MoveTo(USorter& sorter)
{
    EndAdding();
    const std::vector<uint32_t> order = Ordered();
    // Each bucket gets the room of all its records at once. The buckets are summed from the
    // records' own, not in a table of every bucket: a small build then costs little.
    struct Room {
        int32_t bucket;
        int32_t bytes;
    };
    std::vector<Room> rooms;
    rooms.reserve(order.size());
    for (const uint32_t r : order) {
        const std::string_view key = KeyOf(mRecords[r]);
        rooms.push_back({ BucketOf(reinterpret_cast<const uint8_t*>(key.data()),
                              static_cast<int>(key.size())),
            static_cast<int32_t>(
                recordBytes(static_cast<int64_t>(key.size()), mRecords[r].count)) });
    }
    // Key order keeps a bucket's records together, except those of one-byte words, which
    // their position byte sorts among the buckets of two-byte words with the same first byte.
    std::sort(rooms.begin(), rooms.end(),
        [](const Room& a, const Room& c) { return a.bucket < c.bucket; });
    for (auto run = rooms.begin(); run != rooms.end();) {
        int32_t records = 0;
        int32_t bytes = 0;
        const int32_t bucket = run->bucket;
        for (; run != rooms.end() && run->bucket == bucket; ++run) {
            ++records;
            bytes += run->bytes;
        }
        sorter.BucketFor(bucketBytesOfSlot(static_cast<size_t>(bucket)).data())
            .Reserve(records, bytes);
    }
    rooms = {};

    std::vector<uint8_t> item;
    std::vector<uint32_t> offsets;
    for (const uint32_t r : order) {
        const Record& record = mRecords[r];
        const std::string_view key = KeyOf(record);
        OffsetsOf(record, offsets);
        const uint32_t count = record.count;
        item.resize(static_cast<size_t>(recordBytes(static_cast<int64_t>(key.size()), count)));
        item[0] = static_cast<uint8_t>(key.size());
        std::memcpy(item.data() + 1, key.data(), key.size());
        std::memcpy(item.data() + 1 + key.size(), &count, sizeof count);
        std::memcpy(
            item.data() + kRecordOverhead + key.size(), offsets.data(), 4 * size_t { count });
        sorter.BucketFor(bucketBytesOf(key).data())
            .AddItem(item.data(), static_cast<uint32_t>(item.size()));
    }
    mRecords = {};
    mChunks = {};
    mKeyBlocks.clear();
    mKeyBlockUsed = 0;
}
