#include "handwriting/Recognition.h"

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/LookAlikes.h"
#include "handwriting/StrokeCountVariants.h"
#include "japanese/SjisConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QString>

CandidateList gCandidateList;

namespace {

// Records further than this many strokes from the drawing are not even compared.
constexpr int kExaminedStrokeDifference = 3;
constexpr int kCandidateStrokeDifference = 1;

} // namespace

int takeLeadingCandidates(const CandidateList& list, int32_t* out, int maxCount)
{
    int count = 0;
    const int leading = out ? std::min<int>(list.count, maxCount) : 0;
    for (int k = 0; k < leading; ++k) {
        const Candidate& candidate = list.entries[static_cast<size_t>(k)];
        if (candidate.rank() > 2.0f * list.entries[0].rank())
            break;
        out[k] = sjisCodeOfString(QString(QChar(candidate.character)));
        ++count;
    }
    return count;
}

int CKanjiDataBase::Recognize(StrokeContext& context, int padWidth, int padHeight, int32_t* out,
    int maxCount, CompactKanjiData* recordOut)
{
    const int strokes = strokeContextStrokeCount(context);
    if (strokes == 0)
        return 0;
    if (kanjiCount() == 0)
        load();

    KanjiData input;
    input.FromStrokes(context, padWidth, padHeight);
    if (recordOut)
        *recordOut = input.compact;

    gCandidateList = CandidateList {};
    // All points in one place: there is no shape to compare.
    if (input.compact.strokeCount == 0)
        return 0;
    RankedCandidates<kLookAlikeCandidates> nearest;
    const std::vector<StrokeCountVariant> variants = strokeCountVariants(input);
    // Laid out once: every record is compared with the drawing and its variants.
    const StrokeColumns drawing(input.compact);
    std::vector<StrokeColumns> variantColumns;
    for (const StrokeCountVariant& variant : variants)
        variantColumns.emplace_back(variant.record.compact);
    const auto compare = [&](int r) {
        // The file may have gone since the load: what cannot be read is not a candidate.
        const CompactKanjiData* record = GetRecord(r);
        if (!record)
            return;
        // Distances are whole numbers: the half decides only ties, for the drawn count.
        const float tie = record->strokeCount == input.compact.strokeCount ? 0.0f : 0.5f;
        // What cannot enter the list (or beat a reading already compared) is not worked out
        // in full: only far enough to know that.
        const auto bound = [&](int64_t sofar) {
            if (nearest.count < nearest.capacity)
                return sofar;
            const float last = nearest.entries[nearest.capacity - 1].distance;
            return std::min(sofar, static_cast<int64_t>(std::ceil(last - tie)));
        };
        int64_t distance = KanjiData::DistanceBelow(
            *record, drawing, kCandidateStrokeDifference, bound(kNoMatch));
        distance = std::min(distance, KanjiData::VariantDistance(*this, r, drawing));
        for (size_t v = 0; v < variants.size(); ++v) {
            if (variants[v].record.compact.strokeCount == record->strokeCount)
                distance = std::min(distance,
                    KanjiData::DistanceBelow(*record, variantColumns[v], 0,
                        bound(distance) - variants[v].cost)
                        + variants[v].cost);
        }
        if (distance == kNoMatch)
            return;
        const int kanji = kanjiAtStrokeOrder(r);
        insertCandidate(nearest,
            Candidate { record->character, static_cast<float>(distance) + tie,
                static_cast<float>(KanjiData::SecondaryDistance(*record, input.compact)),
                static_cast<int16_t>(
                    kanji >= 0 && kanjiCharacter(kanji) == record->character ? kanji : -1) });
    };
    // The records of the drawn count first: the list then soon holds near candidates, and
    // the others are given up early. Equal distances still keep the database's order, as
    // records of other counts are half a unit apart from those of the drawn count.
    const int drawn = input.compact.strokeCount;
    for (const bool drawnCount : { true, false }) {
        for (int r = 0; r < kanjiCount(); ++r) {
            if ((strokeCountOf(r) == drawn) == drawnCount
                && std::abs(strokes - strokeCountOf(r)) <= kExaminedStrokeDifference)
                compare(r);
        }
    }
    reorderLookAlikes(nearest, input, gKanjiMap);
    gCandidateList.count = std::min(nearest.count, gCandidateList.capacity);
    std::copy_n(nearest.entries.begin(), gCandidateList.count, gCandidateList.entries.begin());

    const int count = takeLeadingCandidates(gCandidateList, out, maxCount);
    StrokeAnalyser::current()->setKanji(input);
    return count;
}

int recognizeHandwriting(
    StrokeContext& context, int padWidth, int padHeight, int32_t* out, int maxCount)
{
    return gHandwritingDB.Recognize(context, padWidth, padHeight, out, maxCount);
}
