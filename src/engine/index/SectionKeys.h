#pragma once

// The keys of one section of a key index, in section order, with for every pair of neighbouring
// key bytes the keys that hold it. Which keys contain a byte string is then answered from the
// shortest of its pairs' lists, each key on it checked, instead of by a scan of every record:
//
//   SectionKeys keys(section);                        // the section's bytes, kept alive outside
//   keys.Add(offset);  ...  keys.Finish();            // each key's offset, in section order
//   keys.LongestHeldPrefix(query, 3, 1);              // "dox": 2 when "do" is held, "dox" not
//   keys.ForEachHolding(query, 2, [&](int32_t k) { ... keys.Key(k) ... return true; });

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/index/Varint.h"

// Whether the key's bytes hold the needle's anywhere; most keys lack even its first byte.
// Inline: a search's first look at a section tries every key.
inline bool containsBytes(
    const unsigned char* key, int64_t keyLength, const unsigned char* needle, int64_t needleLength)
{
    // Else the end below would point before the key.
    if (needleLength > keyLength)
        return false;
    // Keys are a few bytes long and a search tries every key of a section: a plain loop costs
    // less than the calls of memchr and memcmp.
    const unsigned char* end = key + keyLength - needleLength + 1;
    for (const unsigned char* p = key; p < end; ++p) {
        if (*p != needle[0])
            continue;
        int64_t same = 1;
        while (same < needleLength && p[same] == needle[same])
            ++same;
        if (same >= needleLength)
            return true;
    }
    return false;
}

class SectionKeys {
public:
    // The end of a key that ForEachHoldingAt checks.
    enum class KeyEnd { First, Last };

    // What a finished section holds, as views: its own vectors, or bytes filed elsewhere (a
    // file written from them) that the section then reads in place.
    struct Lists {
        std::span<const uint32_t> keyOffsets;
        bool dense = false;
        std::span<const uint32_t> pairStarts;
        std::span<const uint16_t> sparsePairs;
        std::span<const uint8_t> pairKeys;
        // Optional (empty when not filed): the keys by their first byte (lists 0-255) and by
        // their last (256-511), list i owning endKeys[endStarts[i] .. endStarts[i + 1]).
        std::span<const uint32_t> endStarts;
        std::span<const uint8_t> endKeys;
    };

    // Over the block that holds the keys; it outlives this.
    explicit SectionKeys(const unsigned char* block);

    // Room for that many keys, so that adding them does not copy the offsets again and again.
    void Reserve(int64_t keys);
    // Appends the length-prefixed key at the offset of the block (inline: a section's first
    // search adds every one of its keys).
    void Add(uint32_t keyOffset)
    {
        mKeyOffsets.push_back(keyOffset);
        mLists.keyOffsets = mKeyOffsets;
    }
    // Builds the lists of the byte pairs; Add is not called after it. Before it, the queries
    // below check every key. Polls stop between keys: when it answers true the lists are
    // dropped and the keys stay unfinished (false), to be finished by a later call.
    bool Finish(const std::function<bool()>& stop = {});
    bool IsFinished() const { return mFinished; }
    // Files the keys of a finished section by their first and last byte as well, for
    // ForEachHoldingAt: worth it where the lists are filed once for many searches (a file), not
    // where a search files them.
    void FileKeyEnds();
    // The lists of a finished section, to be filed elsewhere.
    const Lists& Filed() const { return mLists; }
    // Takes lists filed elsewhere (they outlive this) for a section with nothing added, over a
    // block of blockSize bytes; the section is then finished. Filed bytes are untrusted: false
    // (nothing taken) when the keys do not lie in order inside the block or the lists' bounds
    // do not add up. A list whose bytes are garbled ends where they stop making sense.
    bool Adopt(const Lists& lists, int64_t blockSize);

    int32_t Count() const { return static_cast<int32_t>(mLists.keyOffsets.size()); }
    // Key k (0-based, in the order added), length-prefixed, and its offset in the block.
    const unsigned char* Key(int32_t k) const { return mBlock + mLists.keyOffsets[k]; }
    uint32_t KeyOffset(int32_t k) const { return mLists.keyOffsets[k]; }

    // Calls visit(k) for each key holding the bytes (length at least 1), in section order,
    // until visit answers false.
    template <typename Visit>
    void ForEachHolding(const unsigned char* bytes, int64_t length, Visit&& visit) const;
    // The same for the keys holding the bytes that also begin with their first byte
    // (KeyEnd::First) or end with their last (KeyEnd::Last): a search whose match must start
    // or end its key looks at those alone.
    template <typename Visit>
    void ForEachHoldingAt(
        const unsigned char* bytes, int64_t length, KeyEnd end, Visit&& visit) const;
    bool AnyHolds(const unsigned char* bytes, int64_t length) const;
    // The longest start of the bytes, of at least minimum bytes, that some key holds; 0 when
    // none holds even minimum bytes (or minimum exceeds the length).
    int64_t LongestHeldPrefix(const unsigned char* bytes, int64_t length, int64_t minimum) const;

private:
    // The keys whose pair list is checked for the bytes: the shortest list of their pairs, or
    // every key for a single byte. A list holds its key numbers as differences from the number
    // before (the first from -1), seven bits a byte, low bits first, the top bit set where more
    // bytes follow: most differences fit one byte, so a list costs about a byte a key instead of
    // four. The lists are made at a section's second search, and there fresh memory costs more
    // to touch than the filing itself.
    struct Candidates {
        bool every = true;
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
    };
    Candidates CandidatesFor(const unsigned char* bytes, int64_t length) const;
    // The keys holding the pair, in section order.
    Candidates KeysOfPair(uint32_t pair) const;
    // The keys with the byte at that end when they are filed so and fewer than the candidates;
    // else the candidates.
    Candidates NarrowedByEnd(Candidates candidates, unsigned char byte, KeyEnd end) const;
    // Calls visit(k) for each candidate k that holds(k), in section order, until visit answers
    // false.
    template <typename Check, typename Visit>
    void VisitCandidates(const Candidates& candidates, Check&& holds, Visit&& visit) const;
    bool Holds(int32_t k, const unsigned char* bytes, int64_t length) const;
    // The byte at that end of key k; 0 for an empty key (a damaged index), which holds nothing.
    unsigned char EndByte(int32_t k, KeyEnd end) const
    {
        const unsigned char* key = Key(k);
        return key[0] == 0 ? 0 : key[end == KeyEnd::First ? 1 : key[0]];
    }
    bool FileDense(const std::function<bool()>& stop);
    bool FileSparse(size_t entries, const std::function<bool()>& stop);

    // Points the views of the pair lists at the vectors.
    void ViewOwnPairLists();

    const unsigned char* mBlock;
    bool mFinished = false;
    // What the queries read. A section with many pairs files them in a table of every pair:
    // pair p owns pairKeys[pairStarts[p] .. pairStarts[p + 1]). A smaller one, where that table
    // would cost more than its keys, lists only the pairs it holds, sorted: sparsePairs[i] owns
    // pairKeys[pairStarts[i] .. pairStarts[i + 1]).
    Lists mLists;
    // The lists made here, which the views show unless lists filed elsewhere were adopted.
    std::vector<uint32_t> mKeyOffsets;
    std::vector<uint32_t> mPairStarts;
    std::vector<uint16_t> mSparsePairs;
    std::vector<uint8_t> mPairKeys;
    std::vector<uint32_t> mEndStarts;
    std::vector<uint8_t> mEndKeys;
};

template <typename Check, typename Visit>
void SectionKeys::VisitCandidates(const Candidates& candidates, Check&& holds, Visit&& visit) const
{
    if (candidates.every) {
        for (int32_t k = 0; k < Count(); ++k) {
            if (holds(k) && !visit(k))
                return;
        }
        return;
    }
    // Lists filed elsewhere may be garbled: a gap that runs past its list or leads past the
    // last key ends the list.
    int32_t k = -1;
    uint32_t gap = 0;
    for (const uint8_t* at = candidates.begin; readVarint(at, candidates.end, gap);) {
        if (gap == 0 || gap > static_cast<uint32_t>(Count() - 1 - k))
            return;
        k += static_cast<int32_t>(gap);
        if (holds(k) && !visit(k))
            return;
    }
}

template <typename Visit>
void SectionKeys::ForEachHolding(const unsigned char* bytes, int64_t length, Visit&& visit) const
{
    if (length < 1)
        return;
    VisitCandidates(
        CandidatesFor(bytes, length), [&](int32_t k) { return Holds(k, bytes, length); }, visit);
}

template <typename Visit>
void SectionKeys::ForEachHoldingAt(
    const unsigned char* bytes, int64_t length, KeyEnd end, Visit&& visit) const
{
    if (length < 1)
        return;
    const unsigned char wanted = bytes[end == KeyEnd::First ? 0 : length - 1];
    // The byte at the key's end first: most keys fail there, and a one-byte look-up tries
    // every key.
    VisitCandidates(
        NarrowedByEnd(CandidatesFor(bytes, length), wanted, end),
        [&](int32_t k) { return EndByte(k, end) == wanted && Holds(k, bytes, length); }, visit);
}
