#include "engine/styled/SharedRankBound.h"

#include <algorithm>
#include <tuple>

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
    std::vector<HeldRankKey> offered;
    scrap.SampleRanking(mStep, offered);
    const std::lock_guard holding(mMutex);
    if (piece < mOffered.size())
        mOffered[piece] = std::move(offered);
    const std::optional<LineRankKey> reached = KeyOfKeptLines();
    if (reached && (!mBest || *reached < *mBest))
        mBest = reached;
    if (mBest)
        scrap.BoundRanking(*mBest);
}

std::optional<LineRankKey> SharedRankBound::Bound() const
{
    const std::lock_guard holding(mMutex);
    return mBest;
}

std::optional<LineRankKey> SharedRankBound::KeyOfKeptLines() const
{
    if (mKeep < 1)
        return std::nullopt;
    // Each offered line stands for the lines of its piece up to its rank.
    struct Offer {
        const HeldRankKey* held;
        size_t piece;
    };
    std::vector<Offer> offers;
    int64_t offeredLines = 0;
    for (size_t piece = 0; piece < mOffered.size(); ++piece) {
        for (const HeldRankKey& held : mOffered[piece])
            offers.push_back({ &held, piece });
        if (!mOffered[piece].empty())
            offeredLines += mOffered[piece].back().rank;
    }
    if (offeredLines < mKeep)
        return std::nullopt;
    std::sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) {
        return std::tie(a.held->key, a.held->rank) < std::tie(b.held->key, b.held->rank);
    });
    // Walked in key order, the lines known to sort no later than the key reached: each piece's
    // by the rank of its last offer passed.
    std::vector<int32_t> counted(mOffered.size(), 0);
    int64_t lines = 0;
    for (const Offer& offer : offers) {
        int32_t& piece = counted[offer.piece];
        lines += std::max(offer.held->rank - piece, 0);
        piece = std::max(piece, offer.held->rank);
        if (lines >= mKeep)
            return offer.held->key;
    }
    return std::nullopt;
}
