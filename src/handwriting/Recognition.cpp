#include "handwriting/Recognition.h"

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/StrokeCountVariants.h"
#include "japanese/SjisConversions.h"

#include <algorithm>
#include <cstdlib>

#include <QString>

CandidateList gCandidateList;

namespace {

constexpr float kIgnoredDistance = 500000000.0f;
// Records further than this many strokes from the drawing are not even compared.
constexpr int kExaminedStrokeDifference = 3;
constexpr int kCandidateStrokeDifference = 1;

} // namespace

void insertCandidate(CandidateList& list, uint16_t character, float distance, float secondary)
{
    if (distance > kIgnoredDistance)
        return;
    const bool full = list.count >= kMaxCandidates;
    const int newCount = std::min(list.count + 1, kMaxCandidates);
    auto& entries = list.entries;
    if (full && !(distance < entries[kMaxCandidates - 1].distance))
        return;
    int position = newCount - 1;
    while (position > 0 && entries[static_cast<size_t>(position - 1)].distance > distance)
        --position;
    for (int k = newCount - 2; k >= position; --k)
        entries[static_cast<size_t>(k + 1)] = entries[static_cast<size_t>(k)];
    entries[static_cast<size_t>(position)] = { character, distance, secondary };
    list.count = newCount;
}

int takeLeadingCandidates(const CandidateList& list, int32_t* out, int maxCount)
{
    int count = 0;
    const int leading = out ? std::min<int>(list.count, maxCount) : 0;
    for (int k = 0; k < leading; ++k) {
        const Candidate& candidate = list.entries[static_cast<size_t>(k)];
        if (candidate.distance > 2.0f * list.entries[0].distance)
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
    const std::vector<StrokeCountVariant> variants = strokeCountVariants(input);
    for (int r = 0; r < kanjiCount(); ++r) {
        if (std::abs(strokes - strokeCountOf(r)) > kExaminedStrokeDifference)
            continue;
        // The file may have gone since the load: what cannot be read is not a candidate.
        const CompactKanjiData* record = GetRecord(r);
        if (!record)
            continue;
        // Distances are whole numbers: the half decides only ties, for the drawn count.
        const float tie = record->strokeCount == input.compact.strokeCount ? 0.0f : 0.5f;
        // A comparison that cannot beat the tenth candidate of a full list is not made: it
        // could not enter the list.
        const auto mayEnter = [&](int64_t floor, int64_t sofar) {
            return floor < sofar
                && (gCandidateList.count < kMaxCandidates
                    || static_cast<float>(floor) + tie
                        < gCandidateList.entries[kMaxCandidates - 1].distance);
        };
        int64_t distance = kNoMatch;
        if (mayEnter(KanjiData::CountCost(*record, input.compact), distance))
            distance = KanjiData::Distance(*record, input.compact, kCandidateStrokeDifference);
        distance = std::min(distance, KanjiData::VariantDistance(*this, r, input.compact));
        for (const StrokeCountVariant& variant : variants) {
            if (variant.record.compact.strokeCount == record->strokeCount
                && mayEnter(KanjiData::CountCost(*record, variant.record.compact) + variant.cost,
                    distance))
                distance = std::min(distance,
                    KanjiData::Distance(*record, variant.record.compact, 0) + variant.cost);
        }
        if (distance == kNoMatch)
            continue;
        insertCandidate(gCandidateList, record->character, static_cast<float>(distance) + tie,
            static_cast<float>(KanjiData::SecondaryDistance(*record, input.compact)));
    }

    const int count = takeLeadingCandidates(gCandidateList, out, maxCount);
    StrokeAnalyser::current()->setKanji(input);
    return count;
}

int recognizeHandwriting(
    StrokeContext& context, int padWidth, int padHeight, int32_t* out, int maxCount)
{
    return gHandwritingDB.Recognize(context, padWidth, padHeight, out, maxCount);
}
