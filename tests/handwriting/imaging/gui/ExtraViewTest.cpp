// The diagnostic view: its modes, the bitmap hand-over along a row, zoom and pan.

#include "handwriting/imaging/gui/ExtraView.h"
#include "handwriting/imaging/BitmapDrawing.h"
#include "handwriting/imaging/ImagingOutput.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A view holding a hand-made bitmap: a box and a cross bar, as a kanji part would look.
void giveDrawing(ExtraView& view)
{
    view.resize(280, 280);
    // A view without a kanji number shows plain white, so the drawing needs one to appear. setMode
    // resets the number to -1, so tests that want to see the drawing call setMode first.
    view.setKanji(0);
    Bitmap& bitmap = view.bitmap();
    bitmap.resize(160, 160, kPaper);
    // Four passes make each stroke four pixels thick. The box covers 30 to 130 both ways, its
    // right side columns 127 to 130 and the cross bar rows 78 to 81.
    for (int t = 0; t < 4; ++t) {
        drawLine(bitmap, 30, 30 + t, 130, 30 + t, kInk);
        drawLine(bitmap, 30, 127 + t, 130, 127 + t, kInk);
        drawLine(bitmap, 30 + t, 30, 30 + t, 130, kInk);
        drawLine(bitmap, 127 + t, 30, 127 + t, 130, kInk);
        drawLine(bitmap, 30, 78 + t, 130, 78 + t, kInk);
    }
}

TEST(ExtraView, ModeNames)
{
    // Some real modes have an empty name, just like the unknown number 77, so an empty name does
    // not prove that a mode is invalid.
    const struct {
        int mode;
        const char* name;
    } cases[] = { { kModeBitmap, "BITMAP" }, { kModeEndings, "Bbob-Endings" },
        { kModeContourLayers, "" }, { kModeNodes, "" }, { kModeStrokesUnmerged, "" },
        { kModeRunStrokes, "HV_segments" }, { kModeContoursList, "CV_DRAW_i" },
        { kModeContoursTwoLevels, "CV_DRAW" }, { kModeKanjiDraw, "KANJI_DRAW" },
        { kModeContourBends, "" }, { kModeRowEnds, "" }, { 77, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(ExtraView::modeName(c.mode), QString::fromLatin1(c.name)) << c.mode;
}

TEST(ExtraView, SetModeForgetsTheKanjiSoTheViewShowsWhite)
{
    ExtraView view;
    giveDrawing(view);
    // Comes after giveDrawing on purpose, the reverse of the other tests, so that the kanji number
    // is lost while the bitmap is there.
    view.setMode(kModeBitmap);
    EXPECT_EQ(view.kanji(), -1);
    const QImage shown = view.grab().toImage();
    for (const QPoint p : { QPoint(5, 5), QPoint(140, 140), QPoint(275, 275) })
        EXPECT_EQ(shown.pixel(p), qRgb(255, 255, 255));
}

TEST(ExtraView, HandOverReachesOnlyTheRestOfTheRow)
{
    ExtraView first, second, third, otherRow;
    for (ExtraView* view : { &first, &second, &third, &otherRow })
        view->resize(280, 280);
    // Only these two are peers of first. The fourth view has the same size but is not in the list,
    // so it must stay at kanji -1 with an empty bitmap.
    first.setRowPeers({ &second, &third });
    first.setMode(kModeBitmap);
    giveDrawing(first);
    // Replaces the 0 from giveDrawing, so the peers can have 42 only from the hand-over.
    first.setKanji(42);
    first.exportBitmap();
    for (ExtraView* peer : { &second, &third }) {
        EXPECT_EQ(peer->kanji(), 42);
        EXPECT_EQ(peer->bitmap().width(), first.bitmap().width());
        // (31, 31) lies in the top left corner of the box, where both strokes are four pixels
        // thick.
        EXPECT_EQ(peer->bitmap().getPixel(31, 31), kInk);
    }
    EXPECT_EQ(otherRow.kanji(), -1);
    EXPECT_EQ(otherRow.bitmap().width(), 0);
}

TEST(ExtraView, ClickTogglesZoomAndDraggingWithoutZoomChangesNothing)
{
    ExtraView view;
    giveDrawing(view);
    view.show();
    QTest::mouseMove(&view, QPoint(100, 100));
    // Built by hand because QTest::mouseMove has no argument for a held button. A move names no
    // button as its cause and lists the left one as held down.
    QMouseEvent drag(QEvent::MouseMove, QPointF(180, 60), QPointF(180, 60), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drag);
    EXPECT_FALSE(view.isZoomed());
    EXPECT_EQ(view.centre(), CvPoint(0, 0));

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_TRUE(view.isZoomed());
    // The centre is measured from the middle of the 280 pixel view, with y pointing up: 200 - 140
    // = 60 and 140 - 100 = 40.
    EXPECT_EQ(view.centre(), CvPoint(60, 40));
    QMouseEvent pan(QEvent::MouseMove, QPointF(240, 60), QPointF(240, 60), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &pan);
    // The mouse went 40 to the right and 40 up, and the centre moves a quarter of that the other
    // way: 60 - 10 = 50 and 40 - 10 = 30.
    EXPECT_EQ(view.centre(), CvPoint(50, 30));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(view.isZoomed());
}

TEST(ExtraView, AnalysisModesReportWhatTheyFound)
{
    ImagingOutputCapture quiet;
    // A null QChar in the last column means that the final character of the text is not checked.
    const struct {
        int mode;
        const char* prefix;
        QChar last;
    } cases[] = {
        { kModeContoursList, "Strokes=", u'I' },
        { kModeContoursTwoLevels, "Strokes=", u'A' },
        { kModeContoursExternal, "Strokes=", u'E' },
        { kModeRunStrokes, "Strokes=", QChar() },
        { kModeEndings, "pts=", QChar() },
        { kModeFindContour, "Strokes=", QChar() },
    };
    for (const auto& c : cases) {
        ExtraView view;
        view.setMode(c.mode);
        giveDrawing(view);
        // Painting is what runs the analysis here, so lastText is read only after the grab.
        view.grab();
        EXPECT_TRUE(view.lastText().startsWith(QLatin1String(c.prefix))) << c.mode;
        if (!c.last.isNull()) {
            EXPECT_EQ(view.lastText().back(), c.last) << c.mode;
        }
    }
    // Modes without a text of their own still draw without failing.
    for (int mode : { kModeBitmap, kModeContourLayers, kModeNodes, kModeQuad, kModeMakeThin,
             kModeContourBends, kModeStrokesUnmerged, kModeFindStrokes, kModeRowEnds }) {
        ExtraView view;
        view.setMode(mode);
        giveDrawing(view);
        EXPECT_FALSE(view.grab().isNull()) << mode;
    }
}

TEST(ExtraView, RowEndsShowTheRightEdgeOfTheFirstRuns)
{
    ExtraView view;
    view.setMode(kModeRowEnds);
    giveDrawing(view);
    const QImage shown = view.grab().toImage();
    // Bitmap pixel (0, 0) is drawn at the top left of this rectangle, so its corner is added when
    // the loop looks up a pixel of the grabbed view.
    const QRect inner = view.kvgRect();
    // The left side's row ends are drawn, nothing right of the box.
    int marked = 0;
    int farRight = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Grey is the grid; the sampled points have colours.
            const QRgb pixel = shown.pixel(inner.left() + x, inner.top() + y);
            const bool mark = qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
            marked += mark;
            // The box ends at column 130, which leaves ten columns of room for the size of a drawn
            // mark.
            farRight += mark && x > 140;
        }
    }
    // The left side is 101 rows high, so even a mark in every second row would give about this
    // many.
    EXPECT_GT(marked, 50);
    EXPECT_EQ(farRight, 0);
}

} // namespace
