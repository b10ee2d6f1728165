/*
 * Finds stroke centre lines by measuring runs of ink. classifyRuns scans the rows and then the
 * columns, storing in a RunGrid each pixel's distance to the ends of its runs and counting run
 * lengths. Those counts give estimateWidth a typical width per axis, from which the limits for
 * labelling each ink pixel follow. centreLineStrokes chains this with binarizeLabel and passes the
 * result on to stroke extraction.
 */
#include "handwriting/imaging/RunLengthStrokes.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/StrokeExtraction.h"

namespace {

// Most frequent length (first on ties) and the upper length where the running count passes
// the share the mode leaves.
struct WidthEstimate {
    // Half the mode becomes the least distance a centre pixel keeps from its run ends; half of
    // upper, plus 1, becomes the exclusive cap on its distance to one end.
    int mode = 0;
    int upper = 0;
};

template <typename Histogram>
WidthEstimate estimateWidth(const Histogram& counts, int lengths, int extent)
{
    // With 6 runs of length 3, 4 of length 5 and an extent of 30, the mode is 3 and the share 2 *
    // 3 / 30 = 0.2. The running count must then pass about 10 * 0.8 = 8: it is 6 at length 3 and
    // 10 at length 5, so upper is 5.
    WidthEstimate estimate;
    int64_t best = 0;
    int64_t total = 0;
    for (int n = 0; n < lengths && n < kRunHistogramSize; ++n) {
        if (counts[static_cast<size_t>(n)] > best) {
            best = counts[static_cast<size_t>(n)];
            estimate.mode = n;
        }
        total += counts[static_cast<size_t>(n)];
    }
    // An extent of 0 would divide by zero. A mode above half the extent makes the share exceed 1
    // and high negative, so upper stays 0.
    const float share = extent > 0 ? 2.0f * float(estimate.mode) / float(extent) : 0.0f;
    const double high = double(total) * (1.0 - double(share));
    int64_t running = 0;
    for (int n = 0; n < kRunHistogramSize; ++n) {
        running += counts[static_cast<size_t>(n)];
        if (double(running) > high) {
            estimate.upper = n;
            break;
        }
    }
    return estimate;
}

// Columns (or rows) from the first to the last that hold a pixel other than 0.
int extentOf(const Bitmap& input, bool columns)
{
    const int outer = columns ? input.width() : input.height();
    const int inner = columns ? input.height() : input.width();
    int first = -1;
    int last = -1;
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            const uint8_t value = columns ? input.getPixel(a, b) : input.getPixel(b, a);
            if (value != 0) {
                if (first < 0)
                    first = a;
                last = a;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Runs along one line of pixels: at(k) is the pixel, write(k, before, after) fills a cell.
template <typename At, typename Write, typename Histogram>
void measureRuns(int length, At at, Write write, Histogram& counts)
{
    // Starting from paper lets ink at position 0 open a run.
    int previous = kPaper;
    int start = -1;
    for (int k = 0; k < length; ++k) {
        const int value = at(k);
        if (value == previous)
            continue;
        if (value == kInk) {
            start = k;
        } else if (start >= 0) {
            // A run is recorded only when another value follows it. One that reaches the end of
            // the line is not counted, and its cells keep their fill value.
            ++counts[static_cast<size_t>((k - start) % kRunHistogramSize)];
            // For a run covering 10 to 14, k is 15 here and pixel 11 gets 1 before it and 3 after
            // it.
            for (int p = start; p < k; ++p)
                write(p, p - start, k - 1 - p);
            start = -1;
        }
        previous = value;
    }
}

} // namespace

RunGrid::RunGrid(int32_t width, int32_t height, uint8_t fill)
    : mWidth(width)
    , mHeight(height)
{
    // Without a positive width and height the cell list stays empty, which get and cell check
    // before indexing.
    if (width > 0 && height > 0)
        mCells.assign(
            static_cast<size_t>(width) * static_cast<size_t>(height), { fill, fill, fill, fill });
}

RunCell RunGrid::get(int32_t x, int32_t y) const
{
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight || mCells.empty())
        return { 255, 255, 255, 255 };
    return mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
}

RunCell* RunGrid::cell(int32_t x, int32_t y)
{
    if (x < 0 || x >= mWidth || y < 0 || y >= mHeight || mCells.empty())
        return nullptr;
    return &mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
}

const Bitmap* classifyRuns(const Bitmap& input, Bitmap& output, int firstLabel, int secondLabel,
    RunHistograms* histogramsOut)
{
    if (!input.map())
        return nullptr;
    const int width = input.width();
    const int height = input.height();
    RunGrid grid(width, height, 0);
    // The input is still read after this resize, so output must be a different bitmap.
    output.resize(width, height, kPaper);
    RunHistograms histograms;
    for (int y = 0; y < height; ++y) {
        measureRuns(
            width, [&](int x) { return input.getPixel(x, y); },
            [&](int x, int before, int after) {
                // The pointer needs no null check: the grid has the input's size and measureRuns
                // passes only positions within the line.
                RunCell* c = grid.cell(x, y);
                c->left = static_cast<uint8_t>(before);
                c->right = static_cast<uint8_t>(after);
            },
            histograms.horizontal);
    }
    // The column pass fills the other two fields of the same cells; both passes must be complete
    // before labelling.
    for (int x = 0; x < width; ++x) {
        measureRuns(
            height, [&](int y) { return input.getPixel(x, y); },
            [&](int y, int before, int after) {
                RunCell* c = grid.cell(x, y);
                c->up = static_cast<uint8_t>(before);
                c->down = static_cast<uint8_t>(after);
            },
            histograms.vertical);
    }
    const WidthEstimate h = estimateWidth(histograms.horizontal, width, extentOf(input, true));
    const WidthEstimate v = estimateWidth(histograms.vertical, height, extentOf(input, false));
    // A mode of 6 and an upper of 8 give tH = 3 and eH = 5.
    const int tH = h.mode / 2;
    const int tV = v.mode / 2;
    const double eH = h.upper / 2.0 + 1;
    const double eV = v.upper / 2.0 + 1;
    for (int y = height - 1; y >= 0; --y) {
        imagingPrint("%3d", y);
        for (int x = 0; x < width; ++x) {
            if (input.getPixel(x, y) != kInk) {
                imagingPrint("_");
                continue;
            }
            const RunCell c = grid.get(x, y);
            const int L = c.left, R = c.right, U = c.up, D = c.down;
            char mark = '.';
            int label = firstLabel;
            // These marks affect only the printed map, not the label. A pixel at the end of both
            // kinds of run shows '-'.
            if (L == 0 || R == 0)
                mark = '|';
            if (D == 0 || U == 0)
                mark = '-';
            const bool nearEnd = tH > L || tH > R || tV > U || tV > D;
            if (!nearEnd) {
                // The shorter run decides, the horizontal one on a tie. Rounding down picks a
                // single pixel in runs of even length: with 6 pixels L + R is 5, so only L == 2
                // qualifies. The eH and eV limits reject the middles of runs much longer than the
                // usual width.
                const bool centre
                    = L + R <= U + D ? (L == (L + R) / 2 && eH > R) : (D == (U + D) / 2 && eV > U);
                if (centre) {
                    label = secondLabel;
                    mark = L + R < U + D ? 'v' : 'h';
                }
            }
            output.setPixel(x, y, label);
            imagingPrint("%c", mark);
        }
        imagingPrint("\n");
    }
    imagingPrint(" ");
    for (int x = 0; x < width; x += 5)
        imagingPrint("%3d  ", x);
    imagingPrint("\n");
    // Copied only at the end, so the early null return leaves the caller's histograms as they
    // were.
    if (histogramsOut)
        *histogramsOut = histograms;
    return &output;
}

void binarizeLabel(const Bitmap& labelled, Bitmap& destination, int label)
{
    destination.resize(labelled.width(), labelled.height(), kPaper);
    if (!labelled.map())
        return;
    for (int y = 0; y < labelled.height(); ++y) {
        for (int x = 0; x < labelled.width(); ++x)
            destination.setPixel(x, y, labelled.getPixel(x, y) == label ? kInk : kPaper);
    }
}

int centreLineStrokes(const Bitmap& input, std::vector<CvPoint>& points)
{
    Bitmap classified;
    // Label 1 must match the label given to binarizeLabel below; 31 only has to differ from it so
    // that the remaining ink becomes paper.
    if (!classifyRuns(input, classified, 31, 1))
        return 0;
    Bitmap centreLines;
    binarizeLabel(classified, centreLines, 1);
    markIsolatedPixels(centreLines, 1);
    // The segments serve only this extraction and are discarded; the caller receives the points
    // and the return value.
    KanjiSegments set;
    return extractStrokes(centreLines, points, &set, false);
}
