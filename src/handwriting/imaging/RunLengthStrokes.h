#pragma once

// Centre lines of strokes from run lengths, a second way besides thinning: every ink pixel
// learns how far its horizontal and vertical runs reach to each side, the most frequent run
// lengths give the stroke width, and pixels in the middle of the shorter of their two runs,
// away from the run ends, are centre-line pixels of a vertical ("v") or horizontal ("h")
// stroke. The classification is printed as an ASCII map, bottom row first.
//
//   Bitmap out;
//   classifyRuns(image, out, 31, 11);   // ink 31, centre lines 11, paper 255

#include "handwriting/imaging/Bitmap.h"
#include "util/containers/CvPoint.h"

#include <array>
#include <cstdint>
#include <vector>

struct RunCell {
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t down = 0;
    uint8_t up = 0;
};

// A Bitmap of RunCells: reads outside give a cell of four 255 bytes, writes there are ignored.
class RunGrid {
public:
    RunGrid(int32_t width, int32_t height, uint8_t fill);

    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    RunCell get(int32_t x, int32_t y) const;
    RunCell* cell(int32_t x, int32_t y);

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<RunCell> mCells;
};

inline constexpr int kRunHistogramSize = 1000;

// Counts of closed runs by length (mod 1000), from the last classifyRuns.
struct RunHistograms {
    std::array<int64_t, kRunHistogramSize> horizontal {};
    std::array<int64_t, kRunHistogramSize> vertical {};
};

// The labelled image in output (255 paper, firstLabel ink, secondLabel centre lines); null,
// with output untouched and nothing printed, when the input has no pixels.
const Bitmap* classifyRuns(const Bitmap& input, Bitmap& output, int firstLabel, int secondLabel,
    RunHistograms* histograms = nullptr);
// destination: 1 where the source holds the label, 255 elsewhere.
void binarizeLabel(const Bitmap& labelled, Bitmap& destination, int label);
// The centre lines handed to stroke extraction; returns the points it reports.
int centreLineStrokes(const Bitmap& input, std::vector<CvPoint>& points);
