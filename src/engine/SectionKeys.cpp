#include "engine/SectionKeys.h"

#include <cstring>

namespace {

constexpr size_t kPairCount = 65536;

uint32_t pairAt(const unsigned char* bytes)
{
    return (uint32_t { bytes[0] } << 8) | bytes[1];
}

// Calls visit(pair) once for each distinct pair of neighbouring bytes of the key.
template <typename Visit>
void forEachPairOnce(
    const unsigned char* key, int32_t k, std::vector<int32_t>& lastKey, Visit visit)
{
    for (int i = 1; i < key[0]; ++i) {
        const uint32_t pair = pairAt(key + i);
        if (lastKey[pair] != k) {
            lastKey[pair] = k;
            visit(pair);
        }
    }
}

} // namespace

bool containsBytes(
    const unsigned char* key, int64_t keyLength, const unsigned char* needle, int64_t needleLength)
{
    // Else the end below would point before the key.
    if (needleLength > keyLength)
        return false;
    const unsigned char* end = key + keyLength - needleLength + 1;
    for (const unsigned char* p = key; p < end;) {
        p = static_cast<const unsigned char*>(
            std::memchr(p, needle[0], static_cast<size_t>(end - p)));
        if (!p)
            return false;
        if (std::memcmp(p, needle, static_cast<size_t>(needleLength)) == 0)
            return true;
        ++p;
    }
    return false;
}

SectionKeys::SectionKeys(const unsigned char* block)
    : mBlock(block)
{
}

void SectionKeys::Add(uint32_t keyOffset)
{
    mKeyOffsets.push_back(keyOffset);
}

void SectionKeys::Finish()
{
    // Two passes over the keys, counting and then filing: the lists of all pairs share one
    // block, each list in section order since keys are visited in that order.
    std::vector<int32_t> lastKey(kPairCount, -1);
    mPairStarts.assign(kPairCount + 1, 0);
    for (int32_t k = 0; k < Count(); ++k)
        forEachPairOnce(Key(k), k, lastKey, [&](uint32_t pair) { ++mPairStarts[pair + 1]; });
    for (size_t pair = 0; pair < kPairCount; ++pair)
        mPairStarts[pair + 1] += mPairStarts[pair];
    mPairKeys = std::make_unique_for_overwrite<int32_t[]>(mPairStarts[kPairCount]);
    std::vector<uint32_t> next(mPairStarts.begin(), mPairStarts.end() - 1);
    lastKey.assign(kPairCount, -1);
    for (int32_t k = 0; k < Count(); ++k)
        forEachPairOnce(Key(k), k, lastKey, [&](uint32_t pair) { mPairKeys[next[pair]++] = k; });
}

SectionKeys::Candidates SectionKeys::CandidatesFor(const unsigned char* bytes, int64_t length) const
{
    if (length < 2 || mPairStarts.empty())
        return {};
    uint32_t shortest = pairAt(bytes);
    for (int64_t i = 1; i + 1 < length; ++i) {
        const uint32_t pair = pairAt(bytes + i);
        if (mPairStarts[pair + 1] - mPairStarts[pair]
            < mPairStarts[shortest + 1] - mPairStarts[shortest])
            shortest = pair;
    }
    const int32_t* keys = mPairKeys.get();
    return { keys + mPairStarts[shortest], keys + mPairStarts[shortest + 1] };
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
