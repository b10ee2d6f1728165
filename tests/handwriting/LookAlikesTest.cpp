// The look-alike pass: where strokes lie, whatever their order, and the reordering of the
// nearest candidates by it.

#include "HandwritingTestSupport.h"

#include "handwriting/KanjiMap.h"
#include "handwriting/LookAlikes.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

const Stroke kAcross { pt(100, 500), pt(900, 500) };
const Stroke kDown { pt(500, 100), pt(500, 900) };

std::vector<StrokePlacement> placements(const std::vector<Stroke>& strokes)
{
    return placementsOf(pointListOf(strokes).Entries());
}

TEST(LookAlikes, PlacementDistanceCountsWhereStrokesLieNotTheirOrder)
{
    const Stroke shiftedDown { pt(600, 100), pt(600, 900) };
    struct Case {
        const char* what;
        std::vector<Stroke> drawing;
        std::vector<Stroke> candidate;
        double distance;
    };
    const Case cases[] = {
        { "the same strokes", { kAcross, kDown }, { kAcross, kDown }, 0 },
        { "the same strokes in the other order", { kDown, kAcross }, { kAcross, kDown }, 0 },
        // Start and end swap places; the middle and the pair's relation stay.
        { "a stroke drawn backwards", { kAcross, { pt(500, 900), pt(500, 100) } },
            { kAcross, kDown }, 1600 },
        // Three points 100 away, and the vector between the middles 100 longer.
        { "a stroke 100 to the right", { kAcross, shiftedDown }, { kAcross, kDown }, 400 },
        { "a stroke the drawing lacks", { kAcross }, { kAcross, kDown }, 0 },
        { "a stroke the candidate lacks", { kAcross, kDown }, { kDown }, 0 },
        { "no strokes", {}, { kAcross }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(placementDistance(placements(c.drawing), placements(c.candidate)), c.distance,
            0.5);
    }
}

TEST(LookAlikes, TheMiddleIsHalfWayAlongTheStrokeAndFittingFillsTheFrame)
{
    // An L: 300 down, then 500 across; half of 800 lies 100 into the foot.
    const std::vector<StrokePlacement> asDrawn
        = placements({ { pt(100, 100), pt(100, 400), pt(600, 400) } });
    ASSERT_EQ(asDrawn.size(), 1u);
    EXPECT_EQ(asDrawn[0].middle, pt(200, 400));

    // A box of 400 (100..500) grows to 900 about the frame's centre; the thinner side stays
    // in proportion.
    const std::vector<StrokePlacement> fitted = fittedPlacementsOf(
        pointListOf({ { pt(100, 100), pt(500, 300) } }).Entries());
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_EQ(fitted[0].start, pt(50, 275));
    EXPECT_EQ(fitted[0].middle, pt(500, 500));
    EXPECT_EQ(fitted[0].end, pt(950, 725));
}

// A kanji map of the figures in the 0..1000 frame, kanji number k for figures[k].
KanjiMap mapOf(const std::vector<std::vector<Stroke>>& figures)
{
    KanjiMap map;
    for (const auto& figure : figures) {
        std::vector<int16_t> words;
        for (size_t s = 0; s < figure.size(); ++s) {
            for (size_t p = 0; p < figure[s].size(); ++p) {
                const int x = figure[s][p].x;
                words.push_back(static_cast<int16_t>(s > 0 && p == 0 ? x + 10000 : x));
                words.push_back(figure[s][p].y);
            }
        }
        map.words.push_back(static_cast<int16_t>(words.size() + 1));
        map.words.insert(map.words.end(), words.begin(), words.end());
    }
    return map;
}

TEST(LookAlikes, TheCandidateWhoseStrokesLieAsDrawnMovesUpWithinTheList)
{
    // 土 beside a stem and the same parts the other way round, as in 坂 and 板: the same
    // strokes, placed apart.
    const std::vector<Stroke> leftStem { { pt(150, 100), pt(150, 900) }, { pt(400, 300), pt(900, 300) },
        { pt(650, 300), pt(650, 800) }, { pt(400, 800), pt(900, 800) } };
    const std::vector<Stroke> rightStem { { pt(850, 100), pt(850, 900) }, { pt(100, 300), pt(600, 300) },
        { pt(350, 300), pt(350, 800) }, { pt(100, 800), pt(600, 800) } };
    // Enough figures for a map of 100 bytes.
    const KanjiMap map = mapOf({ leftStem, rightStem, rightStem, rightStem });
    // The drawing: the left-stem figure as fitted (its box 900 wide, about the centre).
    const std::vector<Stroke> drawn { { pt(50, 100), pt(50, 900) }, { pt(365, 300), pt(950, 300) },
        { pt(658, 300), pt(658, 800) }, { pt(365, 800), pt(950, 800) } };
    const KanjiData drawing = pointListOf(drawn);

    const auto listOf = [](std::vector<Candidate> candidates) {
        RankedCandidates<kLookAlikeCandidates> list;
        for (const Candidate& candidate : candidates)
            insertCandidate(list, candidate);
        return list;
    };
    const auto kanjiOf = [](const RankedCandidates<kLookAlikeCandidates>& list) {
        std::vector<int> kanji;
        for (int k = 0; k < list.count; ++k)
            kanji.push_back(list.entries[static_cast<size_t>(k)].kanji);
        return kanji;
    };
    const Candidate near { u'板', 100, 0, 1 };
    const Candidate further { u'坂', 110, 0, 0 };

    auto list = listOf({ near, further });
    reorderLookAlikes(list, drawing, map);
    EXPECT_EQ(kanjiOf(list), (std::vector { 0, 1 }));
    // The first pass's distances stay as they were; the placement decides the order.
    EXPECT_EQ(list.entries[0].distance, 110);
    EXPECT_GT(list.entries[1].placement, list.entries[0].placement);

    struct Unchanged {
        const char* what;
        std::vector<Candidate> candidates;
        KanjiMap map;
    };
    const Unchanged unchanged[] = {
        { "a candidate whose kanji is not known", { near, further, { u'x', 120, 0, -1 } }, map },
        { "a candidate the map does not hold", { near, further, { u'x', 120, 0, 9 } }, map },
        { "no kanji map", { near, further }, {} },
    };
    for (const Unchanged& c : unchanged) {
        SCOPED_TRACE(c.what);
        auto kept = listOf(c.candidates);
        const auto before = kanjiOf(kept);
        reorderLookAlikes(kept, drawing, c.map);
        EXPECT_EQ(kanjiOf(kept), before);
        EXPECT_EQ(kept.entries[0].placement, 0);
    }
}

} // namespace
