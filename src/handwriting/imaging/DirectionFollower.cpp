/*
 * Turns the ink of a bitmap into polylines, using pixel values as the memory of what is done. The
 * outer loop picks an ink pixel, growFromNode looks ahead from it to settle a direction, and
 * followStroke then walks columns or rows with findAside and appendBridge. The start pixel is
 * recoloured whether or not a stroke comes of it, so each round leaves fewer ink pixels and the
 * loop ends. The caller's bitmap stays changed, and strokes too short to report lose their ink as
 * well.
 */
#include "handwriting/imaging/DirectionFollower.h"

#include "handwriting/imaging/ContourFollowing.h"
#include "handwriting/imaging/PixelNeighbours.h"

#include <vector>

namespace {

constexpr uint8_t kFollowed = 25;
constexpr uint8_t kLookedAt = 26;
// Held only until growFromNode returns: followStroke then paints the same pixels with its own
// colour.
constexpr uint8_t kLookAhead = 31;
const CvPoint kNoPixel(-1, -1);

struct Step {
    CvPoint point;
    int direction;
};

CvPoint neighbour(CvPoint p, int direction)
{
    return CvPoint(p.x + kNeighbourColumnStep[direction], p.y + kNeighbourRowStep[direction]);
}

// The neighbours holding ink or 25 in the direction and up to two either side of it.
std::vector<Step> candidates(const Bitmap& bitmap, CvPoint p, int direction)
{
    std::vector<Step> found;
    // Straight on comes first, then the gentler turns, so a caller that takes the front entry gets
    // the smallest turn. From direction 0 the order is 0, 1, 7, 2, 6.
    for (const int turn : { 0, 1, -1, 2, -2 }) {
        const int d = ((direction + turn) % 8 + 8) % 8;
        const CvPoint q = neighbour(p, d);
        if (isInkOr25(bitmap, q.x, q.y))
            found.push_back({ q, d });
    }
    return found;
}

// Two or three pixels ahead of p and their mean direction; none when the stroke ends.
std::vector<Step> growFromNode(Bitmap& bitmap, CvPoint p, int& direction)
{
    bitmap.setPixel(p.x, p.y, kLookedAt);
    std::vector<Step> result;
    for (const Step& first : candidates(bitmap, p, direction)) {
        const std::vector<Step> second = candidates(bitmap, first.point, first.direction);
        // A dead end becomes 26, which is neither ink nor 25, so later calls of candidates pass it
        // over.
        if (second.empty())
            bitmap.setPixel(first.point.x, first.point.y, kLookedAt);
        for (const Step& next : second) {
            const std::vector<Step> third = candidates(bitmap, next.point, next.direction);
            if (third.empty()) {
                bitmap.setPixel(next.point.x, next.point.y, kLookedAt);
                // The first pair found is a fallback while other branches may still reach a third
                // pixel. Changing direction here does not disturb the loops, whose candidate lists
                // are already built.
                if (result.empty()) {
                    result = { first, next };
                    direction = static_cast<int>((first.direction + next.direction + 0.5) / 2);
                }
                continue;
            }
            result = { first, next, third.front() };
            for (const Step& step : result)
                bitmap.setPixel(step.point.x, step.point.y, kLookAhead);
            // The mean of the direction numbers, truncated: 0, 1 and 2 give 3.5 / 3, so 1.
            direction = static_cast<int>(
                (first.direction + next.direction + third.front().direction + 0.5) / 3);
            return result;
        }
    }
    return result;
}

// The pixel holding ink or 25 in the next column (or, swapped, row), up to four steps aside;
// a side closes where the current column has no ink to lead there.
CvPoint findAside(const Bitmap& bitmap, CvPoint ahead, CvPoint here, bool columns)
{
    const auto at = [&](CvPoint base, int offset) {
        return columns ? CvPoint(base.x, base.y + offset) : CvPoint(base.x + offset, base.y);
    };
    const auto holds = [&](CvPoint q) { return isInkOr25(bitmap, q.x, q.y); };
    if (holds(ahead))
        return ahead;
    bool open[2] = { true, true };
    for (int i = 1; i <= 4 && (open[0] || open[1]); ++i) {
        for (int side = 0; side < 2; ++side) {
            if (!open[side])
                continue;
            const int sign = side == 0 ? 1 : -1;
            // Round i tries offsets i and i + 1, so the last round reaches 5. The positive side
            // (down or right) goes first, and its offset 2 wins over -1 on the other side.
            for (const int offset : { sign * i, sign * (i + 1) }) {
                if (holds(at(ahead, offset)))
                    return at(ahead, offset);
            }
            // The next round needs ink in the current line at the offset just tried: offset 3
            // ahead is reached only if the current line holds a pixel at offset 2.
            open[side] = holds(at(here, sign * (i + 1)));
        }
    }
    return kNoPixel;
}

// Records (gap, tag 0) from the current line toward v's, v's excluded, then v itself.
void appendBridge(
    std::vector<TaggedPoint>& records, CvPoint from, CvPoint v, bool columns, int direction)
{
    // From (5, 10) to (6, 12) by columns this records (5, 10) and (5, 11) with tag 0, then (6, 12)
    // with the direction. When both are on the same row only v is recorded.
    if (columns) {
        for (int r = from.y; r != v.y; r += v.y > from.y ? 1 : -1)
            records.push_back({ CvPoint(from.x, r), 0 });
    } else {
        for (int c = from.x; c != v.x; c += v.x > from.x ? 1 : -1)
            records.push_back({ CvPoint(c, from.y), 0 });
    }
    records.push_back({ v, static_cast<uint8_t>(direction) });
}

int followStroke(Bitmap& bitmap, CvPoint p, std::vector<TaggedPoint>& records, uint8_t colour)
{
    int direction = 0;
    bitmap.setPixel(p.x, p.y, colour);
    records = { { p, 0 } };
    for (const Step& step : growFromNode(bitmap, p, direction))
        records.push_back({ step.point, static_cast<uint8_t>(step.direction) });
    for (const TaggedPoint& record : records)
        bitmap.setPixel(record.point.x, record.point.y, colour);
    // Fewer than four records means the look ahead reached no third pixel. The pixels it did
    // record are painted by now, so no later search starts on them.
    if (records.size() < 4)
        return 0;
    const CvPoint current = records[3].point;
    const CvPoint second = records[2].point;
    // The third pixel leaves the list, but its row or column is where the walk below starts.
    records.erase(records.begin() + 3, records.end());
    const int dx = kNeighbourColumnStep[direction];
    const int dy = kNeighbourRowStep[direction];
    const size_t before = records.size();
    if (dx > 0) {
        int row = current.y;
        for (int t = second.x + 1; t < bitmap.width(); ++t) {
            const CvPoint v = findAside(bitmap, CvPoint(t + 1, row), CvPoint(t, row), true);
            if (v.x < 0)
                break;
            appendBridge(records, CvPoint(t, row), v, true, direction);
            row = v.y;
        }
    }
    // Rows take over for directions without a step to the right, and also when the column walk
    // stopped at its first look.
    if (records.size() == before && dy != 0) {
        int column = current.x;
        for (int y = current.y; y > 1 && y < bitmap.height() - 1;) {
            y += dy;
            const CvPoint v = findAside(bitmap, CvPoint(column, y + dy), CvPoint(column, y), false);
            if (v.x < 0)
                break;
            appendBridge(records, CvPoint(column, y), v, false, direction);
            column = v.x;
        }
    }
    for (const TaggedPoint& record : records)
        bitmap.setPixel(record.point.x, record.point.y, colour);
    // A walk this short is not reported, yet its pixels keep their colour.
    if (records.size() < 6)
        return 0;
    // The stroke's width goes with it, so the next search starts on another stroke.
    for (const TaggedPoint& record : records) {
        for (int d = 0; d < 8; ++d) {
            const CvPoint q = neighbour(record.point, d);
            if (bitmap.getPixel(q.x, q.y) == kInk)
                bitmap.setPixel(q.x, q.y, colour);
        }
    }
    return static_cast<int>(records.size());
}

} // namespace

BmPointStorage traceAllStrokes(Bitmap& bitmap)
{
    BmPointStorage storage;
    initBmPointStorage(storage, 1000);
    std::vector<TaggedPoint> records;
    for (;;) {
        const PackedPoint start = findPixel(bitmap, kInk, 0, 0);
        if (start.x < 0)
            break;
        if (followStroke(bitmap, CvPoint(start.x, start.y), records, kFollowed) < 1)
            continue;
        for (const TaggedPoint& record : records)
            appendBmPoint(storage, record.point, record.tag);
        // The count is kept here because appendBmPoint does not look for separators.
        appendBmPoint(storage, kPolylineSeparator, 0);
        ++storage.polylineCount;
    }
    return storage;
}
