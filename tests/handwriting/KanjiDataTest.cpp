// The features of hand-made figures, and the conversions between records and drawings.

#include "HandwritingTestSupport.h"

#include "handwriting/StrokeContext.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

class KanjiDataTest : public testing::Test {
protected:
    HandwritingStateGuard mState;
};

void setStroke(StrokeContext& drawing, int index, const Stroke& points)
{
    StrokePoints& stroke = drawing.strokes[static_cast<size_t>(index)];
    stroke.pointCount = static_cast<uint16_t>(points.size());
    for (size_t j = 0; j < points.size(); ++j) {
        stroke.x[j] = points[j].x;
        stroke.y[j] = points[j].y;
    }
}

TEST_F(KanjiDataTest, ACrossOfTwoLongStrokes)
{
    const KanjiData cross
        = recordOf({ { pt(100, 500), pt(900, 500) }, { pt(500, 100), pt(500, 900) } });
    const CompactKanjiData& c = cross.compact;
    EXPECT_EQ(c.strokeCount, 2);
    EXPECT_EQ(c.pointEntries, 5);
    EXPECT_EQ(c.segmentTotal, 2);
    EXPECT_EQ(c.singleSegmentStrokes, 2);
    EXPECT_EQ(c.crossings, 1);
    EXPECT_EQ(c.strokeCode[0].segOrientation[0], 0);
    EXPECT_EQ(c.strokeCode[1].segOrientation[0], 90);
    EXPECT_EQ(c.strokeCode[0].segLength[0], 100);
    EXPECT_EQ(c.strokeCode[1].firstPoint, 3);
    EXPECT_EQ(c.longSegments, (std::array<uint8_t, 4> { 1, 0, 1, 0 }));
    EXPECT_EQ(cross.RelationBits(0, 1), kRelationCross);
    EXPECT_EQ(c.relationCount[0][0], 1);
    EXPECT_EQ(c.relationCount[1][0], 1);
    EXPECT_EQ(gFeatureState.relationMatrix[1][0], kRelationCross);
    // Both strokes cross the other at their middles: one parameter of 0.5 each.
    EXPECT_EQ(cross.relationSummary[0].count, (std::array<uint8_t, 3> { 0, 1, 0 }));
    EXPECT_EQ(cross.relationSummary[0].mean[1], 50);
    EXPECT_EQ(cross.box.width, 800);
    EXPECT_GE(gFullKanjiDB.maxFigureCrossings, 1);
}

TEST_F(KanjiDataTest, PositionAndSideRelations)
{
    // Two bars, one above the other (y grows downwards).
    const KanjiData bars
        = recordOf({ { pt(100, 100), pt(900, 100) }, { pt(100, 500), pt(900, 500) } });
    EXPECT_EQ(bars.RelationBits(0, 1), kRelationAbove | kRelationNegativeSide);
    EXPECT_EQ(bars.RelationBits(1, 0), kRelationBelow | kRelationPositiveSide);
    EXPECT_EQ(bars.compact.relationCount[0][3], 1);
    EXPECT_EQ(bars.compact.relationCount[1][4], 1);
    EXPECT_EQ(bars.compact.crossings, 0);

    // Side by side; a bar drawn right to left has the same orientation as one drawn left to
    // right.
    const KanjiData columns
        = recordOf({ { pt(100, 100), pt(100, 900) }, { pt(900, 500), pt(300, 500) } });
    EXPECT_EQ(columns.RelationBits(0, 1) & (kRelationLeftOf | kRelationRightOf), kRelationLeftOf);
    EXPECT_EQ(columns.RelationBits(1, 0) & (kRelationLeftOf | kRelationRightOf), kRelationRightOf);
    EXPECT_EQ(columns.strokeGeometry[1].direction[0], 180);
    EXPECT_EQ(columns.compact.strokeCode[1].segOrientation[0], 0);
}

TEST_F(KanjiDataTest, StrokesTouchingNearTheirStartsDoNotCross)
{
    struct Case {
        Stroke second;
        bool crosses;
    };
    const Case cases[] = {
        { { pt(500, 0), pt(500, 200) }, true }, // the middles of both
        { { pt(500, 90), pt(500, 900) }, false }, // at 1 % of the second stroke
        { { pt(500, 0), pt(500, 900) }, false }, // at 11 %
        { { pt(500, 10), pt(500, 110) }, false }, // at 90 %: the end has a margin too
        { { pt(150, 0), pt(150, 200) }, false }, // within the first 15 % of the bar
        { { pt(500, 300), pt(500, 900) }, false }, // no contact
    };
    for (const Case& c : cases) {
        const KanjiData record = recordOf({ { pt(100, 100), pt(900, 100) }, c.second });
        float tA = 0;
        float tB = 0;
        EXPECT_EQ(record.StrokesCross(0, 1, &tA, &tB), c.crosses)
            << c.second[0].x << "," << c.second[0].y;
    }
}

TEST_F(KanjiDataTest, OnlyTheFirstTwentyPointsOfAStrokeAreSegmented)
{
    // Twenty points to the right, then five down: the segments see only the bar, the boxes
    // and the crossing test see the tail too.
    Stroke hook;
    for (int i = 0; i < 20; ++i)
        hook.push_back(pt(100 + 20 * i, 100));
    for (int i = 1; i <= 5; ++i)
        hook.push_back(pt(480, 100 + 100 * i));
    const KanjiData record = recordOf({ hook, { pt(300, 450), pt(700, 450) } });
    const StrokeCode& code = record.compact.strokeCode[0];
    EXPECT_EQ(code.pointCount, 25);
    ASSERT_GE(code.segmentCount, 1);
    for (size_t i = 0; i < code.segmentCount; ++i)
        EXPECT_EQ(code.segOrientation[i], 0) << i;
    const StrokeGeometry& geometry = record.strokeGeometry[0];
    EXPECT_EQ(geometry.node[geometry.nodeCount - 1u].y, 100);
    EXPECT_EQ(record.StrokeBox(0).bottom, 600);
    EXPECT_EQ(record.RelationBits(0, 1), kRelationCross);
}

TEST_F(KanjiDataTest, AStrokeKeepsAtMostFourSegmentsAtItsSharpestTurns)
{
    // A W of five segments: the gentlest turn goes.
    const int32_t pairsBefore = gFeatureState.directionPairStats.total;
    const KanjiData record = recordOf({ { pt(100, 100), pt(300, 900), pt(500, 100), pt(700, 900),
        pt(900, 100), pt(1100, 900) } });
    const StrokeGeometry& geometry = record.strokeGeometry[0];
    const StrokeCode& code = record.compact.strokeCode[0];
    EXPECT_EQ(code.segmentCount, 4);
    EXPECT_EQ(geometry.nodeCount, 5);
    EXPECT_EQ(std::vector(geometry.node.begin(), geometry.node.end()),
        (std::vector { pt(100, 100), pt(300, 900), pt(700, 900), pt(900, 100), pt(1100, 900) }));
    EXPECT_EQ(code.segOrientation, (std::array<uint8_t, 4> { 75, 0, 104, 75 }));
    EXPECT_EQ(gFeatureState.directionPairStats.total, pairsBefore + 1);
}

TEST_F(KanjiDataTest, FiguresTheFeaturesCannotMeasure)
{
    // Two separators in a row and a one-point stroke: strokes without segments, and a message.
    const MessageCapture messages;
    KanjiData gaps;
    gaps.Clear();
    for (const HwPoint point : { pt(10, 10), pt(200, 20), pt(-1, -1), pt(-1, -1), pt(30, 30),
             pt(-1, -1), pt(40, 40), pt(400, 400) })
        gaps.AppendPoint(point.x, point.y);
    EXPECT_EQ(gaps.ComputeFeatures(), 4);
    EXPECT_EQ(gaps.compact.strokeCode[1].pointCount, 0);
    EXPECT_EQ(gaps.compact.strokeCode[1].segmentCount, 0);
    EXPECT_EQ(gaps.compact.strokeCode[2].segmentCount, 0);
    EXPECT_EQ(gaps.compact.segmentTotal, 2);
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("calcStrokeCode 3 2")));
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("calcStrokeCode 4 4")));

    // A figure whose points all lie at x = 0 has no box: its segments get no length.
    const KanjiData flat = recordOf({ { pt(0, 0), pt(0, 500) } });
    EXPECT_EQ(flat.compact.strokeCode[0].segmentCount, 1);
    EXPECT_EQ(flat.compact.strokeCode[0].segLength[0], 0);

    // More than 31 strokes: the rest is left out.
    std::vector<Stroke> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({ pt(10 + 20 * i, 10), pt(10 + 20 * i, 50) });
    EXPECT_EQ(recordOf(many).compact.strokeCount, kMaxStrokes);
}

TEST_F(KanjiDataTest, PointListsHold128Entries)
{
    KanjiData record;
    record.Clear();
    for (int i = 0; i < kMaxPointEntries; ++i)
        EXPECT_TRUE(record.AppendPoint(i, i));
    EXPECT_FALSE(record.AppendPoint(5, 5));
    EXPECT_EQ(record.compact.pointEntries, kMaxPointEntries);

    // A drawing longer than that is simplified until it fits: no stroke and no end is lost.
    StrokeContext drawing {};
    Stroke zigzag;
    for (int i = 0; i < 100; ++i)
        zigzag.push_back(pt(10 + 10 * i, i % 2 ? 100 : 10));
    for (int s = 0; s < 3; ++s)
        setStroke(drawing, s, zigzag);
    drawing.strokeIndex = 2;
    KanjiData input;
    input.FromStrokes(drawing, 1100, 200);
    EXPECT_LE(input.compact.pointEntries, kMaxPointEntries);
    ASSERT_EQ(input.compact.strokeCount, 3);
    for (int s = 0; s < 3; ++s) {
        const auto stroke = input.StrokeEntries(s);
        ASSERT_GE(stroke.size(), 2u) << s;
        EXPECT_EQ(stroke.front().x, 50) << s; // the box's left end, 900 wide about 500
        EXPECT_EQ(stroke.back().x, 950) << s;
    }
}

TEST_F(KanjiDataTest, ThePadsDrawingIsThinnedFlippedAndFittedToTheFrame)
{
    StrokeContext drawing {};
    // Points 4 apart in both x and y: the earlier goes; 5 apart in x: both stay.
    setStroke(drawing, 0, { pt(20, 200), pt(24, 204), pt(100, 200), pt(105, 201), pt(180, 201) });
    setStroke(drawing, 1, { pt(50, 50), pt(52, 52) }); // two points are never thinned
    drawing.strokeIndex = 1;
    KanjiData input;
    input.FromStrokes(drawing, 200, 220);
    EXPECT_EQ(drawing.strokes[0].pointCount, 4); // thinned in the pad's own drawing
    // The box (156 x 154 pad units) scaled to 900 about the frame's centre, y turned down;
    // (105, 201) lies within the smoothing of the line between its neighbours.
    EXPECT_EQ(entriesOf(input),
        (std::vector { pt(50, 56), pt(488, 79), pt(950, 73), pt(-1, -1), pt(200, 944),
            pt(212, 933) }));
    EXPECT_EQ(input.compact.strokeCount, 2);
    EXPECT_EQ(input.compact.character, 0);

    // A drawing of one empty stroke gives a fresh record.
    StrokeContext empty {};
    KanjiData none;
    none.compact.strokeCount = 9;
    none.FromStrokes(empty, 200, 220);
    EXPECT_EQ(none.compact.strokeCount, 0);
    EXPECT_EQ(none.compact.pointEntries, 0);
}

TEST_F(KanjiDataTest, TheSameFigureGivesTheSameRecordWhateverThePadsAndTheWritingsSize)
{
    // 十 with a dot, written small in a corner of a small pad and large on a large one.
    const std::vector<Stroke> figure { { pt(0, 60), pt(100, 60) }, { pt(50, 0), pt(50, 120) },
        { pt(80, 100), pt(81, 101) } };
    struct Case {
        int padWidth;
        int padHeight;
        double scale;
        int left;
        int bottom;
    };
    const Case cases[] = { { 200, 220, 0.5, 10, 30 }, { 200, 220, 1.5, 20, 25 },
        { 600, 600, 5.0, 30, 40 }, { 400, 420, 2.0, 150, 200 } };
    std::vector<std::vector<HwPoint>> records;
    for (const Case& c : cases) {
        StrokeContext drawing {};
        for (size_t s = 0; s < figure.size(); ++s) {
            Stroke stroke;
            for (const HwPoint& p : figure[s])
                stroke.push_back(pt(static_cast<int16_t>(c.left + std::lround(p.x * c.scale)),
                    static_cast<int16_t>(c.bottom + std::lround(p.y * c.scale))));
            setStroke(drawing, static_cast<int>(s), stroke);
        }
        drawing.strokeIndex = 2;
        KanjiData input;
        input.FromStrokes(drawing, c.padWidth, c.padHeight);
        ASSERT_EQ(input.compact.strokeCount, 3) << c.scale;
        records.push_back(entriesOf(input));
    }
    for (size_t k = 1; k < records.size(); ++k) {
        ASSERT_EQ(records[k].size(), records[0].size()) << k;
        for (size_t j = 0; j < records[0].size(); ++j) {
            EXPECT_NEAR(records[k][j].x, records[0][j].x, 10) << k << " entry " << j;
            EXPECT_NEAR(records[k][j].y, records[0][j].y, 10) << k << " entry " << j;
        }
    }
}

TEST_F(KanjiDataTest, PartsOfRecordsBackIntoADrawing)
{
    KanjiData source = recordOf({ { pt(100, 100), pt(900, 100) }, { pt(500, 100), pt(500, 900) },
        { pt(100, 900), pt(900, 900) } });
    source.compact.character = u'工';

    const KanjiData last = source.SubRecord(5, 1); // stops at the source's last stroke
    EXPECT_EQ(last.compact.strokeCount, 2);
    EXPECT_EQ(last.compact.character, u'工');
    EXPECT_EQ(entriesOf(last),
        (std::vector { pt(500, 100), pt(500, 900), pt(-1, -1), pt(100, 900), pt(900, 900) }));
    EXPECT_EQ(source.SubRecord(0, 0).compact.strokeCount, 3);

    // Into a 100 x 200 rectangle at (10, 20), 5 % margin, y turned over.
    KanjiData fitted = source;
    fitted.FitToRect(true, QRectF(10, 20, 100, 200));
    EXPECT_EQ(fitted.points[0], pt(15, 210));
    EXPECT_EQ(fitted.points[1], pt(105, 210));
    EXPECT_EQ(fitted.points[7], pt(105, 30));
    // A single vertical line does not spread in x.
    KanjiData line = recordOf({ { pt(500, 100), pt(500, 900) } });
    line.FitToRect(false, QRectF(0, 0, 100, 100));
    EXPECT_EQ(entriesOf(line), (std::vector { pt(5, 5), pt(5, 95) }));

    StrokeContext drawing {};
    setStroke(drawing, 0, { pt(1, 1), pt(2, 2) });
    const GraphemeDescr grapheme {
        .grID = 7, .grType = 4, .nKanji = 12, .firstStroke = 99, .strokeCount = 3
    };
    EXPECT_EQ(source.CopyStrokesTo(drawing, grapheme), 3);
    EXPECT_EQ(drawing.strokeIndex, 3);
    EXPECT_EQ(drawing.penState, 2);
    EXPECT_EQ(drawing.strokes[3].x[1], 900);
    ASSERT_EQ(drawing.graphemes.gCount, 1);
    EXPECT_EQ(drawing.graphemes.gDesc[0].firstStroke, 1);
    EXPECT_EQ(drawing.graphemes.gDesc[0].nKanji, 12);
}

TEST_F(KanjiDataTest, AppendingStrokesStopsAt31)
{
    StrokeContext drawing {};
    const Stroke points { pt(1, 1), pt(9, 9) };
    for (int i = 0; i < kMaxStrokes; ++i)
        EXPECT_TRUE(strokeContextAppendStroke(drawing, points)) << i;
    EXPECT_FALSE(strokeContextAppendStroke(drawing, points));
    EXPECT_EQ(drawing.strokeIndex, kMaxStrokes - 1);

    // An empty first stroke is filled in place.
    StrokeContext fresh {};
    ASSERT_TRUE(strokeContextAppendStroke(fresh, points));
    EXPECT_EQ(fresh.strokeIndex, 0);
    EXPECT_EQ(fresh.strokes[0].pointCount, 2);
}

TEST_F(KanjiDataTest, VariantsSplitOrJoinAStroke)
{
    const std::vector<Stroke> strokes { { pt(1, 1), pt(2, 2), pt(3, 3), pt(4, 4) },
        { pt(5, 5), pt(6, 6) }, { pt(7, 7) } };
    struct Case {
        int stroke;
        int operation;
        std::vector<HwPoint> entries; // empty: unchanged
    };
    const Case cases[] = {
        { 0, 1,
            { pt(1, 1), pt(2, 2), pt(3, 3), pt(-1, -1), pt(3, 3), pt(4, 4), pt(-1, -1), pt(5, 5),
                pt(6, 6), pt(-1, -1), pt(7, 7) } },
        { 1, 1, {} }, // two points: too short to split
        { 0, 2,
            { pt(1, 1), pt(2, 2), pt(3, 3), pt(4, 4), pt(5, 5), pt(6, 6), pt(-1, -1), pt(7, 7) } },
        { 1, 2,
            { pt(1, 1), pt(2, 2), pt(3, 3), pt(4, 4), pt(-1, -1), pt(5, 5), pt(6, 6), pt(7, 7) } },
        { 2, 2, {} }, // the last stroke has no stroke after it
        { 5, 1, {} }, // no such stroke
        { -1, 2, {} },
    };
    for (const Case& c : cases) {
        KanjiData record = pointListOf(strokes);
        const std::vector<HwPoint> before = entriesOf(record);
        record.variateKo(c.stroke, c.operation);
        EXPECT_EQ(entriesOf(record), c.entries.empty() ? before : c.entries)
            << c.stroke << " " << c.operation;
    }

    // A full record has no room for a split.
    KanjiData full;
    full.Clear();
    while (full.AppendPoint(full.compact.pointEntries, 1)) { }
    full.variateKo(0, 1);
    EXPECT_EQ(full.compact.pointEntries, kMaxPointEntries);
}

TEST_F(KanjiDataTest, DamagedStrokeCodesStayInsideThePointList)
{
    // A stored record read as it is: its codes point past the list.
    KanjiData record = recordOf({ { pt(100, 100), pt(900, 100) }, { pt(500, 100), pt(500, 900) } });
    record.compact.strokeCode[1].firstPoint = 120;
    record.compact.strokeCode[1].pointCount = 60;
    record.compact.strokeCode[0].segmentCount = 200;
    EXPECT_EQ(record.StrokeEntries(1).size(), 8u);
    EXPECT_EQ(record.RelationBits(0, 1) & kRelationCross, 0);
    record.compact.pointEntries = 255;
    EXPECT_EQ(record.Entries().size(), static_cast<size_t>(kMaxPointEntries));
    record.ComputeFeatures();
    EXPECT_LE(record.compact.strokeCount, kMaxStrokes);
}

} // namespace
