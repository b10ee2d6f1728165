#pragma once

// The grapheme matrix: a grid of 25-unit cells meant to list up to ten graphemes (kanji
// components) from which the user picks one to insert into a drawing. It holds the list and
// draws itself as a tinted grid; the handwriting pad owns one but nothing fills or shows it.

#include <vector>

#include <QLineF>
#include <QRectF>
#include <QTableWidget>

#include "handwriting/StrokeContext.h"

class GMatrix : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kCellSide = 25;

    // A matrix on the frame widened by 2; its cells scroll vertically, a page at a time.
    explicit GMatrix(const QRect& frame, QWidget* parent = nullptr);

    // The matrix scrolls itself.
    QAbstractScrollArea* scroller() { return this; }

    void reset();
    // False when ten graphemes are held already.
    bool addGrapheme(const GraphemeDescr& grapheme);
    // Entry 0..9 whether or not it was added; the "none" entry outside 0..9.
    GraphemeDescr getGraphemeAtIndex(int index) const;

    // The guide lines over a matrix of that frame: as many horizontal as vertical lines, one
    // per whole cell of the frame's height, 25 apart from its corner (a 127-high frame: 5
    // each way).
    static std::vector<QLineF> gridLines(const QRectF& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GraphemeList mList;
};
