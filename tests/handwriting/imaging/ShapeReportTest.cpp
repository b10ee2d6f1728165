// What the detectors report over the full database, and the statistics dumps.

#include "ComponentTablesGuard.h"
#include "handwriting/imaging/StrokeFigures.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/RecordStatistics.h"
#include "handwriting/imaging/ShapeDetectors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace yomira::test;

namespace {

// Runs the shape report and the statistics dumps over the global database, set to ten records of
// which only number 5 has strokes. SetUp fills the globals, each test catches the printed text in
// an ImagingOutputCapture and compares it, and TearDown puts the count, the record and the match
// counters back. The guard is a member, so it is built before SetUp and destroyed after TearDown,
// and component lists set by a test stay within that span.
class FullDatabaseFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Ten records with one drawn leave nine without a shape, the "0: 9   1: 1" expected from
        // the statistics.
        gFullKanjiDB.recordCount = 10;
        gFullKanjiDB.records[5] = boxFigure();
        // Set after the assignment above, which replaces the whole record. The report prints this
        // number plus one, hence "Kanji #6".
        gFullKanjiDB.records[5].kanjiNumber = 5;
    }
    void TearDown() override
    {
        gFullKanjiDB.recordCount = 0;
        gFullKanjiDB.records[5] = KanjiData();
        gShapeMatchCounts.fill(0);
    }

    ComponentTablesGuard mTables;
};

TEST_F(FullDatabaseFixture, ShapeReportAndStatisticsCountWhatTheTableDoesNotConfirm)
{
    // The box always yields one shape (fCount 1), while gCount follows the length of the list.
    // Only a list with 162 confirms the shape; two other components still leave 1 unconfirmed.
    const struct {
        std::vector<int> components; // of kanji 5
        int unconfirmed;
        const char* text;
    } reports[] = {
        { {}, 1, "\nKanji #6  fCount= 1 gCount =  0 [ro segments = 4]  " },
        { { 162 }, 0, "\nKanji #6  fCount= 1 gCount =  1 [ro segments = 4]  " },
        { { 40, 41 }, 1, "\nKanji #6  fCount= 1 gCount =  2 [ro segments = 4]  " },
    };
    for (const auto& c : reports) {
        // Replaces the list of the row before: the third row expects gCount 2, not 3.
        ComponentTablesGuard::list(5, c.components);
        ImagingOutputCapture capture;
        EXPECT_EQ(printShapeReport(gFullKanjiDB.records[5]), c.unconfirmed);
        EXPECT_EQ(capture.text(), c.text);
    }
    // With the list empty again the box counts as one shape too many, which is the "+1: 1" looked
    // for in the statistics.
    ComponentTablesGuard::list(5, {});
    {
        ImagingOutputCapture capture;
        EXPECT_EQ(printShapeReport(gFullKanjiDB.records[1]), 0); // an empty record
        EXPECT_EQ(capture.text(), "");
    }

    gShapeMatchCounts[7] = 3; // left from an earlier pass
    ImagingOutputCapture capture;
    shapeStatistics(gFullKanjiDB);
    EXPECT_EQ(gShapeMatchCounts[5], 1);
    // The stale 3 is gone, so a pass starts from zeroed counters instead of adding to them.
    EXPECT_EQ(gShapeMatchCounts[7], 0);
    EXPECT_NE(capture.text().find("\nKanji With feature: 0: 9   1: 1  2: 0  3:  0  4:  0"),
        std::string::npos)
        << capture.text();
    EXPECT_NE(
        capture.text().find("\nMatched: OK: 0   +1: 1 + 2: 0  (-1):  0  "), std::string::npos);
    EXPECT_NE(capture.text().find("       D0   D45   D90  D135   D180 D225  D270 D315\n"),
        std::string::npos);
}

TEST_F(FullDatabaseFixture, FeatureStatisticsAndDirectionPairTable)
{
    ImagingOutputCapture capture;
    // 10 * 3264 = 32640 bytes, and 32640 / 1024 = 31.9 is cut to 31.
    featureStatistics(gFullKanjiDB);
    // The box's top-right stroke is the one with two segments; 9 point entries, 3 strokes:
    // 9 * 4 + 3 * 11 + 9 + 24 = 102 bytes, under 1 K; 10 full records are 31 K.
    EXPECT_EQ(capture.text(),
        "totalStrokes = 1 totalSegments =2 maxStrokes = 3 \r"
        "KanjiData size=3264  dbSize =0 K (compact) dbSize =31 K (full) \r");

    DirectionPairStats stats;
    stats.total = 7;
    // The first index is the row and the second the column: 5 appears in row D00 under D90. A cell
    // off the diagonal would expose swapped indices, which cells[7][7] could not.
    stats.cells[0][2] = 5;
    stats.cells[7][7] = 2;
    ImagingOutputCapture table;
    printDirectionPairStats(stats);
    EXPECT_EQ(table.text(),
        "\n \n total =    7\n "
        "       D0   D45   D90  D135   D180 D225  D270 D315\n"
        "D00:      0     0     5     0      0     0     0     0\n"
        "D45:      0     0     0     0      0     0     0     0\n"
        "D90:      0     0     0     0      0     0     0     0\n"
        "D135:     0     0     0     0      0     0     0     0\n"
        "D180:     0     0     0     0      0     0     0     0\n"
        "D225:     0     0     0     0      0     0     0     0\n"
        "D270:     0     0     0     0      0     0     0     0\n"
        "D315:     0     0     0     0      0     0     0     2\n");
}

} // namespace
