#pragma once

// A byte image addressed [row][column], with the thinning of the stroke extraction: a
// Zhang-Suen kind of two-sub-iteration thinning followed by staircase removal, a
// pre-smoothing pass that removes ink end pixels, and a second thinning that peels the
// contours of the figure layer by layer. The interior is rows 1..rows-2, columns
// 1..columns-2; the conventions of ink and paper are stated with each operation.
//
//   auto image = newimage(5, 7);   // 5 rows, 7 columns, pixels to be set
//   ... 0 for ink, 1 for paper ...
//   thinZhangSuen(*image);         // interior: 0 skeleton, 255 paper

#include <cstdint>
#include <memory>
#include <vector>

struct ImageHeader {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t originRow = 0;
    int32_t originColumn = 0;
};

class ImageRecord {
public:
    ImageRecord(int32_t rows, int32_t columns);

    const ImageHeader& header() const { return mHeader; }
    int32_t rows() const { return mHeader.rows; }
    int32_t columns() const { return mHeader.columns; }
    bool inside(int row, int column) const
    {
        return row >= 0 && row < mHeader.rows && column >= 0 && column < mHeader.columns;
    }
    // No range check: callers stay inside (see inside()).
    uint8_t& at(int row, int column) { return mPixels[index(row, column)]; }
    uint8_t at(int row, int column) const { return mPixels[index(row, column)]; }
    uint8_t* row(int row) { return mPixels.data() + index(row, 0); }

private:
    size_t index(int row, int column) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(mHeader.columns)
            + static_cast<size_t>(column);
    }

    ImageHeader mHeader;
    std::vector<uint8_t> mPixels;
};

// A new image (pixels 0); null, with a message, for a negative size. Exhausted memory for the
// pixels ends the process.
std::unique_ptr<ImageRecord> newimage(int rows, int columns);

// Input 0 ink, anything else paper. Interior out: 0 skeleton, 255 paper; the frame keeps
// 1 for ink and 0 for paper.
void thinZhangSuen(ImageRecord& image);
// Input 0 ink: removes end pixels (at most two ink neighbours, connectivity below 2), reading
// the image as it changes; neighbours outside the image count as paper.
void imagePreSmooth(ImageRecord& image);
// Input 1 ink, 0 paper: peels contours until none is removed, then corners and staircases.
void thinByContourQueues(ImageRecord& image);

// Neighbourhood operations at an interior pixel.
int imageCountSetNeighbours(const ImageRecord& image, int row, int column);
int imageCountTransitions(const ImageRecord& image, int row, int column);
// Neighbours inside the image that are 0.
int imageCountClearNeighbours(const ImageRecord& image, int row, int column);
int imageConnectivityNumber(const ImageRecord& image, int row, int column);
void imageDeleteMarked(ImageRecord& image, ImageRecord& marks);
// Direction 1 (north) or 3 (south); any other does nothing.
void imageRemoveStairs(const ImageRecord& image, ImageRecord& marks, int direction);

// One traced contour, in the order of tracing.
struct ContourPoint {
    int32_t row = 0;
    int32_t column = 0;
    // Of the move that reached the point: E, NE, N, NW, W, SW, S, SE as 0..7.
    int32_t direction = 0;
};
using ContourQueue = std::vector<ContourPoint>;

inline constexpr int kMaxContourQueues = 20;

// The first interior pixel of value exactly 1 with paper (0) among N, S, W, E, or none.
bool findContourStart(const ImageRecord& image, int& row, int& column);
ContourQueue traceContour(const ImageRecord& image);
// Traces up to 20 contours, prints their count and prepares the image for the marking.
std::vector<ContourQueue> traceContourQueues(ImageRecord& image);
void markContourQueues(ImageRecord& image, const std::vector<ContourQueue>& queues);
void removeCorners(ImageRecord& image);
