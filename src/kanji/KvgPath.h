#pragma once

// The path data of one KanjiVG stroke as tokens, and the mapping of KanjiVG's 109-unit box
// (y down) into a rectangle of a y-up view.
//
//   tokenizeKvgPath("M10,20c1,2,3,4,5,6")  ->  M 10 20 c 1 2 3 4 5 6
//   tokenizeKvgPath("M1-2")                ->  M 1 -2       (a sign starts a number)
//   tokenizeKvgPath(":m10 20")             ->  M 10 20      (a blank between digits is ',')

#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

// The tokens: command letters (M L C S Z, either case; a first 'm' becomes 'M') and the
// numbers between them. Text before the first separator is dropped. The path is changed in
// place: a blank between two digits becomes ','. Other letters stay inside number tokens.
std::vector<std::string> tokenizeKvgPath(char* path);

// x' = a x + c y + tx, y' = b x + d y + ty.
struct KvgTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    QPointF map(double x, double y) const { return { a * x + c * y + tx, b * x + d * y + ty }; }
};

// The largest square that fits in rect (y up), centred, its side truncated to whole units;
// KanjiVG's top edge at the square's top. A 200 x 100 rect at the origin: scale 100/109,
// the square (50, 0)-(150, 100).
KvgTransform kvgTransform(const QRectF& rect);
