// The diagnostic views over real kanji: the font and KanjiVG drawings give ink the row's
// analysing views take up.

#include "KanjiTestSupport.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/gui/ExtraView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Takes real kanji through a row of diagnostic views: one view draws the character, exports its
// bitmap to its peers, and these analyse it when they are painted. The fixture adds only a suite
// name to StrokeOrderRealData. Success is judged by the amount of ink and by whether a text was
// reported, not by exact pixels, so the tests do not depend on the outlines of a font.
class ExtraViewRealData : public StrokeOrderRealData { };

// Counts exact kInk values only; grey or label values add nothing.
int inkCount(const Bitmap& bitmap)
{
    int ink = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            ink += bitmap.getPixel(x, y) == kInk;
    }
    return ink;
}

TEST_F(ExtraViewRealData, FontAndKanjiVgDrawingsReachTheAnalysingViews)
{
    ImagingOutputCapture quiet;
    for (int font : { 0, 3, -1 }) {
        QWidget row;
        row.resize(870, 290);
        ExtraView drawing(&row), strokes(&row), thin(&row);
        const int modes[] = { kModeKanjiDraw, kModeFindStrokes, kModeMakeThin };
        ExtraView* views[] = { &drawing, &strokes, &thin };
        for (int i = 0; i < 3; ++i) {
            // Three views of 280 with steps of 290 end at 10 + 580 + 280 = 870, the width of the
            // row.
            views[i]->setGeometry(10 + 290 * i, 5, 280, 280);
            views[i]->setMode(modes[i]);
        }
        drawing.setRowPeers({ &strokes, &thin });
        drawing.drawKanji(0, font);
        EXPECT_GT(inkCount(drawing.bitmap()), 100) << font;
        // Has to follow drawKanji, since it passes on the bitmap that the drawing left.
        drawing.exportBitmap();
        EXPECT_EQ(strokes.kanji(), 0);
        EXPECT_GT(inkCount(thin.bitmap()), 100) << font;
        // Grabbing the row paints its child views too, which is why the text is checked only after
        // it.
        const QImage shown = row.grab().toImage();
        // Pictures are saved only if the environment variable is set, one for each font number.
        if (const char* folder = std::getenv("YOMIRA_GRAB_FOLDER"))
            shown.save(QStringLiteral("%1/extraview-%2.png").arg(folder).arg(font));
        EXPECT_FALSE(strokes.lastText().isEmpty()) << font;
    }
}

TEST_F(ExtraViewRealData, DrawAndExportKanjiGivesTheOtherViewTheRoundedGothicDrawing)
{
    ExtraView drawing, other;
    for (ExtraView* view : { &drawing, &other })
        view->resize(280, 280);
    drawing.setFontNum(1);
    drawing.drawAndExportKanji(42, other);
    EXPECT_EQ(drawing.fontNum(), 1); // the rounded Gothic serves this drawing only
    EXPECT_EQ(other.bitmap().width(), drawing.kvgRect().width());
    EXPECT_EQ(other.bitmap().height(), drawing.kvgRect().height());
    EXPECT_GT(inkCount(other.bitmap()), 100);
    Bitmap rounded(&other.bitmap());
    // Drawing the same kanji directly with font 2 must give as much ink as the export did, which
    // ties the export to that font although the view is set to 1.
    drawing.drawKanji(42, 2);
    EXPECT_EQ(inkCount(rounded), inkCount(drawing.bitmap()));
}

} // namespace
