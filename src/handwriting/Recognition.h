#pragma once

// Handwriting recognition: the pad's strokes against every stored kanji of about the same
// stroke count, ranked by distance. The drawing is also read with one stroke fewer or more
// (StrokeCountVariants), at a cost; of two kanji at the same distance the one with the drawn
// stroke count comes first (its distance is half a unit less). The twenty nearest are then
// looked at again for where their strokes lie (LookAlikes), which reorders them. The ten best
// stay in gCandidateList until the next recognition; the caller receives the leading ones up
// to the first that is more than twice as far as the best. A drawing without extent (every
// point in one place) has no candidates.
//
//   int32_t codes[10];
//   const int count = recognizeHandwriting(drawing, 200, 220, codes, 8);
//   kanjiIndexOfSjisCode(static_cast<uint16_t>(codes[0]));   // the best candidate's kanji

#include <array>
#include <cstdint>

#include "handwriting/KanjiData.h"
#include "util/process/Service.h"

class CKanjiDataBase;
struct StrokeContext;

inline constexpr int kMaxCandidates = 10;
// The first pass keeps this many for the look-alike pass, which reorders them.
inline constexpr int kLookAlikeCandidates = 20;

struct Candidate {
    uint16_t character = 0; // UTF-16 unit of the kanji
    float distance = 0;
    float secondary = 0; // SecondaryDistance, shown beside the distance
    int16_t kanji = -1; // kanji number, -1 when not known
    float placement = 0; // what the look-alike pass adds for where the strokes lie

    float rank() const { return distance + placement; }
};

// Sorted by ascending distance (the look-alike pass then sorts by rank); equal distances in
// the order they were inserted.
template <int Capacity>
struct RankedCandidates {
    static constexpr int capacity = Capacity;
    std::array<Candidate, Capacity> entries {};
    int32_t count = 0;
};
using CandidateList = RankedCandidates<kMaxCandidates>;

// The last recognition's candidates. Main thread only.
extern CandidateList gCandidateList;

// Inserts after every entry of the same or a smaller distance. Distances above 5e8 are
// ignored; when the list is full a candidate not better than the last is dropped.
template <int Capacity>
void insertCandidate(RankedCandidates<Capacity>& list, const Candidate& candidate)
{
    constexpr float kIgnoredDistance = 500000000.0f;
    if (candidate.distance > kIgnoredDistance)
        return;
    auto& entries = list.entries;
    const bool full = list.count >= Capacity;
    if (full && !(candidate.distance < entries[Capacity - 1].distance))
        return;
    const int newCount = full ? Capacity : list.count + 1;
    int position = newCount - 1;
    while (position > 0 && entries[static_cast<size_t>(position - 1)].distance > candidate.distance)
        --position;
    for (int k = newCount - 2; k >= position; --k)
        entries[static_cast<size_t>(k + 1)] = entries[static_cast<size_t>(k)];
    entries[static_cast<size_t>(position)] = candidate;
    list.count = newCount;
}
inline void insertCandidate(CandidateList& list, uint16_t character, float distance, float secondary)
{
    insertCandidate(list, Candidate { character, distance, secondary });
}

// Writes the Shift-JIS codes of the list's leading candidates, at most maxCount, stopping at
// the first whose rank is more than twice the best's; returns how many were written.
int takeLeadingCandidates(const CandidateList& list, int32_t* out, int maxCount);

// Told the input record of every recognition that ran; the stroke analyser installs one. The
// default does nothing.
class StrokeAnalyser : public Service<StrokeAnalyser> {
public:
    virtual void setKanji(const KanjiData& /*input*/) const { }
};

// gHandwritingDB.Recognize without a record output.
int recognizeHandwriting(
    StrokeContext& context, int padWidth, int padHeight, int32_t* out, int maxCount);
