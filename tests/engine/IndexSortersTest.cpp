#include "engine/index/IndexSorters.h"

#include "engine/index/DictCoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Filed {
    int64_t bucket;
    std::string key;
    std::vector<int32_t> addresses;

    friend bool operator==(const Filed&, const Filed&) = default;
};

bool add(CSorter& sorter, const std::string& key, int64_t bucket, int32_t address)
{
    std::vector<unsigned char> coded(key.begin(), key.end());
    coded.insert(coded.begin(), static_cast<unsigned char>(key.size()));
    return sorter.Add(coded.data(), bucket, address);
}

// Finishes a sorter (or a set of them) and lists what it holds in order.
template <typename Sorter> std::vector<Filed> filed(Sorter& sorter)
{
    sorter.Finish();
    std::vector<Filed> all;
    sorter.ForEachInOrder(
        [&](int64_t bucket, std::string_view key, const int32_t* addresses, int32_t count) {
            all.push_back({ bucket, std::string(key), { addresses, addresses + count } });
        });
    return all;
}

} // namespace

// Keys come by bucket, then by their bytes as unsigned values with shorter prefixes first; the
// same bytes in two buckets are two keys; a repeated line is filed once.
TEST(IndexSorters, KeysInBucketAndByteOrderWithTheirLinesOnce)
{
    CSorter sorter;
    EXPECT_TRUE(add(sorter, "dogs", 7, 10));
    EXPECT_TRUE(add(sorter, "dog", 7, 10));
    EXPECT_FALSE(add(sorter, "dog", 7, 10)); // the same line again
    EXPECT_FALSE(add(sorter, "dog", 7, 30));
    EXPECT_TRUE(add(sorter, "\xE0\x01", 7, 20));
    EXPECT_TRUE(add(sorter, "dog", 3, 40));
    EXPECT_TRUE(add(sorter, "ant", 65534, 50));
    EXPECT_EQ(sorter.GetCount(), 5);
    const std::vector<Filed> expected {
        { 3, "dog", { 40 } },
        { 7, "dog", { 10, 30 } },
        { 7, "dogs", { 10 } },
        { 7, "\xE0\x01", { 20 } },
        { 65534, "ant", { 50 } },
    };
    EXPECT_EQ(filed(sorter), expected);
}

// A key's bytes sit in the records behind its counts: keys of no bytes (the last filed too), of
// lengths around a record's size and of the longest length keep their bytes and addresses.
TEST(IndexSorters, KeysOfEveryLengthKeepTheirBytes)
{
    const std::vector<std::string> keys { std::string(15, 'a'), std::string(16, 'b'),
        std::string(17, 'c'), std::string(255, '\xFF'), std::string(1, 'd'), std::string() };
    CSorter sorter;
    for (int32_t line = 0; line < 3; ++line) {
        for (size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(add(sorter, keys[k], 9, line * 10 + static_cast<int32_t>(k)), line == 0);
    }
    std::vector<Filed> expected;
    for (size_t k = 0; k < keys.size(); ++k)
        expected.push_back({ 9, keys[k], { static_cast<int32_t>(k), 10 + static_cast<int32_t>(k),
            20 + static_cast<int32_t>(k) } });
    std::sort(expected.begin(), expected.end(),
        [](const Filed& a, const Filed& b) { return a.key < b.key; });
    EXPECT_EQ(filed(sorter), expected);
}

// Thousands of keys through the table's growth, and no more addresses per key than a record holds.
TEST(IndexSorters, ManyKeysAndTheAddressLimit)
{
    CSorter sorter;
    for (int32_t i = 0; i < 5000; ++i)
        EXPECT_TRUE(add(sorter, std::to_string(i), i % 300, i));
    for (int32_t line = 0; line < IndexItem::kMaxAddresses + 10; ++line)
        add(sorter, "the", 1, 100000 + line);
    const std::vector<Filed> all = filed(sorter);
    ASSERT_EQ(all.size(), 5001u);
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_TRUE(all[i - 1].bucket < all[i].bucket
            || (all[i - 1].bucket == all[i].bucket && all[i - 1].key < all[i].key));
    }
    const auto the
        = std::find_if(all.begin(), all.end(), [](const Filed& f) { return f.key == "the"; });
    ASSERT_NE(the, all.end());
    EXPECT_EQ(the->addresses.size(), static_cast<size_t>(IndexItem::kMaxAddresses));
    EXPECT_EQ(the->addresses.back(), 100000 + IndexItem::kMaxAddresses - 1);
}

// Keys spread over one to five sorters by bucket come out as one sorter gives them.
TEST(IndexSorters, ShardsGiveTheOrderOfOneSorter)
{
    const auto addAll = [](const auto& addOne) {
        for (int32_t line = 0; line < 3000; ++line) {
            const std::string word = "w" + std::to_string(line % 450);
            addOne(word, (line * 7919) % 700 + (line % 3) * 40000, line);
            addOne(word + "s", 65534, line);
        }
    };
    CSorter single;
    addAll([&](const std::string& key, int64_t bucket, int32_t line) {
        add(single, key, bucket, line);
    });
    const std::vector<Filed> expected = filed(single);
    for (int count = 1; count <= 5; ++count) {
        SCOPED_TRACE(count);
        SorterShards shards(count);
        addAll([&](const std::string& key, int64_t bucket, int32_t line) {
            add(shards.Shard(shards.ShardOf(bucket)), key, bucket, line);
        });
        EXPECT_EQ(filed(shards), expected);
    }
}

// Consecutive ranges of buckets, empty ones and ranges cut inside a run of keys included, give
// the whole order between them: each range can be visited on a thread of its own, into the
// bytes its records were sized at beforehand.
TEST(IndexSorters, RangesOfBucketsTogetherGiveTheWholeOrder)
{
    SorterShards shards(3);
    for (int32_t line = 0; line < 2000; ++line) {
        const int64_t bucket = (line * 7919) % 700 + (line % 3) * 40000;
        add(shards.Shard(shards.ShardOf(bucket)), "w" + std::to_string(line % 300), bucket, line);
    }
    add(shards.Shard(shards.ShardOf(kBucketCount - 1)), "last", kBucketCount - 1, 1);
    const std::vector<Filed> whole = filed(shards);
    const std::vector<std::vector<int64_t>> cutsTable {
        { 0, kBucketCount },
        { 0, 0, 1, 350, 351, 40000, 40001, 40350, 65000, kBucketCount - 1, kBucketCount },
        { 0, 1024, 2048, 40960, kBucketCount },
    };
    for (const std::vector<int64_t>& cuts : cutsTable) {
        std::vector<Filed> joined;
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            int64_t recordBytes = 0;
            shards.ForEachInBuckets(cuts[c], cuts[c + 1],
                [&](int64_t bucket, std::string_view key, const int32_t* addresses, int32_t count) {
                    EXPECT_GE(bucket, cuts[c]);
                    EXPECT_LT(bucket, cuts[c + 1]);
                    joined.push_back(
                        { bucket, std::string(key), { addresses, addresses + count } });
                    recordBytes
                        += IndexItem::kFixedSize + static_cast<int64_t>(key.size()) + 4 * count;
                });
            EXPECT_EQ(shards.RecordBytes(cuts[c], cuts[c + 1]), recordBytes)
                << cuts[c] << ".." << cuts[c + 1];
        }
        EXPECT_EQ(joined, whole);
    }
}
