/*
 * Paints two translucent lines across its full width, black above white, in a widget fixed at a
 * height of two.
 */
#include "browser/bookmarks/BookmarksBarHairLine.h"

#include <QPainter>

NSHairLine::NSHairLine(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(2);
}

void NSHairLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.4f));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.5f));
    painter.drawLine(0, 1, width(), 1);
}
