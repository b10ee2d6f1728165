#pragma once

// The sorters of an EDICT key index build and of its kanji sub-lists: the comparators of index
// records and keys, the bucket that collects the addresses of each coded key, and the twelve
// keep-sorted sub-lists.
//
//   CSorter bucket;
//   bucket.AddKey(key, 120);  bucket.Find(key)->push_back(480);
//   bucket.ForEachInOrder([](const std::string& key, const std::vector<int32_t>& addresses) {...});

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
// second): "ab" against "abc" gives -'c'.
class StringComparator : public LComparator {
public:
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};

// One bucket of an index build: its coded keys, each with the addresses of its lines in the
// order read; written out in PackedStringComparator order.
class CSorter {
public:
    // The addresses of the key, null when the bucket does not hold it.
    std::vector<int32_t>* Find(const unsigned char* codedKey);
    // Adds the key with its first address.
    void AddKey(const unsigned char* codedKey, int32_t address);
    int64_t GetCount() const { return static_cast<int64_t>(mAddresses.size()); }
    // The keys in order, each with its addresses.
    template <typename Visit> void ForEachInOrder(Visit&& visit) const;

private:
    // Looked up by string_view, so that a lookup copies nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, std::vector<int32_t>, KeyHash, std::equal_to<>> mAddresses;
};

template <typename Visit> void CSorter::ForEachInOrder(Visit&& visit) const
{
    // std::string orders bytes as unsigned values, shorter prefixes first, as the comparator.
    std::vector<const std::pair<const std::string, std::vector<int32_t>>*> entries;
    entries.reserve(mAddresses.size());
    for (const auto& entry : mAddresses)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
        [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : entries)
        visit(entry->first, entry->second);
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
