// The animated kanji button: the colours of its strokes at each stage, what clicks and
// animate do to a running animation, the order of the strokes, placement in small
// frames, the zoom colour preference and kanji without outlines.

#include "ViewTestSupport.h"

#include "kanji/gui/KanjiButton.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The button is fed synthetic stroke outlines, plain bars whose positions are known, and the
// colour at the middle of each bar is read back from a grab of the widget. A fixture builds the
// button with its text, its stroke data and a square size; the tests then move the animation on by
// calling updateTimerExpired themselves, so no real timer is waited for. Each grab paints the
// button afresh, so it shows the stage and the zoom colour of that moment. Grey is a stroke still
// to come, red the current one, and the dark red a finished or idle one.
const QColor kGrey(204, 204, 204);
const QColor kRed(230, 0, 0);
const QColor kMain(153, 0, 0);

// Stroke i is a 6 x 10 bar at x = 2 + 10 i, y = 40.
int strokeX(int stroke)
{
    // Bars are 6 wide and start 10 apart, so 4 blank columns separate neighbours: stroke 0 covers
    // x 2 to 8, stroke 1 x 12 to 18.
    return 2 + 10 * stroke;
}

// Joins one nine-byte outline per stroke: four corner pairs, starting at the top right and going
// by the bottom to the top left, then the byte 250. For the nineteenth bar x is 182 and x + 6 is
// 188, so coordinates still fit a byte and stay below 250.
QByteArray bars(int strokes)
{
    QByteArray data;
    for (int i = 0; i < strokes; ++i) {
        const auto x = static_cast<char>(strokeX(i));
        const char outline[] = { static_cast<char>(x + 6), 40, static_cast<char>(x + 6), 50, x, 50,
            x, 40, char(250) };
        // The length is passed because the array has no terminating zero.
        data.append(outline, sizeof outline);
    }
    return data;
}

// The number of colours matters here, not their value: it can end the animation early, while
// 0x102030 is none of the colours the tests look for.
std::shared_ptr<const StrokeOutlineData> strokeData(const QString& kanji, int strokes, int colors)
{
    auto data = std::make_shared<StrokeOutlineData>();
    data->colorList.assign(static_cast<size_t>(colors), 0x102030);
    data->strokeDict.insert(kanji, bars(strokes));
    return data;
}

// The colour in the middle of each stroke as the button paints now.
std::vector<QColor> strokeColors(KanjiButton& button, int strokes)
{
    const QImage image = button.grab().toImage();
    // The glyph box is centred, so a bar's place depends on the button's size. One offset, taken
    // from the width, serves both axes, which holds only while the button is square. At 300 pixels
    // with a box of 96 it is 102.
    const int offset = (button.width() - KanjiButton::kGlyphBox) / 2;
    std::vector<QColor> colors;
    for (int i = 0; i < strokes; ++i)
        colors.push_back(image.pixelColor(offset + strokeX(i) + 3, offset + 45));
    return colors;
}

struct Fixture {
    explicit Fixture(const QString& kanji, int strokes, int colors)
    {
        button.setText(kanji);
        button.setStrokeData(strokeData(kanji, strokes, colors));
        // This is the size of the glyph box, so the offset is 0 and bar coordinates are widget
        // coordinates.
        button.resize(96, 96);
    }
    KanjiButton button;
};

TEST(KanjiButtonTest, StrokesTurnRedOneAfterAnotherThenTheZoomColour)
{
    Fixture f(QStringLiteral("木"), 3, 5);
    EXPECT_EQ(strokeColors(f.button, 3), (std::vector { kMain, kMain, kMain }));
    // Nothing between the box's corner and the later strokes' first corners.
    const QImage idle = f.button.grab().toImage();
    // For stroke 1 the probe is (8, 20), about halfway from (0, 0) to the bar's top edge at y 40;
    // for stroke 2 it is (13, 20). Column 90 is right of the bars and serves as the background.
    for (int stroke : { 1, 2 })
        EXPECT_EQ(qGray(idle.pixel(strokeX(stroke) / 2 + 2, 20)), qGray(idle.pixel(90, 20)))
            << stroke;
    f.button.animate(0.25);
    EXPECT_EQ(f.button.updatePeriod(), 0.25);
    const std::vector<std::vector<QColor>> frames {
        { kGrey, kGrey, kGrey },
        { kRed, kGrey, kGrey },
        { kMain, kRed, kGrey },
        { kMain, kMain, kRed },
        { kMain, kMain, kMain },
    };
    // Each frame is compared before the timer call, so frame 0 is the started state with no stroke
    // lit. The fourth call already makes the button idle, and the fifth must leave it so.
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        EXPECT_EQ(strokeColors(f.button, 3), frames[frame]) << "frame " << frame;
        f.button.updateTimerExpired();
    }
    EXPECT_EQ(f.button.drawingStage(), KanjiButton::kIdle);
    EXPECT_FALSE(f.button.isAnimating());
}

// A click starts an idle button with a period of 1.0 but leaves a running one at its stage,
// whereas animate goes back to kStarted in either case.
TEST(KanjiButtonTest, AClickDoesNotRestartARunningAnimationButAnimateDoes)
{
    Fixture f(QStringLiteral("木"), 3, 5);
    f.button.click();
    EXPECT_EQ(f.button.drawingStage(), KanjiButton::kStarted);
    EXPECT_EQ(f.button.updatePeriod(), 1.0);
    f.button.updateTimerExpired();
    f.button.click();
    EXPECT_EQ(f.button.drawingStage(), 0);

    f.button.animate(0.5);
    EXPECT_EQ(f.button.drawingStage(), KanjiButton::kStarted);
    EXPECT_TRUE(f.button.isAnimating());
    f.button.updateTimerExpired();
    EXPECT_EQ(f.button.drawingStage(), 0);
}

TEST(KanjiButtonTest, TheStageNeverPassesTheColourCount)
{
    // With 4 strokes and 2 colours the last stage is 2, so the fourth bar is still grey when the
    // next call ends the animation.
    Fixture f(QStringLiteral("木"), 4, 2);
    f.button.animate(1.0);
    for (int stage : { 0, 1, 2 }) {
        f.button.updateTimerExpired();
        EXPECT_EQ(f.button.drawingStage(), stage);
    }
    EXPECT_EQ(strokeColors(f.button, 4), (std::vector { kMain, kMain, kRed, kGrey }));
    f.button.updateTimerExpired();
    EXPECT_EQ(f.button.drawingStage(), KanjiButton::kIdle);
    EXPECT_EQ(strokeColors(f.button, 4), (std::vector { kMain, kMain, kMain, kMain }));
}

TEST(KanjiButtonTest, EveryKanjiLightsItsStrokesInTheOrderOfTheirOutlines)
{
    // 離 and 秘 among them: their outlines come in KanjiVG's order, which the button keeps.
    for (const auto& [kanji, strokes] : { std::pair { QString(QChar(0x96E2)), 19 },
             std::pair { QString(QChar(0x79D8)), 10 }, std::pair { QStringLiteral("木"), 4 } }) {
        // Twenty colours exceed the largest stroke count, so here the strokes alone decide where
        // the animation ends.
        Fixture f(kanji, strokes, 20);
        f.button.resize(300, 300); // room for nineteen bars
        f.button.animate(1.0);
        for (int stage = 0; stage < strokes; ++stage) {
            f.button.updateTimerExpired();
            ASSERT_EQ(f.button.drawingStage(), stage) << kanji.toStdString();
            std::vector<QColor> expected(static_cast<size_t>(strokes), kGrey);
            // At stage 2 the first two entries become the main colour and entry 2 red; at stage 0
            // nothing is filled.
            std::fill_n(expected.begin(), stage, kMain);
            expected[static_cast<size_t>(stage)] = kRed;
            EXPECT_EQ(strokeColors(f.button, strokes), expected)
                << kanji.toStdString() << " stage " << stage;
        }
        f.button.updateTimerExpired();
        EXPECT_EQ(strokeColors(f.button, strokes),
            std::vector<QColor>(static_cast<size_t>(strokes), kMain))
            << kanji.toStdString();
    }
}

TEST(KanjiButtonTest, ASmallFrameDrawsTheGlyphBoxCentred)
{
    Fixture f(QStringLiteral("木"), 3, 5);
    f.button.resize(64, 64);
    // Offsets of -16: the first bar falls outside, the third lies 6 pixels in.
    const QImage image = f.button.grab().toImage();
    // The third bar's middle, (25, 45), moves to (9, 29). The next check finds the unshifted place
    // free of the stroke colour.
    EXPECT_EQ(image.pixelColor(strokeX(2) + 3 - 16, 45 - 16), kMain);
    EXPECT_NE(image.pixelColor(strokeX(2) + 3, 45), kMain);
}

TEST(KanjiButtonTest, AChangedZoomColourShowsAtTheNextPaint)
{
    Fixture f(QStringLiteral("木"), 1, 5);
    EXPECT_EQ(strokeColors(f.button, 1)[0], kMain);
    // Four hex digits per channel make this full blue. No setter is called on the button, so the
    // second grab must pick the preference up by itself.
    const ScopedDefault zoom(QStringLiteral("kanji:zoomColor"), QStringLiteral("#00000000FFFF"));
    EXPECT_EQ(strokeColors(f.button, 1)[0], QColor(0, 0, 255));
}

TEST(KanjiButtonTest, AKanjiWithoutOutlinesIsAPlainButton)
{
    Fixture f(QStringLiteral("林"), 1, 5);
    // Replaces the fixture's data with outlines for another kanji, so the button's own text has no
    // entry.
    f.button.setStrokeData(strokeData(QStringLiteral("木"), 1, 5));
    EXPECT_FALSE(f.button.hasOutlines());
    const QImage plain = f.button.grab().toImage();
    EXPECT_NE(plain.pixelColor(strokeX(0) + 3, 45), kMain);
    f.button.animate(1.0);
    EXPECT_EQ(f.button.drawingStage(), KanjiButton::kIdle);

    f.button.setText({});
    // Clearing the text changes the picture, which shows that the kanji was painted even without
    // outlines.
    EXPECT_NE(f.button.grab().toImage(), plain);
}

} // namespace
