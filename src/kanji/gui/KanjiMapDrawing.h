#pragma once

// Draws a kanji's raw strokes from the kanji map in red, each stroke's start as a blue dot
// with its number beside it, and the stroke count in the corner; the stroke view of the
// kanji pages shows it. The painter's coordinates grow upwards (as kvgYUpTransform sets them)
// and the rectangle is in those units. The map's 0..1000 frame is scaled to the rectangle's
// smaller side; the figure starts at the painter's origin, not at the rectangle's.
//
//   QPainter painter(&image);
//   painter.setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
//   drawKanjiMapStrokes(&painter, gKanjiMap, 2979, QRectF(0, 0, 200, 200));

#include <QRectF>

class QPainter;
struct KanjiMap;

// Loads the map when it is empty. Nothing is drawn without a painter, with a map that stays
// empty or holds fewer than 100 bytes, or for a kanji number without an entry.
void drawKanjiMapStrokes(QPainter* painter, KanjiMap& map, int kanjiNumber, const QRectF& rect);
