/*
 * Thins the ink of a byte image to narrow lines in two ways. thinZhangSuen marks removable pixels
 * in a second image, deletes them together and repeats, while thinByContourQueues traces outlines
 * into queues, decides for each outline pixel whether it must stay, and peels off the rest. Both
 * treat ink as non-zero while they work and finish with the staircase removal. In the contour
 * method the pixel values carry the state from step to step (1 ink not on a counted contour, 2
 * peelable, 3 and above kept), so tracing, marking and deletion must run in that order.
 */
#include "handwriting/imaging/BinaryImage.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PixelNeighbours.h"

#include <cstdlib>
#include <new>

namespace {

// The eight neighbour values; those outside the image take the given value and are never read.
NeighbourValues neighboursOf(const ImageRecord& image, int row, int column, uint8_t outside = 0)
{
    NeighbourValues n;
    for (int d = 0; d < 8; ++d) {
        const int r = row + kNeighbourRowStep[d];
        const int c = column + kNeighbourColumnStep[d];
        n.value[static_cast<size_t>(d)] = image.inside(r, c) ? image.at(r, c) : outside;
    }
    return n;
}

// Counts the set neighbours at the even positions, leaving out each one whose next two neighbours
// round the ring are set too. Positions 0 and 4 alone give 2, two separate groups; 0, 1 and 2
// together give 1, since 0 cancels out and 2 remains; a full ring gives 0.
int connectivityOf(const NeighbourValues& n)
{
    int sum = 0;
    for (const int d : { 0, 2, 4, 6 })
        sum += n.set(d) - n.set(d) * n.set((d + 1) % 8) * n.set((d + 2) % 8);
    return sum;
}

// Only marks, so every pixel of the pass is judged on the same unchanged image; the caller deletes
// afterwards. Marks are set here but not cleared, which relies on imageDeleteMarked having emptied
// them. The result tells whether anything was marked.
bool markPass(ImageRecord& image, ImageRecord& marks, bool (*extra)(const NeighbourValues&))
{
    bool marked = false;
    for (int r = 1; r < image.rows() - 1; ++r) {
        for (int c = 1; c < image.columns() - 1; ++c) {
            if (image.at(r, c) != 1)
                continue;
            const int set = imageCountSetNeighbours(image, r, c);
            // Fewer than two set neighbours means a line end or a lone pixel, more than six means
            // the inside of a thick figure; both stay. A single transition means the set
            // neighbours form one run, so removing the pixel does not split them.
            if (set < 2 || set > 6 || imageCountTransitions(image, r, c) != 1)
                continue;
            if (extra(neighboursOf(image, r, c))) {
                marks.at(r, c) = 1;
                marked = true;
            }
        }
    }
    return marked;
}

// The second direction is judged on the image as the first one left it. Marking both before
// deleting could take out two pixels that rely on each other for the connection.
void removeStairsBothWays(ImageRecord& image, ImageRecord& marks)
{
    imageRemoveStairs(image, marks, 1);
    imageDeleteMarked(image, marks);
    imageRemoveStairs(image, marks, 3);
    imageDeleteMarked(image, marks);
}

bool samePlace(const ContourPoint& a, int row, int column)
{
    return a.row == row && a.column == column;
}

} // namespace

ImageRecord::ImageRecord(int32_t rows, int32_t columns)
    : mHeader { rows, columns, 0, 0 }
    , mPixels(static_cast<size_t>(rows) * static_cast<size_t>(columns))
{
}

std::unique_ptr<ImageRecord> newimage(int rows, int columns)
{
    // Checked before the constructor runs, since its conversion to size_t would turn a negative
    // size into a huge one. Zero passes and gives an image without pixels, over which the interior
    // loops do not run.
    if (rows < 0 || columns < 0) {
        imagingPrint("Error: Bad image size (%d,%d)\n", rows, columns);
        return nullptr;
    }
    try {
        return std::make_unique<ImageRecord>(rows, columns);
    } catch (const std::bad_alloc&) {
        imagingPrint("Out of storage. Newimage  \n");
        std::exit(1);
    }
}

int imageCountSetNeighbours(const ImageRecord& image, int row, int column)
{
    return neighboursOf(image, row, column).setCount();
}

int imageCountTransitions(const ImageRecord& image, int row, int column)
{
    return neighboursOf(image, row, column).transitions();
}

int imageCountClearNeighbours(const ImageRecord& image, int row, int column)
{
    int count = 0;
    for (int d = 0; d < 8; ++d) {
        const int r = row + kNeighbourRowStep[d];
        const int c = column + kNeighbourColumnStep[d];
        // Places outside the image are not counted, so a corner pixel can reach 3 at most.
        if (image.inside(r, c) && image.at(r, c) == 0)
            ++count;
    }
    return count;
}

int imageConnectivityNumber(const ImageRecord& image, int row, int column)
{
    return connectivityOf(neighboursOf(image, row, column));
}

// Clears each mark as it is used, which leaves the interior of marks empty for the next pass. The
// frame is neither deleted nor reset.
void imageDeleteMarked(ImageRecord& image, ImageRecord& marks)
{
    for (int r = 1; r < image.rows() - 1; ++r) {
        for (int c = 1; c < image.columns() - 1; ++c) {
            if (marks.at(r, c) != 0) {
                image.at(r, c) = 0;
                marks.at(r, c) = 0;
            }
        }
    }
}

void imageRemoveStairs(const ImageRecord& image, ImageRecord& marks, int direction)
{
    if (direction != 1 && direction != 3)
        return;
    const auto removes = direction == 1 ? northStairRemoves : southStairRemoves;
    for (int r = 1; r < image.rows() - 1; ++r) {
        // Writes every interior mark, 0 as well as 1, so old marks do not matter here. Pixels that
        // are already 0 get marked too, and deleting them changes nothing.
        for (int c = 1; c < image.columns() - 1; ++c)
            marks.at(r, c) = image.at(r, c) == 0 || removes(neighboursOf(image, r, c)) ? 1 : 0;
    }
}

void thinZhangSuen(ImageRecord& image)
{
    ImageRecord marks(image.rows(), image.columns());
    for (int r = 0; r < image.rows(); ++r) {
        // Turns ink into 1 and paper into 0, the form markPass tests for. The frame is converted
        // too, because interior pixels read it as neighbours.
        for (int c = 0; c < image.columns(); ++c)
            image.at(r, c) = image.at(r, c) == 0 ? 1 : 0;
    }
    for (;;) {
        const bool first = markPass(image, marks, firstSubIterationRemoves);
        imageDeleteMarked(image, marks);
        // Only the first sub-iteration decides the end: once it marks nothing, the second is not
        // run again. Otherwise each round deletes at least one pixel, so the loop ends.
        if (!first)
            break;
        markPass(image, marks, secondSubIterationRemoves);
        imageDeleteMarked(image, marks);
    }
    removeStairsBothWays(image, marks);
    for (int r = 1; r < image.rows() - 1; ++r) {
        for (int c = 1; c < image.columns() - 1; ++c)
            image.at(r, c) = image.at(r, c) != 0 ? 0 : 255;
    }
}

void imagePreSmooth(ImageRecord& image)
{
    for (int r = 0; r < image.rows(); ++r) {
        for (int c = 0; c < image.columns(); ++c) {
            // The mark 2 differs from 0, so pixels handled later in the scan no longer count this
            // one as ink. A pixel whose only ink neighbours lie left and right, with paper of 1
            // elsewhere, has connectivity 2 and stays.
            if (image.at(r, c) == 0 && imageCountClearNeighbours(image, r, c) <= 2
                && connectivityOf(neighboursOf(image, r, c, 1)) < 2)
                image.at(r, c) = 2;
        }
    }
    for (int r = 0; r < image.rows(); ++r) {
        for (int c = 0; c < image.columns(); ++c) {
            if (image.at(r, c) == 2)
                image.at(r, c) = 1;
        }
    }
}

// Asking for exactly 1 passes over contours already painted with 2 and above, and asking for a 0
// beside it passes over inner pixels that touch only paint. The scan runs row by row, so the
// topmost, then leftmost, candidate is found.
bool findContourStart(const ImageRecord& image, int& row, int& column)
{
    for (int r = 1; r < image.rows() - 1; ++r) {
        for (int c = 1; c < image.columns() - 1; ++c) {
            if (image.at(r, c) == 1
                && (image.at(r - 1, c) == 0 || image.at(r + 1, c) == 0 || image.at(r, c - 1) == 0
                    || image.at(r, c + 1) == 0)) {
                row = r;
                column = c;
                return true;
            }
        }
    }
    row = column = -1;
    return false;
}

// Walks round the figure, at each point trying the direction just below the heading, the heading
// itself and the one just above. An empty queue means no start was found; a lone pixel gives a
// queue of one point.
ContourQueue traceContour(const ImageRecord& image)
{
    ContourQueue contour;
    int startRow = 0;
    int startColumn = 0;
    if (!findContourStart(image, startRow, startColumn))
        return contour;
    contour.push_back({ startRow, startColumn, 0 });
    // Accepts any non-zero value, so the walk may pass over pixels painted for an earlier contour
    // and may step onto the frame.
    const auto nonZero = [&](int r, int c, int d) {
        const int nr = r + kNeighbourRowStep[d];
        const int nc = c + kNeighbourColumnStep[d];
        return image.inside(nr, nc) && image.at(nr, nc) != 0;
    };
    int row = startRow;
    int column = startColumn;
    int heading = kSouth;
    // The walk returns to its start on a closed contour; the cap only ends a walk that
    // circles without reaching it.
    const int64_t maxSteps = 8 * static_cast<int64_t>(image.rows()) * image.columns() + 8;
    for (int64_t step = 0; step < maxSteps; ++step) {
        if (step > 0 && row == startRow && column == startColumn)
            break;
        int moved = -1;
        // Heading 6 tries 5, 6 and 7. A hit on 5 moves there and turns the heading to 4, keeping
        // the walk close to the outline; with no hit the heading becomes 0 and 7, 0 and 1 are
        // tried. After three headings without a hit the walk ends.
        for (int tries = 0; tries < 3 && moved < 0; ++tries) {
            for (const int turn : { -1, 0, 1 }) {
                const int d = (heading + turn + 8) % 8;
                if (nonZero(row, column, d)) {
                    moved = d;
                    if (turn == -1)
                        heading = (heading + 6) % 8;
                    break;
                }
            }
            if (moved < 0)
                heading = (heading + 2) % 8;
        }
        if (moved < 0)
            break;
        row += kNeighbourRowStep[moved];
        column += kNeighbourColumnStep[moved];
        // The start is already the first entry, so returning to it adds no duplicate.
        if (row != startRow || column != startColumn)
            contour.push_back({ row, column, moved });
    }
    return contour;
}

std::vector<ContourQueue> traceContourQueues(ImageRecord& image)
{
    std::vector<ContourQueue> queues;
    while (static_cast<int>(queues.size()) < kMaxContourQueues) {
        ContourQueue contour = traceContour(image);
        if (contour.empty())
            break;
        // The first contour is painted 2 and the twentieth 21. Without the paint findContourStart
        // would return the same start each time.
        const auto paint = static_cast<uint8_t>(queues.size() + 2);
        for (const ContourPoint& point : contour)
            image.at(point.row, point.column) = paint;
        queues.push_back(std::move(contour));
    }
    imagingPrint("Found %d queues.\n", static_cast<int>(queues.size()));
    for (int r = 1; r < image.rows() - 1; ++r) {
        for (int c = 1; c < image.columns() - 1; ++c) {
            if (image.at(r, c) != 0)
                image.at(r, c) = 1;
        }
    }
    // Counts the visits on top of 1: a pixel passed once by a contour becomes 2, one passed twice
    // becomes 3, as on a line one pixel wide that is walked down and back. Contours of five points
    // or fewer add nothing, so small remains are not peeled.
    for (const ContourQueue& queue : queues) {
        if (queue.size() > 5) {
            for (const ContourPoint& point : queue)
                ++image.at(point.row, point.column);
        }
    }
    return queues;
}

void markContourQueues(ImageRecord& image, const std::vector<ContourQueue>& queues)
{
    for (const ContourQueue& queue : queues) {
        const size_t count = queue.size();
        for (size_t k = 0; k < count; ++k) {
            const ContourPoint& node = queue[k];
            uint8_t& pixel = image.at(node.row, node.column);
            if (pixel >= 3)
                continue;
            // The contour's neighbours of the node on either side, cyclically.
            const ContourPoint& before = queue[(k + 1) % count];
            const ContourPoint& after = queue[(k + count - 1) % count];
            bool innerNeighbour = false;
            bool foreignContour = false;
            for (int d = 0; d < 8; ++d) {
                const int r = node.row + kNeighbourRowStep[d];
                const int c = node.column + kNeighbourColumnStep[d];
                if (!image.inside(r, c))
                    continue;
                const uint8_t value = image.at(r, c);
                innerNeighbour = innerNeighbour || value == 1;
                if (value > 1 && !samePlace(before, r, c) && !samePlace(after, r, c))
                    foreignContour = true;
            }
            // 80 and 90 both protect the pixel, since thinByContourQueues deletes only the value
            // 2. Without ink of value 1 beside it there is no layer underneath to take its place;
            // with a contour pixel beside it that is not its predecessor or successor, two
            // stretches of outline meet here. A node on the straight edge of a thick figure meets
            // neither condition and stays 2.
            if (!innerNeighbour)
                pixel = 80;
            else if (foreignContour)
                pixel = 90;
        }
    }
}

// Each pattern describes an outer corner: three neighbours on one side clear, the three opposite
// set, so the remaining pixels still touch. Deletion is immediate and affects the pixels scanned
// later. A lone 2 x 2 block loses only its top left pixel, after which no other pattern finds its
// three set neighbours.
void removeCorners(ImageRecord& image)
{
    struct Pattern {
        bool bottomUp;
        bool rightToLeft;
        int clear[3];
        int set[3];
    };
    constexpr Pattern kPatterns[] = {
        { false, false, { kNorthWest, kNorth, kWest }, { kEast, kSouth, kSouthEast } },
        { false, true, { kNorth, kNorthEast, kEast }, { kWest, kSouthWest, kSouth } },
        { true, false, { kSouthWest, kSouth, kWest }, { kEast, kNorth, kNorthEast } },
        { true, true, { kSouth, kSouthEast, kEast }, { kWest, kNorth, kNorthWest } },
    };
    const int rows = image.rows();
    const int columns = image.columns();
    for (const Pattern& pattern : kPatterns) {
        for (int i = 1; i < rows - 1; ++i) {
            // With 5 rows the reversed scan visits 3, 2, 1, the same interior rows as the forward
            // one.
            const int r = pattern.bottomUp ? rows - 1 - i : i;
            for (int j = 1; j < columns - 1; ++j) {
                const int c = pattern.rightToLeft ? columns - 1 - j : j;
                if (image.at(r, c) == 0)
                    continue;
                const NeighbourValues n = neighboursOf(image, r, c);
                bool matches = true;
                for (int k = 0; k < 3; ++k)
                    matches = matches && !n.set(pattern.clear[k]) && n.set(pattern.set[k]);
                if (matches)
                    image.at(r, c) = 0;
            }
        }
    }
}

void thinByContourQueues(ImageRecord& image)
{
    for (bool changed = true; changed;) {
        const std::vector<ContourQueue> queues = traceContourQueues(image);
        markContourQueues(image, queues);
        changed = false;
        for (int r = 1; r < image.rows() - 1; ++r) {
            for (int c = 1; c < image.columns() - 1; ++c) {
                uint8_t& pixel = image.at(r, c);
                // Peels the layer and returns all other ink to 1, the value findContourStart needs
                // in the next round. Every round but the last deletes at least one pixel, so the
                // loop ends.
                if (pixel == 2) {
                    pixel = 0;
                    changed = true;
                } else if (pixel != 0) {
                    pixel = 1;
                }
            }
        }
    }
    removeCorners(image);
    ImageRecord marks(image.rows(), image.columns());
    removeStairsBothWays(image, marks);
}
