#include "engine/styled/SharedRankBound.h"

#include <algorithm>

namespace {

// Lines a piece offers: every keep/32-th it holds, and its last. Fewer would leave the bound
// looser, more would cost each offer more than it saves.
constexpr int32_t kOffersPerPiece = 32;

} // namespace

SharedRankBound::SharedRankBound(int32_t keep, size_t pieces)
    : mKeep(keep)
    , mStep(std::max(keep / kOffersPerPiece, 1))
    , mOffered(pieces)
{
}

void SharedRankBound::Share(size_t piece, CTextScrap& scrap)
{
    // The piece's last offer, given back to be filled again: no allocation per offer.
    thread_local std::vector<HeldRankKey> offered;
    scrap.SampleRanking(mStep, offered);
    const std::lock_guard holding(mMutex);
    if (piece < mOffered.size()) {
        if (mOffered[piece].empty() && !offered.empty())
            mOffering.push_back(piece);
        mOffered[piece].swap(offered);
    }
    if (const std::optional<LineRankKey> reached = KeyOfKeptLines())
        mBest = reached;
    if (mBest)
        scrap.BoundRanking(*mBest);
}

std::optional<LineRankKey> SharedRankBound::Bound() const
{
    const std::lock_guard holding(mMutex);
    return mBest;
}

std::optional<LineRankKey> SharedRankBound::KeyOfKeptLines()
{
    if (mKeep < 1)
        return std::nullopt;
    int64_t offeredLines = 0;
    for (const size_t piece : mOffering)
        offeredLines += mOffered[piece].empty() ? 0 : mOffered[piece].back().rank;
    if (offeredLines < mKeep)
        return std::nullopt;
    // The pieces' offers walked in key order (each piece's come best first): the lines known
    // to sort no later than the key reached are each piece's up to the rank of its last offer
    // passed. A key not below the best bound known cannot better it.
    mNext.assign(mOffering.size(), 0);
    int64_t lines = 0;
    for (;;) {
        const HeldRankKey* least = nullptr;
        size_t leastAt = 0;
        for (size_t at = 0; at < mOffering.size(); ++at) {
            const std::vector<HeldRankKey>& offers = mOffered[mOffering[at]];
            if (mNext[at] < offers.size() && (!least || offers[mNext[at]].key < least->key)) {
                least = &offers[mNext[at]];
                leastAt = at;
            }
        }
        if (!least || (mBest && !(least->key < *mBest)))
            return std::nullopt;
        const size_t passed = mNext[leastAt]++;
        const std::vector<HeldRankKey>& offers = mOffered[mOffering[leastAt]];
        lines += least->rank - (passed > 0 ? offers[passed - 1].rank : 0);
        if (lines >= mKeep)
            return least->key;
    }
}
