/*
 * Prints two developer summaries through imagingPrint and changes neither of its inputs. The first
 * walks the records once, adding up stroke and segment counts and an estimated compact size; the
 * second lays out an 8 by 8 table of counts.
 */
#include "handwriting/imaging/RecordStatistics.h"

#include "handwriting/imaging/ImagingOutput.h"

#include <algorithm>

void featureStatistics(const FullKanjiDatabase& fullDB)
{
    // A negative record count becomes 0 and the loop is skipped; one above kFullDatabaseRecords is
    // cut to it.
    const int records = std::clamp<int>(fullDB.recordCount, 0, kFullDatabaseRecords);
    long compactSize = 0;
    long totalStrokes = 0;
    long totalSegments = 0;
    int maxStrokes = 0;
    for (int r = 0; r < records; ++r) {
        const CompactKanjiData& record = fullDB.records[static_cast<size_t>(r)].compact;
        // Bounded before it serves as the limit for indexing strokeCode. With 3 strokes and 10
        // point entries, the size below grows by 40 + 33 + 9 + 24 = 106.
        const int strokes = std::min<int>(record.strokeCount, kMaxStrokes);
        // The size a record would take with only the points and strokes it uses.
        compactSize += record.pointEntries * 4 + strokes * 11 + strokes * strokes + 24;
        maxStrokes = std::max(maxStrokes, strokes);
        for (int s = 0; s < strokes; ++s) {
            const int segments = record.strokeCode[static_cast<size_t>(s)].segmentCount;
            // Strokes with 1, 3 and 2 segments add 2 strokes and 5 segments; maxStrokes still
            // counts all three.
            if (segments > 1) {
                ++totalStrokes;
                totalSegments += segments;
            }
        }
    }
    imagingPrint("totalStrokes = %ld totalSegments =%ld maxStrokes = %d \r", totalStrokes,
        totalSegments, maxStrokes);
    // Integer division rounds the sizes down to whole K.
    imagingPrint("KanjiData size=%ld  dbSize =%ld K (compact) dbSize =%ld K (full) \r",
        static_cast<long>(sizeof(KanjiData)), compactSize / 1024,
        static_cast<long>(records) * static_cast<long>(sizeof(KanjiData)) / 1024);
}

void printDirectionPairStats(const DirectionPairStats& stats)
{
    static const char* const kRowNames[8]
        = { "D00: ", "D45: ", "D90: ", "D135:", "D180:", "D225:", "D270:", "D315:" };
    imagingPrint("\n \n total =%5d\n ", stats.total);
    imagingPrint("       D0   D45   D90  D135   D180 D225  D270 D315\n");
    for (size_t row = 0; row < 8; ++row) {
        const auto& c = stats.cells[row];
        imagingPrint("%s %5d %5d %5d %5d  %5d %5d %5d %5d\n", kRowNames[row], c[0], c[1], c[2],
            c[3], c[4], c[5], c[6], c[7]);
    }
}
