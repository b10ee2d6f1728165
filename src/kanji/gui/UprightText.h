#pragma once

// Text in a painter whose coordinates grow upwards (the pad and the developer views draw
// that way): the box, given in those units, is mapped to the device and the text drawn there
// the right way up, from the box's top left, in the system's fixed font. Sizes are view
// units, not points, so the text keeps its place among the lines whatever the screen's
// resolution.
//
//   painter.setTransform(QTransform(1, 0, 0, -1, 0, height()));
//   drawUprightText(painter, QRectF(10, 10, 20, 14), "3", 12, Qt::black);

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;
class QTextDocument;

void drawUprightText(
    QPainter& painter, const QRectF& box, const QString& text, int size, const QColor& color);
// The same for rich text in its own fonts and colours (a point drawn as a view unit), without
// the document's margin.
void drawUprightDocument(QPainter& painter, const QRectF& box, QTextDocument& document);
