#pragma once

// A small view of a kanji's stroke order from the stroke-order text: one cell per stroke in
// writing order, each a pictogram of the stroke's direction letters with an arrow head at its
// end, inside a sunken frame; a kanji without data shows "Stroke order N/A".

#include <QFrame>
#include <QPainterPath>

#include "util/containers/Rect.h"

class StrokeInfo;

// The grid of stroke cells in a layout area: 16-point cells, more rows than fit make the cells
// height / rows + 1. 12 strokes in 94 x 94: cell 16, 5 columns, 3 rows, offsets 7 and 23.
struct StrokeCellLayout {
    int cell = 16;
    int columns = 0;
    int rows = 0;
    int offsetX = 0;
    int offsetY = 0;
};
StrokeCellLayout strokeCellLayout(int strokes, int width, int height);

// Adds the pictogram of one stroke, made of count letters from first on, into the cell (y
// down): the steps scaled to 3/4 of the cell, then an arrow head. A first letter that opens
// no stroke ('E' among them) adds nothing.
void addStrokePictogram(QPainterPath& path, const char* first, int count, const Rect& cell);

class StrokeView : public QFrame {
    Q_OBJECT

public:
    explicit StrokeView(QWidget* parent = nullptr);

    void setKanji(short kanjiNumber);
    short kanji() const { return mKanjiNum; }
    // The stroke-order text to draw from; the shared one (StrokeData) when not set.
    void setStrokeInfo(StrokeInfo* info) { mStrokeInfo = info; }

protected:
    void paintEvent(class QPaintEvent* event) override;

private:
    StrokeInfo& strokeInfo() const;

    short mKanjiNum = 0;
    StrokeInfo* mStrokeInfo = nullptr;
};
