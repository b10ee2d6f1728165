/*
 * Finds contours in a bitmap in two ways. The crack path takes the first ink pixel, goes to a
 * corner at the end of its run and follows the corners between pixels through a window of four
 * pixels; extractContours repeats this, recolouring the ink beside each contour to 26 until none
 * is left. The Moore path steps from pixel to pixel of one value and, without a usable start from
 * the caller, looks for a line end to begin at. Only peelContour, and extractContours through it,
 * changes pixels.
 */
#include "handwriting/imaging/ContourFollowing.h"

#include <algorithm>
#include <vector>

namespace {

// Indexed by the WindowBit sum of the four pixels that meet at a corner, corner (x, y) being the
// top left of pixel (x, y). The moves keep the region on the right hand: with kHere alone, index 1
// gives R, along the top of that pixel. X stands for an empty or full window. The lower-case
// entries, 6 and 9, are the two diagonal pairs, where the previous move decides.
constexpr char kCrackMoves[] = "XRDRUUuULlDRLLDX";

enum WindowBit { kHere = 1, kLeft = 2, kUp = 4, kUpLeft = 8 };

// Scans up to limit pixels from (x, y) in steps (dx, dy): a hit at the label, a miss at paper.
bool scanHits(const Bitmap& bitmap, int x, int y, int dx, int dy, int limit, int label)
{
    for (int i = 1; i <= limit; ++i) {
        const uint8_t value = bitmap.getPixel(x + i * dx, y + i * dy);
        if (value == kPaper)
            return false;
        if (value == label)
            return true;
    }
    return false;
}

} // namespace

int isInk(const Bitmap& bitmap, int x, int y)
{
    if (!bitmap.isValid(x, y))
        return -1;
    return bitmap.getPixel(x, y) == kInk ? 1 : 0;
}

int isWhite(const Bitmap& bitmap, int x, int y)
{
    if (!bitmap.isValid(x, y))
        return -1;
    return bitmap.getPixel(x, y) == kPaper ? 1 : 0;
}

bool pixelIs(const Bitmap& bitmap, int x, int y, int value)
{
    return bitmap.isValid(x, y) && bitmap.getPixel(x, y) == value;
}

bool isInkOr26(const Bitmap& bitmap, int x, int y)
{
    const uint8_t value = bitmap.getPixel(x, y);
    return value == kInk || value == 26;
}

bool isInkOr25(const Bitmap& bitmap, int x, int y)
{
    const uint8_t value = bitmap.getPixel(x, y);
    return value == kInk || value == 25;
}

bool isNot27(const Bitmap& bitmap, int x, int y)
{
    return bitmap.getPixel(x, y) != 27;
}

bool isInsideLabel(const Bitmap& bitmap, int x, int y, int label)
{
    if (!bitmap.isValid(x, y))
        return false;
    const uint8_t value = bitmap.getPixel(x, y);
    if (value == kPaper)
        return false;
    if (value == label)
        return true;
    if (label == 0)
        return false;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int left = std::min(x, 7);
    const int right = x + 8 >= width ? width - x : 7;
    const int up = std::min(y, 7);
    const int down = y + 8 >= height ? height - y : 7;
    // Opposite rays must both reach the label before paper. A 26 at x = 10 with ink at 8 and 13 in
    // its row and 26 between them is inside label 1; paper at 9 would defeat the row and leave the
    // column and the diagonals to decide.
    if (scanHits(bitmap, x, y, -1, 0, left, label) && scanHits(bitmap, x, y, 1, 0, right, label))
        return true;
    if (scanHits(bitmap, x, y, 0, -1, up, label) && scanHits(bitmap, x, y, 0, 1, down, label))
        return true;
    const int back = std::min(left, up);
    const int forward = std::min(right, down);
    if (scanHits(bitmap, x, y, -1, -1, back, label) && scanHits(bitmap, x, y, 1, 1, forward, label))
        return true;
    return scanHits(bitmap, x, y, 1, -1, back, label)
        && scanHits(bitmap, x, y, -1, 1, forward, label);
}

PackedPoint findPixel(const Bitmap& bitmap, int kind, int x0, int y0)
{
    for (int x = 0; x < bitmap.width(); ++x) {
        for (int y = 0; y < bitmap.height(); ++y) {
            if (x < x0 && y < y0)
                continue;
            const uint8_t value = bitmap.getPixel(x, y);
            bool match = false;
            if (kind >= 0)
                match = value == kind;
            else if (kind == -2)
                match = isInkOr26(bitmap, x, y);
            else if (kind == -3)
                match = isInkOr25(bitmap, x, y);
            else if (kind == -4)
                match = value != 27;
            else
                match = value != kPaper;
            if (match)
                return { static_cast<int16_t>(y), static_cast<int16_t>(x) };
        }
    }
    return {};
}

CvRect bitmapBounds(Bitmap& bitmap)
{
    if (bitmap.bounds.width <= 0)
        bitmap.bounds = boxOfPixelsOtherThan(bitmap, kPaper);
    return bitmap.bounds;
}

NeighbourInfo neighbourInfo(const Bitmap& bitmap, CvPoint p)
{
    NeighbourInfo info;
    info.position = p;
    for (int k = 0; k < 8; ++k) {
        if (bitmap.getPixel(p.x + kStepX[k], p.y + kStepY[k]) == kInk)
            info.dirs[info.count++] = static_cast<uint8_t>(k);
    }
    return info;
}

CvPoint findBoundaryStart(const Bitmap& bitmap)
{
    CvPoint firstInk = kMissingPoint;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.getPixel(x, y) != kInk)
                continue;
            if (neighbourInfo(bitmap, { x, y }).count == 1)
                return { x, y };
            // Kept only as a fallback: a line end found later in the scan still wins, while a
            // closed ring has none.
            if (firstInk == kMissingPoint)
                firstInk = { x, y };
        }
    }
    return firstInk;
}

NodeStatsBitmap::NodeStatsBitmap(int32_t width, int32_t height)
    : bitmap(width, height, kPaper)
    , items(kMaxItems)
{
}

int findEndPoints(const Bitmap& bitmap, CvPoint* points, int maxPoints, NodeStatsBitmap* stats)
{
    int found = 0;
    for (int x = 0; x < bitmap.width(); ++x) {
        for (int y = bitmap.height() - 1; y >= 0; --y) {
            if (bitmap.getPixel(x, y) != kInk)
                continue;
            const NeighbourInfo info = neighbourInfo(bitmap, { x, y });
            if (stats) {
                // Written by index into the 1000 preallocated entries, so itemCount must be below
                // kMaxItems on entry. Reaching maxPoints also ends the scan, and the statistics
                // then cover only the ink seen up to there.
                stats->items[static_cast<size_t>(stats->itemCount++)] = info;
                for (int k = 0; k < info.count; ++k)
                    ++stats->dirHist[info.dirs[static_cast<size_t>(k)]];
                ++stats->countHist[info.count];
                if (stats->itemCount >= NodeStatsBitmap::kMaxItems)
                    return found;
            }
            if (info.count == 1 && found < maxPoints)
                points[found++] = { x, y };
            if (found >= maxPoints)
                return found;
        }
    }
    return found;
}

int followCracks(const Bitmap& bitmap, int x, int y, int label, CrackMove startMove,
    PackedPoint* points, int maxPoints)
{
    const int startX = x;
    const int startY = y;
    // The first window tests for the exact label; pixels that enter it later go through
    // isInsideLabel, so a peeled 26 lying between label pixels still counts.
    int window = (pixelIs(bitmap, x, y, label) ? kHere : 0)
        | (pixelIs(bitmap, x - 1, y, label) ? kLeft : 0)
        | (pixelIs(bitmap, x, y - 1, label) ? kUp : 0)
        | (pixelIs(bitmap, x - 1, y - 1, label) ? kUpLeft : 0);
    char previous = startMove;
    int count = 0;
    while (count < maxPoints) {
        char move = kCrackMoves[window];
        // Both cases turn left, so two pixels that touch only at a corner stay on one contour. At
        // a left-and-up pair, a walk arriving to the right goes up and any other goes down.
        if (move == 'u')
            move = previous == kMoveRight ? kMoveUp : kMoveDown;
        else if (move == 'l')
            move = previous == kMoveUp ? kMoveLeft : kMoveRight;
        points[count++] = { static_cast<int16_t>(y), static_cast<int16_t>(x) };
        const auto inside = [&](int px, int py, int bit) {
            return isInsideLabel(bitmap, px, py, label) ? bit : 0;
        };
        switch (move) {
        case kMoveRight:
            ++x;
            // Two pixels of the old window only change place, here becoming left and up becoming
            // up-left; just the two new ones are tested. The other moves work alike.
            window = ((window & kHere) ? kLeft : 0) | ((window & kUp) ? kUpLeft : 0)
                | inside(x, y, kHere) | inside(x, y - 1, kUp);
            break;
        case kMoveLeft:
            --x;
            window = ((window & kLeft) ? kHere : 0) | ((window & kUpLeft) ? kUp : 0)
                | inside(x - 1, y, kLeft) | inside(x - 1, y - 1, kUpLeft);
            break;
        case kMoveDown:
            ++y;
            window = ((window & kHere) ? kUp : 0) | ((window & kLeft) ? kUpLeft : 0)
                | inside(x, y, kHere) | inside(x - 1, y, kLeft);
            break;
        case kMoveUp:
            --y;
            window = ((window & kUp) ? kHere : 0) | ((window & kUpLeft) ? kLeft : 0)
                | inside(x, y - 1, kUp) | inside(x - 1, y - 1, kUpLeft);
            break;
        default:
            // An empty or full window: no boundary passes this corner.
            return count;
        }
        previous = move;
        // startMove is the move that arrives at the start corner, not the one that leaves it. Both
        // corner and move must agree, since a contour can pass one corner twice where pixels touch
        // diagonally.
        if (x == startX && y == startY && move == startMove)
            break;
    }
    return count;
}

int traceOuterContour(const Bitmap& bitmap, PackedPoint* points, int maxPoints, int label)
{
    const PackedPoint first = findPixel(bitmap, 1, 0, 0);
    if (first.x < 0)
        return 0;
    int x = first.x;
    const int y = first.y;
    CrackMove startMove = kMoveRight;
    if (bitmap.getPixel(x, y) == label) {
        // Goes to the first pixel past the run, so the corner is the top right of the run's last
        // pixel. The pixels above tell how a contour arrives there: R along the top when the one
        // directly above is not the label, otherwise D down that pixel's side, or L along the
        // underside when the upper right is set too.
        ++x;
        while (x < bitmap.width() && bitmap.getPixel(x, y) == label)
            ++x;
        if (bitmap.getPixel(x - 1, y - 1) == label)
            startMove = bitmap.getPixel(x, y - 1) == label ? kMoveLeft : kMoveDown;
    } else {
        while (x < bitmap.width() && bitmap.getPixel(x, y) != label)
            ++x;
        if (x >= bitmap.width())
            return 0;
        startMove = kMoveUp;
    }
    return followCracks(bitmap, x, y, label, startMove, points, maxPoints);
}

void peelContour(Bitmap& bitmap, const PackedPoint* points, int n)
{
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 8; ++k) {
            const int x = points[i].x + kStepX[k];
            const int y = points[i].y + kStepY[k];
            if (bitmap.getPixel(x, y) == kInk)
                bitmap.setPixel(x, y, 26);
        }
    }
}

CvPointStorage extractContours(Bitmap& bitmap)
{
    constexpr int kWorkPoints = 10000;
    CvPointStorage storage;
    std::vector<PackedPoint> work(kWorkPoints);
    for (;;) {
        const int n = traceOuterContour(bitmap, work.data(), kWorkPoints, kInk);
        if (n < 1)
            break;
        // Each round has to remove ink or the loop would not end. The first corner stored has an
        // ink pixel on its left, and this turns at least that one to 26.
        peelContour(bitmap, work.data(), n);
        if (storage.polylineCount > 0)
            appendCvPoint(storage, kPolylineSeparator);
        for (int i = 0; i < n; ++i)
            appendCvPoint(
                storage, { work[static_cast<size_t>(i)].x, work[static_cast<size_t>(i)].y });
    }
    return storage;
}

int traceBoundary(const Bitmap& bitmap, CvPoint* points, int maxPoints, CvPoint start, int label)
{
    // The replacement start is ink whatever label was asked for, and the walk then follows the
    // value of the pixel it starts on.
    if (start == kMissingPoint || bitmap.getPixel(start.x, start.y) != label)
        start = findBoundaryStart(bitmap);
    if (start == kMissingPoint)
        return 0;
    return traceBoundaryFrom(bitmap, start, points, maxPoints);
}

int traceBoundaryFrom(const Bitmap& bitmap, CvPoint start, CvPoint* points, int maxPoints)
{
    // Its own order: south first, then clockwise on screen.
    constexpr int kMooreX[8] = { 0, -1, -1, -1, 0, 1, 1, 1 };
    constexpr int kMooreY[8] = { 1, 1, 0, -1, -1, -1, 0, 1 };
    const uint8_t label = bitmap.getPixel(start.x, start.y);
    int x = start.x;
    int y = start.y;
    // Index 4, north, is left out of the first search, which begins north-east. After a step east
    // (6) search becomes 3, so the tests run clockwise from north to west, the way back.
    int search = 4;
    int stored = 0;
    // A walk that circles without reaching its start again ends after this many steps.
    const int64_t maxSteps = 8 * static_cast<int64_t>(bitmap.width()) * bitmap.height() + 8;
    for (int64_t step = 0; step < maxSteps; ++step) {
        int found = -1;
        for (int i = 1; i <= 7 && found < 0; ++i) {
            const int k = (search + i) % 8;
            if (bitmap.getPixel(x + kMooreX[k], y + kMooreY[k]) == label)
                found = k;
        }
        if (found < 0)
            break;
        // Standing again on the point stored before the last means the walk has turned back. A
        // line (0,0) (1,0) (2,0) is stored as three points and ends here on the step back to
        // (1,0).
        if (stored >= 2 && points[stored - 2] == CvPoint { x, y })
            break;
        if (bitmap.getPixel(x, y) == label && stored < maxPoints)
            points[stored++] = { x, y };
        if (stored >= maxPoints)
            break;
        x += kMooreX[found];
        y += kMooreY[found];
        search = (found + 5) % 8;
        if (x == start.x && y == start.y)
            break;
    }
    // A lone pixel leaves the loop before anything is stored, so it is added here.
    if (stored == 0 && maxPoints > 0)
        points[stored++] = start;
    return stored;
}
