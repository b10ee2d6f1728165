// The recogniser window over the Debian kanjidic: stepping through the kanji, its options and
// the segment-database build on the shared pool.

#include "KanjiTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/ReporterThreads.h"

#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/imaging/DeveloperSettings.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/SegmentDatabase.h"
#include "handwriting/imaging/gui/ExtraView.h"
#include "handwriting/imaging/gui/HWView.h"

#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace yomira::test;

// The view belongs to its window, so TearDown frees it by deleting mView->window(). A test that
// closes the window itself must set mView to null, or TearDown would delete it a second time.
class HWViewRealData : public StrokeOrderRealData {
protected:
    void SetUp() override
    {
        // The base SetUp can skip the test, but a skip there returns from the base function alone.
        // Without the check that follows, a view would still be created.
        StrokeOrderRealData::SetUp();
        if (IsSkipped())
            return;
        // The settings are a global that the tests change, so they go back to their defaults
        // before the view is created and again in TearDown.
        gDeveloperSettings = DeveloperViewSettings();
        mView = HWView::createInstance();
        ASSERT_NE(mView, nullptr);
    }
    void TearDown() override
    {
        // Null when SetUp skipped, since TearDown still runs then, and after a test that closed
        // the window.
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
    // The order is that of views(). kModeKanjiDraw stands at positions 0 and 3, so a row is
    // identified by its position and not by its mode.
    const int modes[] = { kModeKanjiDraw, kModeFindStrokes, kModeMakeThin, kModeKanjiDraw,
        kModeQuad, kModeRunStrokes };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(mView->views()[i]->mode(), modes[i]) << i;

    // A step past either end wraps, while setKanji1 clamps: 7000 gives kLastKanji and -5 gives 0.
    // The last case must stay last, because the checks after the loop expect its 42.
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
    // Text that is no number moves the view from 42 to the last kanji.
    mView->kanjiFieldIsChanged(QStringLiteral("x"));
    EXPECT_EQ(mView->kanjiNum(), kLastKanji);
}

TEST_F(HWViewRealData, MarginFontAndDatabaseName)
{
    // The limit is tested before the step, not after it: larger leaves 5 alone but takes 10 to 0,
    // and smaller leaves 100 alone but takes 99 past it to 104.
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

    // With hwDraw on, the file name ignores the font number; with it off, the name comes from the
    // font, as the last check shows.
    gDeveloperSettings.hwDraw = true;
    for (int font = 0; font < 4; ++font) {
        gDeveloperSettings.fontNumber = font;
        EXPECT_TRUE(mView->pathToDB().endsWith("/dev/kanjidb-HW.dat")) << font;
    }
    gDeveloperSettings.hwDraw = false;
    // 3 is the highest of the font numbers tried above, so changeFont wraps to 0.
    gDeveloperSettings.fontNumber = 3;
    mView->changeFont();
    EXPECT_EQ(gDeveloperSettings.fontNumber, 0);
    EXPECT_TRUE(mView->pathToDB().endsWith("/dev/kanjidb-Kaku GP.dat"));
}

TEST_F(HWViewRealData, TheDatabaseOfTheFirstKanjiIsBuiltOnThePoolAndReadsBack)
{
    const auto reporters = std::make_shared<ReporterThreads>();
    // Installed before the build starts, so that the build's progress reports reach the recorder,
    // and in place until the test ends.
    const ProgressFactory::Installed noting(reporters);
    gDeveloperSettings.hwDraw = true;
    mView->setKanji1(17);
    // The spy has to be connected before the build starts, or it could miss the signal.
    QSignalSpy built(mView, &HWView::databaseBuilt);
    ASSERT_TRUE(mView->createDatabase(200));
    EXPECT_FALSE(mView->createDatabase(200)); // one build at a time
    // wait runs the event loop until the signal comes, for at most 120000 ms.
    ASSERT_TRUE(built.wait(120000));
    EXPECT_EQ(built.takeFirst().at(0).toInt(), 0);
    // The build goes through kanji 0 to 199, yet the kanji on show is still the one set before it.
    EXPECT_EQ(mView->kanjiNum(), 17);
    EXPECT_EQ(mView->databaseName(), QStringLiteral("kanjidb-HW"));
    EXPECT_TRUE(reporters->allOnPoolThreads()) << "no thread started for the build";

    KDL db;
    // count is an input to the read: the number of records wanted. The file holds 200, so asking
    // for 201 below gives kSegmentDbShort.
    db.count = 200;
    ASSERT_EQ(readSegmentDatabase(db, mView->pathToDB()), 0);
    int withSegments = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(db.sets[static_cast<size_t>(i)].kanjiNumber, i);
        // The comparison adds 0 or 1. Up to nine of the 200 kanji may have no segments before the
        // check below fails.
        withSegments += db.sets[static_cast<size_t>(i)].nSegms > 0;
    }
    EXPECT_GT(withSegments, 190);
    db.count = 201;
    EXPECT_EQ(readSegmentDatabase(db, mView->pathToDB()), kSegmentDbShort);
}

// Closing the window stops its build at the next kanji: no database is written, and the window
// does not wait for a thousand kanji.
TEST_F(HWViewRealData, ClosingTheWindowCancelsItsBuild)
{
    gDeveloperSettings.hwDraw = true;
    // Taken now because the view that knows the path is gone after the delete.
    const QString path = mView->pathToDB();
    ASSERT_TRUE(mView->createDatabase(1500));
    delete mView->window();
    mView = nullptr;
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(HWViewRealData, AnglesTheDirectionSearchAndThePadsPicture)
{
    // The cases build on one another: "7" replaces the first angle and keeps the other three from
    // the case before, and "x" changes nothing.
    const struct {
        const char* text;
        std::array<float, 4> angles;
    } typed[] = {
        { "1 2.5 -3 4", { 1, 2.5f, -3, 4 } },
        { "7", { 7, 2.5f, -3, 4 } }, // values the text lacks stay
        { "x", { 7, 2.5f, -3, 4 } },
    };
    for (const auto& c : typed) {
        mView->rotateXY(QString::fromLatin1(c.text));
        EXPECT_EQ(mView->directions(), c.angles) << c.text;
    }

    // 三: three near-flat strokes; the angles found show in the angle field.
    gDeveloperSettings.hwDraw = true;
    mView->setKanji(kanjiIndexOfString(QStringLiteral("三")));
    mView->update();
    mView->optimize();
    const std::array<float, 4> found = mView->directions();
    EXPECT_LE(std::abs(found[0]), 6);
    // Twice a multiple of 0.5 is whole: 2.5 gives 5 and passes, 2.3 gives 4.6 and fails. Halves
    // are exact in a float, so comparing for equality works.
    EXPECT_EQ(found[0] * 2, std::round(found[0] * 2)); // half degrees
    const QString text
        = QString::asprintf("%.1f %.1f %.1f %.1f", found[0], found[1], found[2], found[3]);
    // The angle field is not looked up by name; one line edit holding exactly this text, with one
    // decimal per angle, is enough.
    bool shown = false;
    for (const QLineEdit* field : mView->window()->findChildren<QLineEdit*>())
        shown |= field->text() == text;
    EXPECT_TRUE(shown) << text.toStdString();

    // The pad's picture covers the kanji until the kanji changes.
    ASSERT_NE(mView->histView(), nullptr);
    HandWriter* pad = mView->window()->findChild<HandWriter*>();
    ASSERT_NE(pad, nullptr);
    const QRect inner = mView->kvgRect();
    // The share of the pad's marks (grid, placeholder text) in the kanji rectangle that the
    // view shows.
    const QImage padPicture = pad->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // White pixels of the pad are left out, since a white background in both pictures would raise
    // the share without a copy. With 200 marks of which 150 match, the result is 0.75. No marks
    // give 0, which fails the 0.95 check instead of dividing by zero.
    const auto padShare = [&] {
        const QImage shown = mView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int marks = 0;
        int same = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                // The same x and y index both pictures, so the copy has to lie at the view's
                // origin, unscaled.
                const QRgb mark = padPicture.pixel(x, y);
                if (mark == qRgb(255, 255, 255))
                    continue;
                ++marks;
                same += shown.pixel(x, y) == mark;
            }
        }
        return marks ? static_cast<double>(same) / marks : 0.0;
    };
    // Measured before the copy, to show that a high share afterwards comes from copyView and not
    // from the kanji itself.
    const double before = padShare();
    mView->copyView();
    EXPECT_LT(before, 0.5);
    EXPECT_GT(padShare(), 0.95);
    if (const char* folder = std::getenv("YOMIRA_GRAB_FOLDER"))
        mView->grab().save(QStringLiteral("%1/hwview-pad-copy.png").arg(folder));
    mView->next();
    EXPECT_LT(padShare(), 0.5);
}

} // namespace
