#include "engine/index/SectionKeys.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr size_t kPairCount = 65536;
constexpr size_t kByteCount = 256;
// Pair entries (a key's pairs, each counted once per place) from which a section files its
// pairs in a table of every pair; below it the table's set-up would outweigh the keys.
constexpr size_t kDenseFrom = 16384;

uint32_t pairAt(const unsigned char* bytes)
{
    return (uint32_t { bytes[0] } << 8) | bytes[1];
}

// Calls visit(pair, previous) once for each distinct pair of neighbouring bytes of key k, with
// the key before it that held the pair (-1 for none).
template <typename Visit>
void forEachPairOnce(
    const unsigned char* key, int32_t k, std::vector<int32_t>& lastKey, Visit visit)
{
    for (int i = 1; i < key[0]; ++i) {
        const uint32_t pair = pairAt(key + i);
        const int32_t previous = lastKey[pair];
        if (previous != k) {
            lastKey[pair] = k;
            visit(pair, previous);
        }
    }
}

// Whether each number is above the one before (Strictly) or no smaller. One pass with no early
// way out and no branch, which the compiler turns into vector compares: a section's first
// search pays for it.
template <bool Strictly, typename Number> bool ascending(std::span<const Number> numbers)
{
    uint32_t descents = 0;
    for (size_t i = 1; i < numbers.size(); ++i) {
        if constexpr (Strictly)
            descents |= static_cast<uint32_t>(numbers[i] <= numbers[i - 1]);
        else
            descents |= static_cast<uint32_t>(numbers[i] < numbers[i - 1]);
    }
    return descents == 0;
}

// Whether the starts bound that many lists over bytes of that size: ascending from the first
// list's start to the last one's end.
bool startsFit(std::span<const uint32_t> starts, size_t lists, size_t bytes)
{
    return starts.size() == lists + 1 && starts.front() == 0 && starts.back() == bytes
        && ascending<false>(starts);
}

} // namespace

SectionKeys::SectionKeys(const unsigned char* block)
    : mBlock(block)
{
}

void SectionKeys::Reserve(int64_t keys)
{
    mKeyOffsets.reserve(static_cast<size_t>(std::max<int64_t>(keys, 0)));
}

bool SectionKeys::Finish(const std::function<bool()>& stop)
{
    size_t entries = 0;
    for (int32_t k = 0; k < Count(); ++k)
        entries += std::max(Key(k)[0], static_cast<unsigned char>(1)) - 1u;
    const bool filed = entries >= kDenseFrom ? FileDense(stop) : FileSparse(entries, stop);
    if (!filed) {
        // Half-filed lists would answer wrongly: none at all until a search finishes them.
        mPairStarts = {};
        mSparsePairs = {};
        mPairKeys = {};
        return false;
    }
    ViewOwnPairLists();
    mFinished = true;
    return true;
}

void SectionKeys::ViewOwnPairLists()
{
    // The key offsets' view is left alone: searches of an unfinished section read it while a
    // pool thread files the lists.
    mLists.pairStarts = mPairStarts;
    mLists.sparsePairs = mSparsePairs;
    mLists.pairKeys = mPairKeys;
}

void SectionKeys::FileKeyEnds()
{
    if (!mFinished || !mEndStarts.empty())
        return;
    // One pass sizing each list, one filing it, as FileDense does for the pairs.
    std::vector<int32_t> lastKey(2 * kByteCount, -1);
    mEndStarts.assign(2 * kByteCount + 1, 0);
    const auto forEachEnd = [&](auto visit) {
        for (int32_t k = 0; k < Count(); ++k) {
            if (Key(k)[0] == 0)
                continue;
            for (const KeyEnd end : { KeyEnd::First, KeyEnd::Last }) {
                const size_t list = (end == KeyEnd::First ? 0 : kByteCount) + EndByte(k, end);
                visit(list, static_cast<uint32_t>(k - lastKey[list]));
                lastKey[list] = k;
            }
        }
    };
    forEachEnd([&](size_t list, uint32_t gap) { mEndStarts[list + 1] += varintLength(gap); });
    for (size_t list = 0; list < 2 * kByteCount; ++list)
        mEndStarts[list + 1] += mEndStarts[list];
    mEndKeys.resize(mEndStarts.back());
    std::vector<uint32_t> written(mEndStarts.begin(), mEndStarts.end() - 1);
    lastKey.assign(2 * kByteCount, -1);
    forEachEnd([&](size_t list, uint32_t gap) {
        written[list] = static_cast<uint32_t>(
            putVarint(mEndKeys.data() + written[list], gap) - mEndKeys.data());
    });
    mLists.endStarts = mEndStarts;
    mLists.endKeys = mEndKeys;
}

SectionKeys::Candidates SectionKeys::NarrowedByEnd(
    Candidates candidates, unsigned char byte, KeyEnd end) const
{
    if (mLists.endStarts.empty())
        return candidates;
    const size_t list = (end == KeyEnd::First ? 0 : kByteCount) + byte;
    const uint8_t* keys = mLists.endKeys.data();
    const Candidates ends { false, keys + mLists.endStarts[list],
        keys + mLists.endStarts[list + 1] };
    return candidates.every || ends.end - ends.begin < candidates.end - candidates.begin
        ? ends
        : candidates;
}

bool SectionKeys::Adopt(const Lists& lists, int64_t blockSize)
{
    if (Count() > 0 || mFinished)
        return false;
    // Each key after its record's two count bytes, in order, inside the block. The bytes of a
    // key are read only near the block's end, where its length could run past it.
    const std::span<const uint32_t> offsets = lists.keyOffsets;
    if (!offsets.empty()) {
        if (offsets.front() < 2 || offsets.back() >= blockSize || !ascending<true>(offsets))
            return false;
        constexpr int64_t kLongestKey = 1 + 255;
        for (size_t k = offsets.size(); k-- > 0 && blockSize - offsets[k] < kLongestKey;) {
            if (offsets[k] + 1 + mBlock[offsets[k]] > blockSize)
                return false;
        }
    }
    if (!startsFit(lists.pairStarts, lists.dense ? kPairCount : lists.sparsePairs.size(),
            lists.pairKeys.size())
        || (!lists.endStarts.empty()
            && !startsFit(lists.endStarts, 2 * kByteCount, lists.endKeys.size())))
        return false;
    if (!lists.dense && !ascending<true>(lists.sparsePairs))
        return false;
    mLists = lists;
    mFinished = true;
    return true;
}

bool SectionKeys::FileDense(const std::function<bool()>& stop)
{
    // Two passes over the keys, sizing and then filing: the lists of all pairs share one
    // block, each list in section order since keys are visited in that order.
    mLists.dense = true;
    std::vector<int32_t> lastKey(kPairCount, -1);
    mPairStarts.assign(kPairCount + 1, 0);
    for (int32_t k = 0; k < Count(); ++k) {
        if (stop && stop())
            return false;
        forEachPairOnce(Key(k), k, lastKey, [&](uint32_t pair, int32_t previous) {
            mPairStarts[pair + 1] += varintLength(static_cast<uint32_t>(k - previous));
        });
    }
    for (size_t pair = 0; pair < kPairCount; ++pair)
        mPairStarts[pair + 1] += mPairStarts[pair];
    mPairKeys.resize(mPairStarts[kPairCount]);
    // Each start serves as its list's write position, ending at the next list's start; they
    // are moved back one place afterwards.
    lastKey.assign(kPairCount, -1);
    for (int32_t k = 0; k < Count(); ++k) {
        if (stop && stop())
            return false;
        forEachPairOnce(Key(k), k, lastKey, [&](uint32_t pair, int32_t previous) {
            uint8_t* at = mPairKeys.data() + mPairStarts[pair];
            mPairStarts[pair] = static_cast<uint32_t>(
                putVarint(at, static_cast<uint32_t>(k - previous)) - mPairKeys.data());
        });
    }
    std::copy_backward(mPairStarts.begin(), mPairStarts.end() - 2, mPairStarts.end() - 1);
    mPairStarts[0] = 0;
    return true;
}

bool SectionKeys::FileSparse(size_t entries, const std::function<bool()>& stop)
{
    // Pair above key: sorting puts each pair's keys together in section order, and a pair a
    // key holds twice next to itself.
    mLists.dense = false;
    std::vector<uint64_t> filed;
    filed.reserve(entries);
    for (int32_t k = 0; k < Count(); ++k) {
        if (stop && stop())
            return false;
        const unsigned char* key = Key(k);
        for (int i = 1; i < key[0]; ++i)
            filed.push_back(uint64_t { pairAt(key + i) } << 32 | static_cast<uint32_t>(k));
    }
    std::sort(filed.begin(), filed.end());
    filed.erase(std::unique(filed.begin(), filed.end()), filed.end());
    mPairKeys.resize(filed.size() * 5);
    uint8_t* at = mPairKeys.data();
    int32_t previous = -1;
    for (size_t i = 0; i < filed.size(); ++i) {
        const auto pair = static_cast<uint16_t>(filed[i] >> 32);
        const auto k = static_cast<int32_t>(static_cast<uint32_t>(filed[i]));
        if (mSparsePairs.empty() || mSparsePairs.back() != pair) {
            mSparsePairs.push_back(pair);
            mPairStarts.push_back(static_cast<uint32_t>(at - mPairKeys.data()));
            previous = -1;
        }
        at = putVarint(at, static_cast<uint32_t>(k - previous));
        previous = k;
    }
    mPairKeys.resize(static_cast<size_t>(at - mPairKeys.data()));
    mPairStarts.push_back(static_cast<uint32_t>(mPairKeys.size()));
    return true;
}

SectionKeys::Candidates SectionKeys::KeysOfPair(uint32_t pair) const
{
    const uint8_t* keys = mLists.pairKeys.data();
    const std::span<const uint32_t> starts = mLists.pairStarts;
    if (mLists.dense)
        return { false, keys + starts[pair], keys + starts[pair + 1] };
    const std::span<const uint16_t> pairs = mLists.sparsePairs;
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), static_cast<uint16_t>(pair));
    if (found == pairs.end() || *found != pair)
        return { false, keys, keys };
    const auto i = static_cast<size_t>(found - pairs.begin());
    return { false, keys + starts[i], keys + starts[i + 1] };
}

SectionKeys::Candidates SectionKeys::CandidatesFor(const unsigned char* bytes, int64_t length) const
{
    if (length < 2 || !mFinished)
        return {};
    Candidates shortest = KeysOfPair(pairAt(bytes));
    for (int64_t i = 1; i + 1 < length && shortest.begin != shortest.end; ++i) {
        const Candidates keys = KeysOfPair(pairAt(bytes + i));
        if (keys.end - keys.begin < shortest.end - shortest.begin)
            shortest = keys;
    }
    return shortest;
}

bool SectionKeys::Holds(int32_t k, const unsigned char* bytes, int64_t length) const
{
    const unsigned char* key = Key(k);
    return containsBytes(key + 1, key[0], bytes, length);
}

bool SectionKeys::AnyHolds(const unsigned char* bytes, int64_t length) const
{
    bool held = false;
    ForEachHolding(bytes, length, [&](int32_t) {
        held = true;
        return false;
    });
    return held;
}

int64_t SectionKeys::LongestHeldPrefix(
    const unsigned char* bytes, int64_t length, int64_t minimum) const
{
    if (minimum > length || minimum < 1 || !AnyHolds(bytes, minimum))
        return 0;
    if (AnyHolds(bytes, length))
        return length; // the usual case: the whole of it
    // A key holding a start holds every shorter start: bisect between the two.
    int64_t held = minimum;
    int64_t missing = length;
    while (missing - held > 1) {
        const int64_t middle = held + (missing - held) / 2;
        (AnyHolds(bytes, middle) ? held : missing) = middle;
    }
    return held;
}
