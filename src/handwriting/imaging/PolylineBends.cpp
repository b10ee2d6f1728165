/*
 * Shortens point runs in two independent ways. simplifyContours splits a storage at its separators
 * and passes each run through simplifyRun, which copies short ones and hands the others to
 * reduceRunToCorners. splitAtBends instead stretches a chord along a run, looks two points past
 * its end and cuts where that probe turns back onto the chord or strays from its line. Negative x
 * marks a break between runs in both reductions, and the counts returned include separators.
 */
#include "handwriting/imaging/PolylineBends.h"

#include "handwriting/imaging/ImagingOutput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCopiedRun = 14;
constexpr int kFirstTested = 8;
constexpr int kMinimumSamples = 8;
constexpr double kCornerError = 2.0;
constexpr double kDiagonalWeight = 0.7;
constexpr double kTurnBackDistance = 1.4;
constexpr double kBendMiss = 2.0;

std::vector<CvPoint> simplifyRun(const CvPoint* run, int n)
{
    imagingPrint("*******  ***   \n \n \n");
    if (n <= kCopiedRun)
        return { run, run + n };
    return reduceRunToCorners(run, n);
}

// Projection parameter of p on the chord a-b and its distance from the segment.
struct ChordPlace {
    double parameter = 0;
    double distance = 0;
};

// For a = (0, 0) and b = (10, 0), the point (4, 1) gives parameter 0.4 and distance 1, while (12,
// 0) gives 1.2 and its distance 2 from b. Equal ends give parameter 0, which liesInsideChord
// rejects.
ChordPlace placeOnChord(const CvPoint& p, const CvPoint& a, const CvPoint& b)
{
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double len2 = ux * ux + uy * uy;
    const double dx = p.x - a.x;
    const double dy = p.y - a.y;
    if (len2 <= 0)
        return { 0, std::hypot(dx, dy) };
    const double t = (dx * ux + dy * uy) / len2;
    if (t < 0)
        return { t, std::hypot(dx, dy) };
    if (t > 1)
        return { t, std::hypot(p.x - b.x, p.y - b.y) };
    return { t, std::hypot(dx - t * ux, dy - t * uy) };
}

bool liesInsideChord(const CvPoint& p, const CvPoint& a, const CvPoint& b)
{
    const ChordPlace place = placeOnChord(p, a, b);
    return place.distance <= kTurnBackDistance && place.parameter > 0 && place.parameter < 1;
}

void writePiece(std::vector<CvPoint>& out, const CvPoint& a, const CvPoint& b)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(kPolylineSeparator);
}

} // namespace

int simplifyContours(const CvPointStorage& storage, CvPoint* out, int maxOut)
{
    const int count = storage.count();
    // Tests the input size against maxOut before anything is written; a storage exactly as large
    // as maxOut is refused too.
    if (count < 1 || count >= maxOut)
        return 0;
    const CvPoint* points = storage.data.data();
    int written = 0;
    for (int start = 0; start < count;) {
        int end = start;
        while (end < count && points[end].x != kPolylineSeparator.x)
            ++end;
        if (written > 0)
            out[written++] = kPolylineSeparator;
        for (const CvPoint& p : simplifyRun(points + start, end - start)) {
            if (written >= maxOut)
                return written;
            out[written++] = p;
        }
        start = end + 1;
    }
    return written;
}

std::vector<CvPoint> reduceRunToCorners(const CvPoint* run, int n)
{
    // Needs at least one point; simplifyRun calls this only with more than kCopiedRun.
    std::vector<CvPoint> out { run[0] };
    int corner = 0;
    double sumX = 0;
    double sumY = 0;
    int samples = 0;
    const auto restartAt = [&](int index) {
        corner = index;
        sumX = sumY = 0;
        samples = 0;
    };
    for (int i = kFirstTested; i < n - 1; ++i) {
        const CvPoint& p = run[i];
        if (p.x < 0) {
            // Keeps neighbouring breaks in the run from producing two separators in a row.
            if (out.back().x >= 0)
                out.push_back(kPolylineSeparator);
            restartAt(i);
            continue;
        }
        const CvPoint& c = run[corner];
        // Sampling starts at index 8, so the first test falls at index 16. After a corner the next
        // eight points are sampled and the ninth is the first tested.
        if (samples >= kMinimumSamples && c.x >= 0) {
            const double meanX = sumX / samples;
            const double meanY = sumY / samples;
            const double steps = i - corner;
            const double error
                = std::abs(c.x + steps * meanX - p.x) + std::abs(c.y + steps * meanY - p.y);
            // Diagonal means neither mean offset is twice the other or more: (3, 2) qualifies, (4,
            // 2) does not. The 0.7 weight then lets an error of up to about 2.86 pass instead of
            // 2.
            const bool diagonal
                = std::abs(meanX) > std::abs(meanY) / 2 && std::abs(meanY) > std::abs(meanX) / 2;
            if (error * (diagonal ? kDiagonalWeight : 1.0) > kCornerError) {
                imagingPrint(" %4d  [%3d %3d]  \n", i, p.x, p.y);
                out.push_back(p);
                restartAt(i);
                continue;
            }
        }
        if (c.x >= 0) {
            sumX += p.x - c.x;
            sumY += p.y - c.y;
            ++samples;
        }
    }
    out.push_back(run[n - 1]);
    out.push_back(kPolylineSeparator);
    return out;
}

// The result counts the points appended, three for each piece. The input must not lie inside out,
// whose storage may move as it grows.
int splitAtBends(const CvPoint* points, int start, int n, std::vector<CvPoint>& out)
{
    const size_t before = out.size();
    int index = start;
    for (;;) {
        int a = index;
        while (a < n && points[a].x < 0)
            ++a;
        int e = a;
        while (e + 1 < n && points[e + 1].x >= 0)
            ++e;
        if (a >= n || e - a + 1 < 2)
            break;
        // A chord starts out six steps long, or shorter near the end of the run. The loop bound
        // keeps the probe at j + 2 before the last point.
        int j = std::min(a + 6, e);
        while (j < e - 2) {
            const CvPoint& pa = points[a];
            const CvPoint& pj = points[j];
            const CvPoint& probe = points[j + 2];
            if (liesInsideChord(probe, pa, pj)) {
                imagingPrint("%d [%3d %3d] %d  [%3d %3d] \n", a, pa.x, pa.y, j, pj.x, pj.y);
                writePiece(out, pa, pj);
                // Points that retrace the chord are skipped, so the way back yields no piece of
                // its own; the next chord starts at the first point off it, or at e.
                int k = j + 3;
                while (k <= e && liesInsideChord(points[k], pa, pj))
                    ++k;
                a = std::min(k, e);
                j = std::min(a + 6, e);
                continue;
            }
            double predictedX = probe.x;
            double predictedY = probe.y;
            // Without a chord (equal ends) the probe is its own estimate.
            const bool alongX = std::abs(pj.x - pa.x) >= std::abs(pj.y - pa.y);
            // Extends the chord along its longer axis, which also keeps the divisor from being 0.
            // With pa (0, 0), pj (6, 0) and probe (8, 3), predictedY is 0 and the miss of 3 cuts
            // the run at j; a probe at (8, 2) would not.
            if (pj != pa && alongX)
                predictedY = pa.y + double(probe.x - pa.x) * (pj.y - pa.y) / (pj.x - pa.x);
            else if (pj != pa)
                predictedX = pa.x + double(probe.y - pa.y) * (pj.x - pa.x) / (pj.y - pa.y);
            if (std::abs(predictedX - probe.x) > kBendMiss
                || std::abs(predictedY - probe.y) > kBendMiss) {
                imagingPrint("%4d [%3d %3d]  %4d [%3d %3d] %4d  [%3d %3d]  pred [%.1f %.1f] \n", a,
                    pa.x, pa.y, j, pj.x, pj.y, j + 2, probe.x, probe.y, predictedX, predictedY);
                writePiece(out, pa, pj);
                // The new piece starts at the point that ended the last one, so pieces on both
                // sides of a bend share it.
                a = j;
                j = std::min(a + 6, e);
                continue;
            }
            ++j;
        }
        // Writes what is left after the last cut; nothing remains when a retraced stretch ran to
        // the end of the run.
        if (a < e)
            writePiece(out, points[a], points[e]);
        index = e + 1;
    }
    return static_cast<int>(out.size() - before);
}
