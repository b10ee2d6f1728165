#pragma once

// Segment labels over a drawn kanji.

#include "handwriting/imaging/StrokeSegment.h"

class QPainter;

// Each segment's index near its midpoint, shifted by (x, y), in small grey type.
void drawSegmentNumbers(QPainter& painter, const KanjiSegments& set, int x, int y);
