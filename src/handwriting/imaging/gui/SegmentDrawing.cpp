/*
 * Draws overlays onto a painter the caller has set up: index labels for extracted segments, and a
 * record's fitted strokes as line chains. The record version sets the pen once and hands each
 * stroke to the single-stroke version, which uses whatever pen it finds.
 */
#include "handwriting/imaging/gui/SegmentDrawing.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

void drawSegmentNumbers(QPainter& painter, const KanjiSegments& set, int x, int y)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::gray);
    for (size_t i = 0; i < set.segments.size(); ++i) {
        const StrokeSegment& segment = set.segments[i];
        const CvPoint mid = segmentMidpoint(segment);
        // Upright and slanting segments get their label beside them, flat ones below.
        int dx = 0;
        int dy = 0;
        if (segment.dirClass == kVerti || segment.dirClass == kDia45)
            dx = 5;
        else if (segment.dirClass == kHoriz || segment.dirClass == kDi135)
            dy = 2;
        painter.drawText(QPoint(x + mid.x + dx, y + mid.y + dy), QString::number(i));
    }
}

void drawRecordSegments(QPainter& painter, const KanjiData& record, const QRectF& rect)
{
    painter.setPen(QPen(Qt::red, 3));
    // The stored count is capped because it indexes a fixed array of stroke geometries.
    const int strokes = std::min<int>(record.compact.strokeCount, kMaxStrokes);
    for (int s = 0; s < strokes; ++s)
        drawStrokeSegments(painter, record.strokeGeometry[static_cast<size_t>(s)], rect);
    painter.setPen(QPen(Qt::black, 1));
}

void drawStrokeSegments(QPainter& painter, const StrokeGeometry& stroke, const QRectF& rect)
{
    // The shorter side, at most 300, spans the 1000 units. In a 400 x 250 rectangle the scale is
    // 0.25, so node (200, 1000) lands 52 right of and 2 below the rectangle's origin in painter
    // coordinates.
    const double scale
        = std::min(std::min(rect.width(), 300.0), std::min(rect.height(), 300.0)) / 1000;
    const auto place = [&](const HwPoint& node) {
        return QPointF(2 + rect.x() + scale * node.x, 2 + rect.y() + scale * (1000 - node.y));
    };
    // Segment i joins nodes i and i + 1, so n segments read n + 1 nodes and the cap must stay one
    // below the node capacity.
    const int segments = std::min<int>(stroke.segmentCount, kMaxNodes - 1);
    for (int i = 0; i < segments; ++i)
        painter.drawLine(place(stroke.node[static_cast<size_t>(i)]),
            place(stroke.node[static_cast<size_t>(i + 1)]));
}
