#pragma once

// Segment labels over a drawn kanji, and the fitted segments of a handwriting record.

#include "handwriting/KanjiData.h"
#include "handwriting/imaging/StrokeSegment.h"

class QPainter;
class QRectF;

// Each segment's index near its midpoint, shifted by (x, y), in small grey type.
void drawSegmentNumbers(QPainter& painter, const KanjiSegments& set, int x, int y);

// The record's fitted segments in red, 3 wide, scaled from the 1000-unit frame (y up) into the
// rectangle's top-left square of at most 300; the painter's pen is black and 1 wide afterwards.
void drawRecordSegments(QPainter& painter, const KanjiData& record, const QRectF& rect);
// One stroke's segments with the painter's pen.
void drawStrokeSegments(QPainter& painter, const StrokeGeometry& stroke, const QRectF& rect);
