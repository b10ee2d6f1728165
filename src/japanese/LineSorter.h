#pragma once

// Sorts many text lines in memory: each line goes to one of 65535 keep-sorted buckets chosen
// by its first two bytes (ASCII letters lowered), so every sorted insertion touches one short
// bucket; the output visits the buckets in order.
//
//     ExtSorter sorter(std::make_unique<LComparator>());
//     sorter.AddLine("beta", 0); sorter.AddLine("Alpha", 0);
//     sorter.WriteFile("/tmp/sorted.txt", false);   // -> 2: "Alpha\rbeta\r"

#include <cstdint>
#include <memory>
#include <vector>

#include "util/containers/KeyedStrings.h"

class ExtSorter {
public:
    static constexpr int32_t kBucketCount = 65535;

    // A given comparator is owned; without one, a PartialComparator orders the buckets.
    explicit ExtSorter(std::unique_ptr<LComparator> comparator = nullptr);
    virtual ~ExtSorter();
    ExtSorter(const ExtSorter&) = delete;
    ExtSorter& operator=(const ExtSorter&) = delete;

    // Frees every bucket. The added-line count stays.
    virtual void Clear();

    // The bucket of the line's first two bytes, made on first use: lowered first byte × 256 +
    // lowered second byte, 0xFFFF sharing bucket 65534. Bytes the line lacks count as 0, so
    // "Ab" and "ab" share a bucket and "a" goes to 0x6100.
    LExtArray& BucketFor(const char* line, int64_t length);

    // Adds a copy of the line (length below 1: NUL-terminated) to its bucket in comparator
    // order; equal lines are all kept.
    void AddLine(const char* line, int64_t length);
    int64_t GetAddedCount() const { return mAddedCount; }

    int32_t BucketCount() const { return kBucketCount; }
    // Bucket i, or null when i is outside 0..65534 or no line fell into it.
    LExtArray* BucketAt(int32_t i) const;

    // Writes every line, bucket by bucket, each followed by CR. asUTF16 converts each line
    // from Shift-JIS (DOS Japanese) to UTF-16 in host order, no byte-order mark, each
    // followed by the unit 13; a line keeps the units before a byte that does not convert. The file
    // is replaced only once it is fully written. Returns the lines written, 0 for a null path, -1
    // when the file cannot be written.
    int64_t WriteFile(const char* path, bool asUTF16);

private:
    // The comparator outlives the buckets that borrow it.
    std::unique_ptr<LComparator> mComparator;
    std::vector<std::unique_ptr<LExtArray>> mBuckets;
    int64_t mAddedCount = 0;
};
