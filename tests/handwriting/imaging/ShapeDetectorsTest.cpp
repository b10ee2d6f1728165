// The shape detectors over small drawn figures, and the developer shape query behind the
// kanji search.

#include "ComponentTablesGuard.h"
#include "support/TestSupport.h"

#include "handwriting/imaging/ShapeDetectors.h"

#include <gtest/gtest.h>

#include "handwriting/imaging/StrokeFigures.h"

#include <memory>
#include <vector>

using namespace yomira::test;

namespace {

// Together these three strokes close a box from 200 to 800: the first two share the corner (200,
// 200), and the bottom bar touches the lower ends of both. Leaving out the bottom gives the open
// box used below.
const Stroke kLeft = { { 200, 200 }, { 200, 800 } };
const Stroke kTopRight = { { 200, 200 }, { 800, 200 }, { 800, 800 } };
const Stroke kBottom = { { 200, 800 }, { 800, 800 } };

// An upright with a bar from its top whose stroke swings down in a zigzag.
const std::vector<Stroke> kOpenCorner = { { { 200, 200 }, { 200, 900 } },
    { { 200, 200 }, { 450, 200 }, { 300, 350 }, { 450, 500 }, { 300, 650 }, { 450, 800 } } };
// The bar and the upright cross at (500, 500), and the upright ends at 800, which matters for the
// figures that add a lower bar.
const Stroke kTenBar = { { 200, 500 }, { 800, 500 } };
const Stroke kTenUpright = { { 500, 200 }, { 500, 800 } };
// The top bar and slant, the hooked upright, the bar across.
const std::vector<Stroke> kChild = { { { 250, 150 }, { 700, 150 }, { 500, 350 } },
    { { 500, 350 }, { 500, 850 }, { 420, 800 } }, { { 150, 500 }, { 850, 500 } } };

// Works on its own copy of the strokes, so the shared constant stays as it is. Only x moves: a
// shift of 400 takes the open corner from 200 to 450 over to 600 to 850.
std::vector<Stroke> shifted(std::vector<Stroke> strokes, int dx)
{
    for (Stroke& stroke : strokes) {
        for (auto& point : stroke)
            point.first += dx;
    }
    return strokes;
}

// Reads only the first count entries, since the places after them hold no match. The order found
// is kept, and the tests compare it.
std::vector<int> codesOf(std::span<const ShapeMatch> matches, int count)
{
    std::vector<int> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(matches[static_cast<size_t>(i)].code);
    return codes;
}

// A name has to match whole and in the same case, otherwise the code is -1. A code without a name
// gives an empty string, not a null pointer.
TEST(ShapeDetectors, NamesAndCodes)
{
    EXPECT_EQ(shapeCodeOfName("ro"), kShapeBox);
    EXPECT_EQ(shapeCodeOfName("betar"), kShapeOpenCornerRight);
    EXPECT_EQ(shapeCodeOfName("Ro"), -1);
    EXPECT_EQ(shapeCodeOfName("r"), -1);
    EXPECT_STREQ(shapeNameOfCode(kShapeGrassCrown), "kusa");
    EXPECT_STREQ(shapeNameOfCode(3), "");
}

TEST(ShapeDetectors, GraphPiecesFollowTheStrokesAndCrossingsSkipTheirOwnStroke)
{
    auto graph = std::make_unique<ShapeGraph>();
    // A stroke gives one piece between each two neighbouring points: one for the left side, two
    // for the bent stroke and one for the bottom, 4 in all. Piece 1 is the top bar, from x 200 to
    // 800, hence its length of 600.
    EXPECT_EQ(buildShapeGraph(*graph, figure({ kLeft, kTopRight, kBottom })), 4);
    EXPECT_EQ(graph->strokeCount, 3);
    EXPECT_EQ(graph->pieces[0].position, 0);
    EXPECT_EQ(graph->pieces[1].position, 1);
    EXPECT_EQ(graph->pieces[2].position, 3);
    EXPECT_EQ(graph->pieces[1].length, 600);
    // Touching corners do not count as crossings.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(graph->pieces[static_cast<size_t>(i)].crossingCount, 0) << i;

    const Stroke bar = { { 100, 500 }, { 900, 500 } };
    const Stroke bent = { { 500, 100 }, { 500, 900 }, { 900, 900 } };
    buildShapeGraph(*graph, figure({ bar, bent }));
    // Piece 0 is the bar, pieces 1 and 2 the two legs of the bent stroke. The bar crosses piece 1
    // at (500, 500), and the stored entry, 2, is one more than that piece's index. Piece 2 meets
    // piece 1 at their shared corner, but they belong to the same stroke, so nothing is counted.
    EXPECT_EQ(graph->pieces[0].crossingCount, 1);
    EXPECT_EQ(graph->crossings[0][0], 2);
    EXPECT_EQ(graph->pieces[2].crossingCount, 0);

    // More than 100 pieces: the rest is left out.
    Stroke zigzag;
    // 120 points would make 119 pieces, so 19 are left out.
    for (int i = 0; i < 120; ++i)
        zigzag.emplace_back(100 + i * 7, i % 2 ? 100 : 900);
    EXPECT_EQ(buildShapeGraph(*graph, figure({ zigzag })), 100);
}

TEST(ShapeDetectors, EachDetectorFindsItsFigure)
{
    // Each list must match exactly, so a figure may not also report the simpler shape inside it: a
    // box with a bar is not reported as a plain box, nor an earth as a ten. The inner bars stop 50
    // short of the box's sides, while the bar from 100 to 900 cuts through both and spoils the
    // box. A lower bar at 800, where the upright ends, makes an earth; at 990 it is too far away
    // and only the ten is left.
    const struct {
        const char* what;
        std::vector<Stroke> strokes;
        std::vector<int> codes;
    } cases[] = {
        { "box", { kLeft, kTopRight, kBottom }, { kShapeBox } },
        { "box with a bar", { kLeft, kTopRight, { { 250, 500 }, { 750, 500 } }, kBottom },
            { kShapeBoxOneBar } },
        { "box with two bars",
            { kLeft, kTopRight, { { 250, 400 }, { 750, 400 } }, { { 250, 600 }, { 750, 600 } },
                kBottom },
            { kShapeBoxTwoBars } },
        { "box with two uprights",
            { kLeft, kTopRight, { { 400, 250 }, { 400, 750 } }, { { 600, 250 }, { 600, 750 } },
                kBottom },
            { kShapeBoxTwoUprights } },
        { "open box", { kLeft, kTopRight }, {} },
        { "bar through the box", { kLeft, kTopRight, { { 100, 500 }, { 900, 500 } }, kBottom },
            {} },
        { "grass crown",
            { { { 100, 300 }, { 900, 300 } }, { { 350, 150 }, { 350, 500 } },
                { { 650, 150 }, { 650, 500 } } },
            { kShapeGrassCrown } },
        { "hand",
            { { { 300, 300 }, { 700, 300 } }, { { 300, 500 }, { 700, 500 } },
                { { 500, 100 }, { 500, 900 } } },
            { kShapeHand } },
        { "tree",
            { { { 100, 300 }, { 900, 300 } }, { { 500, 100 }, { 500, 900 } },
                { { 480, 320 }, { 150, 700 } }, { { 520, 320 }, { 850, 700 } } },
            { kShapeTree } },
        { "lid",
            { { { 480, 100 }, { 500, 180 } }, { { 150, 200 }, { 850, 200 } },
                { { 150, 205 }, { 150, 350 } }, { { 850, 205 }, { 830, 350 } } },
            { kShapeLid } },
        { "open corner, zigzag in the left half", kOpenCorner, { kShapeOpenCornerLeft } },
        { "open corner, zigzag in the right half", shifted(kOpenCorner, 400),
            { kShapeOpenCornerRight } },
        { "corner without a zigzag",
            { { { 200, 200 }, { 200, 900 } }, { { 200, 200 }, { 450, 200 }, { 450, 600 } } }, {} },
        { "ten", { kTenBar, kTenUpright }, { kShapeTen } },
        { "earth", { kTenBar, kTenUpright, { { 150, 800 }, { 850, 800 } } }, { kShapeEarth } },
        { "ten with a bar far below", { kTenBar, kTenUpright, { { 150, 990 }, { 850, 990 } } },
            { kShapeTen } },
        { "child", kChild, { kShapeChild } },
        { "child without its top bar", { kChild[1], kChild[2] }, {} },
        { "single stroke", { kLeft }, {} },
    };
    // One graph serves all the figures, so detection has to work whatever the previous figure left
    // in it.
    auto graph = std::make_unique<ShapeGraph>();
    for (const auto& c : cases) {
        std::array<ShapeMatch, 12> matches;
        const int count = detectAllShapes(*graph, figure(c.strokes), matches);
        EXPECT_EQ(codesOf(matches, count), c.codes) << c.what;
    }
}

// Fills the global records so that detector and component table disagree both ways: record 5 is a
// closed box the table does not list, and record 8 an open box that the table lists as a box.
// Records 11 and 12 give the other queries one hit each.
class ShapeQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFullKanjiDB.records[5] = figure({ kLeft, kTopRight, kBottom });
        gFullKanjiDB.records[8] = figure({ kLeft, kTopRight });
        gFullKanjiDB.records[11] = figure(kChild);
        gFullKanjiDB.records[12] = figure(kOpenCorner);
        // The open box lists a box; the drawn box lists none.
        yomira::test::ComponentTablesGuard::list(8, { 38 });
        // The list queries look up kanji by these counts. All are 0 except 7 with 1 and 9 with -1,
        // so a query for either number has exactly one answer.
        gShapeMatchCounts.fill(0);
        gShapeMatchCounts[7] = 1;
        gShapeMatchCounts[9] = -1;
    }
    // The records and counts are global and outlive the fixture, so they are emptied here;
    // otherwise later tests would find these figures.
    void TearDown() override
    {
        for (size_t r : { 5, 8, 11, 12 })
            gFullKanjiDB.records[r] = KanjiData();
        gShapeMatchCounts.fill(0);
    }
    // As a member it exists before SetUp changes the component table and is destroyed only after
    // TearDown.
    yomira::test::ComponentTablesGuard mTables;

    // The length of the output is the room the search may fill. The returned number then cuts it
    // to the entries written, so the -1 filling never reaches a comparison unless the search
    // counts too many.
    static std::vector<int32_t> search(const QString& text, size_t room = 16)
    {
        std::vector<int32_t> out(room, -1);
        out.resize(static_cast<size_t>(searchKanjiByShapeQuery(text, out)));
        return out;
    }
};

// Both queries have an answer in this fixture, 5 and 7, when the tools are on, so the empty
// results come from the unset variable alone.
TEST_F(ShapeQuery, RunsOnlyWithTheDeveloperToolsOn)
{
    const yomira::test::ScopedEnvironmentVariable off("YOMIRA_DEVELOPER", std::nullopt);
    EXPECT_TRUE(search(".ro").empty());
    EXPECT_TRUE(search(".x1").empty());
}

TEST_F(ShapeQuery, DetectorAndListQueries)
{
    const yomira::test::ScopedEnvironmentVariable on("YOMIRA_DEVELOPER", "1");
    // The first character picks the set: '.' lists what the detector finds, '+' only what it finds
    // and the table lacks, '-' only what the table lists and it does not find. So ".ro" and "+ro"
    // both give 5, while 8 appears only under "-ro". Other first characters, including one outside
    // ASCII, give nothing.
    const struct {
        const char* text;
        std::vector<int32_t> kanji;
    } cases[] = {
        { ".ro", { 5 } },
        { "+ro", { 5 } }, // a box the component table lacks
        { "-ro", { 8 } }, // a box the table lists and the detector misses
        { ".xyz", {} }, // not a shape name
        { ".child", { 11 } },
        { ".beta", { 12 } },
        { "+beta", { 12 } },
        { ".betar", {} }, // the zigzag lies in the left half
        { ".ten", {} }, // a name, but no query
        { "+do", {} }, // "d" second: list mode, and "o" is no count
        { "-do", {} },
        { ".x1", { 7 } },
        { ".d-1", { 9 } },
        { ".x-", {} },
        { ".1", {} }, // too short to have a third character
        { ".", {} },
        { ".te", {} },
        { "\u4E9Cro", {} },
        { "aro", {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(QString::fromUtf8(c.text)), c.kanji) << c.text;
    // Nearly all counts are 0, so this query has far more answers than the three places offered.
    EXPECT_EQ(search(".x0", 3).size(), 3u); // stops at the room given
}

TEST_F(ShapeQuery, TheInstalledQueryRunsTheExportItIsGivenOnlyForTheExportQuery)
{
    // The installed query's callback holds a reference to this counter, so it is declared first
    // and outlives the query.
    int exports = 0;
    const DeveloperKanjiQuery::Installed installed(
        std::make_shared<const ShapeDetectorQuery>([&exports] { ++exports; }));
    std::vector<int32_t> out(16);
    const auto search = [&](const char* text) {
        return DeveloperKanjiQuery::current()->search(QString::fromUtf8(text), out);
    };
    {
        const yomira::test::ScopedEnvironmentVariable off("YOMIRA_DEVELOPER", std::nullopt);
        EXPECT_EQ(search(".te"), 0);
        EXPECT_EQ(exports, 0);
    }
    const yomira::test::ScopedEnvironmentVariable on("YOMIRA_DEVELOPER", "1");
    EXPECT_EQ(search(".ro"), 1);
    // One character more than ".te" is no longer the export query, so the counter stays at 0.
    EXPECT_EQ(search(".tea"), 0);
    EXPECT_EQ(exports, 0);
    // The export query lists no kanji, so its result is 0 just as with the tools off; only the
    // counter shows that it ran.
    EXPECT_EQ(search(".te"), 0);
    EXPECT_EQ(exports, 1);
    // Without an export handed in, the query lists nothing and does nothing.
    EXPECT_EQ(ShapeDetectorQuery().search(QStringLiteral(".te"), out), 0);
}

} // namespace
