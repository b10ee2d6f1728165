/*
 * Independent steps for looking at stroke segments and bitmaps. The describe functions turn
 * segments and sets into text, the long form of a set using one line per segment. thinByPeeling
 * reduces ink to a skeleton in place by repeated boundary traces, censusPatterns reports the 3 x 3
 * neighbourhoods of a thinned image and marks its junctions in a second bitmap, and
 * dominantRunWidth derives a width from the lengths of ink runs.
 */
#include "handwriting/imaging/DiagnosticSteps.h"

#include "handwriting/imaging/ContourFollowing.h"

#include <QString>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

std::string describeSegment(const StrokeSegment& segment)
{
    std::string text
        = QString::asprintf("DIR=%d  len=%2d trm=%d-%d rXY =%2d-%2d p1 [%3d %3d] p2 [%3d %3d] ",
            segment.dirClass, segment.len, segment.term1, segment.term2, segment.rankX,
            segment.rankY, segment.startPt.x, segment.startPt.y, segment.endPt.x, segment.endPt.y)
              .toStdString();
    const bool first = segment.nLinks1 != 0;
    const bool second = segment.nLinks2 != 0;
    // N marks an end with links and S one without, the first end's letter in front.
    text += !first && !second ? " SS " : !second ? " NS " : !first ? " SN " : " NN ";
    const std::span<const int8_t> links = segment.linkEntries();
    // The links of both ends lie in one list, those of the first end in front, and <> marks the
    // change. With nLinks1 = 2, entries 3, 5, 7 print as 3 5 <> 7. When all belong to the first
    // end the loop never reaches the change, so the mark is added after it.
    const size_t firstCount = std::min<size_t>(segment.nLinks1, links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        if (i == firstCount)
            text += "<>";
        text += QString::asprintf("%3d ", links[i]).toStdString();
    }
    if (firstCount == links.size() && (first || second))
        text += "<>";
    return text + "\n";
}

std::string describeSegmentSet(const KanjiSegments& set)
{
    if (set.segments.empty())
        return {};
    std::string text = QString::asprintf("segments=%d nodes3+=%d [%d-%d-%d-%d-%d]\n", set.nSegms,
        set.nodes, set.endHistogram[0], set.endHistogram[1], set.endHistogram[2],
        set.endHistogram[3], set.endHistogram[4])
                           .toStdString();
    text += QString::asprintf("hor=%d ver=%d d45=%d d135=%d aLen =%d\n", set.horiz, set.verti,
        set.dia45, set.di135, set.meanLen)
                .toStdString();
    for (size_t i = 0; i < set.segments.size(); ++i)
        text
            += QString::asprintf("%2d.  ", int(i)).toStdString() + describeSegment(set.segments[i]);
    return text;
}

std::string describeSegmentSetShort(const KanjiSegments& set)
{
    return QString::asprintf("Segms=%2d  H-V-D-D   [%d %d %d %d]  nods=%2d 0-1-2-3-4 "
                             "[%d-%d-%d-%d-%d]",
        set.nSegms, set.horiz, set.verti, set.dia45, set.di135, set.nodes, set.endHistogram[0],
        set.endHistogram[1], set.endHistogram[2], set.endHistogram[3], set.endHistogram[4])
        .toStdString();
}

void thinByPeeling(Bitmap& bitmap)
{
    constexpr int kMaxPoints = 1000;
    std::vector<CvPoint> points(kMaxPoints, CvPoint(0, 0));
    // Every point a round stores loses the value 1, so the ink shrinks until no start is found. A
    // filled 3 x 3 square loses its ring in the first round, its centre becomes skeleton in the
    // second and the third returns.
    for (int round = 0; round < 1000; ++round) {
        const int n = traceBoundary(bitmap, points.data(), kMaxPoints, CvPoint(-1, -1), 1);
        if (n <= 0)
            return;
        // Counts visits: 2 after one, 3 after two or more. All points must be marked before the
        // next loop, which takes a neighbour of 1 for ink the trace did not reach.
        for (int i = 0; i < n; ++i) {
            const CvPoint p = points[static_cast<size_t>(i)];
            const uint8_t value = bitmap.getPixel(p.x, p.y);
            if (value == 1 || value == 2)
                bitmap.setPixel(p.x, p.y, value + 1);
        }
        for (int i = 0; i < n; ++i) {
            const CvPoint p = points[static_cast<size_t>(i)];
            const uint8_t value = bitmap.getPixel(p.x, p.y);
            // A pixel passed more than once is kept; one passed once gives way to paper only while
            // unvisited ink touches it.
            if (value == 3) {
                bitmap.setPixel(p.x, p.y, kPeeledSkeleton);
            } else if (value == 2) {
                bool inkNear = false;
                for (int dy = -1; dy <= 1 && !inkNear; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx || dy) && bitmap.getPixel(p.x + dx, p.y + dy) == 1)
                            inkNear = true;
                    }
                }
                bitmap.setPixel(p.x, p.y, inkNear ? kPaper : kPeeledSkeleton);
            }
        }
    }
}

std::string censusPatterns(const Bitmap& thinned, Bitmap& result)
{
    result.resize(thinned.width(), thinned.height(), kPaper);
    std::array<int, 255> counts {};
    std::map<int, std::array<bool, 9>> pictures;
    for (int y = 0; y < thinned.height(); ++y) {
        for (int x = 0; x < thinned.width(); ++x) {
            if (thinned.getPixel(x, y) == kPaper)
                continue;
            int code = 0;
            int bit = 0;
            int neighbours = 0;
            std::array<bool, 9> picture {};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const bool set = thinned.getPixel(x + dx, y + dy) != kPaper;
                    picture[static_cast<size_t>((dy + 1) * 3 + dx + 1)] = set;
                    if (!dx && !dy)
                        continue;
                    // Bits go row by row without the centre: top left 0, top 1, left 3, right 4,
                    // bottom right 7. Inside a horizontal line only 3 and 4 are set, code 24,
                    // printed in octal as 30.
                    if (set) {
                        code |= 1 << bit;
                        ++neighbours;
                    }
                    ++bit;
                }
            }
            const int slot = code % 255;
            if (counts[static_cast<size_t>(slot)]++ == 0)
                pictures[code] = picture;
            // The neighbours are painted, not the centre: three of them give 11, and a later
            // junction overwrites an earlier one. result must be a different bitmap, as thinned is
            // still being read.
            if (neighbours > 2) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx || dy) && thinned.getPixel(x + dx, y + dy) != kPaper)
                            result.setPixel(x + dx, y + dy, neighbours + 8);
                    }
                }
            }
        }
    }
    std::string text;
    for (const auto& [code, picture] : pictures) {
        const int count = counts[static_cast<size_t>(code % 255)];
        // Patterns seen fewer than ten times are left out.
        if (count <= 9)
            continue;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                text += picture[static_cast<size_t>(row * 3 + column)] ? '*' : 'o';
            text += '\n';
        }
        text += QString::asprintf("i=%o v=%d  \n\n", code, count).toStdString();
    }
    return text;
}

int dominantRunWidth(const Bitmap& bitmap, bool alongRows)
{
    std::array<int, 1000> histogram {};
    const int lines = alongRows ? bitmap.height() : bitmap.width();
    const int length = alongRows ? bitmap.width() : bitmap.height();
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        // The step past the end counts as no ink, which closes a run touching the border.
        for (int i = 0; i <= length; ++i) {
            const bool ink = i < length
                && (alongRows ? bitmap.getPixel(i, line) : bitmap.getPixel(line, i)) == kInk;
            if (ink) {
                ++run;
            } else if (run > 0) {
                ++histogram[static_cast<size_t>(run % 1000)];
                run = 0;
            }
        }
    }
    size_t best = 0;
    for (size_t i = 1; i < histogram.size(); ++i) {
        // A tie keeps the lower index, and without ink best stays 0. A most frequent length of 4
        // gives 6.4, returned as 6.
        if (histogram[i] > histogram[best])
            best = i;
    }
    return static_cast<int>(static_cast<double>(best) * 1.6);
}
