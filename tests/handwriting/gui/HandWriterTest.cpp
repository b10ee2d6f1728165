// The pad without handwriting data: pen scripts, the recognition timer, keys, the stored
// drawing, the buttons, the picture and the grapheme machinery.

#include "PadTestSupport.h"

#include "handwriting/StrokeCapture.h"
#include "handwriting/gui/GMatrix.h"
#include "support/TestSupport.h"

#include <functional>
#include <string>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Drives the pad with made-up pen scripts and reads back its strokes, timer state, buttons,
// picture and rectangles. Each PadTest gets a new pad with empty resources and no stored drawing;
// the tests of the stored drawing, the lettering and docking make further pads of their own.
// Points are in pen units, with y running up from the pad's lower edge, and become widget
// positions when an event is sent or a pixel is read. For this pad size the drawing area is (1,
// 21, 198, 198), from which many expected numbers follow. The GMatrix test stands on its own.
constexpr int kWidth = 200;
// Ties the two directions together: pen y is 220 minus the widget row, so row 160 is pen y 60.
constexpr int kHeight = 220;

HwPoint pt(int x, int y)
{
    return { static_cast<int16_t>(x), static_cast<int16_t>(y) };
}

// No handwriting data in the resources, and no stored drawing.
class PadTest : public testing::Test {
protected:
    PadTest()
    {
        pad.resize(kWidth, kHeight);
        pad.show();
    }

    // pad comes last because it loads the stored drawing as it is made; destruction runs in
    // reverse, so it is also gone before the folder and the default that it was made with.
    TempDir resources;
    ResourcesFolderGuard resourcesGuard { resources.path() };
    ScopedDefault lastDrawing { HandWriter::kLastDrawingKey, QVariant() };
    HandWriter pad;
};

struct PenScript {
    std::string name;
    std::vector<PadGesture> gestures;
    int strokes;
    std::function<void(const StrokeContext&)> check;
};

TEST_F(PadTest, PenScriptsGiveTheStrokesOfTheDrawing)
{
    // Steps of at most 4 units: 120 / 4 + 1 gives 31 drag events, so a stored stroke of two points
    // means the 30 points in between were dropped.
    const PadGesture across = line(pt(40, 60), pt(160, 60));
    const PadGesture down = line(pt(100, 40), pt(100, 200));
    const std::vector<PenScript> scripts {
        { "a straight drag keeps its two ends", { across }, 1,
            [](const StrokeContext& d) {
                EXPECT_EQ(strokePoints(d, 0), (std::vector { pt(40, 60), pt(160, 60) }));
            } },
        { "a tap after two strokes is erased at pen-up", { across, down, { pt(120, 120) } }, 2,
            [](const StrokeContext& d) { EXPECT_EQ(d.strokeIndex, 1); } },
        { "a quick touch that slides 1 unit is erased",
            { across, down, { pt(120, 120), pt(121, 121) } }, 2, nullptr },
        { "a small loop is a dot the writer meant, and stays",
            { across, down, { pt(120, 120), pt(123, 120), pt(123, 124), pt(121, 123) } }, 3,
            nullptr },
        { "a tap on an empty pad leaves it empty", { { pt(50, 50) } }, 0, nullptr },
        { "a drag leaving the area adds no point outside it", { line(pt(60, 100), pt(-40, 100)) },
            1,
            [](const StrokeContext& d) {
                for (const HwPoint& p : strokePoints(d, 0)) {
                    EXPECT_GE(p.x, 1);
                    EXPECT_EQ(p.y, 100);
                }
            } },
        { "a drag leaving at once repeats its own start, not the previous stroke's end",
            { across, { pt(3, 150), pt(-10, 150), pt(-20, 150), pt(30, 150), pt(60, 150) } }, 2,
            [](const StrokeContext& d) {
                // Stroke 0 ends at y 60, so a point carried over from it would show here.
                for (const HwPoint& p : strokePoints(d, 1))
                    EXPECT_EQ(p.y, 150);
            } },
    };
    for (const PenScript& script : scripts) {
        SCOPED_TRACE(script.name);
        pad.clear();
        drawGestures(pad, script.gestures);
        EXPECT_EQ(pad.strokeNum(), script.strokes);
        EXPECT_EQ(pad.shownStrokeCount(), script.strokes);
        // A null check converts to an empty std::function, and calling one throws
        // std::bad_function_call.
        if (script.check)
            script.check(pad.drawing());
    }
}

TEST_F(PadTest, AThirtySecondStrokeIsIgnored)
{
    // Rows 30 to 210 in steps of 6, all inside the drawing area (pen y 21 to 219), so no stroke is
    // lost for leaving it.
    for (int s = 0; s < kMaxStrokes; ++s)
        drawGesture(pad, line(pt(20, 30 + 6 * s), pt(180, 30 + 6 * s)));
    ASSERT_EQ(pad.strokeNum(), 31);
    const StrokeContext before = pad.drawing();
    drawGesture(pad, line(pt(60, 40), pt(60, 200)));
    EXPECT_EQ(pad.strokeNum(), 31);
    EXPECT_EQ(pad.drawing().strokeIndex, 30);
    EXPECT_EQ(strokePoints(pad.drawing(), 30), strokePoints(before, 30));
    // After an undo the pad takes strokes again.
    pad.eraseLastStroke();
    // The undo frees slot 30, and the gesture refused before now lands there.
    drawGesture(pad, line(pt(60, 40), pt(60, 200)));
    EXPECT_EQ(strokePoints(pad.drawing(), 30), (std::vector { pt(60, 40), pt(60, 200) }));
}

TEST_F(PadTest, AShiftDragDrawsAlongOneAxis)
{
    // The first move goes 4 in x and 1 in y, so the stroke runs level and each later y is replaced
    // by the start's 100; the second gesture starts with 2 in x and 20 in y and keeps x 150.
    drawGesture(pad,
        { pt(40, 100), pt(44, 101), pt(55, 103), pt(70, 97), pt(90, 104), pt(130, 99),
            pt(131, 102) },
        Qt::ShiftModifier);
    drawGesture(pad, { pt(150, 40), pt(152, 60), pt(149, 120), pt(153, 190) }, Qt::ShiftModifier);
    ASSERT_EQ(pad.strokeNum(), 2);
    for (const HwPoint& p : strokePoints(pad.drawing(), 0))
        EXPECT_EQ(p.y, 100);
    EXPECT_EQ(strokePoints(pad.drawing(), 0).back(), pt(130, 100));
    for (const HwPoint& p : strokePoints(pad.drawing(), 1))
        EXPECT_EQ(p.x, 150);
}

TEST_F(PadTest, RecognitionIsScheduledFromTheThirdStrokeAndTheFindButtonCancelsIt)
{
    drawGesture(pad, line(pt(40, 60), pt(160, 60)));
    drawGesture(pad, line(pt(40, 120), pt(160, 120)));
    EXPECT_FALSE(pad.recognitionPending()) << "two strokes: no automatic run";
    drawGesture(pad, line(pt(100, 40), pt(100, 200)));
    ASSERT_TRUE(pad.recognitionPending());
    sendMouse(pad, QEvent::MouseButtonPress, pt(50, 50));
    EXPECT_TRUE(pad.recognitionPending()) << "a pen-down does not cancel";
    sendMouse(pad, QEvent::MouseButtonRelease, pt(50, 50));
    EXPECT_TRUE(pad.recognitionPending()) << "the pen-up schedules it again";
    pad.findChild<QToolButton*>(QStringLiteral("padButton1"))->click();
    EXPECT_FALSE(pad.recognitionPending());
    // A right-button pen-up never schedules.
    sendMouse(pad, QEvent::MouseButtonPress, pt(30, 30));
    // The press is a left one and only the release names the right button, so the result rests on
    // the pen-up alone. Three strokes have been drawn, so their number is not what holds the run
    // back.
    sendMouse(pad, QEvent::MouseButtonRelease, pt(30, 30), Qt::RightButton);
    EXPECT_FALSE(pad.recognitionPending());
}

TEST_F(PadTest, EditingKeysEraseTheLastStroke)
{
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool erases;
    };
    const std::vector<KeyCase> cases {
        { Qt::Key_Backspace, Qt::NoModifier, true },
        { Qt::Key_Delete, Qt::NoModifier, true },
        { Qt::Key_Escape, Qt::NoModifier, true },
        { Qt::Key_Clear, Qt::KeypadModifier, true },
        { Qt::Key_X, Qt::ControlModifier, true },
        { Qt::Key_X, Qt::NoModifier, false },
        { Qt::Key_Return, Qt::NoModifier, false },
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        pad.clear();
        drawGesture(pad, line(pt(40, 60), pt(160, 60)));
        drawGesture(pad, line(pt(100, 40), pt(100, 200)));
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&pad, &press);
        EXPECT_EQ(pad.strokeNum(), c.erases ? 1 : 2);
    }
    // The pad takes Ctrl+X before the Edit menu's Cut does, and leaves it Ctrl+C.
    QKeyEvent cut(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
    // Qt sends ShortcutOverride before it fires a shortcut. A widget that accepts it gets the key
    // as an ordinary key press instead, here the Ctrl+X that erases the last stroke.
    QApplication::sendEvent(&pad, &cut);
    EXPECT_TRUE(cut.isAccepted());
    QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    copy.ignore();
    QApplication::sendEvent(&pad, &copy);
    EXPECT_FALSE(copy.isAccepted());
}

TEST_F(PadTest, ANewPadShowsTheStoredDrawing)
{
    {
        // Reads as 2 strokes, then 2 points (40, 60) (160, 60), then 2 points (100, 40) (100,
        // 200). The value has to be set before the pad is made.
        const ScopedDefault stored(
            HandWriter::kLastDrawingKey, QByteArray("2 2 40 60 160 60 2 100 40 100 200 "));
        HandWriter restored;
        restored.resize(kWidth, kHeight);
        EXPECT_EQ(restored.strokeNum(), 2);
        EXPECT_EQ(strokePoints(restored.drawing(), 1), (std::vector { pt(100, 40), pt(100, 200) }));
        EXPECT_EQ(restored.findChild<QLabel*>(HandWriter::kStrokeCountLabelName)->text(), "2");
        EXPECT_FALSE(restored.recognitionPending()) << "two strokes: as after a stroke, no run";
    }
    {
        // Three strokes: recognised as after the third stroke.
        const ScopedDefault stored(HandWriter::kLastDrawingKey,
            QByteArray("3 2 40 60 160 60 2 40 120 160 120 2 100 40 100 200 "));
        HandWriter restored;
        EXPECT_EQ(restored.strokeNum(), 3);
        EXPECT_TRUE(restored.recognitionPending());
    }
    // Stored text that does not read leaves an empty pad.
    for (const QByteArray& bad : { QByteArray("x"), QByteArray("40 1 2 ") }) {
        // "x" is no number, and "40 1 2 " claims 40 strokes, more than the 31 a drawing can hold,
        // and ends long before them.
        const ScopedDefault stored(HandWriter::kLastDrawingKey, bad);
        HandWriter restored;
        EXPECT_EQ(restored.strokeNum(), 0) << bad.constData();
    }
}

TEST_F(PadTest, ButtonsSitInTheStripAndActOnTheDrawing)
{
    const std::vector<std::pair<QString, int>> expected {
        { QStringLiteral("erase last stroke"), 30 },
        { QStringLiteral("recognize"), 91 },
        { QStringLiteral("erase all"), 152 },
    };
    std::vector<QToolButton*> buttons;
    for (int slot = 0; slot < 3; ++slot) {
        auto* button = pad.findChild<QToolButton*>(QStringLiteral("padButton%1").arg(slot));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), expected[static_cast<size_t>(slot)].first);
        // For a pad of 200 by 220: the buttons' top row 202 is pen y 18, below the drawing area
        // that starts at 21, and their left edges stand 61 apart.
        EXPECT_EQ(
            button->geometry(), QRect(expected[static_cast<size_t>(slot)].second, 202, 16, 16));
        EXPECT_FALSE(button->icon().isNull());
        buttons.push_back(button);
    }
    auto* label = pad.findChild<QLabel*>(HandWriter::kStrokeCountLabelName);
    drawGesture(pad, line(pt(40, 60), pt(160, 60)));
    drawGesture(pad, line(pt(100, 40), pt(100, 200)));
    EXPECT_EQ(label->text(), "2");
    buttons[0]->click();
    EXPECT_EQ(pad.strokeNum(), 1);
    EXPECT_EQ(label->text(), "1");
    buttons[2]->click();
    EXPECT_EQ(pad.strokeNum(), 0);
    EXPECT_EQ(label->text(), "");
}

TEST_F(PadTest, ThePictureShowsTheInkWhereThePenWent)
{
    auto isWhite = [](QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; };
    const QImage empty = pad.grab().toImage();
    // "Draw Here" near the top of an empty pad.
    int lettering = 0;
    for (int y = 30; y < 100; ++y)
        for (int x = 20; x < 180; ++x)
            lettering += !isWhite(empty.pixel(x, y));
    EXPECT_GT(lettering, 50);

    drawGesture(pad, line(pt(40, 60), pt(160, 60)));
    drawGesture(pad, line(pt(100, 40), pt(100, 200)));
    const QImage drawn = pad.grab().toImage();
    keepGrab(drawn, "handwriter-two-strokes.png");
    // Pen y 60 is widget row 160; the first stroke near black, the current one dark red.
    const QColor first = drawn.pixelColor(60, kHeight - 60);
    EXPECT_LT(first.red(), 90);
    EXPECT_LT(first.green(), 90);
    // Pen y 120 is the middle of the upright stroke, row 100, clear of the level one at pen y 60.
    const QColor current = drawn.pixelColor(100, kHeight - 120);
    EXPECT_GT(current.red(), 120);
    EXPECT_LT(current.green(), 60);
    EXPECT_TRUE(isWhite(drawn.pixel(60, 60)));
}

// "Draw Here" is grey (the guide grid is bluish, the frame darker): its columns on an empty pad.
std::pair<int, int> letteringColumns(const QImage& image)
{
    // The start values cross over, so an image without lettering returns left greater than right,
    // which the caller's ASSERT_LT reports.
    int left = image.width();
    int right = -1;
    for (int y = 1; y < image.height() / 2; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() == c.green() && c.green() == c.blue() && c.red() > 150 && c.red() < 245) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return { left, right };
}

TEST_F(PadTest, DrawHereFitsBetweenTheMarginsOfAnyPad)
{
    // The smallest pad of the main window, a stand-alone pad in a narrow stroke view, a wide one.
    for (const QSize size : { QSize(220, 240), QSize(140, 160), QSize(400, 300) }) {
        SCOPED_TRACE(size.width());
        HandWriter empty;
        empty.resize(size);
        const QImage shot = empty.grab().toImage();
        keepGrab(shot,
            QStringLiteral("handwriter-draw-here-%1.png").arg(size.width()).toUtf8().constData());
        const auto [left, right] = letteringColumns(shot);
        ASSERT_LT(left, right) << "no lettering";
        // The text is clipped to a box 16 in from the drawing area's sides (columns 16 to
        // width - 19): cut lettering reaches those edges, whole lettering keeps clear of them.
        EXPECT_GE(left, 17);
        // For width 220 the box covers columns 16 to 201, so whole lettering stays within 17 to
        // 200.
        EXPECT_LE(right, size.width() - 20);
        // The box itself is off centre by 2 (16 columns free on the left, 18 on the right), which
        // the limit of 3 allows for.
        EXPECT_LE(std::abs(left - (size.width() - 1 - right)), 3) << "centred";
    }
}

TEST_F(PadTest, AddDockFramesOnlyALowPad)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* low = new HandWriter;
    low->resize(180, 150);
    layout->addWidget(low);
    // addDock puts a new frame into the pad's place in the layout and becomes the pad's parent
    // through it. The page owns the frame and so the pad, and nothing is deleted by hand. A tall
    // pad gets null and stays where it is.
    QWidget* frame = low->addDock();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(low->parentWidget(), frame);
    EXPECT_EQ(layout->indexOf(frame), 0);
    EXPECT_EQ(frame->layout()->contentsMargins(), QMargins(4, 4, 4, 4));

    auto* tall = new HandWriter(&page);
    tall->resize(180, 240);
    EXPECT_EQ(tall->addDock(), nullptr);
    EXPECT_EQ(tall->parentWidget(), &page);
}

TEST_F(PadTest, AreasNameTheTargetRectangles)
{
    // Drawing area (1, 21, 198, 198): an eighth 24, a tenth 19; the result is inset by 8.
    struct AreaCase {
        int area;
        QRectF rect;
    };
    // 0.45 of the drawing area's width, 89.1. For area 1 a tenth off each end leaves 198 - 2 * 19
    // = 160 of height, from y 40 to 200, and the inset by 8 makes it (9, 48, 73.1, 144). Area 3
    // gives an empty rectangle, as 255 does.
    const float side = 198 * 0.45f;
    const std::vector<AreaCase> cases {
        { 1, QRectF(1 + 8, 40 + 8, side - 16, 160 - 16) },
        { 2, QRectF(1 + 198 * static_cast<double>(1.0f - 0.45f) + 8, 48, side - 16, 144) },
        { 4, QRectF(25 + 8, 21 + 132 + 8, 150 - 16, 66 - 16) },
        { 8, QRectF(25 + 8, 21 + 8, 150 - 16, 66 - 16) },
        { 255, QRectF() },
        { 3, QRectF() },
    };
    for (const AreaCase& c : cases) {
        const QRectF r = pad.targetRectForArea(c.area);
        EXPECT_NEAR(r.x(), c.rect.x(), 1e-4) << c.area;
        EXPECT_NEAR(r.y(), c.rect.y(), 1e-4) << c.area;
        EXPECT_NEAR(r.width(), c.rect.width(), 1e-4) << c.area;
        EXPECT_NEAR(r.height(), c.rect.height(), 1e-4) << c.area;
        // The call also stores the rectangle for insertGrapheme, and an empty one replaces the
        // last.
        EXPECT_EQ(pad.targetRect(), r);
    }
    // Clicks in the 3 x 3 cells of the whole pad (pen units).
    const std::vector<std::pair<HwPoint, int>> clicks {
        { pt(10, 100), 1 },
        { pt(190, 10), 2 },
        { pt(100, 200), 4 },
        { pt(100, 10), 8 },
        { pt(100, 110), 255 },
        { pt(-5, 300), 1 },
    };
    // The cells are about 67 by 73 units. The side columns decide first: (190, 10) is area 2
    // although it lies in the bottom row, and (-5, 300), outside the pad, still counts as left.
    // clickArea takes widget positions, so pen y 200 is passed as 20.
    for (const auto& [point, area] : clicks)
        EXPECT_EQ(pad.clickArea(QPointF(point.x, kHeight - point.y)), area) << point.x;
}

TEST_F(PadTest, GraphemesNeedATargetAndAKnownNumber)
{
    pad.menuClosed();
    pad.insertGrapheme(205, QPointF());
    EXPECT_EQ(pad.strokeNum(), 0) << "no target rectangle";
    pad.targetRectForArea(1);
    for (const int unknown : { 0, -3, 300 }) {
        pad.insertGrapheme(unknown, QPointF());
        EXPECT_EQ(pad.strokeNum(), 0) << unknown;
    }
    // The placement of a grapheme by its kind, in pen units.
    const QRectF d = pad.drawingRect();
    EXPECT_EQ(pad.rectForGrapheme(300, QPointF(50, 50)), d);
    EXPECT_EQ(pad.rectForGrapheme(68, QPointF()), QRectF(1, 21 + 0.1 * 198, 0.4 * 198, 0.9 * 198));
    EXPECT_EQ(pad.rectForGrapheme(40, QPointF()),
        QRectF(0.2 * 198, 21 + 0.7 * 198, 0.6 * 198, 0.25 * 198));
    EXPECT_EQ(pad.rectForGrapheme(205, QPointF(150, 0)), QRectF(99, 21, 99, 198));
    // A square around the pen on a 16-unit grid, kept inside the area.
    EXPECT_EQ(pad.rectForGrapheme(24, QPointF(100, 100)),
        QRectF(96 - 0.3 * 198, 96 - 0.3 * 198, 0.6 * 198, 0.6 * 198));
    // Half the side is 59.4, so around this pen the square would pass the right edge and go below
    // 0; it is pushed back to x 79.2, where it ends at 198, and to y 0.
    EXPECT_EQ(pad.rectForGrapheme(24, QPointF(190, 5)).topLeft(), QPointF(0.4 * 198, 0));
    // A selection leaves the target empty, so an insertGrapheme after it adds nothing.
    pad.graphemeIsSelected(600);
    EXPECT_TRUE(pad.targetRect().isEmpty());
}

TEST(GMatrix, HoldsTenGraphemesAndDrawsOneLinePerWholeCell)
{
    GMatrix matrix(QRect(0, 0, 135, 127));
    EXPECT_EQ(matrix.width(), 137);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(
            matrix.addGrapheme(GraphemeDescr { static_cast<int16_t>(i + 1), 1, 1, 0, 1, 0 }));
    }
    EXPECT_FALSE(matrix.addGrapheme(GraphemeDescr { 99, 1, 1, 0, 1, 0 }));
    // reset() starts the list over without wiping it: the three new entries overwrite 0 to 2, and
    // an old one behind them stays readable, as entry 9 shows.
    matrix.reset();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(matrix.addGrapheme(GraphemeDescr { 50, 1, 1, 0, 1, 0 }));
    // Entry 9 is the one added tenth before the reset; 10 is outside the list.
    EXPECT_EQ(matrix.getGraphemeAtIndex(9).grID, 10);
    EXPECT_EQ(matrix.getGraphemeAtIndex(0).grID, 50);
    EXPECT_EQ(matrix.getGraphemeAtIndex(10).grID, -1);

    const std::vector<QLineF> lines = GMatrix::gridLines(QRectF(0, 0, 137, 127));
    const auto horizontal = std::count_if(
        lines.begin(), lines.end(), [](const QLineF& l) { return l.y1() == l.y2(); });
    EXPECT_EQ(horizontal, 5);
    EXPECT_EQ(lines.size() - horizontal, 5u);
    // The lines lie on half units, where a line one pixel wide covers a single pixel row; this one
    // runs from 0.5 to 137 - 0.5.
    EXPECT_EQ(lines[2], QLineF(0.5, 25.5, 136.5, 25.5));
}

} // namespace
