/*
 * Sets up a table widget as a grid of square cells without headers and paints it in layers: a
 * tint, then the table's own content, then the guide lines. The grapheme entries live in one list
 * that painting does not read, so a change to the list alters nothing on screen.
 */
#include "handwriting/gui/GMatrix.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

GMatrix::GMatrix(const QRect& frame, QWidget* parent)
    : QTableWidget(parent)
{
    setGeometry(frame.x(), frame.y(), frame.width() + 2, frame.height());
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kCellSide);
    verticalHeader()->setDefaultSectionSize(kCellSide);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setPageStep(kCellSide);
    verticalScrollBar()->setSingleStep(kCellSide);
}

void GMatrix::reset()
{
    graphemeListReset(mList);
}

bool GMatrix::addGrapheme(const GraphemeDescr& grapheme)
{
    return graphemeListAppend(mList, grapheme);
}

GraphemeDescr GMatrix::getGraphemeAtIndex(int index) const
{
    return graphemeListGet(mList, index);
}

std::vector<QLineF> GMatrix::gridLines(const QRectF& frame)
{
    const int rows = static_cast<int>(frame.height() / kCellSide);
    // Half a unit inwards puts a line of width 1 on the centre of a pixel row or column, so it
    // covers one pixel rather than half of two.
    const QRectF f = frame.adjusted(0.5, 0.5, -0.5, -0.5);
    std::vector<QLineF> lines;
    for (int i = 0; i < rows; ++i) {
        const double offset = kCellSide * i;
        lines.emplace_back(f.left(), f.top() + offset, f.right(), f.top() + offset);
        lines.emplace_back(f.left() + offset, f.top(), f.left() + offset, f.bottom());
    }
    return lines;
}

void GMatrix::paintEvent(QPaintEvent* event)
{
    const QRectF frame(QPointF(0, 0), QSizeF(size()));
    {
        // This painter must end before the base class paints, because a widget takes only one
        // active painter at a time; hence the inner scope.
        QPainter painter(viewport());
        painter.fillRect(frame, QColor::fromRgbF(0.9f, 0.87f, 0.82f));
    }
    QTableWidget::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QPen(QColor::fromRgbF(0.7f, 0.7f, 0.8f), 1));
    const std::vector<QLineF> lines = gridLines(frame);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}
