#pragma once

// Drawing point lists back into a Bitmap; writes outside the image are ignored. Polylines are
// separated by (-3, -3); with a negative colour they take 11, 12, ... one each.
//
//   drawPolylines(image, points, n, -1, 1)   // the first polyline in 11, the second in 12

#include "handwriting/imaging/Bitmap.h"
#include "handwriting/imaging/ContourFollowing.h"
#include "handwriting/imaging/PointStorage.h"

// Equal ends plot the one pixel.
void drawLine(Bitmap& bitmap, int x0, int y0, int x1, int y1, int value);
void fillBlock(Bitmap& bitmap, int x0, int y0, int x1, int y1, int value);

enum PolylineStyle {
    kStylePoints = 0, // points, the first of each polyline as a 3 x 3 block
    kStyleLines = 1,
    kStylePlainPoints = 2,
    kStyleLinesAndStarts = 3, // lines, the first point of each polyline as a 3 x 3 block
};
// Returns the number of polylines.
int drawPolylines(Bitmap& bitmap, const CvPoint* points, int n, int colour, int style);
int drawStorage(Bitmap& bitmap, const CvPointStorage* storage, int colour, int style);
// Every point as a pixel (radius 0) or a square of side 2 x radius + 1.
int plotPointRuns(Bitmap& bitmap, const CvPoint* points, int n, int colour, int radius);
void plotPackedPoints(Bitmap& bitmap, const PackedPoint* points, int n, int value);
// Every non-paper pixel of source to value in target, or to its own value when value < 0.
void copyInk(Bitmap& target, const Bitmap* source, int value);
int countMarked(const Bitmap& bitmap);
