// Stroke segments, their sets, the distances between them and kanjidb.dat.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/RunningStat.h"
#include "handwriting/imaging/SegmentDatabase.h"
#include "support/TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Tests segments and sets of segments from measurement to storage: direction class, length and
// shape, distances, nearest-set search, the kanjidb.dat round trip and the running statistics.
// Segments come from point lists through FromPoints, which derives the measured fields. Sets are
// mostly ladders of equal horizontal rungs, whose distances can be worked out by hand. A set's
// nSegms does not follow its vector, so it is filled in by hand before Analyze runs.
StrokeSegment segmentOf(std::vector<CvPoint> points, int term1 = 1, int term2 = 1)
{
    StrokeSegment segment;
    segment.FromPoints(points.data(), static_cast<int>(points.size()), term1, term2);
    return segment;
}

// n horizontal segments of length 20, one under another.
KanjiSegments ladder(int n, int16_t kanji = 0)
{
    KanjiSegments set;
    for (int i = 0; i < n; ++i)
        set.segments.push_back(segmentOf({ { 0, 10 * i }, { 20, 10 * i } }));
    // The count is a byte, so a ladder of 256 rungs would wrap to 0; the longest one used here has
    // 90.
    set.nSegms = static_cast<uint8_t>(n);
    set.kanjiNumber = kanji;
    set.Analyze();
    return set;
}

TEST(StrokeSegment, ClassLengthAndNormalOrientation)
{
    struct Case {
        std::vector<CvPoint> points;
        int dirClass;
        CvPoint start;
        CvPoint end;
        int len;
    };
    // Lengths are cut to whole numbers: the root of 5 * 5 + 5 * 5 is 7.07 and gives 7. They are
    // also kept in one byte, so 300 becomes 44. The fourth and fifth rows are drawn backwards and
    // must come out turned, the rising diagonal starting at its left end and the upright at its
    // top.
    const Case cases[] = {
        { { { 0, 0 }, { 10, 1 } }, kHoriz, { 0, 0 }, { 10, 1 }, 10 },
        { { { 0, 0 }, { 2, 10 } }, kVerti, { 0, 0 }, { 2, 10 }, 10 },
        { { { 0, 0 }, { 5, 5 } }, kDia45, { 0, 0 }, { 5, 5 }, 7 },
        { { { 5, 0 }, { 0, 5 } }, kDi135, { 0, 5 }, { 5, 0 }, 7 },
        { { { 3, 20 }, { 3, 0 } }, kVerti, { 3, 0 }, { 3, 20 }, 20 },
        { { { 0, 0 }, { 300, 0 } }, kHoriz, { 0, 0 }, { 300, 0 }, 300 % 256 },
    };
    for (const Case& c : cases) {
        const StrokeSegment s = segmentOf(c.points);
        EXPECT_EQ(s.dirClass, c.dirClass) << c.points.back().x;
        EXPECT_EQ(s.startPt, c.start) << c.points.back().x;
        EXPECT_EQ(s.endPt, c.end) << c.points.back().x;
        EXPECT_EQ(s.len, c.len) << c.points.back().x;
    }
    // Three points: step 0, all samples at the first point.
    EXPECT_EQ(segmentOf({ { 0, 0 }, { 5, 20 }, { 10, 0 } }).shape, 0);
    // With five points the samples no longer all fall on the first one, so the bend shows up in
    // the shape.
    EXPECT_NE(segmentOf({ { 0, 0 }, { 3, 5 }, { 5, 9 }, { 8, 5 }, { 10, 0 } }).shape, 0);
}

TEST(StrokeSegment, CopiesOwnTheirLinks)
{
    StrokeSegment a = segmentOf({ { 0, 0 }, { 10, 0 } });
    // The entries of both ends lie in one list, the first end's in front: -1, 2, 3 with nLinks1 =
    // 2.
    a.setLinks({ -1, 2 }, { 3 });
    StrokeSegment b = a;
    // Emptying the source after the copy shows that b holds entries of its own.
    a.setLinks({}, {});
    ASSERT_EQ(b.linkEntries().size(), 3u);
    EXPECT_EQ(b.linkEntries()[1], 2);
    EXPECT_EQ(b.nLinks1, 2);
}

TEST(StrokeSegment, SegmentDistanceTerms)
{
    struct Case {
        StrokeSegment a;
        StrokeSegment b;
        int64_t distance;
    };
    // The sums are written as direction term plus length term. The length terms equal ten times
    // the difference over the longer length, cut to a whole number: 10 * 15 / 20 = 7, 10 * 8 / 20
    // = 4, and 10 * 8 / 28 = 2, as the diagonal is 28 long. Opposite diagonals of equal length
    // cost 10, and a shift by 5 pixels both ways costs nothing.
    const Case cases[] = {
        // horizontal against vertical with one length below 10: 1, plus the length term 7
        { segmentOf({ { 0, 0 }, { 20, 0 } }), segmentOf({ { 0, 0 }, { 0, 5 } }), 1 + 7 },
        { segmentOf({ { 0, 0 }, { 20, 0 } }), segmentOf({ { 0, 0 }, { 0, 12 } }), 10 + 4 },
        { segmentOf({ { 0, 0 }, { 20, 0 } }), segmentOf({ { 0, 0 }, { 20, 20 } }), 2 + 2 },
        { segmentOf({ { 0, 0 }, { 20, 20 } }), segmentOf({ { 20, 0 }, { 0, 20 } }), 10 },
        { segmentOf({ { 0, 0 }, { 20, 0 } }), segmentOf({ { 5, 5 }, { 25, 5 } }), 0 },
        // Two zero-length segments: no length term.
        { segmentOf({ { 3, 3 }, { 3, 3 } }), segmentOf({ { 3, 3 }, { 3, 3 } }), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentDistance(c.a, c.b), c.distance)
            << int(c.a.dirClass) << "/" << int(c.b.dirClass);
}

TEST(KanjiSegments, SetsComparedByCountAndAssignment)
{
    const KanjiSegments ten = ladder(10);
    EXPECT_EQ(kanjiSegmentsDistance(ten, ten, 8), 0);
    // The last argument is the largest accepted difference in count: 19 - 10 = 9 is over 8, while
    // the 18 rungs below are just within it.
    EXPECT_EQ(kanjiSegmentsDistance(ten, ladder(19), 8), kFarApart);
    // Ten pairs at 0 and 4 for each of the 8 segments left over.
    EXPECT_EQ(kanjiSegmentsDistance(ten, ladder(18), 8), 32);
    // Sets beyond the 80 x 80 matrix compare their first 80 segments.
    KanjiSegments many = ladder(90);
    EXPECT_EQ(kanjiSegmentsDistance(many, many, 8), 0);
    // The charge for left-over segments uses the full counts, 90 - 85 = 5 at 4 each, although only
    // the first 80 are paired.
    EXPECT_EQ(kanjiSegmentsDistance(many, ladder(85), 8), 4 * 5);
}

TEST(KanjiSegments, AnalysisLinksEndsThatMeetAndCountsNodes)
{
    KanjiSegments set;
    // Three segments meeting at (20, 20), plus their far ends apart.
    set.segments.push_back(segmentOf({ { 0, 20 }, { 20, 20 } }));
    set.segments.push_back(segmentOf({ { 20, 0 }, { 20, 20 } }));
    set.segments.push_back(segmentOf({ { 20, 20 }, { 40, 40 } }));
    set.nSegms = 3;
    // A stale value that Analyze must replace with the counted 1.
    set.nodes = 99;
    set.Analyze();
    EXPECT_EQ(set.horiz, 1);
    EXPECT_EQ(set.verti, 1);
    EXPECT_EQ(set.dia45, 1);
    // The meeting place counts once, not once for each of the three ends in it. The three far ends
    // have no links and fall into slot 0.
    EXPECT_EQ(set.endHistogram[2], 1);
    EXPECT_EQ(set.endHistogram[0], 3);
    EXPECT_EQ(set.nodes, 1);
    int linkedEnds = 0;
    for (const StrokeSegment& s : set.segments) {
        EXPECT_EQ(s.nLinks1 + s.nLinks2, 2);
        // A segment has two links in all, so at most one of its ends can hold both. A total of 3
        // therefore means that each segment has one end on the node and one free.
        linkedEnds += (s.nLinks1 == 2) + (s.nLinks2 == 2);
    }
    EXPECT_EQ(linkedEnds, 3);

    KanjiSegments single;
    single.segments.push_back(segmentOf({ { 0, 0 }, { 20, 0 } }));
    single.nSegms = 1;
    single.nodes = 4;
    // A set of one segment is left as it was: horiz stays 0 although the segment is horizontal,
    // and nodes keeps its 4.
    single.Analyze();
    EXPECT_EQ(single.horiz, 0);
    EXPECT_EQ(single.nodes, 4);
}

TEST(KanjiSegments, NearestSetsKeepDatabaseOrderOnTies)
{
    std::vector<KanjiSegments> database { ladder(3, 0), ladder(5, 1), ladder(3, 2) };
    // Two more slots than there are sets. The return value counts the filled ones, and the others
    // keep the distance 100000000.
    std::vector<NearestSet> out(5);
    EXPECT_EQ(findNearestSets(database, ladder(3), out), 3);
    EXPECT_EQ(out[0].header.kanjiNumber, 0);
    EXPECT_EQ(out[1].header.kanjiNumber, 2);
    EXPECT_EQ(out[2].header.kanjiNumber, 1);
    EXPECT_EQ(out[0].distance, 0);
    EXPECT_EQ(out[3].distance, 100000000);
    // With a single slot the best match must push out the set met before it, since the ladder of
    // five is second in the database.
    std::vector<NearestSet> one(1);
    EXPECT_EQ(findNearestSets(database, ladder(5), one), 1);
    EXPECT_EQ(one[0].header.kanjiNumber, 1);
}

TEST(KanjiSegments, TheDistanceTableHasARowPerSegmentOfTheFirstSet)
{
    std::string text;
    printSegmentDistances(ladder(2), ladder(3), &text);
    // Rungs i and j lie 10 * |i - j| pixels apart and the cell shows |i - j|. The rows belong to
    // the first set and the columns to the second.
    EXPECT_EQ(text, "NN    0   1   2 \n 0.   0   1   2 \n 1.   1   0   1 \n");
}

TEST(SegmentDatabase, WrittenSetsReadBackEqualAndAPointerIsNeverStored)
{
    KDL db;
    db.count = 3;
    // The empty set in the middle checks that a header without segments does not shift the set
    // after it.
    db.sets = { ladder(3, 0), ladder(0, 1), ladder(4, 2) };
    db.sets[0].segments[0].setLinks({ -1 }, { 2 });
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("kanjidb.dat").string());
    ASSERT_EQ(writeSegmentDatabase(db, path), 0);
    const std::string bytes = readFile(dir.file("kanjidb.dat"));
    // Each of the 3 sets has 14 bytes of header, each of the 3 + 0 + 4 segments 40 bytes, and the
    // two link entries take one byte each: 42 + 280 + 2 = 324.
    ASSERT_EQ(bytes.size(), 14u * 3 + 40u * 7 + 2u);
    // The link list's address is not in the file.
    EXPECT_EQ(bytes.substr(14 + 32, 8), std::string(8, '\0'));

    KDL read;
    // The count goes in before the call, as it says how many sets to read; asking for more than
    // the file holds is an error, as the next test shows.
    read.count = 3;
    ImagingOutputCapture capture;
    ASSERT_EQ(readSegmentDatabase(read, path), 0);
    // rfind with position 0 can only match at the start, so this is a prefix test. The 4 comes
    // from the longest ladder.
    EXPECT_EQ(capture.text().rfind("KDL statistics: maxSegm=4 maxNode=", 0), 0u);
    ASSERT_EQ(read.sets.size(), 3u);
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    // Writing the sets out again and comparing the bytes covers the stored fields at once, without
    // a comparison for each.
    for (const KanjiSegments& set : read.sets)
        ASSERT_EQ(writeKanjiSegments(set, again), 0);
    EXPECT_EQ(again.data().toStdString(), bytes);
    EXPECT_EQ(read.sets[0].segments[0].linkEntries()[1], 2);
}

TEST(SegmentDatabase, ErrorsOfTheFile)
{
    KDL db;
    db.count = 2;
    db.sets = { ladder(3), ladder(2) };
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("kanjidb.dat").string());
    ASSERT_EQ(writeSegmentDatabase(db, path), 0);

    ImagingOutputCapture capture;
    KDL more;
    more.count = 3;
    // Three sets are asked for and the file has two. The call reports the shortage, but the
    // statistics are still printed and the sets already read stay in place.
    EXPECT_EQ(readSegmentDatabase(more, path), kSegmentDbShort);
    EXPECT_NE(capture.text().find("maxSegm=3"), std::string::npos);
    EXPECT_EQ(more.sets[1].nSegms, 2);
    EXPECT_EQ(readSegmentDatabase(more, QString()), kSegmentDbNoPath);
    EXPECT_EQ(readSegmentDatabase(more, QString::fromStdString(dir.file("none").string())),
        kSegmentDbCannotOpen);

    // A set cut inside its segments: no segment reads past the data.
    std::string bytes = readFile(dir.file("kanjidb.dat"));
    // Leaves the 14-byte header, which promises three segments, one whole segment of 40 bytes and
    // 10 bytes of the second.
    QByteArray cut = QByteArray::fromStdString(bytes.substr(0, 14 + 40 + 10));
    QBuffer buffer(&cut);
    buffer.open(QIODevice::ReadOnly);
    KanjiSegments set;
    EXPECT_EQ(readKanjiSegments(set, buffer), kSegmentDbShort);
}

TEST(RunningStat, MeanVarianceAndDeviation)
{
    RunningStat stat;
    EXPECT_EQ(stat.Mean(), 0.0f);
    stat.Add(2);
    // A variance cannot be negative, so -1 would show that Add had not written it.
    double variance = -1;
    EXPECT_FLOAT_EQ(stat.Add(4, &variance), 3.0f);
    // Divides by n - 1: the deviations from 3 are -1 and 1, and (1 + 1) / 1 = 2. Dividing by n
    // would give 1.
    EXPECT_DOUBLE_EQ(variance, 2.0);
    EXPECT_FLOAT_EQ(stat.StdDev(), std::sqrt(2.0f));
    EXPECT_DOUBLE_EQ(stat.sumOfAbsolutes, 6.0);
}

} // namespace
