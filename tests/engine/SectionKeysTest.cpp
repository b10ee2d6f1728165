#include "engine/index/SectionKeys.h"

#include <optional>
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

// What a scan of every word finds for the query: the words holding it anywhere, with its first
// byte at their start, and with its last byte at their end.
struct Scanned {
    Numbers anywhere;
    Numbers starting;
    Numbers ending;
};
Scanned scanWords(const std::vector<std::string>& words, const std::string& query)
{
    Scanned scanned;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& word = words[k];
        if (word.find(query) == std::string::npos)
            continue;
        scanned.anywhere.push_back(static_cast<int32_t>(k));
        if (word.front() == query.front())
            scanned.starting.push_back(static_cast<int32_t>(k));
        if (word.back() == query.back())
            scanned.ending.push_back(static_cast<int32_t>(k));
    }
    return scanned;
}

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
                    const Scanned expected = scanWords(words, query);
                    EXPECT_EQ(keys.holding(query), expected.anywhere)
                        << count << " keys, stopped at " << stopAt << ", " << query;
                    EXPECT_EQ(keys.holdingAt(query, SectionKeys::KeyEnd::First), expected.starting)
                        << count << " keys, stopped at " << stopAt << ", " << query;
                    EXPECT_EQ(keys.holdingAt(query, SectionKeys::KeyEnd::Last), expected.ending)
                        << count << " keys, stopped at " << stopAt << ", " << query;
                }
            }
        }
    }
}

namespace {

// Keys as an index section holds them: each after its record's two count bytes.
struct RecordKeys {
    explicit RecordKeys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys) {
            block += std::string(2, '\0');
            offsets.push_back(static_cast<uint32_t>(block.size()));
            block += static_cast<char>(key.size());
            block += key;
        }
    }
    const unsigned char* bytes() const
    {
        return reinterpret_cast<const unsigned char*>(block.data());
    }
    int64_t size() const { return static_cast<int64_t>(block.size()); }

    std::string block;
    std::vector<uint32_t> offsets;
};

// A copy of filed lists, as a file holds them, to be changed before it is adopted.
struct ListsCopy {
    explicit ListsCopy(const SectionKeys::Lists& lists)
        : keyOffsets(lists.keyOffsets.begin(), lists.keyOffsets.end())
        , dense(lists.dense)
        , pairStarts(lists.pairStarts.begin(), lists.pairStarts.end())
        , sparsePairs(lists.sparsePairs.begin(), lists.sparsePairs.end())
        , pairKeys(lists.pairKeys.begin(), lists.pairKeys.end())
        , endStarts(lists.endStarts.begin(), lists.endStarts.end())
        , endKeys(lists.endKeys.begin(), lists.endKeys.end())
    {
    }
    SectionKeys::Lists view() const
    {
        return { keyOffsets, dense, pairStarts, sparsePairs, pairKeys, endStarts, endKeys };
    }

    std::vector<uint32_t> keyOffsets;
    bool dense;
    std::vector<uint32_t> pairStarts;
    std::vector<uint16_t> sparsePairs;
    std::vector<uint8_t> pairKeys;
    std::vector<uint32_t> endStarts;
    std::vector<uint8_t> endKeys;
};

// The keys holding the bytes anywhere, or with them at their start or end.
Numbers holdingIn(const SectionKeys& keys, const std::string& bytes,
    std::optional<SectionKeys::KeyEnd> end = std::nullopt)
{
    Numbers found;
    const auto add = [&](int32_t k) {
        found.push_back(k);
        return true;
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto length = static_cast<int64_t>(bytes.size());
    if (end)
        keys.ForEachHoldingAt(data, length, *end, add);
    else
        keys.ForEachHolding(data, length, add);
    return found;
}

} // namespace

// Lists filed elsewhere answer as the lists they were copied from, in a small section (pairs
// listed) and a large one (a table of every pair), with and without the keys filed by their
// ends; lists that do not fit their block are refused whole, and garbled list bytes end a list
// without reading past it.
TEST(SectionKeys, AdoptedListsAnswerAsFiledAndMisfitsAreRefused)
{
    for (const size_t count : { size_t { 7 }, size_t { 30000 } }) {
        std::vector<std::string> words = { "dog", "hotdog", "", "do", "cat", "xyz", "gg" };
        for (size_t i = words.size(); i < count; ++i)
            words.push_back(i % 3 == 0 ? "ab" : "abc");
        const RecordKeys block(words);
        SectionKeys original(block.bytes());
        for (const uint32_t offset : block.offsets)
            original.Add(offset);
        ASSERT_TRUE(original.Finish());
        const ListsCopy withoutEnds(original.Filed());
        original.FileKeyEnds();
        const ListsCopy filed(original.Filed());
        EXPECT_EQ(filed.dense, count > 7);
        EXPECT_TRUE(withoutEnds.endStarts.empty());

        for (const ListsCopy* lists : { &withoutEnds, &filed }) {
            SectionKeys adopted(block.bytes());
            ASSERT_TRUE(adopted.Adopt(lists->view(), block.size())) << count;
            EXPECT_TRUE(adopted.IsFinished());
            EXPECT_EQ(adopted.Count(), original.Count());
            for (const std::string query :
                { "do", "og", "dog", "xy", "gg", "bc", "zz", "d", "g", "a", "c" }) {
                const Scanned expected = scanWords(words, query);
                EXPECT_EQ(holdingIn(adopted, query), expected.anywhere) << query;
                EXPECT_EQ(holdingIn(adopted, query, SectionKeys::KeyEnd::First), expected.starting)
                    << query;
                EXPECT_EQ(holdingIn(adopted, query, SectionKeys::KeyEnd::Last), expected.ending)
                    << query;
            }
        }

        const struct {
            const char* what;
            void (*damage)(ListsCopy&);
            int64_t blockCut;
        } misfits[] = {
            { "keys out of order",
                [](ListsCopy& l) { std::swap(l.keyOffsets[1], l.keyOffsets[2]); }, 0 },
            { "a key repeated", [](ListsCopy& l) { l.keyOffsets[2] = l.keyOffsets[1]; }, 0 },
            { "a key before its count", [](ListsCopy& l) { l.keyOffsets[0] = 1; }, 0 },
            { "a key past the block", [](ListsCopy& l) { l.keyOffsets.back() = 0x7FFFFFFF; }, 0 },
            { "the last key cut", [](ListsCopy&) {}, 1 },
            { "lists ending before their bytes", [](ListsCopy& l) { l.pairStarts.back() -= 1; },
                0 },
            { "lists ending past their bytes", [](ListsCopy& l) { l.pairKeys.pop_back(); }, 0 },
            { "a list ending before it starts",
                [](ListsCopy& l) { l.pairStarts[1] = l.pairStarts.back() + 1; }, 0 },
            { "a start missing", [](ListsCopy& l) { l.pairStarts.pop_back(); }, 0 },
            { "an end list start missing", [](ListsCopy& l) { l.endStarts.pop_back(); }, 0 },
            { "end lists past their bytes", [](ListsCopy& l) { l.endKeys.pop_back(); }, 0 },
            { "pairs out of order",
                [](ListsCopy& l) {
                    if (l.dense)
                        l.dense = false; // a table of every pair read as listed pairs
                    else
                        std::swap(l.sparsePairs[0], l.sparsePairs[1]);
                },
                0 },
        };
        for (const auto& misfit : misfits) {
            ListsCopy damaged = filed;
            misfit.damage(damaged);
            SectionKeys keys(block.bytes());
            EXPECT_FALSE(keys.Adopt(damaged.view(), block.size() - misfit.blockCut))
                << misfit.what << ", " << count << " keys";
            EXPECT_FALSE(keys.IsFinished());
        }

        // Gaps that run past their list or lead past the last key: what is found still holds
        // the bytes.
        for (const uint8_t garbage : { uint8_t { 0xFF }, uint8_t { 0x7F }, uint8_t { 0 } }) {
            ListsCopy garbled = filed;
            std::fill(garbled.pairKeys.begin(), garbled.pairKeys.end(), garbage);
            std::fill(garbled.endKeys.begin(), garbled.endKeys.end(), garbage);
            SectionKeys keys(block.bytes());
            ASSERT_TRUE(keys.Adopt(garbled.view(), block.size()));
            for (const auto end :
                { std::optional<SectionKeys::KeyEnd>(), std::optional(SectionKeys::KeyEnd::First),
                    std::optional(SectionKeys::KeyEnd::Last) }) {
                for (const int32_t k : holdingIn(keys, "og", end))
                    EXPECT_NE(words[static_cast<size_t>(k)].find("og"), std::string::npos);
            }
        }
    }
}
