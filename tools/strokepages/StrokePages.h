#pragma once

// Stroke pages drawn from KanjiVG: 24 kanji a page in 96 x 96 cells, every stroke a thick
// line without anti-aliasing, stroke n in colour n of the palette; and the tracing of such
// pages into strokes.plist's outlines.

#include "KanjiVgStrokes.h"

#include "kanji/StrokesFile.h"

#include <QImage>

constexpr int kStrokeCell = 96;
constexpr int kStrokePageColumns = 6;

// 30 distinct colours, none of them white.
const StrokeColorList& strokePalette();

// The kanji (their strokes in KanjiVG units) in page order, at most 24; where strokes cross,
// the first stroke lies on top, then the later over the earlier. Strokes past the palette's
// end are not drawn.
QImage drawStrokePage(const std::vector<std::vector<Polyline>>& kanji);

// The pixels of one cell of a page.
StrokeImage strokeCell(const QImage& page, int slot);

// Learns the colours and traces the kanji fed in catalogue order, as the stroke tool does.
class StrokeOutlineBuilder {
public:
    // False when the image is refused (it holds not exactly one colour more than known).
    bool feed(const QString& kanji, const StrokeImage& image);
    const StrokeOutlineData& data() const { return mData; }

private:
    StrokeOutlineData mData;
};
