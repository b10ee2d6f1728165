#pragma once

// Stroke pages drawn from KanjiVG: 24 kanji a page in 96 x 96 cells, every stroke a thick
// line without anti-aliasing, stroke n in colour n of the palette; and the tracing of such
// pages into strokes.plist's outlines. The build's stroke tool and the stroke-colour window
// draw and trace the same pages.

#include "kanji/StrokesFile.h"

#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QPolygonF>

// One stroke in KanjiVG's 109 x 109 units, y down.
using StrokePolyline = std::vector<QPointF>;

constexpr int kStrokeCell = 96;
constexpr int kStrokePageColumns = 6;

// 30 distinct colours, none of them white.
const StrokeColorList& strokePalette();

// The kanji (their strokes in KanjiVG units) in page order, at most 24; where strokes cross,
// the first stroke lies on top, then the later over the earlier. Strokes past the palette's
// end are not drawn.
QImage drawStrokePage(const std::vector<std::vector<StrokePolyline>>& kanji);

// The pixels of one cell of a page; white where the page is too small to hold the cell.
StrokeImage strokeCell(const QImage& page, int slot);

// The strokes of outline bytes (strokes.plist's "StrokeDict" values) as polygons in the pixel
// corners of the 96 x 96 box; a last stroke without its end byte is left out.
std::vector<QPolygonF> strokeOutlines(const QByteArray& data);

// Learns the colours and traces the kanji fed in catalogue order, as the stroke tool does.
class StrokeOutlineBuilder {
public:
    // Refused when the image holds not exactly one colour more than known; LearntColor when it
    // taught one (the image is then traced too).
    StrokeLearning feed(const QString& kanji, const StrokeImage& image);
    const StrokeOutlineData& data() const { return mData; }

private:
    StrokeOutlineData mData;
};
