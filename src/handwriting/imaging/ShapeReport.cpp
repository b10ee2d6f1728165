// What the detectors find in one record and over the whole full database, against the
// component lists of the kanji dictionary.

#include "handwriting/imaging/ShapeDetectors.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/RecordStatistics.h"
#include "kanji/ComponentMatcher.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kReportMatches = 12;

// Null for an index outside either the declared count or the real size of the list, so callers can
// pass an unchecked component number.
const PatternRecord* componentEntry(int index)
{
    return index >= 0 && index < patternCount && static_cast<size_t>(index) < patternList.size()
        ? &patternList[static_cast<size_t>(index)]
        : nullptr;
}

// The kanji's components and up to four parts of each, 0-based, at most 20.
std::vector<int> componentsOfKanji(int kanji)
{
    std::vector<int> components;
    const KanjiComponents record = kanjiComponentRecord(kanji);
    const int listed = std::clamp<int>(record.count, 0, kComponentsPerKanji);
    for (int i = 0; i < listed && components.size() < 20; ++i) {
        // Stored numbers start at 1. A stored 0 becomes -1, which still takes a place in the list
        // but has no table entry and so adds no parts.
        const int component = record.components[static_cast<size_t>(i)] - 1;
        components.push_back(component);
        if (const PatternRecord* entry = componentEntry(component)) {
            for (const int16_t part : entry->parts) {
                // Zero or less marks an unused place. Duplicates are kept on purpose of the count:
                // a component present twice can confirm two detections.
                if (part > 0 && components.size() < 20)
                    components.push_back(part - 1);
            }
        }
    }
    return components;
}

// Two table entries show the same glyph when they are one entry or stand for one kanji.
bool sameGlyph(int a, int b)
{
    if (a == b)
        return true;
    const PatternRecord* p = componentEntry(a);
    const PatternRecord* q = componentEntry(b);
    // Entries without a kanji of their own hold 0 here; without the zero test they would all pass
    // for one glyph.
    return p && q && p->ownKanji != 0 && p->ownKanji == q->ownKanji;
}

// confirmed grows at most once per detection, so the difference of the two is the number of
// detections the dictionary does not back.
struct ShapeTally {
    int detected = 0;
    int confirmed = 0;
};

// Pairs detections with components one to one. Two boxes found where one is listed give detected 2
// and confirmed 1, a difference of 1.
ShapeTally tallyShapes(ShapeGraph& graph, const KanjiData& record, bool print)
{
    std::array<ShapeMatch, kReportMatches> matches;
    ShapeTally tally;
    tally.detected = detectAllShapes(graph, record, matches);
    // Leaves before the component lookup, so a record without detections prints nothing even when
    // print is set.
    if (!tally.detected)
        return tally;
    std::vector<int> components = componentsOfKanji(record.kanjiNumber);
    if (print)
        imagingPrint("\nKanji #%ld  fCount= %d gCount =  %d ",
            static_cast<long>(record.kanjiNumber) + 1, tally.detected,
            static_cast<int>(components.size()));
    for (int i = 0; i < tally.detected; ++i) {
        const ShapeMatch& match = matches[static_cast<size_t>(i)];
        // Each component confirms one detection at most.
        const auto confirming = std::find_if(components.begin(), components.end(),
            [&](int component) { return sameGlyph(match.code, component); });
        if (confirming != components.end()) {
            ++tally.confirmed;
            // Taking the component out stops a second detection from using it. The total printed
            // above was read before this shortens the list.
            components.erase(confirming);
        }
        if (print)
            imagingPrint("[%s segments = %d]  ", shapeNameOfCode(match.code), match.pieceCount);
    }
    return tally;
}

} // namespace

int printShapeReport(const KanjiData& record)
{
    auto graph = std::make_unique<ShapeGraph>();
    const ShapeTally tally = tallyShapes(*graph, record, true);
    return tally.detected - tally.confirmed;
}

// Refills gShapeMatchCounts, which the digit queries read, so it has to run before those give
// meaningful answers.
void shapeStatistics(const FullKanjiDatabase& fullDB)
{
    std::array<int, 10> withFeature {};
    std::array<int, 3> matched {}; // differences 0, +1, +2
    int missing = 0; // -1
    auto graph = std::make_unique<ShapeGraph>();
    gShapeMatchCounts.fill(0);
    // Bounds the record index by the size of the count table as well, since the loop writes there.
    const int records
        = std::clamp<int>(fullDB.recordCount, 0, static_cast<int>(gShapeMatchCounts.size()));
    for (int r = 0; r < records; ++r) {
        const KanjiData& record = fullDB.records[static_cast<size_t>(r)];
        const ShapeTally tally = tallyShapes(*graph, record, false);
        // The remainder keeps the index within the ten slots; a record with 12 detections lands in
        // slot 2.
        ++withFeature[static_cast<size_t>(tally.detected % 10)];
        // Such a record keeps the 0 from the fill but stays out of the matched totals, so a stored
        // 0 means either nothing detected or everything confirmed.
        if (!tally.detected)
            continue;
        const int value = tally.detected - tally.confirmed;
        gShapeMatchCounts[static_cast<size_t>(r)] = value;
        // Differences of 3 and more enter no total here, yet remain in the table for lookup.
        if (value >= 0 && value < 3)
            ++matched[static_cast<size_t>(value)];
        else if (value == -1)
            ++missing;
    }
    imagingPrint("\nKanji With feature: 0: %d   1: %d  2: %d  3:  %d  4:  %d", withFeature[0],
        withFeature[1], withFeature[2], withFeature[3], withFeature[4]);
    imagingPrint("\nMatched: OK: %d   +1: %d + 2: %d  (-1):  %d  ", matched[0], matched[1],
        matched[2], missing);
    printDirectionPairStats(gFeatureState.directionPairStats);
}
