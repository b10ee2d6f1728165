#include "engine/index/SectionKeys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The keys back to back, each length-prefixed, as an index section holds them between records.
class Keys {
public:
    // stopAt > 0: the first filing is told to stop at its stopAt-th look.
    explicit Keys(const std::vector<std::string>& keys, int stopAt = 0)
    {
        std::vector<uint32_t> offsets;
        for (const std::string& key : keys) {
            offsets.push_back(static_cast<uint32_t>(mBlock.size()));
            mBlock += static_cast<char>(key.size());
            mBlock += key;
        }
        mKeys
            = std::make_unique<SectionKeys>(reinterpret_cast<const unsigned char*>(mBlock.data()));
        for (const uint32_t offset : offsets)
            mKeys->Add(offset);
        int looks = 0;
        const bool filed = mKeys->Finish([&] { return stopAt > 0 && ++looks >= stopAt; });
        EXPECT_EQ(filed, mKeys->IsFinished());
    }

    bool finished() const { return mKeys->IsFinished(); }
    bool finish() { return mKeys->Finish(); }

    // The numbers of the keys holding the bytes, in order.
    std::vector<int32_t> holding(const std::string& bytes) const
    {
        std::vector<int32_t> found;
        mKeys->ForEachHolding(data(bytes), static_cast<int64_t>(bytes.size()), [&](int32_t k) {
            found.push_back(k);
            return true;
        });
        return found;
    }
    // The same for the keys with the bytes' first (or last) byte at their start (or end).
    std::vector<int32_t> holdingAt(const std::string& bytes, SectionKeys::KeyEnd end) const
    {
        std::vector<int32_t> found;
        mKeys->ForEachHoldingAt(
            data(bytes), static_cast<int64_t>(bytes.size()), end, [&](int32_t k) {
                found.push_back(k);
                return true;
            });
        return found;
    }
    int64_t longestHeldPrefix(const std::string& bytes, int64_t minimum) const
    {
        return mKeys->LongestHeldPrefix(data(bytes), static_cast<int64_t>(bytes.size()), minimum);
    }

private:
    static const unsigned char* data(const std::string& bytes)
    {
        return reinterpret_cast<const unsigned char*>(bytes.data());
    }

    std::string mBlock;
    std::unique_ptr<SectionKeys> mKeys;
};

using Numbers = std::vector<int32_t>;

} // namespace

TEST(SectionKeys, FindsTheKeysHoldingBytesInOrderAndNeverAcrossTwoKeys)
{
    const Keys keys({ "dog", "hotdog", "do", "cat", "catalog", "gg", "\x90\x48\x82\xd7" });
    const struct {
        std::string bytes;
        Numbers expected;
    } cases[] = {
        { "dog", { 0, 1 } },
        { "og", { 0, 1, 4 } },
        { "o", { 0, 1, 2, 4 } }, // one byte: every key is looked at
        { "gc", {} }, // "dog" then "cat" in the block
        { "ggg", {} },
        { "hotdogs", {} },
        { "\x48\x82", { 6 } }, // a pair inside two-byte characters counts as bytes
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.holding(c.bytes), c.expected) << c.bytes;
}

// The keys holding bytes with their first byte at the key's start or their last at its end,
// an empty key (a damaged index) among them.
TEST(SectionKeys, FindsTheKeysHoldingBytesAtTheirStartOrEnd)
{
    const Keys keys({ "dog", "hotdog", "", "do", "god", "odd", "\x90\x48\x82\xd7" });
    const struct {
        std::string bytes;
        SectionKeys::KeyEnd end;
        Numbers expected;
    } cases[] = {
        { "d", SectionKeys::KeyEnd::First, { 0, 3 } },
        { "d", SectionKeys::KeyEnd::Last, { 4, 5 } },
        { "og", SectionKeys::KeyEnd::Last, { 0, 1 } },
        { "do", SectionKeys::KeyEnd::First, { 0, 3 } }, // "hotdog" holds it inside
        { "do", SectionKeys::KeyEnd::Last, { 3 } },
        { "\x82\xd7", SectionKeys::KeyEnd::Last, { 6 } },
        { "\x82", SectionKeys::KeyEnd::First, {} },
        { "", SectionKeys::KeyEnd::First, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.holdingAt(c.bytes, c.end), c.expected)
            << c.bytes << (c.end == SectionKeys::KeyEnd::First ? " first" : " last");
}

// The lists hold each key's distance from the one before: distances of every size, in a
// section filed in a table of every pair (thousands of keys with pairs) and in one that lists
// only its pairs (one-byte keys between).
TEST(SectionKeys, FindsKeysFarApart)
{
    for (const std::string& filler : { std::string("ab"), std::string("a") }) {
        std::vector<std::string> words(40000, filler);
        const Numbers far = { 0, 1, 130, 17000, 39999 };
        for (const int32_t k : far)
            words[static_cast<size_t>(k)] = "xyz";
        const Keys keys(words);
        ASSERT_TRUE(keys.finished());
        EXPECT_EQ(keys.holding("xy"), far) << filler;
        EXPECT_EQ(keys.holding("yz"), far) << filler;
        EXPECT_EQ(keys.holdingAt("yz", SectionKeys::KeyEnd::Last), far) << filler;
        EXPECT_EQ(keys.holding("ab").size(), filler == "ab" ? words.size() - far.size() : 0u);
    }
}

TEST(SectionKeys, LongestHeldPrefixIsTheLongestStartAnyKeyHolds)
{
    const Keys keys({ "dog", "hotdog", "cat" });
    const struct {
        std::string bytes;
        int64_t minimum;
        int64_t expected;
    } cases[] = {
        { "dog", 1, 3 },
        { "dolphin", 1, 2 },
        { "hotdogs", 1, 6 },
        { "hotdogs", 7, 0 }, // nothing holds all of it
        { "dog", 4, 0 }, // more than there is
        { "xyz", 1, 0 },
        { "catalog", 2, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.longestHeldPrefix(c.bytes, c.minimum), c.expected)
            << c.bytes << " from " << c.minimum;
}

// A small section keeps its pairs in a sorted list and a large one in a table of every pair;
// both must answer as a scan of every key does, the repeated pairs of a key included.
TEST(SectionKeys, SmallAndLargeSectionsAnswerAsAScanOfEveryKey)
{
    const std::string alphabet = "abcd\x82\xa0";
    uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    for (const size_t count : { size_t { 40 }, size_t { 6000 } }) {
        std::vector<std::string> words;
        for (size_t i = 0; i < count; ++i) {
            std::string word;
            for (uint32_t length = 1 + next() % 9; length > 0; --length)
                word += alphabet[next() % alphabet.size()];
            words.push_back(word);
        }
        std::vector<std::string> queries = { "aa", "aaa", "\x82\xa0", "abcd", "dcba", "b" };
        for (size_t i = 0; i < 60; ++i)
            queries.push_back(words[i % count].substr(next() % words[i % count].size()));
        // Filed at once, or stopped in the middle of filing (a cancelled search) and filed by
        // a later call: unfinished keys are scanned, and nothing half-filed is ever used.
        const int half = static_cast<int>(count / 2);
        for (const int stopAt : { 0, half, static_cast<int>(count) + half }) {
            Keys keys(words, stopAt);
            EXPECT_TRUE(stopAt != half || !keys.finished()) << count << " keys";
            for (const bool refiled : { false, true }) {
                if (refiled && !keys.finished()) {
                    EXPECT_TRUE(keys.finish());
                }
                for (const std::string& query : queries) {
                    Numbers expected;
                    Numbers starting;
                    Numbers ending;
                    for (size_t k = 0; k < words.size(); ++k) {
                        const std::string& word = words[k];
                        if (word.find(query) == std::string::npos)
                            continue;
                        expected.push_back(static_cast<int32_t>(k));
                        if (word.front() == query.front())
                            starting.push_back(static_cast<int32_t>(k));
                        if (word.back() == query.back())
                            ending.push_back(static_cast<int32_t>(k));
                    }
                    EXPECT_EQ(keys.holding(query), expected)
                        << count << " keys, stopped at " << stopAt << ", " << query;
                    EXPECT_EQ(keys.holdingAt(query, SectionKeys::KeyEnd::First), starting)
                        << count << " keys, stopped at " << stopAt << ", " << query;
                    EXPECT_EQ(keys.holdingAt(query, SectionKeys::KeyEnd::Last), ending)
                        << count << " keys, stopped at " << stopAt << ", " << query;
                }
            }
        }
    }
}
