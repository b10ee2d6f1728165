/*
 * Draws plain or rich text upright under any view transform: both functions map the box to device
 * coordinates, drop the transform, draw, and restore the caller's painter state.
 */
#include "kanji/gui/UprightText.h"

#include <QFont>
#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

void drawUprightText(
    QPainter& painter, const QRectF& box, const QString& text, int size, const QColor& color)
{
    // Must be mapped before resetTransform. With a flipped y axis mapRect still returns a
    // normalized box, so its top left is the upper corner on the device.
    const QRectF deviceBox = painter.transform().mapRect(box);
    painter.save();
    painter.resetTransform();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(deviceBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    painter.restore();
}

void drawUprightDocument(QPainter& painter, const QRectF& box, QTextDocument& document)
{
    const QRectF deviceBox = painter.transform().mapRect(box);
    document.setDocumentMargin(0);
    painter.save();
    painter.resetTransform();
    painter.translate(deviceBox.topLeft());
    // At 96 dpi the factor is 72 / 96 = 0.75: a 12-point font laid out 16 pixels high is drawn 12
    // units high.
    const double pointToUnit = 72.0 / painter.device()->logicalDpiY();
    painter.scale(pointToUnit, pointToUnit);
    document.drawContents(&painter);
    painter.restore();
}
