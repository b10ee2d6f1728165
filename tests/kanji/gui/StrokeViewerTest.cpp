// The stroke-colour window over a handful of kanji drawn as parallel bars: the catalogue's
// order, a whole pass (learning, tracing, saving, and a timer that stops after the last kanji),
// the page files it reads and keeps, a refused cell, the animation stages and the window's look.

#include "ViewTestSupport.h"

#include "kanji/BitMatrix.h"
#include "kanji/gui/KanjiButton.h"
#include "kanji/gui/StrokeViewer.h"
#include "support/EngineTestSupport.h"

#include <QTest>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Stroke k is a bar across the cell at y = 12 + 12 k (KanjiVG units).
std::vector<StrokePolyline> bars(int strokes, double shift = 0)
{
    // Three strokes give bars at y 12, 24 and 36, each from x 15 to 90. The shift moves them
    // sideways only, and a count of 0 gives an empty list.
    std::vector<StrokePolyline> drawn;
    for (int k = 0; k < strokes; ++k)
        drawn.push_back({ { 15 + shift, 12.0 + 12 * k }, { 90 + shift, 12.0 + 12 * k } });
    return drawn;
}

// The kanji 丁 is listed with 0 strokes so that the catalogue has one to leave out. The two kanji
// with one stroke test how a tie is ordered.
const std::map<char16_t, int> kStrokes { { u'三', 3 }, { u'一', 1 }, { u'丁', 0 }, { u'二', 2 },
    { u'乙', 1 } };

// A kanji missing from the map and one listed with 0 strokes both give an empty list, so the
// viewer cannot tell them apart.
std::vector<StrokePolyline> fixtureStrokes(char16_t kanji)
{
    const auto found = kStrokes.find(kanji);
    return found == kStrokes.end() ? std::vector<StrokePolyline> {} : bars(found->second);
}

// The number of traced strokes, counted by the end marker that closes each one. The cast is needed
// because QByteArray holds char, and the comparison has to be made in that type.
int strokeEnds(const QByteArray& outlines)
{
    return static_cast<int>(std::ranges::count(outlines, static_cast<char>(BitMatrix::kStrokeEnd)));
}

class StrokeViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The kanji are passed out of stroke order on purpose, so that the sorting has something
        // to do. The same function serves the catalogue and the page drawing, which keeps the two
        // in agreement.
        viewer.setPages(pages(),
            strokeCatalog({ u'三', u'一', u'丁', u'二', u'乙' }, fixtureStrokes), fixtureStrokes);
    }
    QString pages() const { return QString::fromStdString(data.file("pages").string()); }

    // Declared before the viewer, so the folder is still there while the viewer is being
    // destroyed.
    const TemporaryDataFolder data;
    StrokeViewer viewer;
};

TEST(StrokeCatalogTest, DataLinesGiveAStrokePerPathAndNothingWhenMalformed)
{
    // One bad path voids the whole line: in the fourth case the first path is sound, but the curve
    // after it has two of its six numbers, and the result is 0 strokes rather than 1. The
    // positions after the X add no strokes.
    const struct {
        const char* line;
        size_t strokes;
        QPointF lastStart;
    } cases[] = {
        { "4e00:M11,54.25L96.6,49.5", 1, { 11, 54.25 } },
        { "4e8c:M10,20L30,20/M10,40c5,0,10,0,20,0X5,20;5,40", 2, { 10, 40 } },
        { "4e00 M11,54.25L96.6,49.5", 0, {} }, // no ':'
        { "4e8c:M10,20L30,20/M10,40c5,0", 0, {} }, // a curve cut short
        { "4e00:", 0, {} },
    };
    for (const auto& c : cases) {
        const auto strokes = kvgLineStrokes(c.line);
        ASSERT_EQ(strokes.size(), c.strokes) << c.line;
        // The malformed cases end here, since back() on an empty vector is undefined.
        if (!strokes.empty()) {
            EXPECT_EQ(strokes.back().front(), c.lastStart) << c.line;
            // Curves become polylines with a number of points this test leaves open; two is the
            // least that makes a stroke.
            EXPECT_GE(strokes.back().size(), 2u) << c.line;
        }
    }
}

TEST_F(StrokeViewerTest, TheCatalogueGoesByStrokeCountAndLeavesOutKanjiWithoutStrokes)
{
    // The stroke counts run 1, 1, 2, 3. The tie puts 一 before 乙, which is both the order passed in
    // and the order of their codes.
    EXPECT_EQ(viewer.catalog(), QStringLiteral("一乙二三"));
    EXPECT_TRUE(viewer.isActive());
    EXPECT_EQ(viewer.kanjiCode(), u'一');
    // A kanji outside the catalogue does not leave the previous one selected: the index becomes
    // -1, and processCurrent then has no result to give.
    EXPECT_FALSE(viewer.setUniCode(u'丁'));
    EXPECT_EQ(viewer.kanjiIndex(), -1);
    EXPECT_FALSE(viewer.processCurrent().has_value());

    viewer.setPages(pages(), {}, fixtureStrokes);
    viewer.processAll();
    EXPECT_FALSE(viewer.isProcessing()) << "an empty catalogue starts nothing";
}

TEST_F(StrokeViewerTest, AWholePassLearnsTracesSavesAndThenStopsItsTimer)
{
    QString message;
    EXPECT_FALSE(viewer.saveDict(&message)) << "nothing traced yet";
    EXPECT_FALSE(std::filesystem::exists(strokesFileToWrite()));

    // Only starts the pass; the kanji are worked through from a timer, so the test has to run the
    // event loop until isProcessing turns false.
    viewer.processAll();
    EXPECT_TRUE(viewer.isProcessing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isProcessing(); }, 5000));
    EXPECT_EQ(viewer.doAllCount(), -1);
    // A timer left running would start the pass again from the first kanji.
    QTest::qWait(60);
    EXPECT_FALSE(viewer.isProcessing());
    EXPECT_EQ(viewer.doAllCount(), -1);

    const StrokeOutlineData& traced = viewer.strokeData();
    // Colours are shared between kanji: the first stroke has the same one everywhere, so the
    // longest kanji, with three strokes, sets the total.
    EXPECT_EQ(traced.colorList.size(), 3u);
    ASSERT_EQ(traced.strokeDict.size(), 4);
    for (const QChar kanji : viewer.catalog())
        EXPECT_EQ(strokeEnds(traced.strokeDict.value(kanji)), kStrokes.at(kanji.unicode()))
            << int(kanji.unicode());

    // Nobody calls saveDict after the pass, so a file that reads back equal shows that the pass
    // saved by itself.
    const auto saved = readStrokesFile(strokesFileToWrite());
    ASSERT_TRUE(saved) << "saved after the last kanji";
    EXPECT_EQ(saved->colorList, traced.colorList);
    EXPECT_EQ(saved->strokeDict, traced.strokeDict);
    EXPECT_TRUE(std::filesystem::exists(data.file("pages/IER001.png")));
}

TEST_F(StrokeViewerTest, PageFilesAreNamedByPositionReadWhenThereAndNeverWrittenOver)
{
    QString catalog;
    for (char16_t k = 0x4E00; k < 0x4E00 + 936; ++k)
        catalog.append(QChar(k));
    // Page 1 as a file of its own: its first cell's bar lies lower than the strokes say.
    std::filesystem::create_directories(data.file("pages"));
    // The bar lies at y 60, whereas the stroke function below would put it at 12. The traced
    // outline therefore tells whether the page came from the file or was drawn anew.
    const QImage own = drawStrokePage({ { { { 15, 60 }, { 90, 60 } } } });
    ASSERT_TRUE(own.save(pages() + "/IER001.png"));
    viewer.setPages(pages(), catalog, [](char16_t) { return bars(1); });
    // A page holds 24 kanji, so positions 0 to 23 are on page 1 and 24 begins page 2. Positions
    // 888 to 911 are on page 38, but the next page is named 041: the file numbers skip 39 and 40.
    const struct {
        int position;
        const char* file;
    } cases[]
        = { { 0, "IER001.png" }, { 23, "IER001.png" }, { 24, "IER002.png" }, { 888, "IER038.png" },
              { 911, "IER038.png" }, { 912, "IER041.png" }, { 935, "IER041.png" } };
    for (const auto& c : cases)
        EXPECT_EQ(viewer.pathToGIF(catalog[c.position].unicode()), pages() + "/" + c.file)
            << c.position;
    // The catalogue ends at U+51A7 and 木 is U+6728, so it has no page and its path is empty.
    EXPECT_EQ(viewer.pathToGIF(u'木'), QString());

    // The expected outline is traced straight from cell 0 of the image saved above. A viewer that
    // ignored the file would trace a bar at another height and fail the comparison.
    StrokeOutlineBuilder expected;
    expected.feed(QStringLiteral("一"), strokeCell(own, 0));
    ASSERT_TRUE(viewer.setUniCode(0x4E00));
    EXPECT_EQ(viewer.processCurrent(), StrokeLearning::LearntColor);
    EXPECT_EQ(viewer.strokeData().strokeDict.value(QStringLiteral("一")),
        expected.data().strokeDict.value(QStringLiteral("一")));

    // A damaged page is drawn again for the pass but stays as it was.
    const auto damaged = data.write("pages/IER002.png", "\x89PNG not really");
    ASSERT_TRUE(viewer.setUniCode(0x4E00 + 24));
    // Position 24 is the first cell of page 2. Its single bar has the colour learnt from the first
    // kanji, so the result is Process and not LearntColor.
    EXPECT_EQ(viewer.processCurrent(), StrokeLearning::Process);
    EXPECT_EQ(strokeEnds(viewer.strokeData().strokeDict.value(QChar(0x4E00 + 24))), 1);
    EXPECT_EQ(readFile(damaged), "\x89PNG not really");
    // A missing page is drawn and kept.
    ASSERT_TRUE(viewer.setUniCode(0x4E00 + 912));
    // No processCurrent is needed for this: selecting a kanji already loads its page, and drawing
    // a missing page also saves it.
    EXPECT_TRUE(std::filesystem::exists(data.file("pages/IER041.png")));
}

TEST_F(StrokeViewerTest, ACellWithTooManyNewColoursIsRefusedAndChangesNothing)
{
    // A cell may bring one new colour at most, because only then is it clear which stroke the
    // colour belongs to. With nothing learnt, 三 brings three, and it must be refused before
    // anything is stored.
    ASSERT_TRUE(viewer.setUniCode(u'三'));
    EXPECT_EQ(viewer.processCurrent(), StrokeLearning::Refused);
    EXPECT_TRUE(viewer.strokeData().colorList.empty());
    EXPECT_TRUE(viewer.strokeData().strokeDict.isEmpty());
    EXPECT_TRUE(viewer.statusText().contains("refused")) << viewer.statusText().toStdString();

    ASSERT_TRUE(viewer.setUniCode(u'一'));
    EXPECT_EQ(viewer.processCurrent(), StrokeLearning::LearntColor);
    EXPECT_EQ(viewer.strokeData().colorList.size(), 1u);
    // One colour is known now, so 三 still brings two. It has to wait for 二, which is why the
    // catalogue goes by stroke count.
    ASSERT_TRUE(viewer.setUniCode(u'三'));
    EXPECT_EQ(viewer.processCurrent(), StrokeLearning::Refused) << "two colours more than known";
}

TEST_F(StrokeViewerTest, TheAnimationStepsThroughTheColoursAndStops)
{
    viewer.startAnimate();
    EXPECT_EQ(viewer.drawingStage(), StrokeViewer::kIdle) << "no colours yet";
    // Going in catalogue order teaches the colours one at a time, so all three are known before
    // the animation starts.
    for (const QChar kanji : viewer.catalog()) {
        viewer.setUniCode(kanji.unicode());
        viewer.processCurrent();
    }
    viewer.startAnimate();
    EXPECT_EQ(viewer.drawingStage(), StrokeViewer::kStarted);
    std::vector<int> stages;
    // The ticks are made by hand, so no timer has to run. Three colours give the stages 0 to 3,
    // and the fifth tick returns to idle.
    for (int tick = 0; tick < 5; ++tick) {
        viewer.updateTimerExpired();
        stages.push_back(viewer.drawingStage());
    }
    EXPECT_EQ(stages, (std::vector<int> { 0, 1, 2, 3, StrokeViewer::kIdle }));
}

TEST_F(StrokeViewerTest, TheWindowShowsThePageThePaletteAndTheTracedKanji)
{
    viewer.processAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isProcessing(); }, 5000));
    viewer.setUniCode(u'三');
    viewer.resize(viewer.sizeHint());
    const QImage grab = viewer.grab().toImage();
    keepGrab(grab, "strokeViewer.png");

    // The traced bars in their learnt colours, and the preview button has the kanji.
    const StrokeColorList& colors = viewer.strokeData().colorList;
    std::vector<int> found(colors.size());
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            // The mask drops the alpha byte, since the learnt colours are stored as plain RGB.
            // Pixels blended at an edge match no colour and are not counted.
            const auto at = std::ranges::find(colors, grab.pixel(x, y) & 0xFFFFFF);
            if (at != colors.end())
                ++found[static_cast<size_t>(at - colors.begin())];
        }
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_GT(found[i], 200) << "colour " << i;
    const auto* preview = viewer.findChild<KanjiButton*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), QStringLiteral("三"));
    EXPECT_TRUE(preview->hasOutlines());

    QImage palette = viewer.strokePalette();
    // The swatches are 10 pixels apart: colour i is probed at x 1 + 10 i + 4, which gives 5 for
    // the first and 25 for the third.
    EXPECT_EQ(palette.pixel(1 + 4, 7) & 0xFFFFFF, colors[0]);
    EXPECT_EQ(palette.pixel(21 + 4, 7) & 0xFFFFFF, colors[2]);
}

} // namespace
