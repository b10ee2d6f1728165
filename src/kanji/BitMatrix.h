#pragma once

// One stroke page image as stroke indexes, and the outlines traced over it. Where two strokes
// cross, the later one paints over the earlier; the lenient membership test lets the earlier
// stroke's outline run across such pixels so that it stays whole.

#include "kanji/StrokeColors.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>

// A corner of the pixel lattice: v is the row (y), h the column (x).
struct StrokePoint {
    short v = 0;
    short h = 0;
    bool operator==(const StrokePoint&) const = default;
};

class BitMatrix {
public:
    static constexpr uint8_t kNoColor = 255; // white or a colour not in the list
    static constexpr int kOutside = 254;
    static constexpr uint8_t kStrokeEnd = 250;

    BitMatrix(const StrokeImage& image, const StrokeColorList& colorList);

    int ColorAt(int x, int y) const;
    bool IsColor(int x, int y, int c) const;
    bool BelongsTo(int x, int y, int c) const;
    bool BridgesDiagonally(int x, int y, int c) const;

    // The outline of colour c's first region, clockwise from the top-right corner of its
    // topmost run; the number of corners written into points.
    long TraceColor(int c, std::span<StrokePoint> points) const;
    long TraceContour(
        int x0, int y0, int c, char startDirection, std::span<StrokePoint> points) const;

    // Appends the corners (x, y bytes) and the end byte at offset; the new offset, or nothing
    // (and nothing written) when they do not fit.
    static std::optional<long> WritePoints(
        std::span<const StrokePoint> points, std::span<uint8_t> buffer, long offset);

    int colorCount() const { return mColorCount; }

private:
    bool LooksAlong(int x, int y, int dx, int dy, int limit, int c) const;

    std::vector<uint8_t> mMatrix;
    int mWidth = 0;
    int mHeight = 0;
    int mReach = 8;
    int mColorCount = 0;
};

constexpr long kStrokeCornerCapacity = 5000;
constexpr long kStrokeByteCapacity = 10000;

// The outline bytes of every stroke of the image, stroke after stroke; empty when it has no
// stroke, or when they do not fit the capacity (logged: a kanji with a stroke missing would
// animate the wrong strokes).
QByteArray traceKanjiStrokes(
    const BitMatrix& matrix, int colorListSize, long byteCapacity = kStrokeByteCapacity);
