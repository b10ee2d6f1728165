/*
 * Checks how highlighted and annotated text is placed and painted. The geometry functions are
 * compared with exact numbers first; then a real view is rendered to an image and its pixels are
 * counted by colour, since font rendering rules out an exact comparison. The last test covers the
 * saving and restoring of a painter's state and the messages logged on misuse.
 */
#include "documents/ExtLayoutManager.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "documents/ExtTextView.h"
#include "documents/GraphicContext.h"
#include "support/MessageCapture.h"

using namespace Qt::StringLiterals;

namespace {

// Used both for marking the text and for finding the paint again; it is far enough from white,
// black and blue not to be confused with them.
const QColor kHighlight(255, 230, 0);

// Pixels of the colour (within a small tolerance) inside the rectangle.
int pixelsOfColor(const QImage& image, const QRect& area, const QColor& color)
{
    int count = 0;
    // Clipping keeps pixelColor inside the image. An area wholly outside it becomes empty, and the
    // count is 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 23. For the highlight colour this admits red from
            // 232, green from 207 to 253 and blue up to 23, so strongly blended edge pixels are
            // left out.
            if (std::abs(pixel.red() - color.red()) < 24
                && std::abs(pixel.green() - color.green()) < 24
                && std::abs(pixel.blue() - color.blue()) < 24)
                ++count;
        }
    }
    return count;
}

// Marks the characters from start up to, but not including, end. The type of the value decides the
// drawing: a colour gives a highlight, a string a note above the text. Merging sets this one
// property and leaves the rest of the format, such as the font, as it is.
void mark(ExtTextView& view, int start, int end, const QVariant& value)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setProperty(HighlightAttributeName, value);
    cursor.mergeCharFormat(format);
}

TEST(ExtLayoutManager, HighlightAndNoteGeometry)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(24);
    const QFontMetricsF metrics(font);
    const QRectF overlay(10, 30, 3, 20);
    const QRectF narrow = highlightRect(overlay, 2, metrics);
    EXPECT_DOUBLE_EQ(narrow.width(), 7); // 4 wider in all: 2 on each side
    EXPECT_DOUBLE_EQ(narrow.x(), 8);
    // The height left over beyond the capitals. The highlight takes 0.3 of it above them and 0.3
    // plus one pixel below the baseline: with a cap height of 15, extra is 5 and the height 15 + 3
    // + 1 = 19.
    const double extra = 20 - metrics.capHeight();
    EXPECT_DOUBLE_EQ(narrow.height(), metrics.capHeight() + 0.6 * extra + 1);
    EXPECT_DOUBLE_EQ(narrow.y(), 30 + metrics.ascent() - metrics.capHeight() - 0.3 * extra);
    // The widening is limited: 20 adds only 10 to the width of 3, where 2 on each side added 4.
    EXPECT_DOUBLE_EQ(highlightRect(overlay, 20, metrics).width(), 13);

    // The size is three quarters of the base, cut to a whole number: 13 gives 9.75 and so 9. The
    // distance above is the size, an eighth of the spacing and 1, so the last row is 12 + 2 + 1 =
    // 15.
    const struct {
        double base, spacing, size, above;
    } notes[] = {
        { 24, 40, 14, 20 }, // 0.75 x 24 = 18, lowered to 14; 14 + 5 + 1 above
        { 13, 0, 9, 10 }, // no spacing: 9 + 0 + 1
        { 16, 16, 12, 15 },
    };
    for (const auto& note : notes) {
        EXPECT_DOUBLE_EQ(noteSize(note.base, note.spacing), note.size);
        const QPointF origin = noteOrigin(overlay, note.size, note.spacing);
        EXPECT_DOUBLE_EQ(origin.x(), 8);
        EXPECT_DOUBLE_EQ(overlay.y() - origin.y(), note.above);
    }
}

TEST(ExtLayoutManager, MarkedRunsAreDrawnUnderAndAboveTheirText)
{
    const TextViewTestEnvironment environment;
    ExtTextView view;
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(16);
    view.setDefaultFont(font);
    view.setFont(font);
    view.resize(420, 160);
    view.setPlainText(u"first line\nplain marked noted"_s);
    // The second line starts at 11, after ten characters and the line break. "plain " takes 6
    // more, so "marked" begins at 17, and "noted" follows at 24.
    const int marked = 11 + 6;
    const int noted = 11 + 13;
    mark(view, marked, marked + 3, kHighlight);
    mark(view, marked + 3, marked + 6, kHighlight); // two fragments, one run
    mark(view, noted, noted + 5, u"note"_s);
    view.show();

    const QList<ExtLayoutManager::MarkedRun> runs
        = view.layoutManager().markedRuns(view.viewport()->rect());
    // The marks from 17 to 20 and from 20 to 23 touch and have the same value, so they come back
    // as one run; the note is the second.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].start, marked);
    EXPECT_EQ(runs[0].end, marked + 6);

    const QImage image = view.viewport()->grab().toImage();
    const QRect highlighted = view.layoutManager().overlayRectForRange(marked, marked + 6).toRect();
    const QRect plain = view.layoutManager().overlayRectForRange(11, 16).toRect();
    // Asks for more than four full rows of the colour, which leaves room for the letters drawn
    // over it.
    EXPECT_GT(pixelsOfColor(image, highlighted, kHighlight), highlighted.width() * 4);
    EXPECT_EQ(pixelsOfColor(image, plain, kHighlight), 0);
    EXPECT_GT(pixelsOfColor(image, highlighted, Qt::black), 0); // the text stays on top

    const QRect note = view.layoutManager().overlayRectForRange(noted, noted + 5).toRect();
    // The strip of 12 pixels right above the noted word, begun 2 pixels to the left because
    // noteOrigin places the note there.
    const QRect above(note.x() - 2, note.y() - 12, note.width(), 12);
    EXPECT_GT(pixelsOfColor(image, above, Qt::blue), 0);
    // The same strip above the highlighted word holds no blue: a colour mark must not produce a
    // note.
    EXPECT_EQ(pixelsOfColor(image, highlighted.translated(0, -12), Qt::blue), 0);
}

TEST(GraphicContext, MisuseIsLoggedAndTheStateRestored)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    const MessageCapture messages;
    {
        // The inner block ends the context while the painter and the message capture still live,
        // so its destructor can restore the one and be heard by the other.
        GraphicContext context;
        context.restore();
        context.save(painter);
        painter.setOpacity(0.5);
        context.save(painter);
    }
    // The second save was refused. Had it stored the opacity of 0.5, the destructor's restore
    // would have brought that back and not 1.0.
    EXPECT_EQ(painter.opacity(), 1.0);
    ASSERT_EQ(messages.lines().size(), 3);
    EXPECT_TRUE(messages.lines()[0].startsWith(
        u"NSGraphicsContext cant' restore because it was not saved  (using"_s));
    EXPECT_TRUE(messages.lines()[1].startsWith(u"NSGraphicsContext cant' save."_s));
    EXPECT_TRUE(messages.lines()[2].startsWith(u"GraphicContext class is destroyed now."_s));
    EXPECT_TRUE(messages.lines()[2].contains(u"\nCaller ="_s));
}

} // namespace
