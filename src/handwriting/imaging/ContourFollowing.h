#pragma once

// Contour primitives on a Bitmap: the pixel tests, searches, the crack follower that walks
// the corners between pixels, the 8-neighbour (Moore) boundary tracer, and the extraction of
// every successive outer contour of the ink. Directions k = 0..7 step (dx, dy) = (1, 0),
// (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1): east first, clockwise on screen.
//
//   A single ink pixel at (5, 5): traceOuterContour gives the corners (6, 5), (6, 6),
//   (5, 6), (5, 5).

#include "handwriting/imaging/Bitmap.h"
#include "handwriting/imaging/PointStorage.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kStepX[8] = { 1, 1, 0, -1, -1, -1, 0, 1 };
inline constexpr int kStepY[8] = { 0, 1, 1, 1, 0, -1, -1, -1 };

// A point in 32 bits: y first, then x; both -1 when missing.
struct PackedPoint {
    int16_t y = -1;
    int16_t x = -1;

    friend bool operator==(const PackedPoint&, const PackedPoint&) = default;
};

struct NeighbourInfo {
    CvPoint position = kMissingPoint;
    uint8_t count = 0;
    // Directions, ascending, whose neighbour is exactly 1; count of them are valid.
    std::array<uint8_t, 8> dirs { 255, 255, 255, 255, 255, 255, 255, 255 };
};

// Statistics of the ink pixels' neighbourhoods, gathered by findEndPoints: a scratch bitmap of
// the image's size (all paper), how often each direction and each neighbour count occurred,
// and the first 1000 pixels' neighbour records.
struct NodeStatsBitmap {
    static constexpr int kMaxItems = 1000;

    NodeStatsBitmap(int32_t width, int32_t height);

    Bitmap bitmap;
    std::array<int32_t, 8> dirHist {};
    std::array<int32_t, 9> countHist {};
    std::vector<NeighbourInfo> items;
    int32_t itemCount = 0;
};

// 1 ink, 0 other, -1 outside (callers count that as true).
int isInk(const Bitmap& bitmap, int x, int y);
// 1 paper, 0 other, -1 outside.
int isWhite(const Bitmap& bitmap, int x, int y);
bool pixelIs(const Bitmap& bitmap, int x, int y, int value);
bool isInkOr26(const Bitmap& bitmap, int x, int y);
bool isInkOr25(const Bitmap& bitmap, int x, int y);
bool isNot27(const Bitmap& bitmap, int x, int y);
// The tolerant region test: the label itself, or another value lying between pixels of the
// label within 7 steps on a line through it.
bool isInsideLabel(const Bitmap& bitmap, int x, int y, int label);

// The first pixel of the kind, x outer and y inner: kind >= 0 the value, -2 ink or 26,
// -3 ink or 25, -4 not 27, other negatives not paper. Missing when none.
PackedPoint findPixel(const Bitmap& bitmap, int kind, int x0, int y0);
// The stored bounds when their width is positive; otherwise the box of the non-paper pixels,
// stored.
CvRect bitmapBounds(Bitmap& bitmap);
NeighbourInfo neighbourInfo(const Bitmap& bitmap, CvPoint p);
// The first line end (one ink neighbour), else the first ink pixel, else missing.
CvPoint findBoundaryStart(const Bitmap& bitmap);
// The line ends (one ink neighbour), x outer and y from the bottom, up to maxPoints; with
// stats, also the statistics of every ink pixel, stopping when 1000 are gathered.
int findEndPoints(const Bitmap& bitmap, CvPoint* points, int maxPoints, NodeStatsBitmap* stats);

enum CrackMove : char { kMoveRight = 'R', kMoveLeft = 'L', kMoveDown = 'D', kMoveUp = 'U' };
// Walks the corners around the label's region from corner (x, y); returns the corners written.
int followCracks(const Bitmap& bitmap, int x, int y, int label, CrackMove startMove,
    PackedPoint* points, int maxPoints);
// The outer contour of the first ink pixel's object; 0 without ink or start.
int traceOuterContour(const Bitmap& bitmap, PackedPoint* points, int maxPoints, int label);
// Ink neighbours of the contour become 26.
void peelContour(Bitmap& bitmap, const PackedPoint* points, int n);
// Every successive outer contour of the ink, (-3, -3) between them. Changes the bitmap.
CvPointStorage extractContours(Bitmap& bitmap);

// Moore tracing from start, or from findBoundaryStart when start is missing or not the label.
int traceBoundary(const Bitmap& bitmap, CvPoint* points, int maxPoints, CvPoint start, int label);
// Stores at least the start; stops on return to it or on turning back along a spur.
int traceBoundaryFrom(const Bitmap& bitmap, CvPoint start, CvPoint* points, int maxPoints);
