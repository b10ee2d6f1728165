/*
 * Turns traced polylines into segment records, derives what belongs to a whole set of them, and
 * measures how far two sets lie apart. FromPoints builds one record; Analyze then works on the
 * finished set and gives it counts, ranks, an order and end links. Ranks and links depend on all
 * segments together and links hold positions in the vector, so Analyze has to run again after a
 * segment is added, moved or reordered. The set distance relies on those ranks, and
 * findNearestSets applies it to a whole database.
 */
#include "handwriting/imaging/StrokeSegment.h"

#include "handwriting/CostMatrix.h"
#include "handwriting/imaging/ImagingOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kMaxRanked = 1000;
// Smaller than kFarApart, so a set whose segment count is too different does not displace even an
// unfilled entry.
constexpr int64_t kNoSetYet = 100000000;

// Sorts positions and leaves the segments where they are, so the same set can be ordered by x and
// by y side by side. The key is computed anew for each comparison, and the time grows with the
// square of the count.
void exchangeSort(std::vector<int>& order, const std::vector<StrokeSegment>& segments,
    int (*key)(const StrokeSegment&))
{
    for (size_t j = 0; j < order.size(); ++j) {
        for (size_t k = j + 1; k < order.size(); ++k) {
            if (key(segments[static_cast<size_t>(order[k])])
                < key(segments[static_cast<size_t>(order[j])]))
                std::swap(order[j], order[k]);
        }
    }
}

int midX(const StrokeSegment& s)
{
    return segmentMidpoint(s).x;
}
int midY(const StrokeSegment& s)
{
    return segmentMidpoint(s).y;
}

// Groups segments into columns and rows: walking the midpoints in ascending order, the rank rises
// where the gap to the previous midpoint exceeds the tolerance. With tolerance 5, the x values 10,
// 14, 18 and 30 get ranks 0, 0, 0 and 1; 18 stays in the group because only neighbours are
// compared, not the ends of the group.
void detectRank(std::vector<StrokeSegment>& segments, float tolerance)
{
    const int n = static_cast<int>(segments.size());
    if (n > kMaxRanked) {
        imagingPrint("detectRank error: nSegms >1000\n");
        return;
    }
    std::vector<int> byX(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        byX[static_cast<size_t>(i)] = i;
    std::vector<int> byY = byX;
    exchangeSort(byX, segments, midX);
    exchangeSort(byY, segments, midY);
    int rankX = 0;
    int rankY = 0;
    for (size_t l = 0; l < byX.size(); ++l) {
        // sx and sy are in general different segments: the l-th from the left and the l-th from
        // the top. Each receives only the rank of its own order.
        StrokeSegment& sx = segments[static_cast<size_t>(byX[l])];
        StrokeSegment& sy = segments[static_cast<size_t>(byY[l])];
        if (l > 0) {
            const int previousX = midX(segments[static_cast<size_t>(byX[l - 1])]);
            const int previousY = midY(segments[static_cast<size_t>(byY[l - 1])]);
            // Subtracted in 64 bits, because midpoints taken from arbitrary coordinates can lie
            // further apart than an int can hold.
            if (float(std::abs(int64_t(midX(sx)) - previousX)) > tolerance)
                ++rankX;
            if (float(std::abs(int64_t(midY(sy)) - previousY)) > tolerance)
                ++rankY;
        }
        sx.rankX = static_cast<int8_t>(rankX);
        sy.rankY = static_cast<int8_t>(rankY);
    }
}

// Orders by column, then row, then class. The comparison is strict, so segments equal in all three
// are not swapped for each other.
bool comesAfter(const StrokeSegment& a, const StrokeSegment& b)
{
    return std::tie(a.rankX, a.rankY, a.dirClass) > std::tie(b.rankX, b.rankY, b.dirClass);
}

// Exact for the coordinates of an image, and without overflow for any a file may hold.
double squaredDistance(const CvPoint& a, const CvPoint& b)
{
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Records for both ends of each segment which other ends lie near, and counts the ends by number
// of neighbours. The result is the number of places where three or more ends meet. The entries are
// positions in the vector, so its order must be final before this runs.
int linkSegmentEnds(std::vector<StrokeSegment>& segments, uint8_t (&histogram)[5], float tolerance)
{
    // Squared distances of whole coordinates are whole numbers, so the extra 0.1 lets a distance
    // equal to the tolerance pass the strict comparison: tolerance 2 gives 4.1, which admits 4.
    // With tolerance 0, only ends at the same point are linked.
    const float threshold = tolerance * tolerance + 0.1f;
    std::fill(std::begin(histogram), std::end(histogram), 0);
    const auto near = [&](const CvPoint& end, size_t self) {
        std::vector<int8_t> entries;
        for (size_t m = 0; m < segments.size(); ++m) {
            // A segment is not linked to itself, even when its two ends lie close together.
            if (m == self)
                continue;
            if (squaredDistance(end, segments[m].startPt) < threshold)
                entries.push_back(static_cast<int8_t>(-static_cast<int>(m)));
            if (squaredDistance(end, segments[m].endPt) < threshold)
                entries.push_back(static_cast<int8_t>(m));
        }
        return entries;
    };
    for (size_t j = 0; j < segments.size(); ++j) {
        const std::vector<int8_t> first = near(segments[j].startPt, j);
        const std::vector<int8_t> second = near(segments[j].endPt, j);
        segments[j].setLinks(first, second);
        ++histogram[std::min<size_t>(first.size(), 4)];
        ++histogram[std::min<size_t>(second.size(), 4)];
    }
    // Where m + 1 ends meet, each of them sees m others, so the division turns a count of ends
    // into a count of meeting places. Three segments joined at one point give histogram[2] = 3,
    // which becomes 1.
    for (int m = 0; m < 5; ++m)
        histogram[m] = static_cast<uint8_t>(histogram[m] / (m + 1));
    // Entry 0 stands for free ends and entry 1 for two ends that meet, so neither counts as a
    // node.
    return histogram[2] + histogram[3] + histogram[4];
}

} // namespace

// The member initialisers leave links null first, so the assignment starts from a valid empty
// record.
StrokeSegment::StrokeSegment(const StrokeSegment& other)
{
    *this = other;
}

// Copies the link array as well, so that each record owns its entries; the unique_ptr member rules
// out the default copy.
StrokeSegment& StrokeSegment::operator=(const StrokeSegment& other)
{
    // For a self-assignment, the reset below would free the array that entries still refers to.
    if (this == &other)
        return *this;
    dirClass = other.dirClass;
    len = other.len;
    shape = other.shape;
    reserved = other.reserved;
    startPt = other.startPt;
    endPt = other.endPt;
    term1 = other.term1;
    term2 = other.term2;
    rankX = other.rankX;
    rankY = other.rankY;
    std::memcpy(padding, other.padding, sizeof padding);
    const std::span<const int8_t> entries = other.linkEntries();
    nLinks1 = other.nLinks1;
    nLinks2 = other.nLinks2;
    links.reset();
    if (!entries.empty()) {
        links = std::make_unique<int8_t[]>(entries.size());
        std::copy(entries.begin(), entries.end(), links.get());
    }
    return *this;
}

// Needs at least one point. Only the two ends and three samples between them are looked at; the
// class comes from the straight line between the ends, however the trace runs in between.
void StrokeSegment::FromPoints(const CvPoint* points, int n, int term1Value, int term2Value)
{
    const CvPoint& first = points[0];
    const CvPoint& last = points[n - 1];
    startPt = first;
    endPt = last;
    term1 = static_cast<uint8_t>(term1Value);
    term2 = static_cast<uint8_t>(term2Value);
    const int dx = last.x - first.x;
    const int dy = last.y - first.y;
    const float fx = float(dx);
    const float fy = float(dy);
    len = static_cast<uint8_t>(static_cast<int>(std::sqrt(fx * fx + fy * fy)));
    // Two bits for each sample at about a quarter, half and three quarters of the trace, telling
    // on which side of the chord it lies. From (0, 0) to (8, 0), a middle sample at (4, 3) gives c
    // = 4 * 0 - 3 * 8 = -24, which sets bit 2. c is an area, not a distance, so on a long chord a
    // smaller deviation is enough to pass 5.
    shape = 0;
    if (n >= 3) {
        const int step = n / 4;
        for (int i = 0; i < 3; ++i) {
            const CvPoint& q = points[(i + 1) * step];
            const int c = (q.x - first.x) * dy - (q.y - first.y) * dx;
            if (c < -5)
                shape |= static_cast<uint8_t>(1 << (2 * i));
            if (c > 5)
                shape |= static_cast<uint8_t>(1 << (2 * i + 1));
        }
    }
    // Horizontal needs a width of more than five times the height, vertical a height of more than
    // four times the width: (11, 2) is horizontal and (2, 9) vertical. Otherwise the sign of the
    // product decides, which is the same whichever end the trace started from. Ends that coincide
    // fall through to kDi135.
    if (std::abs(dx / 5.0) > std::abs(dy))
        dirClass = kHoriz;
    else if (std::abs(dy / 4.0) > std::abs(dx))
        dirClass = kVerti;
    else if (dx * dy > 0)
        dirClass = kDia45;
    else
        dirClass = kDi135;
    normalize();
}

// Gives one line the same start and end whichever way it was traced. Analyze calls this before
// linking, as the links are kept separately for start and end.
void StrokeSegment::normalize()
{
    const bool swap = dirClass == kVerti ? endPt.y < startPt.y : endPt.x < startPt.x;
    if (swap)
        std::swap(startPt, endPt);
}

CvPoint StrokeSegment::midpoint() const
{
    // In 64 bits: a set read from a file may hold any coordinates.
    return { static_cast<int32_t>((int64_t(startPt.x) + endPt.x) / 2),
        static_cast<int32_t>((int64_t(startPt.y) + endPt.y) / 2) };
}

CvPoint segmentMidpoint(const StrokeSegment& segment)
{
    return segment.midpoint();
}

// The span points into the record's own array and is valid only until setLinks or an assignment
// replaces it.
std::span<const int8_t> StrokeSegment::linkEntries() const
{
    if (!links)
        return {};
    return { links.get(), static_cast<size_t>(nLinks1) + nLinks2 };
}

// Stores both lists in one array, the start's entries first; nLinks1 marks where the end's entries
// begin. Each list is cut at 255 entries because the counts are bytes.
void StrokeSegment::setLinks(const std::vector<int8_t>& first, const std::vector<int8_t>& second)
{
    nLinks1 = static_cast<uint8_t>(std::min<size_t>(first.size(), 255));
    nLinks2 = static_cast<uint8_t>(std::min<size_t>(second.size(), 255));
    links.reset();
    if (nLinks1 + nLinks2 == 0)
        return;
    links = std::make_unique<int8_t[]>(static_cast<size_t>(nLinks1) + nLinks2);
    std::copy_n(first.begin(), nLinks1, links.get());
    std::copy_n(second.begin(), nLinks2, links.get() + nLinks1);
}

// The steps build on each other: orientation and mean length first, then ranks, then the order by
// rank, and the links last. The four direction counts are cleared even when the set has fewer than
// two segments; the mean, ranks and links are then left alone.
int KanjiSegments::Analyze()
{
    horiz = verti = dia45 = di135 = 0;
    if (nSegms < 2)
        return 0;
    // nSegms decides: surplus segments are dropped and absent ones are added as blank records,
    // whose class 0 ends in the default branch below.
    segments.resize(nSegms);
    int total = 0;
    for (StrokeSegment& segment : segments) {
        segment.normalize();
        total += segment.len;
        switch (segment.dirClass) {
        case kHoriz:
            ++horiz;
            break;
        case kVerti:
            ++verti;
            break;
        case kDia45:
            ++dia45;
            break;
        case kDi135:
            ++di135;
            break;
        default:
            imagingPrint("error in  segment dir = %d\n", segment.dirClass - 1);
        }
    }
    // nSegms is at least 2 here, so the division is defined. A tenth of the mean length serves
    // both as the rank gap and as the reach of the links: a mean of 25 gives 2.5.
    meanLen = static_cast<uint8_t>(total / nSegms);
    const float tolerance = float(meanLen / 10.0);
    detectRank(segments, tolerance);
    // Has to come after detectRank, which supplies the sort keys, and before linkSegmentEnds,
    // which stores the resulting positions.
    for (size_t j = 0; j < segments.size(); ++j) {
        for (size_t k = j + 1; k < segments.size(); ++k) {
            if (comesAfter(segments[j], segments[k]))
                std::swap(segments[j], segments[k]);
        }
    }
    nodes = static_cast<uint8_t>(linkSegmentEnds(segments, endHistogram, tolerance));
    return 0;
}

// Adds up differences of direction, rank and length. A vertical of length 20 against a horizontal
// of length 15, one column rank apart, costs 10 + 1 + 0 + 2 = 13.
int64_t segmentDistance(const StrokeSegment& a, const StrokeSegment& b)
{
    int64_t direction = 0;
    if (a.dirClass != b.dirClass) {
        const int sum = a.dirClass + b.dirClass;
        // True for horizontal against vertical (1 + 2) and for the two diagonals (3 + 4), which
        // cost most unless one segment is shorter than 10. The difference test keeps out class 0
        // against class 3, whose sum is 3 too.
        const bool sameKind = (sum == 3 || sum == 7) && std::abs(a.dirClass - b.dirClass) == 1;
        if (sameKind)
            direction = a.len < 10 || b.len < 10 ? 1 : 10;
        else
            direction = 2;
    }
    const int longer = std::max(a.len, b.len);
    // Two zero-length segments differ in nothing.
    const int64_t lengthTerm = longer == 0
        ? 0
        : static_cast<int64_t>(float(std::abs(a.len - b.len) * 10) / float(longer));
    return direction + std::abs(a.rankX - b.rankX) + std::abs(a.rankY - b.rankY) + lengthTerm;
}

// Each segment that one set has more than the other costs 4, on top of what greedyAssign returns
// for the matrix of segment distances. Counts of 12 and 10 therefore add 8.
int64_t kanjiSegmentsDistance(const KanjiSegments& a, const KanjiSegments& b, int maxDifference)
{
    const int difference = std::abs(a.nSegms - b.nSegms);
    if (difference > maxDifference)
        return kFarApart;
    // The count in the header and the size of the vector are separate values, so the smaller one
    // bounds the index.
    const int rows
        = std::min<int>({ a.nSegms, kCostMatrixSide, static_cast<int>(a.segments.size()) });
    const int columns
        = std::min<int>({ b.nSegms, kCostMatrixSide, static_cast<int>(b.segments.size()) });
    CostMatrix matrix;
    matrix.Fill(rows, columns, kFarApart);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j)
            matrix.Set(i, j,
                segmentDistance(
                    a.segments[static_cast<size_t>(i)], b.segments[static_cast<size_t>(j)]));
    }
    return 4 * difference + greedyAssign(matrix);
}

// Keeps out sorted by insertion while it walks the database. An empty out yields 0.
int findNearestSets(
    std::span<const KanjiSegments> database, const KanjiSegments& query, std::span<NearestSet> out)
{
    for (NearestSet& entry : out)
        entry = { kNoSetYet, {} };
    const int count = static_cast<int>(out.size());
    int filled = 0;
    for (const KanjiSegments& set : database) {
        const int64_t d = kanjiSegmentsDistance(query, set, 8);
        const int limit = filled < count ? filled + 1 : filled;
        int j = 0;
        while (j < limit && !(d < out[static_cast<size_t>(j)].distance))
            ++j;
        if (j < limit) {
            // While out has room, the entries from j on move into the next free place; once it is
            // full, the last one drops out. With 3 of 10 filled and j = 1, entries 2 and 1 move to
            // 3 and 2.
            const int last = std::min(filled, count - 1);
            for (int k = last; k > j; --k)
                out[static_cast<size_t>(k)] = out[static_cast<size_t>(k - 1)];
            // Only the header part is copied, so a result carries the kanji number and counts but
            // no segments.
            out[static_cast<size_t>(j)] = { d, static_cast<const KanjiSegmentsHeader&>(set) };
        }
        filled = limit;
    }
    return filled;
}

// Rows and columns are numbered from 0 by position in each set, which after Analyze is the rank
// order.
void printSegmentDistances(const KanjiSegments& a, const KanjiSegments& b, std::string* text)
{
    // The text form is narrower than the printed one.
    const int width = text ? 3 : 4;
    std::string table = "NN  ";
    char cell[32];
    for (size_t j = 0; j < b.segments.size(); ++j) {
        std::snprintf(cell, sizeof cell, "%*d ", width, static_cast<int>(j));
        table += cell;
    }
    table += "\n";
    for (size_t i = 0; i < a.segments.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%2d. ", static_cast<int>(i));
        table += cell;
        for (const StrokeSegment& column : b.segments) {
            std::snprintf(cell, sizeof cell, "%*ld ", width,
                static_cast<long>(segmentDistance(a.segments[i], column)));
            table += cell;
        }
        table += "\n";
    }
    if (text)
        text->append(table);
    else
        imagingPrint("%s", table.c_str());
}
