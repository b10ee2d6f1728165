/*
 * Turns the first ink object of a bitmap into an ordered list of points and that list into
 * straight pieces, printing along the way. boundarySegments fixes the order: clear the interior,
 * walk the ring, cut the stored points into chords. The steps consume the shared bitmap, since
 * interior pixels and walked points both end as kConsumedInk, so a caller who still needs the
 * image must pass a copy.
 */
#include "handwriting/imaging/BoundaryTrace.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PixelNeighbours.h"

#include <algorithm>

namespace {

int64_t chordDeviation(const BoundaryList& list, int s, int m)
{
    int64_t largest = 0;
    for (int k = s + 1; k < m; ++k)
        largest = std::max(largest,
            segmentDistance2(list.rows[k], list.columns[k], list.rows[s], list.columns[s],
                list.rows[m], list.columns[m]));
    return largest;
}

// A full list has no -1 entry behind its last point, so the capacity test has to come first to
// keep the read inside the vector.
bool pointExists(const BoundaryList& list, int index)
{
    return index < list.capacity && list.rows[static_cast<size_t>(index)] >= 0;
}

} // namespace

int countInk4(const Bitmap& bitmap, int row, int column)
{
    int count = 0;
    for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } }) {
        if (bitmap.contains(row + dr, column + dc) && bitmap.getAt(row + dr, column + dc) == kInk)
            ++count;
    }
    return count;
}

void stripInterior(Bitmap& bitmap)
{
    // The counts come from a copy, because a pixel cleared in place would lower the count of
    // neighbours still to be tested.
    const Bitmap snapshot(&bitmap);
    for (int row = 0; row < bitmap.height(); ++row) {
        for (int column = 0; column < bitmap.width(); ++column) {
            if (snapshot.getAt(row, column) == kInk && countInk4(snapshot, row, column) == 4)
                bitmap.setAt(row, column, kConsumedInk);
        }
    }
}

int walkBoundary(Bitmap& bitmap, int startRow, int startColumn, BoundaryList& list)
{
    std::fill(list.rows.begin(), list.rows.end(), -1);
    std::fill(list.columns.begin(), list.columns.end(), -1);
    const uint8_t value = bitmap.getAt(startRow, startColumn);
    int count = 0;
    const auto store = [&](int row, int column) {
        if (count < list.capacity) {
            list.rows[static_cast<size_t>(count)] = row;
            list.columns[static_cast<size_t>(count)] = column;
            ++count;
        }
    };
    store(startRow, startColumn);
    int row = startRow;
    int column = startColumn;
    int previous = 4;
    // A closed walk visits each boundary pixel a bounded number of times; the cap only
    // guards against an image that changes under the walk.
    const int64_t maxSteps = 8 * static_cast<int64_t>(bitmap.width()) * bitmap.height() + 8;
    for (int64_t step = 0; step < maxSteps; ++step) {
        int found = -1;
        // The seven tests begin one past previous. After a move in direction d previous is d + 5,
        // so they run from d + 6 round to d + 4, the way just come. Turning back is thus the last
        // choice, and it lets the walk leave a dead end.
        for (int k = 1; k <= 7 && found < 0; ++k) {
            const int d = (previous + k) % 8;
            const int r = row + kNeighbourRowStep[d];
            const int c = column + kNeighbourColumnStep[d];
            if (bitmap.contains(r, c) && bitmap.getAt(r, c) == value)
                found = d;
        }
        if (found < 0)
            break;
        row += kNeighbourRowStep[found];
        column += kNeighbourColumnStep[found];
        store(row, column);
        previous = (found + 5) % 8;
        if (row == startRow && column == startColumn)
            break;
    }
    // Cleared only now, since the walk compares with value and must be able to recross its own
    // pixels and reach the start.
    for (int k = 0; k < count; ++k)
        bitmap.setAt(
            list.rows[static_cast<size_t>(k)], list.columns[static_cast<size_t>(k)], kConsumedInk);
    return count;
}

std::optional<BoundaryList> findBoundary(Bitmap& bitmap)
{
    for (int row = 0; row < bitmap.height(); ++row) {
        for (int column = 0; column < bitmap.width(); ++column) {
            if (bitmap.getAt(row, column) != kInk)
                continue;
            BoundaryList list;
            list.capacity = bitmap.width() * bitmap.height();
            list.rows.assign(static_cast<size_t>(list.capacity), -1);
            list.columns.assign(static_cast<size_t>(list.capacity), -1);
            list.count = walkBoundary(bitmap, row, column, list);
            return list;
        }
    }
    return std::nullopt;
}

int64_t segmentDistance2(int pRow, int pColumn, int aRow, int aColumn, int bRow, int bColumn)
{
    const int64_t dx = pRow - aRow;
    const int64_t dy = pColumn - aColumn;
    const int64_t ux = bRow - aRow;
    const int64_t uy = bColumn - aColumn;
    const int64_t dot = dx * ux + dy * uy;
    if (dot < 0)
        return dx * dx + dy * dy;
    const int64_t len2 = ux * ux + uy * uy;
    // Past b the nearest point is b itself; the second test keeps equal ends from dividing by
    // zero.
    if (dot > len2 || len2 <= 0) {
        const int64_t ex = pRow - bRow;
        const int64_t ey = pColumn - bColumn;
        return ex * ex + ey * ey;
    }
    // Each division truncates on its own, so small offsets vanish. For p = (3,1) against
    // (1,1)-(3,2), dot is 4 and len2 is 5: the row term is 4 - 6 + 2 = 0 and the column term 0,
    // though the true value is 0.8.
    const auto term = [&](int64_t d, int64_t u) {
        return d * d - (2 * d * dot * u) / len2 + (dot * dot * u * u) / (len2 * len2);
    };
    return term(dx, ux) + term(dy, uy);
}

BoundarySegments vectorizeBoundary(const BoundaryList& list)
{
    BoundarySegments segments { BoundarySegment {} };
    int s = 0;
    while (s < list.count && pointExists(list, s + 1)) {
        int e = s + 1;
        // Extends the piece while every point between has distance 0 and stops at the first m that
        // fails. In the 3 x 3 square, going on from (1,1) to (3,3) gives 2 for (3,1), so the piece
        // ends at (3,2).
        for (int m = e + 1; pointExists(list, m) && chordDeviation(list, s, m) <= 0; ++m)
            e = m;
        // The last entry is the terminator: it is overwritten and a new one pushed behind it.
        segments.back() = { list.rows[static_cast<size_t>(s)], list.columns[static_cast<size_t>(s)],
            list.rows[static_cast<size_t>(e)], list.columns[static_cast<size_t>(e)] };
        segments.push_back({});
        s = e;
    }
    return segments;
}

void printSegments(const BoundarySegments& segments)
{
    for (size_t k = 0; k + 1 < segments.size(); ++k) {
        const BoundarySegment& s = segments[k];
        imagingPrint("[%3d,%3d] -> [%3d, %3d]\n", s.startColumn, s.startRow, s.endColumn, s.endRow);
    }
}

std::optional<BoundarySegments> boundarySegments(Bitmap* bitmap)
{
    if (!bitmap || !bitmap->map()) {
        imagingPrint("empty bitmap\n");
        return std::nullopt;
    }
    stripInterior(*bitmap);
    imagingPrint("GROUP %d:\n\n", 0);
    const std::optional<BoundaryList> boundary = findBoundary(*bitmap);
    if (!boundary || boundary->count == 0)
        return std::nullopt;
    imagingPrint("Boundary:\n");
    for (int k = 0; pointExists(*boundary, k); ++k)
        imagingPrint("[%3d, %3d]\n", boundary->rows[static_cast<size_t>(k)],
            boundary->columns[static_cast<size_t>(k)]);
    imagingPrint("Vector segments:\n");
    // A lone pixel has no second point, so its result is the terminator alone rather than none.
    BoundarySegments segments = vectorizeBoundary(*boundary);
    printSegments(segments);
    return segments;
}
