#pragma once

// The sorters of an EDICT key index build and of its kanji sub-lists: the comparators of index
// records and keys, the sorter that collects the addresses of each coded key (and a set of them
// that threads fill at once), and the twelve keep-sorted sub-lists.
//
//   CSorter sorter;
//   sorter.Add(key, 0x646F, 120);  sorter.Add(key, 0x646F, 480);  sorter.Finish();
//   sorter.ForEachInOrder([](int64_t bucket, std::string_view key, const int32_t* addresses,
//       int32_t count) {...});

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/DictCoder.h"
#include "japanese/LineSorter.h"
#include "util/containers/KeyedStrings.h"
#include "util/containers/LComparator.h"

// Orders index records (count, key length, key bytes...) by their keys: the bytes over the
// shorter key, then the shorter key first.
class PackedStringComparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};

// Orders byte strings of the given sizes: the first differing bytes decide; on a common prefix
// equal sizes give 0, else the first extra byte of the longer string (negated when it is the
// second; 1 for a NUL): "ab" against "abc" gives -'c', against "ab\0" -1.
class StringComparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};

// The keys of an index build with the addresses of their lines. Each key is filed once, with
// its bucket, in an open-addressed table over one block of key records (each record's counts
// and bytes side by side, so that a key found costs two cache misses: its slot and its record),
// and each occurrence is appended as (key, address): no allocation per key or per address.
// Finished, the keys come by bucket and within a bucket in PackedStringComparator order, each
// with its addresses in the order read.
class CSorter {
public:
    // The hash a key of the bucket is filed under: threads that code keys work it out ahead.
    static uint32_t HashOf(const unsigned char* codedKey, int64_t bucket);
    // Files the coded key (length-prefixed) of the bucket (below 65536) with the address of its
    // line: whether the key is new. Addresses come in file order, so one equal to the key's last
    // is the same line again and is not filed, nor is any past IndexItem::kMaxAddresses.
    bool Add(const unsigned char* codedKey, int64_t bucket, int32_t address)
    {
        return Add(codedKey, bucket, address, HashOf(codedKey, bucket));
    }
    // As Add, with the key's HashOf.
    bool Add(const unsigned char* codedKey, int64_t bucket, int32_t address, uint32_t hash);
    // Keys added one after another wait on memory: asking for the slot of a key some keys ahead,
    // and for its record a few keys later, lets those reads overlap. Hints only.
    void PrefetchSlot(uint32_t hash) const;
    void PrefetchRecord(uint32_t hash) const;
    // Room for about that many keys and occurrences ahead, so that the lists are not copied as
    // they grow: address space alone until filed. A hint: without the memory they grow as they
    // fill.
    void Reserve(int64_t keys, int64_t occurrences);
    int64_t GetCount() const { return static_cast<int64_t>(mRecordStarts.size()); }
    // Puts the keys and their addresses in order; Add is not called after it.
    void Finish();
    // Calls visit(bucket, key, addresses, count) for every key in order, once finished.
    template <typename Visit> void ForEachInOrder(Visit&& visit) const;

    // A key with its addresses, as the finished sorter gives them.
    struct Filed {
        int64_t bucket;
        std::string_view key;
        const int32_t* addresses;
        int32_t count;
    };
    // The key at a place (0 .. GetCount() - 1) of the order, once finished.
    Filed KeyInOrder(int64_t place) const;
    // The bytes of the index records (IndexItem layout) of the buckets first .. end - 1, once
    // finished: where each range of buckets lies in the file is known before any is written.
    int64_t RecordBytes(int64_t first, int64_t end) const;

private:
    // A key's record: this head, then its bytes in the records after it.
    struct KeyHead {
        int32_t number; // in the order filed
        int32_t lastAddress;
        int32_t count; // addresses filed
        uint16_t bucket;
        uint8_t length;
    };
    static constexpr uint32_t kFreeSlot = UINT32_MAX;
    struct Slot {
        uint32_t record = kFreeSlot; // where its key's head is in mRecords
        uint32_t hash = 0;
    };

    const KeyHead& HeadOf(int32_t number) const
    {
        return mRecords[mRecordStarts[static_cast<size_t>(number)]];
    }
    std::string_view BytesOf(uint32_t record) const
    {
        return { reinterpret_cast<const char*>(mRecords.data() + record + 1), mRecords[record].length };
    }
    // The slot holding the key of the bucket, or the free slot where it belongs.
    size_t SlotOf(std::string_view bytes, uint16_t bucket, uint32_t hash) const;
    void Grow();

    std::vector<KeyHead> mRecords;
    std::vector<uint32_t> mRecordStarts; // by key number
    std::vector<Slot> mSlots; // a power of two in size, at most half full
    std::vector<std::pair<int32_t, int32_t>> mOccurrences; // (key, address) until finished
    std::vector<int32_t> mOrder; // key numbers in order, once finished
    std::vector<uint32_t> mAddressStarts; // key k's addresses: mAddresses[start k .. start k+1)
    std::vector<int32_t> mAddresses;
    // Once finished, the buckets that hold keys, ascending, and the record bytes of the
    // buckets up to each.
    std::vector<uint16_t> mFilledBuckets;
    std::vector<int64_t> mFilledBucketEnds;
};

template <typename Visit> void CSorter::ForEachInOrder(Visit&& visit) const
{
    for (int64_t place = 0; place < GetCount(); ++place) {
        const Filed filed = KeyInOrder(place);
        visit(filed.bucket, filed.key, filed.addresses, filed.count);
    }
}

// The keys of one build spread over several sorters by bucket, so that threads can file them at
// once: all keys of a bucket go to one sorter. Finished, the keys come merged by bucket, in the
// order one sorter would give them.
//
//   SorterShards shards(4);
//   shards.Shard(shards.ShardOf(0x646F)).Add(key, 0x646F, 120);  ...  shards.Finish();
//   shards.ForEachInOrder([](int64_t bucket, std::string_view key, ...) {...});
class SorterShards {
public:
    // keys and occurrences: CSorter::Reserve's hint for them all, shared out.
    SorterShards(int count, int64_t keys = 0, int64_t occurrences = 0);

    int Count() const { return static_cast<int>(mShards.size()); }
    int ShardOf(int64_t bucket) const { return static_cast<int>(bucket % Count()); }
    CSorter& Shard(int shard) { return *mShards[static_cast<size_t>(shard)]; }
    // Finishes every sorter, each on a thread of its own.
    void Finish();
    // As CSorter::RecordBytes, over every sorter.
    int64_t RecordBytes(int64_t first, int64_t end) const;
    // As CSorter::ForEachInOrder, over the keys of every sorter.
    template <typename Visit> void ForEachInOrder(Visit&& visit) const
    {
        ForEachInBuckets(0, kBucketCount, visit);
    }
    // As ForEachInOrder, over the keys of the buckets first .. end - 1 alone: threads can visit
    // ranges of buckets at once.
    template <typename Visit>
    void ForEachInBuckets(int64_t first, int64_t end, Visit&& visit) const;

private:
    std::vector<std::unique_ptr<CSorter>> mShards;
};

template <typename Visit>
void SorterShards::ForEachInBuckets(int64_t first, int64_t end, Visit&& visit) const
{
    // Each sorter's first key of the range: its keys come by bucket.
    std::vector<int64_t> next(mShards.size(), 0);
    for (size_t s = 0; s < mShards.size(); ++s) {
        const CSorter& shard = *mShards[s];
        int64_t low = 0;
        for (int64_t high = shard.GetCount(); low < high;) {
            const int64_t middle = low + (high - low) / 2;
            if (shard.KeyInOrder(middle).bucket < first)
                low = middle + 1;
            else
                high = middle;
        }
        next[s] = low;
    }
    for (;;) {
        // The sorter whose next key has the lowest bucket gives that whole bucket.
        int64_t bucket = -1;
        size_t from = 0;
        for (size_t s = 0; s < mShards.size(); ++s) {
            if (next[s] == mShards[s]->GetCount())
                continue;
            const int64_t candidate = mShards[s]->KeyInOrder(next[s]).bucket;
            if (bucket < 0 || candidate < bucket) {
                bucket = candidate;
                from = s;
            }
        }
        if (bucket < 0 || bucket >= end)
            return;
        const CSorter& shard = *mShards[from];
        for (; next[from] < shard.GetCount(); ++next[from]) {
            const CSorter::Filed filed = shard.KeyInOrder(next[from]);
            if (filed.bucket != bucket)
                break;
            visit(filed.bucket, filed.key, filed.addresses, filed.count);
        }
    }
}

// The kanji sub-lists of ReportUniqueWords: twelve keep-sorted lists sharing one comparator.
class WordSorter : public ExtSorter {
public:
    static constexpr int kListCount = 12;

    WordSorter();
    ~WordSorter() override;

    LExtArray& List(int index) { return *mLists[static_cast<size_t>(index)]; }

private:
    StrComparator mComparator; // outlives the lists that borrow it
    std::array<std::unique_ptr<LExtArray>, kListCount> mLists;
};
