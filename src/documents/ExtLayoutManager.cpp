/*
 * Finds the marked stretches of text in the visible part of a view and paints a highlight or a
 * note for them. Both drawing methods take their runs from markedRuns, turn each run they draw
 * into a viewport rectangle with overlayRectForRange and derive the final shape through the free
 * functions. The layout works in document coordinates while painting works in viewport
 * coordinates; scrollOffset is the difference between the two. Nothing is cached here, so each
 * paint reads the document, its layout and the scroll bars afresh.
 */
#include "documents/ExtLayoutManager.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "documents/ExtTextView.h"
#include "documents/GraphicContext.h"

namespace {

constexpr double kHighlightRadius = 3;
constexpr double kMinimumPad = 4;
constexpr double kSmallestNote = 9;
// Also sets how far below the painted area drawNotes looks for marked lines.
constexpr double kLargestNote = 14;

QTextBlockFormat blockFormatAt(const QTextDocument& document, int position)
{
    return document.findBlock(position).blockFormat();
}

} // namespace

// With an overlay 20 high, ascent 15, cap height 10 and a first glyph 12 wide, pad is 6 (3 on each
// side) and extra is 10, so the box starts 2 below the overlay's top and is 17 high, ending 4
// below the baseline.
QRectF highlightRect(const QRectF& overlay, double firstGlyphWidth, const QFontMetricsF& metrics)
{
    const double pad = std::max(firstGlyphWidth / 2, kMinimumPad);
    const double capHeight = metrics.capHeight();
    const double extra = overlay.height() - capHeight;
    return { overlay.x() - pad / 2, overlay.y() + (metrics.ascent() - capHeight) - 0.3 * extra,
        overlay.width() + pad, capHeight + 0.6 * extra + 1 };
}

double noteSize(double baseSize, double lineSpacing)
{
    return std::clamp(0.75 * std::min(lineSpacing, baseSize), kSmallestNote, kLargestNote);
}

QPointF noteOrigin(const QRectF& overlay, double size, double lineSpacing)
{
    return { overlay.x() - 2, overlay.y() - (size + lineSpacing / 8 + 1) };
}

// The view passes itself while it is still being constructed, so only the reference is kept here.
// The view must outlive this object.
ExtLayoutManager::ExtLayoutManager(const ExtTextView& view)
    : mView(view)
{
}

QList<ExtLayoutManager::MarkedRun> ExtLayoutManager::markedRuns(const QRectF& area) const
{
    const QTextDocument& document = *mView.document();
    const QAbstractTextDocumentLayout& layout = *document.documentLayout();
    const QRectF visible = area.translated(scrollOffset());
    QList<MarkedRun> runs;
    // Long documents are not walked from their start: from a paragraph near the top of the
    // area (a fuzzy hit may land a little below it), back to the first that reaches into it.
    QTextBlock first
        = document.findBlock(std::max(0, layout.hitTest(visible.topLeft(), Qt::FuzzyHit)));
    while (first.previous().isValid()
        && layout.blockBoundingRect(first.previous()).bottom() >= visible.top())
        first = first.previous();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QRectF bounds = layout.blockBoundingRect(block);
        if (bounds.top() > visible.bottom())
            break;
        if (!bounds.intersects(visible))
            continue;
        // Starts empty for each paragraph, so a run never crosses a paragraph end.
        std::optional<MarkedRun> open;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant mark = fragment.charFormat().property(HighlightAttributeName);
            // Qt splits fragments wherever the character format changes, so a bold word inside a
            // marked phrase gives several: fragments 10 to 12 and 12 to 15 with an equal mark
            // become one run 10 to 15.
            if (open && open->mark == mark && open->end == fragment.position()) {
                open->end = fragment.position() + fragment.length();
                continue;
            }
            if (open)
                runs.append(*open);
            open.reset();
            if (mark.isValid())
                open = MarkedRun { fragment.position(), fragment.position() + fragment.length(),
                    mark };
        }
        if (open)
            runs.append(*open);
    }
    return runs;
}

QRectF ExtLayoutManager::overlayRectForRange(int start, int end) const
{
    const QTextDocument& document = *mView.document();
    const QTextBlock block = document.findBlock(start);
    const QTextLayout* textLayout = block.layout();
    if (!block.isValid() || !textLayout)
        return {};
    const QPointF blockOrigin = document.documentLayout()->blockBoundingRect(block).topLeft();
    const int from = start - block.position();
    const int to = std::min(end, block.position() + block.length()) - block.position();
    QRectF overlay;
    for (int i = 0; i < textLayout->lineCount(); ++i) {
        const QTextLine line = textLayout->lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        if (lineEnd <= from || lineStart >= to)
            continue;
        const double x1 = line.cursorToX(std::max(from, lineStart));
        const double x2 = line.cursorToX(std::min(to, lineEnd));
        overlay |= QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
    }
    // Line positions count from the paragraph's origin, so that is added to reach document
    // coordinates and the scroll offset taken off to reach the viewport.
    return overlay.translated(blockOrigin - scrollOffset());
}

QPointF ExtLayoutManager::scrollOffset() const
{
    return { static_cast<double>(mView.horizontalScrollBar()->value()),
        static_cast<double>(mView.verticalScrollBar()->value()) };
}

QFont ExtLayoutManager::fontAt(int position) const
{
    QTextCursor cursor(mView.document());
    // A cursor reports the format of the character before it, so it has to stand after the one
    // asked for.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (format.hasProperty(QTextFormat::FontFamilies)
        || format.hasProperty(QTextFormat::FontPointSize))
        return format.font();
    return mView.defaultFont().value_or(mView.document()->defaultFont());
}

// Other line height types count as no extra spacing, which gives notes their smallest size.
double ExtLayoutManager::lineSpacingAt(int position) const
{
    const QTextBlockFormat format = blockFormatAt(*mView.document(), position);
    return format.lineHeightType() == QTextBlockFormat::LineDistanceHeight ? format.lineHeight()
                                                                           : 0.0;
}

void ExtLayoutManager::drawHighlights(QPainter& painter, const QRectF& area) const
{
    for (const MarkedRun& run : markedRuns(area)) {
        if (run.mark.typeId() != QMetaType::QColor)
            continue;
        GraphicContext context;
        context.save(painter);
        const QFont font = fontAt(run.start);
        const QFontMetricsF metrics(font);
        const QChar first = mView.document()->characterAt(run.start);
        const QRectF rect = highlightRect(
            overlayRectForRange(run.start, run.end), metrics.horizontalAdvance(first), metrics);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(run.mark.value<QColor>());
        painter.drawRoundedRect(rect, kHighlightRadius, kHighlightRadius);
        context.restore();
    }
}

void ExtLayoutManager::drawNotes(QPainter& painter, const QRectF& area) const
{
    // Notes stand above their line: look at the paragraphs just below the area too.
    const QRectF reach = area.adjusted(0, 0, 0, kLargestNote * 2);
    for (const MarkedRun& run : markedRuns(reach)) {
        if (run.mark.typeId() != QMetaType::QString)
            continue;
        const QString note = run.mark.toString();
        if (note.isEmpty())
            continue;
        GraphicContext context;
        context.save(painter);
        const std::optional<QFont> base = mView.defaultFont();
        const double spacing = lineSpacingAt(run.start);
        const double size
            = noteSize(base ? base->pointSizeF() : mView.font().pointSizeF(), spacing);
        // Without a stored font the size still follows the view's font, but the family is the
        // application's default.
        QFont noteFont = base.value_or(QFont());
        noteFont.setPointSizeF(size);
        const QPointF origin = noteOrigin(overlayRectForRange(run.start, run.end), size, spacing);
        painter.setPen(QColor(Qt::blue));
        painter.setFont(noteFont);
        // drawText places the baseline, while noteOrigin gives the top, so the ascent is added.
        painter.drawText(QPointF(origin.x(), origin.y() + QFontMetricsF(noteFont).ascent()), note);
        context.restore();
    }
}
