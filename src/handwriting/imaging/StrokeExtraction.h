#pragma once

// From the image of a kanji to straight stroke segments: the ink is thinned to one-pixel
// lines, the nodes of the skeleton (where three or more lines meet) are labelled, the lines
// between nodes and ends are traced, each trace is cut at its bends, collinear pieces may be
// merged, short pieces are dropped and the rest make a KanjiSegments set.
//
//   Bitmap copy(&image);
//   thinBitmap(copy, ThinningMethod::BinaryImage);
//   KanjiSegments set;
//   std::vector<CvPoint> ends;
//   extractStrokes(copy, ends, &set, true);   // ends: start, end, (-3, -3) per segment

#include "handwriting/imaging/Bitmap.h"
#include "handwriting/imaging/StrokeSegment.h"

#include <vector>

// Skeleton (with pre-smoothing, acute angles and staircase removal) or the binary image
// library's pre-smoothing and thinning: the developer setting "Zhangsuen" chooses.
enum class ThinningMethod { Skeleton, BinaryImage };

void thinBitmap(Bitmap& bitmap, ThinningMethod method);

// Appends each segment's start, end and (-3, -3) to points and returns the number appended;
// nothing without a set. The bitmap loses the corner pixels the node search resolves and
// keeps its bounds.
int extractStrokes(
    Bitmap& bitmap, std::vector<CvPoint>& points, KanjiSegments* segmentSet, bool merge);

float pointDistance(CvPoint a, CvPoint b);

// Pixels of the label without a neighbour of the label become 26. Returns 0.
int markIsolatedPixels(Bitmap& bitmap, int label);

// The steps of extractStrokes, on a map of 16-bit labels (0 outside the image).
class LabelMap {
public:
    LabelMap(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int get(int x, int y) const;
    void set(int x, int y, int value);

private:
    int mWidth;
    int mHeight;
    std::vector<uint16_t> mLabels;
};

// End types of a trace's ends: the node's or trace's low three label bits, 1 at a line end.
int traceLine(LabelMap& map, CvPoint start, std::vector<CvPoint>& line, int max, int& endType);
// Cuts a trace at its points of greatest bend (window t); appends the segments.
void splitTrace(const std::vector<CvPoint>& trace, int t, int endA, int endB,
    std::vector<StrokeSegment>& segments);
// Joins segments of one class whose ends lie within 3 of each other. Returns the new count.
int mergeSegments(std::vector<StrokeSegment>& segments);
// Keeps segments longer than a fifth of the mean, and isolated strokes; analyses the set.
void selectSegments(KanjiSegments& set, const std::vector<StrokeSegment>& segments);
