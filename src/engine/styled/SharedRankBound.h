#pragma once

// The rank bound the pieces of one ranked search share. Each piece ranks its own entries in a
// scrap; every so often it offers what its ranking holds and takes back the best bound known:
// a key that at least as many lines as a ranking keeps, held by any of the pieces together,
// sort no later than. A line whose key is above it cannot be among the lines kept in the end,
// so the piece drops it at once. Counting the lines of all pieces together forms a bound as
// soon as they hold that many between them, long before any one piece does.
//
//   SharedRankBound shared(keep, pieces);
//   // on each piece's thread, between blocks of entries:
//   shared.Share(piece, scrap);

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/styled/TextScrap.h"

class SharedRankBound {
public:
    SharedRankBound(int32_t keep, size_t pieces);

    // Offers what the piece's scrap holds (its lines replace what the piece offered before)
    // and bounds the scrap's ranking by the best bound known.
    void Share(size_t piece, CTextScrap& scrap);
    // The best bound known, if any.
    std::optional<LineRankKey> Bound() const;

private:
    // The least key that keep lines of the pieces, as offered, sort no later than, when it
    // is below the best bound known.
    std::optional<LineRankKey> KeyOfKeptLines();

    const int32_t mKeep;
    const int32_t mStep; // every step-th line of a piece is offered
    mutable std::mutex mMutex;
    std::vector<std::vector<HeldRankKey>> mOffered; // per piece, best first
    std::vector<size_t> mOffering; // the pieces that have offered lines
    std::vector<size_t> mNext; // KeyOfKeptLines' place in each offering piece's offers
    std::optional<LineRankKey> mBest;
};
