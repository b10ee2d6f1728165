#pragma once

// Drawing KanjiVG strokes with a QPainter whose coordinates grow upwards (kvgYUpTransform):
// the rectangles given here are in those y-up view coordinates, KanjiVG's own units grow
// downwards and kvgTransform maps one onto the other. Strokes are 2 KanjiVG units wide with
// round caps, dark gray or in the stroke colours; start markers are red dots of 3 units; the
// stroke numbers are gray sans-serif text that does not scale with the drawing.
//
//   QPainter painter(&image);
//   painter.setTransform(kvgYUpTransform(image.height()));
//   drawKvgKanji(painter, line, true, -1, QRectF(0, 10, 146, 136));

#include <optional>
#include <vector>

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

// Flips a device of the height so that y grows upwards from its bottom edge.
QTransform kvgYUpTransform(qreal height);

// The colour of stroke index 0..29 (stroke 1 red, ...), nothing for any other index.
std::optional<QColor> kvgStrokeColor(int index);
// Strokes without a colour.
QColor kvgDefaultStrokeColor();

// n with its baseline origin at (x, y), sans-serif of `size` pixels, gray, upright.
void drawKvgStrokeNumber(QPainter& painter, int n, double x, double y, double size);
// A red dot inscribed in (x - d/2, y - d/2, d, d) mapped through transform; d below 1 is 3.
void drawKvgMarker(
    QPainter& painter, double x, double y, double diameter, const QTransform& transform);

// One stroke's path data as a painter path in KanjiVG units, with its move-to points and the
// letter of the command that failed (0 when none). What came before a failure is kept.
struct KvgPath {
    QPainterPath path;
    std::vector<QPointF> starts;
    char error = 0;
};
// The path is changed in place as tokenizeKvgPath changes it.
KvgPath buildKvgPath(char* path);

// Draws one stroke into rect; color nothing means dark gray; markStarts puts a start marker on
// each move-to point (at most 35). Returns 0.
int drawKvgPath(QPainter& painter, char* path, bool markStarts, std::optional<QColor> color,
    const QRectF& rect);

// Draws the kanji of a data line (changed in place). strokes n > 0: the first n strokes and
// numbers; -10: all strokes, no markers, no numbers; other values: everything. -1 for a null
// line, 0 for a line without ':', else the stroke paths drawn.
int drawKvgKanji(QPainter& painter, char* line, bool colored, int strokes, const QRectF& rect);

// A ".kvg" file (one data line): dark gray, no markers, numbers of size 9. 0, or -1 when the
// file cannot be read.
int drawKvgFile(QPainter& painter, const QString& path, const QRectF& rect);

// A KanjiVG SVG file: its stroke paths dark gray, its numbers of size 11. The number entries
// found, or -1 when the file cannot be read.
int drawKvgSvgFile(QPainter& painter, const QString& path, const QRectF& rect);
