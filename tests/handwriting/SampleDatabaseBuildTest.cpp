// The full database built from a samples file, over the fixture kanjidic (亜 0, 唖 1, 娃 2).

#include "HandwritingTestSupport.h"

#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/SampleDatabaseBuild.h"
#include "kanji/KanjiTables.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;
using namespace Qt::Literals::StringLiterals;

// Builds the global gFullKanjiDB from short sample texts and checks the records, the histograms in
// mStats, the build report and the logged messages. build() writes the text to samples.txt in a
// temporary folder, runs buildDatabaseFromSamples on it and hands back the report. Because the
// database is a global, the tests read it through record() straight after a build. A later build
// in the same test starts again from empty records and histograms.
class SampleDatabaseBuildTest : public testing::Test {
protected:
    // Builds from the text; the messages logged go to `messages`.
    SampleBuildReport build(const std::string& text, QStringList* messages = nullptr)
    {
        writeFile(mFolder.file("samples.txt"), text);
        const MessageCapture capture;
        SampleBuildReport report;
        buildDatabaseFromSamples(mStats, mFolder.file("samples.txt").string(), &report);
        if (messages) {
            *messages = capture.lines();
            // The maxPts= line is dropped so that tests can compare the remaining messages
            // exactly, or expect none.
            messages->removeIf([](const QString& line) { return line.startsWith(u"maxPts="); });
        }
        return report;
    }

    const KanjiData& record(int n) const { return gFullKanjiDB.records[static_cast<size_t>(n)]; }

    HandwritingStateGuard mState;
    TemporaryDataFolder mFolder;
    FixtureKanjiDictionary mKanji;
    SampleStatistics mStats;
};

TEST_F(SampleDatabaseBuildTest, ALineOfTwoStrokes)
{
    // The colon after the kanji and the final line end are both optional, so the two texts must
    // give the same result.
    for (const char* line : { "亜: 10 10;20 20/30 30;40 40\n", "亜 10 10;20 20/30 30;40 40" }) {
        SCOPED_TRACE(line);
        QStringList messages;
        const SampleBuildReport report = build(line, &messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // The entry (-1, -1) separates two strokes. It takes a place in the record but is not a
        // point, so maxPoints below is 4 although there are five entries.
        EXPECT_EQ(entriesOf(record(0)),
            (std::vector { pt(10, 10), pt(20, 20), pt(-1, -1), pt(30, 30), pt(40, 40) }));
        EXPECT_EQ(record(0).compact.strokeCount, 2);
        EXPECT_EQ(record(0).compact.character, u'亜');
        EXPECT_EQ(record(0).kanjiNumber, 0);
        EXPECT_EQ(mStats.directionHist[1], 2); // both segments point down and right
        // The index is the count less one: two points fall in bin 1 here, and two strokes fall in
        // bin 1 of strokeHist.
        EXPECT_EQ(mStats.segmentHist[1], 2); // two strokes of two points
        EXPECT_EQ(mStats.strokeHist[1], 1); // one sample of two strokes
        // Each segment is about 14 units long and a bin covers 25, so both fall in bin 0.
        EXPECT_EQ(mStats.lengthHist[0], 2);
        EXPECT_EQ(mStats.directionLengthHist[1][0], 2);
        EXPECT_EQ(mStats.bins, 40);
        EXPECT_EQ(gFullKanjiDB.maxPoints, 4);
        EXPECT_EQ(gFullKanjiDB.recordCount, 1);
        EXPECT_EQ(report.records, 1);
        // 亜 has 7 strokes in the kanjidic.
        EXPECT_EQ(report.strokeDiff, 1);
        // The sample has 5 strokes fewer than the kanjidic gives, yet both counts are 1: they
        // count samples, not missing strokes.
        EXPECT_EQ(report.strokeDiff2, 1);
    }
}

TEST_F(SampleDatabaseBuildTest, PointsThatDoNotScan)
{
    // A trailing "/" leaves an empty point: logged, and the previous point is repeated.
    QStringList messages;
    build("亜: 10 10;20 20/", &messages);
    // The message ends with the text of the point that failed, which is empty here, hence the
    // trailing blank.
    EXPECT_EQ(messages, (QStringList { u"Error in line 1 "_s, u"calcStrokeCode 3 3"_s }));
    EXPECT_EQ(
        entriesOf(record(0)), (std::vector { pt(10, 10), pt(20, 20), pt(-1, -1), pt(20, 20) }));
    EXPECT_EQ(record(0).compact.strokeCount, 2);

    // Before any point was read, the stand-in is (0, 0); the line number counts skipped lines.
    build("あ: 1 1;2 2\n亜: x 5;20 20\n", &messages);
    EXPECT_EQ(messages, QStringList { QStringLiteral("Error in line 2 x 5") });
    EXPECT_EQ(entriesOf(record(0)), (std::vector { pt(0, 0), pt(20, 20) }));
}

TEST_F(SampleDatabaseBuildTest, LinesAndTheirEnds)
{
    // CR LF is one line end: both lines are read.
    build("亜: 1 1;50 50\r\n唖: 5 5;60 60\r\n");
    // If CR and LF each ended a line, the empty line between them would end the samples and 唖
    // would be lost.
    EXPECT_EQ(gFullKanjiDB.recordCount, 2);
    EXPECT_EQ(entriesOf(record(1)), (std::vector { pt(5, 5), pt(60, 60) }));

    // An empty line ends the samples; a kanji the dictionary lacks is skipped.
    const SampleBuildReport report = build("亜: 1 1;9 9\nあ: 1 1;9 9\n\n唖: 1 1;9 9\n");
    // The line of あ is counted although it gives no record; 唖 stands after the empty line and is
    // not counted.
    EXPECT_EQ(report.lines, 2);
    EXPECT_EQ(report.records, 1);
    // The first build had filled record 1, so this also shows that a build clears what an earlier
    // one left.
    EXPECT_EQ(record(1).compact.strokeCount, 0);

    // A line of only its kanji reads nothing past its end and falls in no bin.
    QStringList messages;
    build("亜", &messages);
    EXPECT_EQ(record(0).compact.strokeCount, 0);
    // The line still counts as a record, but record 0 has no strokes and is therefore reported as
    // being without a kanji.
    EXPECT_EQ(gFullKanjiDB.recordCount, 1);
    EXPECT_EQ(std::count(mStats.strokeHist.begin(), mStats.strokeHist.end(), 0), 100);
    EXPECT_EQ(messages, QStringList { u"1 record(s) without a kanji; the first: 0"_s });
}

TEST_F(SampleDatabaseBuildTest, AKanjiNumberBeyondTheImageAddsNothing)
{
    // Gives every character the number kFullDatabaseRecords, the first one out of range, so a
    // bound check that lets the limit itself through would fail here.
    class KanjiBeyondTheImage : public KanjiIndexService {
    protected:
        int lookUpKanji(uint16_t) const override { return kFullDatabaseRecords; }
    };
    const KanjiIndexService::Installed kanji(std::make_shared<const KanjiBeyondTheImage>());
    QStringList messages;
    // The point "x" does not scan and would be logged if it were read. No message means that the
    // line is dropped before its points are looked at.
    const SampleBuildReport report = build("亜: 10 10;20 20/x\n", &messages);
    EXPECT_EQ(report.lines, 1);
    EXPECT_EQ(report.records, 0);
    EXPECT_EQ(report.maxPoints, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(std::count(mStats.segmentHist.begin(), mStats.segmentHist.end(), 0), 100);
    EXPECT_EQ(gFullKanjiDB.recordCount, 0);
}

TEST_F(SampleDatabaseBuildTest, LengthBinsEndAt39)
{
    // Lengths are divided by 25: 974 gives bin 38, 975 gives 39, and 1000 would give 40 but is
    // held at 39, the last of the 40 bins.
    build("亜: 0 0;975 0/0 0;1000 0/0 0;974 0");
    EXPECT_EQ(mStats.lengthHist[39], 2);
    EXPECT_EQ(mStats.lengthHist[38], 1);
    EXPECT_EQ(mStats.directionLengthHist[0][39], 2);
    EXPECT_EQ(mStats.directionHist[0], 3);
}

// One line per file, however many records stay empty: a damaged file can leave thousands.
TEST_F(SampleDatabaseBuildTest, MissingKanjiBelowTheRecordCountAreCountedInOneLine)
{
    QStringList messages;
    build("亜: 1 1;50 50\n娃: 1 1;50 50\n", &messages);
    // recordCount is the number of samples read, not the highest kanji number plus one. Records 0
    // and 2 are filled, and only 0 and 1 are searched for gaps, so 1 is reported.
    EXPECT_EQ(gFullKanjiDB.recordCount, 2);
    EXPECT_EQ(messages, QStringList { u"1 record(s) without a kanji; the first: 1"_s });

    build("娃: 1 1;50 50\n娃: 1 1;50 50\n", &messages);
    EXPECT_EQ(gFullKanjiDB.recordCount, 2);
    // Both samples went to record 2, which lies past the count of 2, so records 0 and 1 are both
    // empty.
    EXPECT_EQ(messages, QStringList { u"2 record(s) without a kanji; the first: 0"_s });
}

TEST_F(SampleDatabaseBuildTest, AMissingFileReadsAndLogsNothing)
{
    // A mark in the database: a missing file must leave the records alone, while the statistics
    // are still set up with 40 empty bins.
    gFullKanjiDB.records[0].compact.strokeCount = 3;
    const MessageCapture messages;
    buildDatabaseFromSamples(mStats, mFolder.file("none.txt").string());
    EXPECT_TRUE(messages.lines().isEmpty());
    EXPECT_EQ(mStats.bins, 40);
    EXPECT_EQ(std::count(mStats.directionHist.begin(), mStats.directionHist.end(), 0), 100);
    EXPECT_EQ(record(0).compact.strokeCount, 3);
}

TEST_F(SampleDatabaseBuildTest, TheDatabasesAreWrittenOnlyWhenASampleWasRead)
{
    const FullDatabaseFiles files { mFolder.file("kaniData.db").string(),
        mFolder.file("samples.txt").string(), mFolder.file("kanjiData.cdb").string() };
    writeFile(files.compact, "kept");
    writeFile(files.samples, "あ: 1 1;2 2\n");
    // あ is not in the fixture kanjidic, so no record is read; the old compact file must survive
    // and no full file may appear.
    EXPECT_FALSE(loadOrBuildFullDatabase(mStats, files));
    EXPECT_EQ(readFile(files.compact), "kept");
    EXPECT_FALSE(std::filesystem::exists(files.full));

    writeFile(files.samples, "亜: 1 1;50 50\n唖: 5 5;60 60/7 7;8 80\n");
    SampleBuildReport report;
    EXPECT_TRUE(loadOrBuildFullDatabase(mStats, files, &report));
    EXPECT_EQ(report.records, 2);
    // The full file is the image of the whole struct, so its size is exact; the compact file holds
    // a whole number of records.
    EXPECT_EQ(std::filesystem::file_size(files.full), sizeof(FullKanjiDatabase));
    EXPECT_EQ(std::filesystem::file_size(files.compact) % sizeof(CompactKanjiData), 0u);
    EXPECT_EQ(gFullKanjiDB.statistics.strokeHist[1], 1);

    // Next time the image is read, statistics and all.
    SampleStatistics loaded;
    // The 7 bins here and the zeroed database below make sure that the values checked afterwards
    // come from the load and are not left over.
    initSampleStatistics(loaded, 7);
    std::memset(static_cast<void*>(&gFullKanjiDB), 0, sizeof gFullKanjiDB);
    EXPECT_TRUE(loadOrBuildFullDatabase(loaded, files));
    EXPECT_EQ(loaded.strokeHist[1], 1);
    EXPECT_EQ(loaded.bins, 40);
    EXPECT_EQ(record(1).compact.strokeCount, 2);
}

TEST(SampleStatisticsTest, BinsOutsideTheTableBecome100)
{
    SampleStatistics stats;
    stats.lengthHist[3] = 9;
    for (const auto& [asked, used] :
        { std::pair { 40, 40 }, { 0, 0 }, { 100, 100 }, { -1, 100 }, { 101, 100 } }) {
        // Both 0 and 100 are accepted as they are; -1 and 101 lie just outside and become 100. The
        // table is cleared as well, whatever count was asked for.
        initSampleStatistics(stats, asked);
        EXPECT_EQ(stats.bins, used) << asked;
        EXPECT_EQ(stats.lengthHist[3], 0);
    }
}

} // namespace
