// The stroke analyser over Debian's kanjidic and the handwriting samples the build generated:
// the full database built on a fresh data folder and read back, and a kanji drawn on the pad
// shown beside its record.

#include "PadTestSupport.h"
#include "support/EngineTestSupport.h"

#include "KanjiTestSupport.h"
#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/Recognition.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/gui/StrokeAnanlyzer.h"
#include "kanji/KanjiDict.h"

#include <QImage>

#include <cstring>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

constexpr std::uintmax_t kFullDatabaseSize = 23'505'696;

class StrokeAnanlyzerRealData : public KanjidicRealData {
protected:
    StrokeAnanlyzerRealData()
        : KanjidicRealData({ "handwriting-ja.txt" })
    {
    }
    void TearDown() override
    {
        mView.reset();
        std::memset(static_cast<void*>(&gFullKanjiDB), 0, sizeof gFullKanjiDB);
        gAnalyserInput = KanjiData {};
        gKanjiMap = KanjiMap {};
        gCandidateList = CandidateList {};
        // The loaded database names files of the temporary folder.
        gHandwritingDB = *std::make_unique<CKanjiDataBase>();
        KanjidicRealData::TearDown();
    }

    std::filesystem::path dev(const char* name) const { return mData.path() / "dev" / name; }

    TemporaryDataFolder mData;
    ImagingOutputCapture mOutput;
    std::unique_ptr<StrokeAnanlyzer> mView;
};

TEST_F(StrokeAnanlyzerRealData, BuildsTheFullDatabaseFromTheSamplesOnceAndReadsItNextTime)
{
    mView = std::make_unique<StrokeAnanlyzer>();
    ASSERT_TRUE(std::filesystem::is_regular_file(dev("handwriting-ja.txt")));
    ASSERT_TRUE(std::filesystem::is_regular_file(dev("kaniData.db")));
    EXPECT_EQ(std::filesystem::file_size(dev("kaniData.db")), kFullDatabaseSize);
    const int records = gFullKanjiDB.recordCount;
    EXPECT_EQ(records, mDict->kanjiCount());
    EXPECT_EQ(std::filesystem::file_size(mData.path() / "kanjiData.cdb"),
        static_cast<std::uintmax_t>(records) * kCompactRecordSize);
    // The recogniser reads the data folder's compact database first.
    EXPECT_EQ(gHandwritingDB.kanjiCount(), records);
    const KanjiData built = gFullKanjiDB.records[kFirstAnalysedRecord];
    EXPECT_GT(built.compact.strokeCount, 0);
    const auto written = std::filesystem::last_write_time(dev("kaniData.db"));
    // Then the dumps over the database, on standard output.
    EXPECT_NE(mOutput.text().find("totalStrokes = "), std::string::npos);
    EXPECT_NE(mOutput.text().find("Kanji With feature: "), std::string::npos);

    // Samples that name no kanji would leave every record empty, were they read.
    writeFile(dev("handwriting-ja.txt"), "x: 1 1;2 2\n");
    mView = std::make_unique<StrokeAnanlyzer>();
    EXPECT_EQ(gFullKanjiDB.recordCount, records);
    EXPECT_EQ(std::memcmp(&gFullKanjiDB.records[kFirstAnalysedRecord], &built, sizeof built), 0);
    EXPECT_EQ(std::filesystem::last_write_time(dev("kaniData.db")), written);
    EXPECT_EQ(mView->kanjiNum(), kFirstAnalysedRecord);
}

TEST_F(StrokeAnanlyzerRealData, AKanjiDrawnOnThePadIsShownBesideItsRecord)
{
    mView = std::make_unique<StrokeAnanlyzer>();
    mView->resize(800, 600);
    // Drawn along its own strokes, as the samples were.
    const QString kanji = QStringLiteral("書");
    const int number = kanjiIndexOfString(kanji);
    ASSERT_GE(number, 0);
    ASSERT_GT(loadKanjiMap(gKanjiMap), 0);
    KanjiData strokes;
    ASSERT_TRUE(kanjiMapStrokes(gKanjiMap, number, strokes));
    const KanjiData& record = gFullKanjiDB.records[static_cast<size_t>(number)];
    ASSERT_EQ(record.compact.character, kanji.at(0).unicode());

    HandWriter pad;
    pad.setStandAlone(true);
    pad.resize(kDataPadWidth, kDataPadHeight);
    drawGestures(pad,
        padGesturesOfStrokes(strokesOfPointList(strokes.Entries()), kDataPadWidth, kDataPadHeight));
    pad.search();

    ASSERT_GT(gCandidateList.count, 0);
    EXPECT_EQ(gCandidateList.entries[0].character, kanji.at(0).unicode());
    EXPECT_EQ(mView->kanjiNum(), number);
    EXPECT_EQ(gAnalyserInput.compact.strokeCount, record.compact.strokeCount);

    const QImage shown = mView->grab().toImage();
    keepGrab(shown, "stroke-analyser.png");
    int inkRight = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 400; x < shown.width(); ++x)
            inkRight += shown.pixelColor(x, y).value() < 128 ? 1 : 0;
    }
    EXPECT_GT(inkRight, 0) << "the input beside the record";
}

} // namespace
