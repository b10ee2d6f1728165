// Inserting a grapheme (a kanji component) into the drawing: the area a click names, the
// rectangle a grapheme of a kind takes, and the strokes taken from the template kanji's entry
// in the kanji map. In pen units, y growing upwards.

#include "handwriting/gui/HandWriter.h"

#include "handwriting/GraphemeTable.h"
#include "handwriting/KanjiData.h"
#include "handwriting/KanjiMap.h"
#include "handwriting/gui/GMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the width a left or right grapheme takes, in the precision it was given.
constexpr float kSideShare = 0.45f;
// Tags of 501 and above name no grapheme.
constexpr int kFirstNonGraphemeTag = 501;

// The 3 x 3 cell of the point: column and row, each 0..2.
std::pair<int, int> gridCellOfPoint(const QPointF& point, const QRectF& rect)
{
    // Clamping after the floor sends points on or past an edge to the nearest cell. With a width
    // of 400, x = 399 gives 2.99 and column 2, x = 400 gives 3 and is pulled back to 2, and x = -1
    // gives -1 and becomes 0.
    const int column = static_cast<int>(std::floor(3 * (point.x() - rect.x()) / rect.width()));
    const int row = static_cast<int>(std::floor(3 * (point.y() - rect.y()) / rect.height()));
    return { std::clamp(column, 0, 2), std::clamp(row, 0, 2) };
}

} // namespace

// Stores the rectangle in mTargetRect, where insertGrapheme picks it up, besides returning it. The
// areas are 1 left, 2 right, 4 top and 8 bottom; any other value stores an empty rectangle, and
// insertGrapheme then does nothing. For area 1, a 400 x 400 drawing at the origin gives a strip
// about 180 wide from y = 40 to 360, and after the inset (8, 48) with about 164 x 304.
QRectF HandWriter::targetRectForArea(int area)
{
    QRectF r = drawingRect();
    const double eighth = std::trunc(r.width() / 8);
    const double tenth = std::trunc(r.height() / 10);
    const auto side = [&] {
        r.setWidth(r.width() * kSideShare);
        r.translate(0, tenth);
        r.setHeight(r.height() - 2 * tenth);
    };
    const auto bottom = [&] {
        r.setHeight(r.height() / 3);
        r.translate(eighth, 0);
        r.setWidth(r.width() - 2 * eighth);
    };
    switch (area) {
    case 1:
        side();
        break;
    case 2:
        // Must come before side(), which shrinks the width this offset is taken from.
        r.translate(r.width() * static_cast<double>(1.0f - kSideShare), 0);
        side();
        break;
    case 4:
        // With y growing upwards the top third starts two thirds up; the offset needs the full
        // height, so it precedes bottom().
        r.translate(0, 2 * r.height() / 3);
        bottom();
        break;
    case 8:
        bottom();
        break;
    default:
        mTargetRect = QRectF();
        return mTargetRect;
    }
    mTargetRect = r.adjusted(8, 8, -8, -8);
    return mTargetRect;
}

int HandWriter::clickArea(const QPointF& position)
{
    const HwPoint pen = penPoint(position);
    const auto [column, row]
        = gridCellOfPoint(QPointF(pen.x, pen.y), QRectF(0, 0, width(), height()));
    int area = 255;
    // The outer columns are tested first, so a click in a corner counts as left or right, and top
    // and bottom belong to the middle column only. The centre cell keeps 255, which empties
    // mTargetRect.
    if (column == 0)
        area = 1;
    else if (column == 2)
        area = 2;
    else if (row == 2)
        area = 4;
    else if (row == 0)
        area = 8;
    targetRectForArea(area);
    repaint();
    return area;
}

QRectF HandWriter::rectForGrapheme(int grapheme, const QPointF& point) const
{
    const QRectF d = drawingRect();
    QRectF r = d;
    const GraphemeDescr descr = findGraphemeArea(grapheme);
    if (descr.grID < 0)
        return r;
    int type = descr.grType;
    // Between a third and half of the width the type stays undecided and ends in the default
    // square.
    if (type == kGraphemeLeftOrRight) {
        if (point.x() < d.x() + d.width() / 3)
            type = kGraphemeLeft;
        else if (point.x() > d.x() + d.width() / 2)
            type = kGraphemeRight;
    }
    if (descr.grID == 205)
        type = kGraphemeWhole;
    const auto left = [&] {
        r.translate(0, 0.1 * d.height());
        r.setHeight(r.height() * 0.9);
        r.setWidth(r.width() * 0.4);
    };
    const auto band = [&] {
        r.moveLeft(0.2 * d.width());
        r.setHeight(r.height() * 0.25);
        r.setWidth(r.width() * 0.6);
    };
    switch (type) {
    case kGraphemeLeft:
        left();
        break;
    case kGraphemeRight:
        // moveLeft keeps the size, so left() still cuts its share from the full width.
        r.moveLeft(0.6 * d.width());
        left();
        break;
    case kGraphemeTop:
        band();
        r.translate(0, 0.7 * d.height());
        break;
    case kGraphemeBottom:
        band();
        break;
    case kGraphemeWhole:
        r.setWidth(r.width() * 0.9);
        if (point.x() > d.width() / 3) {
            r.moveLeft(d.width() / 2);
            r.setWidth(d.width() / 2);
        }
        break;
    default: {
        // A square around the pen position on a 16-unit grid, kept inside the area.
        const double side = 0.6 * d.width();
        double x = std::trunc(point.x() / 16) * 16 - side / 2;
        double y = std::trunc(point.y() / 16) * 16 - side / 2;
        // The max is applied last, so 0 wins if the square is taller than the area. In a 400 x 400
        // area the side is 240: x = 200 snaps to 192, the square starts at 72, and the start may
        // range from 0 to 160.
        x = std::max(0.0, std::min(x, d.width() - side));
        y = std::max(0.0, std::min(y, d.height() - side));
        r = QRectF(x, y, side, side);
        break;
    }
    }
    return r;
}

void HandWriter::insertGrapheme(int grapheme, const QPointF& /*point*/)
{
    // The place comes from mTargetRect alone, so an area must have been chosen through
    // targetRectForArea beforehand.
    if (mTargetRect.isEmpty() || grapheme <= 0)
        return;
    const GraphemeDescr descr = findGraphemeArea(grapheme);
    if (descr.grID < 0)
        return;
    KanjiData kanji;
    if (!kanjiMapStrokes(gKanjiMap, descr.nKanji - 1, kanji))
        return;
    kanji.SplitStrokes();
    KanjiData part = kanji.SubRecord(descr.strokeCount, descr.firstStroke);
    // Fitted before the copy, so the drawing receives strokes that already lie in the target
    // rectangle.
    part.FitToRect(true, mTargetRect);
    part.CopyStrokesTo(*mHandDrawing, descr);
    updateStrokeInfo();
    refresh();
}

void HandWriter::selectGraphemeAction()
{
    const QTableWidgetItem* cell = mGraphMatrix->currentItem();
    // Without a current cell the tag is 501 and nothing is inserted; a cell without a number reads
    // as 0, which insertGrapheme turns away. The matrix closes in either case.
    const int tag = cell ? cell->data(Qt::UserRole).toInt() : kFirstNonGraphemeTag;
    if (tag < kFirstNonGraphemeTag)
        insertGrapheme(tag, mGrInsertPoint);
    closeGraphemeMatrix();
}

void HandWriter::graphemeIsSelected(int tag)
{
    if (tag < kFirstNonGraphemeTag)
        insertGrapheme(tag, mGrInsertPoint);
    // Must follow the insertion: menuClosed empties mTargetRect, and insertGrapheme returns early
    // on an empty one.
    menuClosed();
}

void HandWriter::menuClosed()
{
    mTargetRect = QRectF();
    updateStrokeInfo();
    refresh();
}

void HandWriter::closeGraphemeMatrix()
{
    mGraphMatrix->hide();
}
