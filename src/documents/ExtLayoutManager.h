#pragma once

// Marked words in the text views: text whose format carries HighlightAttributeName is drawn
// over a rounded highlight (the value is a QColor) or gets a short note in small blue type
// just above it (the value is a QString). Qt draws the text; highlights are painted before it
// and notes after it, placed from the layout lines of the visible blocks.
//
//   QTextCharFormat marked;
//   marked.setProperty(HighlightAttributeName, QColor(Qt::yellow));   // or u"note"_s
//   cursor.mergeCharFormat(marked);

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextFormat>
#include <QVariant>

class ExtTextView;
class QPainter;

// The character-format property of marked words: a QColor or a QString.
inline constexpr int HighlightAttributeName = QTextFormat::UserProperty + 3;

// A highlight around the overlay of a run: wider by half the run's first glyph (at least 4,
// half on each side), from a little above the cap height to a little below the baseline.
QRectF highlightRect(const QRectF& overlay, double firstGlyphWidth, const QFontMetricsF& metrics);

// The point size of a note: 0.75 of the smaller of the line spacing and the base size, kept
// within 9 to 14: spacing 40 and base 24 give 14, spacing 0 gives 9.
double noteSize(double baseSize, double lineSpacing);
// The top left of a note: 2 left of the overlay, size + spacing/8 + 1 above it.
QPointF noteOrigin(const QRectF& overlay, double size, double lineSpacing);

class ExtLayoutManager {
public:
    explicit ExtLayoutManager(const ExtTextView& view);

    // A marked stretch of text within one paragraph: document positions and its mark.
    struct MarkedRun {
        int start = 0;
        int end = 0;
        QVariant mark;
    };
    // The marked runs of the paragraphs that meet the rectangle (viewport coordinates).
    QList<MarkedRun> markedRuns(const QRectF& area) const;

    // The rectangle, in viewport coordinates, that encloses the characters from start to end
    // of one paragraph.
    QRectF overlayRectForRange(int start, int end) const;

    // Before Qt draws the text of the area: the highlights. After it: the notes.
    void drawHighlights(QPainter& painter, const QRectF& area) const;
    void drawNotes(QPainter& painter, const QRectF& area) const;

private:
    // Document coordinates of the viewport's top left.
    QPointF scrollOffset() const;
    QFont fontAt(int position) const;
    double lineSpacingAt(int position) const;

    const ExtTextView& mView;
};
