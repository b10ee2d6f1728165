#pragma once

// The piece tests and searches the shape detectors share. Frame y points down: "above" is a
// smaller y.

#include "handwriting/HwPoint.h"
#include "handwriting/imaging/ShapeDetectors.h"

#include <span>
#include <vector>

namespace shape {

bool nearVertical(int direction, int tolerance);
bool nearHorizontal(int direction, int tolerance);

HwPoint leftEnd(const ShapePiece& p);
HwPoint rightEnd(const ShapePiece& p);
HwPoint topEnd(const ShapePiece& p);
HwPoint bottomEnd(const ShapePiece& p);
HwPoint midpoint(const ShapePiece& p); // integer halves
HwSegment segmentOf(const ShapePiece& p);
// The end of the piece away from the point.
HwPoint farEnd(const ShapePiece& p, HwPoint from);

const ShapePiece& pieceAt(const ShapeGraph& graph, int piece);
bool crossesOnly(const ShapeGraph& graph, int piece, int other);
bool isOwnStroke(const ShapeGraph& graph, int piece);
// Whether one of the pieces crosses a piece not among them.
bool crossesOutside(const ShapeGraph& graph, const std::vector<int>& pieces);

enum Side { kSideLeft = 1, kSideAbove = 2, kSideRight = 4, kSideBelow = 8 };
enum PieceRule { kAnyPiece = 0, kBeginsStroke = 1, kContinuesStroke = 2 };

// The free piece whose nearer end lies closest to the point (a later one wins a tie), its
// other end on the sides asked for; -1 when none lies closer than maxDistance.
int findPieceNear(
    const ShapeGraph& graph, HwPoint point, int sides, int maxDistance, PieceRule rule = kAnyPiece);

// Takes the pieces for detection number n, after freeing what a rejected attempt left.
void takePieces(ShapeGraph& graph, int n, const std::vector<int>& pieces);
// Frees the pieces of detection n.
void freePieces(ShapeGraph& graph, int n);
void clearMarks(ShapeGraph& graph);

// Fills the next match; false when there is no room left.
bool recordMatch(std::span<ShapeMatch> matches, int& count, int code, const ShapeGraph& graph,
    const std::vector<int>& pieces);

// Strictly inside the rectangle.
bool inside(HwPoint p, int left, int top, int right, int bottom);
// No piece left free or excluded has an end strictly inside the rectangle the two span.
bool spannedBoxEmpty(const ShapeGraph& graph, int a, int b);

} // namespace shape
