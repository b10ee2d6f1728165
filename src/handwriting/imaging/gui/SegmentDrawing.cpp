#include "handwriting/imaging/gui/SegmentDrawing.h"

#include <QFontDatabase>
#include <QPainter>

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
