// The recogniser window over the Debian kanjidic: stepping through the kanji, its options and
// the segment-database build on its worker thread.

#include "KanjiTestSupport.h"
#include "support/EngineTestSupport.h"

#include "handwriting/imaging/DeveloperSettings.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/SegmentDatabase.h"
#include "handwriting/imaging/gui/ExtraView.h"
#include "handwriting/imaging/gui/HWView.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

class HWViewRealData : public StrokeOrderRealData {
protected:
    void SetUp() override
    {
        StrokeOrderRealData::SetUp();
        if (IsSkipped())
            return;
        gDeveloperSettings = DeveloperViewSettings();
        mView = HWView::createInstance();
        ASSERT_NE(mView, nullptr);
    }
    void TearDown() override
    {
        if (mView)
            delete mView->window();
        gDeveloperSettings = DeveloperViewSettings();
        StrokeOrderRealData::TearDown();
    }

    TemporaryDataFolder mData;
    ImagingOutputCapture mQuiet;
    HWView* mView = nullptr;
};

TEST_F(HWViewRealData, OneWindowStepsThroughTheKanjiAndWraps)
{
    EXPECT_EQ(HWView::createInstance(), mView);
    ASSERT_EQ(mView->views().size(), 6u);
    const int modes[] = { kModeKanjiDraw, kModeFindStrokes, kModeMakeThin, kModeKanjiDraw,
        kModeQuad, kModeRunStrokes };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(mView->views()[i]->mode(), modes[i]) << i;

    const struct {
        const char* step;
        int from;
        int shown;
    } cases[] = { { "next", kLastKanji, 0 }, { "prev", 0, kLastKanji },
        { "setKanji1", 7000, kLastKanji }, { "setKanji1", -5, 0 }, { "next", 41, 42 } };
    for (const auto& c : cases) {
        const std::string step = c.step;
        if (step == "setKanji1") {
            mView->setKanji1(c.from);
        } else {
            mView->setKanji1(c.from);
            step == "next" ? mView->next() : mView->prev();
        }
        EXPECT_EQ(mView->kanjiNum(), c.shown) << c.step << " " << c.from;
    }
    // Stepping hands the kanji to the diagnostic rows.
    EXPECT_EQ(mView->views()[1]->kanji(), 42);
    EXPECT_EQ(mView->views()[5]->kanji(), 42);

    if (const char* folder = std::getenv("YOMIRA_GRAB_FOLDER"))
        mView->window()->grab().save(QStringLiteral("%1/hwview.png").arg(folder));
    mView->kanjiFieldIsChanged(QStringLiteral("x"));
    EXPECT_EQ(mView->kanjiNum(), kLastKanji);
}

TEST_F(HWViewRealData, MarginFontAndDatabaseName)
{
    const struct {
        int margin;
        bool larger;
        int expected;
    } margins[] = { { 5, true, 5 }, { 10, true, 0 }, { 100, false, 100 }, { 99, false, 104 } };
    for (const auto& c : margins) {
        gDeveloperSettings.kvgMargin = c.margin;
        c.larger ? mView->doLarger() : mView->doSmaller();
        EXPECT_EQ(gDeveloperSettings.kvgMargin, c.expected) << c.margin;
    }
    gDeveloperSettings.kvgMargin = 20;

    gDeveloperSettings.hwDraw = true;
    for (int font = 0; font < 4; ++font) {
        gDeveloperSettings.fontNumber = font;
        EXPECT_TRUE(mView->pathToDB().endsWith("/dev/kanjidb-HW.dat")) << font;
    }
    gDeveloperSettings.hwDraw = false;
    gDeveloperSettings.fontNumber = 3;
    mView->changeFont();
    EXPECT_EQ(gDeveloperSettings.fontNumber, 0);
    EXPECT_TRUE(mView->pathToDB().endsWith("/dev/kanjidb-Kaku GP.dat"));
}

TEST_F(HWViewRealData, TheDatabaseOfTheFirstKanjiIsBuiltOnItsThreadAndReadsBack)
{
    gDeveloperSettings.hwDraw = true;
    mView->setKanji1(17);
    QSignalSpy built(mView, &HWView::databaseBuilt);
    ASSERT_TRUE(mView->createDatabase(200));
    EXPECT_FALSE(mView->createDatabase(200)); // one build at a time
    ASSERT_TRUE(built.wait(120000));
    EXPECT_EQ(built.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(mView->kanjiNum(), 17);
    EXPECT_EQ(mView->databaseName(), QStringLiteral("kanjidb-HW"));

    KDL db;
    db.count = 200;
    ASSERT_EQ(readSegmentDatabase(db, mView->pathToDB()), 0);
    int withSegments = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(db.sets[static_cast<size_t>(i)].kanjiNumber, i);
        withSegments += db.sets[static_cast<size_t>(i)].nSegms > 0;
    }
    EXPECT_GT(withSegments, 190);
    db.count = 201;
    EXPECT_EQ(readSegmentDatabase(db, mView->pathToDB()), kSegmentDbShort);
}

} // namespace
