#include "engine/index/IndexSorters.h"

#include "engine/index/DictCoder.h"
#include "util/process/ParallelWork.h"

#include <algorithm>
#include <numeric>

// --- Comparators ---

int PackedStringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    if (size1 < IndexItem::kFixedSize || size2 < IndexItem::kFixedSize)
        return compareBytesThenLength(item1, item2, size1, size2);
    const int lengthA = a[2];
    const int lengthB = b[2];
    if (const int d
        = compareByteBlocks(a + 3, b + 3, static_cast<uint32_t>(std::min(lengthA, lengthB))))
        return d;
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

bool CSorter::Add(const unsigned char* codedKey, int64_t bucket, int32_t address)
{
    if (mKeys.size() * 2 >= mSlots.size())
        Grow();
    const std::string_view bytes(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]);
    const auto keyBucket = static_cast<uint16_t>(bucket);
    const auto hash = static_cast<uint32_t>(std::hash<std::string_view>()(bytes) ^ keyBucket);
    Slot& slot = mSlots[SlotOf(bytes, keyBucket, hash)];
    const bool added = slot.key < 0;
    if (added) {
        slot = { static_cast<int32_t>(mKeys.size()), hash };
        mKeys.push_back({ static_cast<uint32_t>(mKeyBytes.size()),
            static_cast<uint8_t>(bytes.size()), keyBucket, address, 0 });
        mKeyBytes.insert(mKeyBytes.end(), codedKey + 1, codedKey + 1 + bytes.size());
    } else {
        Key& key = mKeys[static_cast<size_t>(slot.key)];
        if (address == key.lastAddress || key.count >= IndexItem::kMaxAddresses)
            return false;
        key.lastAddress = address;
    }
    ++mKeys[static_cast<size_t>(slot.key)].count;
    mOccurrences.emplace_back(slot.key, address);
    return added;
}

size_t CSorter::SlotOf(std::string_view bytes, uint16_t bucket, uint32_t hash) const
{
    const size_t mask = mSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = mSlots[i];
        if (slot.key < 0)
            return i;
        const Key& key = mKeys[static_cast<size_t>(slot.key)];
        if (slot.hash == hash && key.bucket == bucket && BytesOf(key) == bytes)
            return i;
    }
}

void CSorter::Grow()
{
    std::vector<Slot> filed(std::max<size_t>(mSlots.size() * 2, 1024));
    mSlots.swap(filed);
    const size_t mask = mSlots.size() - 1;
    for (const Slot& slot : filed) {
        if (slot.key < 0)
            continue;
        size_t i = slot.hash & mask;
        while (mSlots[i].key >= 0)
            i = (i + 1) & mask;
        mSlots[i] = slot;
    }
}

void CSorter::Finish()
{
    mSlots = {};
    // std::string_view orders bytes as unsigned values, shorter prefixes first, as the
    // comparator of the records does.
    const auto byBytes = [&](int32_t a, int32_t c) {
        return BytesOf(mKeys[static_cast<size_t>(a)]) < BytesOf(mKeys[static_cast<size_t>(c)]);
    };
    mOrder.resize(mKeys.size());
    if (mKeys.size() < kBucketCount / 16) {
        // Few keys: one sort by bucket and bytes costs less than a table of every bucket.
        std::iota(mOrder.begin(), mOrder.end(), 0);
        std::sort(mOrder.begin(), mOrder.end(), [&](int32_t a, int32_t c) {
            const uint16_t bucketA = mKeys[static_cast<size_t>(a)].bucket;
            const uint16_t bucketC = mKeys[static_cast<size_t>(c)].bucket;
            return bucketA != bucketC ? bucketA < bucketC : byBytes(a, c);
        });
    } else {
        // Keys by bucket (counting), then by their bytes within each bucket.
        std::vector<uint32_t> bucketStarts(kBucketCount + 2, 0);
        for (const Key& key : mKeys)
            ++bucketStarts[key.bucket + 1u];
        for (size_t b = 1; b < bucketStarts.size(); ++b)
            bucketStarts[b] += bucketStarts[b - 1];
        std::vector<uint32_t> next(bucketStarts.begin(), bucketStarts.end() - 1);
        for (size_t k = 0; k < mKeys.size(); ++k)
            mOrder[next[mKeys[k].bucket]++] = static_cast<int32_t>(k);
        for (size_t b = 0; b + 1 < bucketStarts.size(); ++b)
            std::sort(
                mOrder.begin() + bucketStarts[b], mOrder.begin() + bucketStarts[b + 1], byBytes);
    }
    // Addresses by key, each key's in the order read.
    mAddressStarts.assign(mKeys.size() + 1, 0);
    for (size_t k = 0; k < mKeys.size(); ++k)
        mAddressStarts[k + 1] = mAddressStarts[k] + static_cast<uint32_t>(mKeys[k].count);
    mAddresses.resize(mOccurrences.size());
    std::vector<uint32_t> filled(mAddressStarts.begin(), mAddressStarts.end() - 1);
    for (const auto& [key, address] : mOccurrences)
        mAddresses[filled[static_cast<size_t>(key)]++] = address;
    mOccurrences = {};
}

CSorter::Filed CSorter::KeyInOrder(int64_t place) const
{
    const int32_t k = mOrder[static_cast<size_t>(place)];
    const Key& key = mKeys[static_cast<size_t>(k)];
    return { int64_t { key.bucket }, BytesOf(key), mAddresses.data() + mAddressStarts[k],
        key.count };
}

// --- SorterShards ---

SorterShards::SorterShards(int count)
{
    for (int s = 0; s < std::max(count, 1); ++s)
        mShards.push_back(std::make_unique<CSorter>());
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
        list->SetComparator(mComparator);
        // Two bytes per kanji, one character more for okurigana: 2, 4, 4, 6, 6 ... 14.
        list->SetKeyLength(2 * (i / 2 + 1) + (i % 2 == 1 ? 2 : 0));
        mLists[static_cast<size_t>(i)] = std::move(list);
    }
}

WordSorter::~WordSorter() = default;
