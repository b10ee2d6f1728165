/*
 * Turns a stroke image into a grid of stroke indexes and writes the outlines of its strokes as
 * bytes. The constructor fills the grid and the colour count, which nothing here changes
 * afterwards. traceKanjiStrokes then takes the colours in order: TraceColor finds a starting
 * corner, TraceContour walks the region's edge from it, and WritePoints appends the corners and an
 * end byte. The start is found with the strict test IsColor, while the walk reads new pixels with
 * BelongsTo, so that it can cross pixels painted over by other strokes.
 */
#include "kanji/BitMatrix.h"

#include "kanji/KvgLog.h"

#include <algorithm>
#include <array>

BitMatrix::BitMatrix(const StrokeImage& image, const StrokeColorList& colorList)
    : mWidth(image.width)
    , mHeight(image.height)
{
    constexpr int kCountedColors = 25;
    std::array<long, kCountedColors> pixelCounts {};
    mMatrix.resize(static_cast<size_t>(mWidth) * mHeight, kNoColor);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            const auto found = std::ranges::find(colorList, image.pixel(x, y));
            if (found == colorList.end())
                continue;
            const auto index = static_cast<uint8_t>(found - colorList.begin());
            mMatrix[static_cast<size_t>(y) * mWidth + x] = index;
            if (index < kCountedColors)
                ++pixelCounts[index];
        }
    // The count ends as the highest colour present, among the first 25, plus one. With pixels of
    // colours 0, 1 and 3, k = 3 meets a count of 2, logs the gap and raises the count to 4.
    for (int k = 0; k < kCountedColors; ++k)
        if (pixelCounts[k] > 0) {
            if (mColorCount < k)
                qCWarning(lcStrokeOrder) << "BitMatrix colors error";
            mColorCount = k + 1;
        }
}

int BitMatrix::ColorAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return kOutside;
    return mMatrix[static_cast<size_t>(y) * mWidth + x];
}

bool BitMatrix::IsColor(int x, int y, int c) const
{
    return ColorAt(x, y) == c;
}

// Runs outwards from (x, y): other strokes are passed over, white ends the look.
bool BitMatrix::LooksAlong(int x, int y, int dx, int dy, int limit, int c) const
{
    // The look starts one step away, so a limit of 0 finds nothing. A step outside the image reads
    // as kOutside, which neither matches nor ends the look.
    for (int i = 1; i <= limit; ++i) {
        const int color = ColorAt(x + i * dx, y + i * dy);
        if (color == kNoColor)
            return false;
        if (color == c)
            return true;
    }
    return false;
}

bool BitMatrix::BelongsTo(int x, int y, int c) const
{
    const int color = ColorAt(x, y);
    if (color == kOutside || color == kNoColor)
        return false;
    if (color == c)
        return true;
    if (c == 0) // the first stroke is painted over by every other one
        return false;
    // The look goes 7 pixels far, less near an edge: x = 3 allows 3 steps to the left. Colour c
    // must turn up on both sides; one side alone would let the outline spill into a neighbouring
    // stroke.
    const int left = x < mReach ? x : mReach - 1;
    const int right = x + mReach < mWidth ? mReach - 1 : mWidth - x;
    if (LooksAlong(x, y, -1, 0, left, c) && LooksAlong(x, y, 1, 0, right, c))
        return true;
    const int up = y < mReach ? y : mReach - 1;
    const int down = y + mReach < mHeight ? mReach - 1 : mHeight - y;
    if (LooksAlong(x, y, 0, -1, up, c) && LooksAlong(x, y, 0, 1, down, c))
        return true;
    return BridgesDiagonally(x, y, c);
}

bool BitMatrix::BridgesDiagonally(int x, int y, int c) const
{
    const int left = x < mReach ? x : mReach - 1;
    const int right = x + mReach < mWidth ? mReach - 1 : mWidth - x;
    const int up = y < mReach ? y : mReach - 1;
    const int down = y + mReach < mHeight ? mReach - 1 : mHeight - y;
    const int towardsUp = std::min(left, up);
    const int towardsDown = std::min(right, down);
    return (LooksAlong(x, y, -1, -1, towardsUp, c) && LooksAlong(x, y, 1, 1, towardsDown, c))
        || (LooksAlong(x, y, 1, -1, towardsUp, c) && LooksAlong(x, y, -1, 1, towardsDown, c));
}

long BitMatrix::TraceColor(int c, std::span<StrokePoint> points) const
{
    if (c >= mColorCount)
        return 0;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            if (IsColor(x, y, c)) {
                // Moves just past the run's last pixel. IsColor is false outside the image, so a
                // run touching the right edge ends at mWidth.
                int end = x;
                while (IsColor(end, y, c))
                    ++end;
                return TraceContour(end, y, c, 'R', points);
            }
    return 0;
}

long BitMatrix::TraceContour(
    int x0, int y0, int c, char startDirection, std::span<StrokePoint> points) const
{
    // The four pixels around the corner: upper-left, upper-right, lower-left, lower-right.
    int x = x0;
    int y = y0;
    bool ul = IsColor(x - 1, y - 1, c);
    bool ur = IsColor(x, y - 1, c);
    bool ll = IsColor(x - 1, y, c);
    bool lr = IsColor(x, y, c);
    char previous = startDirection;
    long count = 0;
    // Indexed by the four pixels as bits: lower-right 1, lower-left 2, upper-right 4, upper-left
    // 8. The steps keep the colour on the right hand. At the start only lower-left is set, which
    // gives index 2, 'D'.
    static constexpr char kDirections[] = "XRDRUUuULlDRLLDX";
    while (count < static_cast<long>(points.size())) {
        char direction = kDirections[lr * 1 + ll * 2 + ur * 4 + ul * 8];
        // Index 6 or 9 means two pixels touching only at this corner. The turn depends on the way
        // the walk came and always goes left, so diagonal neighbours stay in one outline.
        if (direction == 'u')
            direction = previous == 'R' ? 'U' : 'D';
        else if (direction == 'l')
            direction = previous == 'U' ? 'L' : 'R';
        if (direction == 'X') {
            // No boundary passes this corner: nothing further to follow.
            qCDebug(lcStrokeOrder) << "outline trace stopped at" << x << y << "colour" << c;
            break;
        }
        // Only turns are stored, not each lattice step. A lone pixel at (4, 6) gives the x, y
        // corners (5, 6), (5, 7), (4, 7) and (4, 6).
        if (direction != previous)
            points[count++] = StrokePoint { static_cast<short>(y), static_cast<short>(x) };
        switch (direction) {
        case 'D':
            ++y;
            // After a step, two of the four pixels are already known and move over; only the two
            // ahead are looked up. The shift must come before the lookups, which overwrite its
            // sources.
            ul = ll, ur = lr;
            ll = BelongsTo(x - 1, y, c), lr = BelongsTo(x, y, c);
            break;
        case 'U':
            --y;
            ll = ul, lr = ur;
            ul = BelongsTo(x - 1, y - 1, c), ur = BelongsTo(x, y - 1, c);
            break;
        case 'L':
            --x;
            ur = ul, lr = ll;
            ul = BelongsTo(x - 1, y - 1, c), ll = BelongsTo(x - 1, y, c);
            break;
        default: // 'R'
            ++x;
            ul = ur, ll = lr;
            ur = BelongsTo(x, y - 1, c), lr = BelongsTo(x, y, c);
            break;
        }
        previous = direction;
        // The outline is closed only when the start is reached in the starting direction; passing
        // that corner another way does not end the walk.
        if (x == x0 && y == y0 && direction == startDirection)
            break;
    }
    return count;
}

std::optional<long> BitMatrix::WritePoints(
    std::span<const StrokePoint> points, std::span<uint8_t> buffer, long offset)
{
    const auto count = static_cast<long>(points.size());
    // Checked before the first byte is written, so a refusal leaves the buffer untouched. Four
    // corners need 9 bytes: two each and the end byte.
    if (offset + 2 * count + 1 > static_cast<long>(buffer.size()))
        return std::nullopt;
    for (const StrokePoint& point : points) {
        buffer[offset++] = static_cast<uint8_t>(point.h & 0xFF);
        buffer[offset++] = static_cast<uint8_t>(point.v & 0xFF);
    }
    buffer[offset++] = kStrokeEnd;
    return offset;
}

QByteArray traceKanjiStrokes(const BitMatrix& matrix, int colorListSize, long byteCapacity)
{
    std::vector<StrokePoint> corners(kStrokeCornerCapacity);
    std::vector<uint8_t> bytes(static_cast<size_t>(byteCapacity));
    long offset = 0;
    for (int c = 0; c < colorListSize; ++c) {
        const long count = matrix.TraceColor(c, corners);
        // The first colour without pixels ends the list, so colours after a gap are not traced.
        if (count == 0)
            break;
        const auto next = BitMatrix::WritePoints(std::span(corners).first(count), bytes, offset);
        if (!next) {
            qCWarning(lcStrokeOrder)
                << "stroke" << c + 1 << "does not fit the outline buffer; kanji left out";
            return {};
        }
        offset = *next;
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), offset);
}
