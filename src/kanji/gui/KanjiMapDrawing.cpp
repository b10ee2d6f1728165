/*
 * Converts a kanji's stroke points into one red path and paints the numbers, start dots and stroke
 * count over it, in that order so that they stay visible. The painter's state is saved before the
 * first change and restored at the end.
 */
#include "kanji/gui/KanjiMapDrawing.h"

#include "kanji/KanjiMap.h"
#include "kanji/gui/UprightText.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <QPainter>
#include <QPainterPath>

void drawKanjiMapStrokes(QPainter* painter, KanjiMap& map, int kanjiNumber, const QRectF& rect)
{
    if (!painter)
        return;
    if (map.words.empty())
        loadKanjiMap(map);
    const std::optional<std::vector<KanjiMapStroke>> read = kanjiMapFigure(map, kanjiNumber);
    if (!read)
        return;
    const std::vector<KanjiMapStroke>& strokes = *read;

    const QRectF box = rect.adjusted(2, 2, -2, -2);
    // A 209 by 209 rectangle leaves a box of 205, so the scale is (205 - 5) / 1000 = 0.2.
    const float scale
        = (static_cast<float>(std::trunc(std::min(box.width(), box.height()))) - 5) / 1000;
    const double height = std::trunc(box.height());
    const auto at = [&](const KanjiMapPoint& point) {
        // Map y grows downwards and is flipped here: with that box, y 0 lands at 205 and y 1000 at
        // 5.
        return QPointF(point.x * scale, height - point.y * scale);
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath figure;
    for (const KanjiMapStroke& stroke : strokes) {
        // front() needs every stroke to hold at least one point.
        figure.moveTo(at(stroke.front()));
        for (size_t i = 1; i < stroke.size(); ++i)
            figure.lineTo(at(stroke[i]));
    }
    painter->setPen(QPen(Qt::red, 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(figure);

    // A dot and the stroke's number at each start that has a next point to show a direction.
    std::vector<QPointF> dots;
    int pointIndex = 0;
    int number = 0;
    for (const KanjiMapStroke& stroke : strokes) {
        ++number;
        if (stroke.size() >= 2) {
            const QPointF start = at(stroke[0]);
            const QPointF next = at(stroke[1]);
            dots.push_back(start);
            // pointIndex counts the points of earlier strokes, not the strokes: after strokes of 4
            // and 5 points it is 9, and the next number moves 5 further left if it stands on the
            // left.
            const double shift = pointIndex > 8 ? 5 : 0;
            // A start that runs more sideways than up or down gets its number above and to the
            // right, any other to the left.
            const QPointF corner = std::abs(next.y() - start.y()) < std::abs(next.x() - start.x())
                ? QPointF(start.x() + 3, start.y() + 5)
                : QPointF(start.x() - 12 - shift, start.y() - 6);
            drawUprightText(
                *painter, QRectF(corner, QSizeF(20, 14)), QString::number(number), 10, Qt::blue);
        }
        pointIndex += static_cast<int>(stroke.size());
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::blue);
    for (const QPointF& dot : dots)
        painter->drawEllipse(dot, 3.5, 3.5);

    drawUprightText(*painter, QRectF(box.x() + 5, box.y() + 2, 32, 20),
        QString::number(strokes.size()), 12, Qt::black);
    painter->restore();
}
