#pragma once

// The outer boundary of the first ink object of a bitmap, traced and cut into straight
// pieces for the contour diagnostics. Points are (row, column).
//
//   A filled 3 x 3 square at rows 1-3, columns 1-3 of a 5 x 5 image gives the boundary
//   (1,1) (2,1) (3,1) (3,2) (3,3) (2,3) (1,3) (1,2) (1,1) and the segments
//   (1,1)->(3,2), (3,2)->(2,3), (2,3)->(1,2), (1,2)->(1,1).

#include "handwriting/imaging/Bitmap.h"

#include <optional>
#include <vector>

struct BoundaryList {
    int32_t capacity = 0;
    int32_t count = 0;
    // Parallel; an entry that holds no point is -1 in both.
    std::vector<int32_t> rows;
    std::vector<int32_t> columns;
};

// One straight piece; a list ends with the terminator (all -1).
struct BoundarySegment {
    int32_t startRow = -1;
    int32_t startColumn = -1;
    int32_t endRow = -1;
    int32_t endColumn = -1;

    friend bool operator==(const BoundarySegment&, const BoundarySegment&) = default;
};

using BoundarySegments = std::vector<BoundarySegment>;

// Ink neighbours (exactly 1) among the four edge neighbours inside the image.
int countInk4(const Bitmap& bitmap, int row, int column);
// Sets the interior ink of every object to 0, leaving its one-pixel ring at 1.
void stripInterior(Bitmap& bitmap);
// Moore walk from the start over pixels of the start's value; the stored points become 0.
// Returns the count of stored points (the start twice when the walk closes).
int walkBoundary(Bitmap& bitmap, int startRow, int startColumn, BoundaryList& list);
// The boundary of the first pixel of value 1 in row-major order; none without one.
std::optional<BoundaryList> findBoundary(Bitmap& bitmap);
// Squared distance of p from the chord a-b, in truncating integer steps.
int64_t segmentDistance2(int pRow, int pColumn, int aRow, int aColumn, int bRow, int bColumn);
BoundarySegments vectorizeBoundary(const BoundaryList& list);
void printSegments(const BoundarySegments& segments);
// The whole diagnostic: strips, traces and vectorises the first object, printing each step.
// None for a null or inkless bitmap.
std::optional<BoundarySegments> boundarySegments(Bitmap* bitmap);
