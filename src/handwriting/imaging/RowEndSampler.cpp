/*
 * Collects points along near-vertical runs of row ends and marks them in the bitmap itself, so the
 * caller's image is altered. Each pass recomputes the row ends from the marked bitmap, picks a
 * seed row and extends it both ways, which is why the marks must be set before the next pass.
 */
#include "handwriting/imaging/RowEndSampler.h"

#include <cstdlib>

namespace {

constexpr uint8_t kTaken = 26;
const CvPoint kNone(-1, -1);

// The right end of the first run of ink in each row, or (-1, -1).
std::vector<CvPoint> firstRunEnds(const Bitmap& bitmap)
{
    std::vector<CvPoint> ends(static_cast<size_t>(bitmap.height()), kNone);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // The next pixel must be paper. Once a run's end is marked 26, its remaining ink no
            // longer qualifies and the row offers a later run instead.
            if (bitmap.getPixel(x, y) == kInk && bitmap.getPixel(x + 1, y) == kPaper) {
                ends[static_cast<size_t>(y)] = CvPoint(x, y);
                break;
            }
        }
    }
    return ends;
}

bool follows(const CvPoint& a, const CvPoint& b)
{
    return b.x >= 0 && std::abs(b.x - a.x) < 2;
}

} // namespace

int sampleRowEnds(Bitmap& bitmap, std::vector<CvPoint>& points, int maxPoints)
{
    points.clear();
    for (int pass = 0; pass < 20 && static_cast<int>(points.size()) < maxPoints; ++pass) {
        const std::vector<CvPoint> ends = firstRunEnds(bitmap);
        int seed = -1;
        for (int y = 0; y < static_cast<int>(ends.size()); ++y) {
            const CvPoint& end = ends[static_cast<size_t>(y)];
            // The strict comparison lets the topmost row win among equal columns.
            if (end.x >= 0 && (seed < 0 || end.x < ends[static_cast<size_t>(seed)].x))
                seed = y;
        }
        if (seed < 0)
            break;
        int last = seed;
        // Neighbours are compared with each other, not with the seed, so ends at columns 5, 6, 7,
        // 8 form one run.
        while (last + 1 < static_cast<int>(ends.size())
            && follows(ends[static_cast<size_t>(last)], ends[static_cast<size_t>(last + 1)]))
            ++last;
        // The row above must not be row 0.
        int first = seed;
        while (first - 1 > 0
            && follows(ends[static_cast<size_t>(first)], ends[static_cast<size_t>(first - 1)]))
            --first;
        // The limit is checked per point, so exactly the stored points are marked.
        for (int y = first; y <= last && static_cast<int>(points.size()) < maxPoints; ++y) {
            const CvPoint& end = ends[static_cast<size_t>(y)];
            points.push_back(end);
            bitmap.setPixel(end.x, end.y, kTaken);
        }
    }
    return static_cast<int>(points.size());
}
