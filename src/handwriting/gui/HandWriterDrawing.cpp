// The pad's picture: white ground, the 3 x 3 guide grid, the line above the button strip, the
// ink, the grapheme target, "Draw Here" on an empty pad and the frame. Drawn in pen units with
// y growing upwards; one transform maps them to the widget.

#include "handwriting/gui/HandWriter.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor rgb16(int red, int green, int blue, double alpha)
{
    QColor color = QColor::fromRgbF(red / 65535.0f, green / 65535.0f, blue / 65535.0f);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// The lettering's font at 32 points, smaller where the text would not fit the width: a narrow
// pad would cut it at both edges.
QFont fittedFont(const QString& text, double width)
{
    constexpr double kPointSize = 32;
    constexpr double kLeastPointSize = 6;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kPointSize);
    const double wide = QFontMetricsF(font).horizontalAdvance(text);
    if (wide <= width)
        return font;
    // Glyph widths do not scale exactly with the size: step down until the text fits.
    for (double size = std::floor(kPointSize * width / wide); size >= kLeastPointSize;
         size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

} // namespace

void HandWriter::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QTransform yUp(1, 0, 0, -1, 0, height());
    painter.setTransform(yUp);
    drawGuides(painter);
    drawInk(painter);

    if (mTargetRect.width() >= 1) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.35f);
        painter.fillRect(mTargetRect, ring);
    }

    painter.resetTransform();
    if (mStrokeCount < 1) {
        const QRectF area = drawingRect();
        const QRectF box
            = yUp.mapRect(QRectF(0, -10, area.width(), area.height()).adjusted(16, 16, -16, -16));
        const QString text = tr("Draw Here");
        // A little room on each side: drawText clips to the box, and no glyph may touch its edge.
        painter.setFont(fittedFont(text, box.width() - 4));
        painter.setPen(QColor::fromRgbF(0.85f, 0.85f, 0.85f));
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void HandWriter::drawGuides(QPainter& painter) const
{
    QRectF area = drawingRect();
    painter.setPen(QPen(QColor::fromRgbF(0.8f, 0.8f, 0.9f), 0.5));
    const double cellWidth = std::floor(area.width() / 3);
    const double cellHeight = std::floor(area.height() / 3);
    const double y0 = std::floor(area.y()) + 0.5;
    for (int i = 1; i <= 2; ++i) {
        painter.drawLine(
            QLineF(area.x(), y0 + i * cellHeight, area.x() + area.width(), y0 + i * cellHeight));
        painter.drawLine(
            QLineF(area.x() + i * cellWidth, y0, area.x() + i * cellWidth, y0 + area.height()));
    }
    area = QRectF(std::floor(area.x()) + 0.5, std::floor(area.y()) + 0.5, area.width() - 1,
        area.height() - 1);
    painter.setPen(QPen(Qt::lightGray, 1));
    painter.drawLine(QLineF(area.x(), y0, area.x() + area.width(), y0));
}

// A wide faint pass under a narrow dark one.
void HandWriter::drawInk(QPainter& painter) const
{
    drawStrokes(painter, 4, 0.35);
    drawStrokes(painter, 2, 0.8);
}

// The current stroke dark red, the others near black.
void HandWriter::drawStrokes(QPainter& painter, double width, double alpha) const
{
    const StrokeContext& drawing = *mHandDrawing;
    for (int s = 0; s <= drawing.strokeIndex && s < kMaxStrokes; ++s) {
        const StrokePoints& stroke = drawing.strokes[static_cast<size_t>(s)];
        const int count = std::min<int>(stroke.pointCount, kMaxStrokePoints);
        if (count < 1)
            continue;
        const QColor color = s == drawing.strokeIndex ? rgb16(0xAAAA, 0, 0, alpha)
                                                      : rgb16(0x2222, 0x2222, 0x2222, alpha);
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path(QPointF(stroke.x[0], stroke.y[0]));
        for (int i = 1; i < count; ++i)
            path.lineTo(stroke.x[static_cast<size_t>(i)], stroke.y[static_cast<size_t>(i)]);
        painter.drawPath(path);
    }
}
