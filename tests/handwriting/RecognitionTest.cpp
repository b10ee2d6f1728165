// Recognition: the greedy assignment, the stroke costs, the candidate list and the ranking of
// a small compact database.

#include "HandwritingTestSupport.h"

#include "handwriting/PadCapture.h"
#include "handwriting/PadReplay.h"
#include "handwriting/Recognition.h"
#include "japanese/SjisConversions.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The assignment as first written: a full 80 x 80 block copied for every call.
int64_t fullBlockAssign(
    const std::array<std::array<int64_t, 80>, 80>& cells, int rows, int columns, MatchMap& map)
{
    // Pairing overwrites cells, hence the copy. Clearing the map gives unpaired rows a 0, which is
    // also the value for column 0, so the map alone cannot tell the two apart.
    auto matrix = cells;
    map.fill(0);
    int64_t sum = 0;
    for (int pass = std::min(rows, columns); pass > 0; --pass) {
        // Starting at the retired value with a strict comparison lets the first of equal cells in
        // row-major order win, and leaves bi at -1 when no cell is left.
        int64_t best = kRetiredCell;
        int bi = -1;
        int bj = -1;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                if (matrix[i][j] != kRetiredCell && matrix[i][j] < best) {
                    best = matrix[i][j];
                    bi = i;
                    bj = j;
                }
        // Later passes find nothing either once this happens, so going on gives the same result as
        // stopping.
        if (bi < 0)
            continue;
        map[static_cast<size_t>(bi)] = static_cast<uint8_t>(bj);
        sum += best;
        // Retiring the whole row and column keeps both from being paired a second time.
        for (int k = 0; k < 80; ++k)
            matrix[bi][k] = matrix[k][bj] = kRetiredCell;
    }
    return sum;
}

TEST(GreedyAssign, TakesTheCheapestCellFirstAndTheFirstOfEqualCells)
{
    struct Case {
        int rows;
        int columns;
        std::vector<int64_t> cells; // row-major
        int64_t sum;
        std::vector<uint8_t> map;
    };
    // In the first case 1 at (0, 1) is taken and retires row 0 and column 1, which leaves 2 at (1,
    // 0): the sum is 3 and the map { 1, 0 }. With 3 rows and 1 column a single pass runs; it takes
    // the 3 in row 1, and rows 0 and 2 keep their 0.
    const std::vector<Case> cases {
        { 2, 2, { 5, 1, 2, 7 }, 3, { 1, 0 } },
        // Greedy, not optimal: 1 is taken first although 2 + 2 would be cheaper.
        { 2, 2, { 1, 2, 2, 100 }, 101, { 0, 1 } },
        // Equal cells: the first in row-major order.
        { 2, 3, { 4, 4, 4, 4, 4, 4 }, 8, { 0, 1 } },
        // More rows than columns: one row stays unpaired (map 0).
        { 3, 1, { 9, 3, 6 }, 3, { 0, 0, 0 } },
        // Retired cells are never taken, and a pass without a cell pairs nothing.
        { 2, 2, { kRetiredCell, kRetiredCell, kRetiredCell, 5 }, 5, { 0, 1 } },
        { 0, 5, {}, 0, {} },
    };
    for (const Case& c : cases) {
        CostMatrix matrix;
        matrix.Fill(c.rows, c.columns, kNoMatch);
        for (int i = 0; i < c.rows; ++i)
            for (int j = 0; j < c.columns; ++j)
                matrix.Set(i, j, c.cells[static_cast<size_t>(i * c.columns + j)]);
        MatchMap map;
        // The 99s show that greedyAssign clears the map itself: row 79 lies outside all the cases
        // and still has to read 0 afterwards.
        map.fill(99);
        EXPECT_EQ(greedyAssign(matrix, &map), c.sum) << c.rows << "x" << c.columns;
        for (size_t i = 0; i < c.map.size(); ++i)
            EXPECT_EQ(map[i], c.map[i]) << c.rows << "x" << c.columns << " row " << i;
        EXPECT_EQ(map[79], 0);
        // The caller's matrix is left as it was.
        if (c.rows > 0) {
            // The 0 x 5 case has no cells, so its cells[0] must not be read.
            EXPECT_EQ(matrix.at(0, 0), c.cells[0]);
        }
    }
}

// Compares greedyAssign with fullBlockAssign on blocks of 0..31 rows and columns. With a fixed
// seed mt19937 gives the same blocks in each run, so a failure can be repeated.
TEST(GreedyAssign, TheUsedBlockGivesTheResultsOfTheFullBlock)
{
    std::mt19937 random(38);
    for (int round = 0; round < 300; ++round) {
        const int rows = static_cast<int>(random() % 32);
        const int columns = static_cast<int>(random() % 32);
        std::array<std::array<int64_t, 80>, 80> cells {};
        for (auto& row : cells)
            row.fill(kNoMatch);
        CostMatrix matrix;
        matrix.Fill(rows, columns, kNoMatch);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                // Few values, so that ties are common.
                const int64_t cell = random() % 7 == 0 ? kNoMatch : random() % 20;
                cells[i][j] = cell;
                matrix.Set(i, j, cell);
            }
        MatchMap expected;
        MatchMap found;
        const CostMatrix copy = matrix;
        EXPECT_EQ(greedyAssign(copy, &found), fullBlockAssign(cells, rows, columns, expected));
        // The whole maps are compared, including the rows past the block, which have to be 0 in
        // both.
        EXPECT_EQ(found, expected) << rows << "x" << columns;
    }
}

TEST(GreedyAssign, ALimitStopsOnlyWhenTheSumIsCertainToReachIt)
{
    std::mt19937 random(75);
    for (int round = 0; round < 300; ++round) {
        const int rows = 1 + static_cast<int>(random() % 20);
        const int columns = 1 + static_cast<int>(random() % 20);
        CostMatrix matrix;
        matrix.Fill(rows, columns, 0);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                matrix.Set(i, j, static_cast<int64_t>(random() % 500));
        MatchMap full;
        const int64_t sum = greedyAssign(matrix, &full);
        // Of these limits only sum + 1 lies above the sum, so it alone requires the exact sum and
        // the full map. The limit equal to the sum belongs to the other group, because the sum
        // does not stay below it.
        for (const int64_t limit : { sum - 1, sum, sum + 1, sum / 2, int64_t { 0 } }) {
            MatchMap map;
            const int64_t bounded = greedyAssign(matrix, &map, limit);
            if (sum < limit) {
                EXPECT_EQ(bounded, sum);
                EXPECT_EQ(map, full);
            } else {
                // A search that stops early may return less than the true sum, but no less than
                // the limit: enough to rule the pairing out. The map is not compared here, since
                // it may be incomplete.
                EXPECT_GE(bounded, limit);
                EXPECT_LE(bounded, sum);
            }
        }
    }
}

// Each pair is (orientation, length), stored as bytes in the order given; the slots after them
// keep their defaults.
StrokeCode strokeCode(std::vector<std::pair<int, int>> segments)
{
    StrokeCode code;
    code.segmentCount = static_cast<uint8_t>(segments.size());
    for (size_t s = 0; s < segments.size(); ++s) {
        code.segOrientation[s] = static_cast<uint8_t>(segments[s].first);
        code.segLength[s] = static_cast<uint8_t>(segments[s].second);
    }
    return code;
}

TEST(StrokeCosts, SegmentsCrossingsAndRelations)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> a; // (orientation, length) per segment
        std::vector<std::pair<int, int>> b;
        int64_t cost;
    };
    // A segment costs the orientation difference times the length weight, plus the length penalty,
    // and the segments add up. Lengths 30 and 10 give 40 * 0.5 + 20 = 40; lengths 5 and 8 give 40
    // * 0.25 + 0 = 10. Orientations 10 and 170 are 160 apart one way and 20 the other. With two
    // segments against one, the second, 90, meets the kept 0, and the expected 180 is twice that
    // difference.
    const std::vector<Case> cases {
        { "same segment", { { 30, 40 } }, { { 30, 40 } }, 0 },
        { "89 and 91: difference 2, doubled as vertical", { { 89, 30 } }, { { 91, 30 } }, 4 },
        { "orientation modulo 180", { { 10, 30 } }, { { 170, 30 } }, 20 },
        { "lengths 5 and 8: factor 0.25, no penalty", { { 0, 5 } }, { { 40, 8 } }, 10 },
        { "lengths 30 and 10: factor 0.5, penalty 20", { { 0, 30 } }, { { 40, 10 } }, 40 },
        { "the shorter stroke keeps its last orientation", { { 0, 30 }, { 90, 30 } }, { { 0, 30 } },
            180 },
        { "four segments at most", { { 0, 30 }, { 0, 30 }, { 0, 30 }, { 0, 30 } },
            { { 45, 30 }, { 0, 30 }, { 0, 30 }, { 0, 30 } }, 45 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentsDistance(strokeCode(c.a), strokeCode(c.b)), c.cost) << c.what;

    // Crossing differences of 0, 1, 2, 3 cost 0, 60, 180, 270; the other relations 15 each.
    CompactKanjiData a;
    CompactKanjiData b;
    // The two strokes are otherwise equal, so the costs below come from the relation counts alone.
    a.strokeCount = b.strokeCount = 1;
    for (const auto& [crossings, cost] :
        std::vector<std::pair<int, int64_t>> { { 0, 0 }, { 1, 60 }, { 2, 180 }, { 3, 270 } }) {
        // Entry 0 holds the crossings. Their cost is not proportional: the second crossing adds
        // 120, the third 90.
        b.relationCount[0][0] = static_cast<uint8_t>(crossings);
        EXPECT_EQ(strokeDistance(a, 0, b, 0), cost) << crossings;
    }
    // The crossings are back to 0, and the other entries differ by 2 + 1 + 3 = 6.
    b.relationCount[0] = { 0, 2, 0, 1, 0, 0, 3 };
    EXPECT_EQ(strokeDistance(a, 0, b, 0), 15 * 6);
}

// Random records with every byte value a damaged file could hold (segment counts past four,
// orientations past 180, lengths past 100): the costs of one stroke against all strokes of a
// figure at once are the stroke costs one by one, and the distance is the greedy assignment
// over them.
TEST(StrokeCosts, AllStrokesAtOnceAreTheStrokeCostsOneByOne)
{
    std::mt19937 random(75);
    // Gives 0..below - 1, so 256 covers the whole range of a byte.
    const auto byte = [&](int below) { return static_cast<uint8_t>(random() % below); };
    const auto randomRecord = [&](int strokes) {
        CompactKanjiData record;
        record.strokeCount = static_cast<uint8_t>(strokes);
        record.segmentTotal = byte(256);
        for (int s = 0; s < strokes; ++s) {
            StrokeCode& code = record.strokeCode[static_cast<size_t>(s)];
            code.segmentCount = byte(7);
            for (size_t k = 0; k < kMaxSegments; ++k) {
                // Often the vertical 89..91 and short lengths, where the rules change.
                code.segOrientation[k] = random() % 4 == 0 ? static_cast<uint8_t>(89 + byte(3)) : byte(256);
                code.segLength[k] = random() % 2 == 0 ? byte(30) : byte(256);
            }
            // About half of the counts are drawn from 0..3, where the crossing cost changes from
            // step to step; a full byte would rarely land there.
            for (uint8_t& relation : record.relationCount[static_cast<size_t>(s)])
                relation = byte(random() % 2 == 0 ? 4 : 256);
        }
        return record;
    };
    for (int round = 0; round < 400; ++round) {
        const int strokes = static_cast<int>(random() % (kMaxStrokes + 1));
        // Distance is called below with a tolerance of 1, so the two counts may differ by one at
        // most; a larger gap would give kNoMatch instead of a sum to compare. The clamp keeps -1
        // and kMaxStrokes + 1 out.
        const int otherStrokes = std::clamp(strokes + static_cast<int>(random() % 3) - 1, 0, kMaxStrokes);
        const CompactKanjiData a = randomRecord(otherStrokes);
        const CompactKanjiData b = randomRecord(strokes);
        // Built once from b, the columns then give the costs of one stroke of a against all
        // strokes of b, and return the cheapest of them. If b has no strokes, the cheapest is
        // kNoMatch.
        const StrokeColumns columns(b);
        CostMatrix costs;
        costs.Fill(otherStrokes, strokes, kNoMatch);
        for (int i = 0; i < otherStrokes; ++i) {
            std::array<int64_t, kMaxStrokes> row {};
            const int64_t cheapest = columns.StrokeCosts(a, i, row);
            int64_t expectedCheapest = kNoMatch;
            for (int j = 0; j < strokes; ++j) {
                const int64_t cost = strokeDistance(a, i, b, j);
                ASSERT_EQ(row[static_cast<size_t>(j)], cost) << "round " << round << " cell " << i << "," << j;
                costs.Set(i, j, cost);
                expectedCheapest = std::min(expectedCheapest, cost);
            }
            EXPECT_EQ(cheapest, expectedCheapest) << "round " << round;
        }
        // CountCost comes on top of the assignment, which pairs strokes but says nothing of those
        // left over in the larger figure.
        EXPECT_EQ(KanjiData::Distance(a, b, 1), greedyAssign(costs) + KanjiData::CountCost(a, b))
            << "round " << round;
    }
}

TEST(KanjiDistance, StrokeAndSegmentDifferencesAndTheSecondaryCounts)
{
    const KanjiData two
        = recordOf({ { pt(100, 300), pt(900, 300) }, { pt(100, 700), pt(900, 700) } });
    const KanjiData three = recordOf({ { pt(100, 200), pt(900, 200) },
        { pt(100, 500), pt(900, 500) }, { pt(100, 800), pt(900, 800) } });
    const KanjiData five = recordOf({ { pt(100, 100), pt(900, 100) },
        { pt(100, 300), pt(900, 300) }, { pt(100, 500), pt(900, 500) },
        { pt(100, 700), pt(900, 700) }, { pt(100, 900), pt(900, 900) } });
    EXPECT_EQ(KanjiData::Distance(two.compact, two.compact, 1), 0);
    // 2 and 5 strokes are 3 apart: too many for a tolerance of 1, just within a tolerance of 3.
    EXPECT_EQ(KanjiData::Distance(two.compact, five.compact, 1), kNoMatch);
    EXPECT_NE(KanjiData::Distance(two.compact, five.compact, 3), kNoMatch);
    // One stroke and one segment more: 125 + 125 / 2, besides the stroke costs.
    MatchMap map;
    const int64_t apart = KanjiData::Distance(two.compact, three.compact, 1, &map);
    // 125 / 2 is 62 in whole numbers, so the least possible distance is 187; stroke costs can only
    // add to it.
    EXPECT_GE(apart, 125 + 62);
    // Swapping the figures turns the rows of the cost matrix into columns and must not change the
    // distance.
    EXPECT_EQ(apart, KanjiData::Distance(three.compact, two.compact, 1));
    // A column is retired once it is taken, so the two strokes cannot share a partner.
    EXPECT_NE(map[0], map[1]);

    // Bounded: the distance itself below the bound, else something not below it.
    for (const int64_t bound : { apart + 1, apart, apart - 1, int64_t { 100 }, int64_t { 0 } }) {
        // The bound equal to the distance falls into the second group: 'below' is strict, and any
        // value from the bound upwards will do there.
        const int64_t below = KanjiData::DistanceBelow(two.compact, three.compact, 1, bound);
        if (apart < bound)
            EXPECT_EQ(below, apart) << bound;
        else
            EXPECT_GE(below, bound) << bound;
    }

    EXPECT_EQ(KanjiData::SecondaryDistance(two.compact, two.compact), 0);
    // 3 strokes, 3 segments, 3 long level segments and 3 single-segment strokes apart.
    EXPECT_EQ(KanjiData::SecondaryDistance(two.compact, five.compact), 12);
    // One crossing more costs 2, whereas a difference of one in the counts above costs 1.
    CompactKanjiData crossed = two.compact;
    crossed.crossings = static_cast<uint8_t>(crossed.crossings + 1);
    EXPECT_EQ(KanjiData::SecondaryDistance(two.compact, crossed), 2);
    // 6 against 2 strokes is 4 apart and gives kNoMatch, while the 3 apart of the pair before
    // still gave a number.
    crossed.strokeCount = 6;
    EXPECT_EQ(KanjiData::SecondaryDistance(two.compact, crossed), kNoMatch);
}

// Entries from `count` onwards are not part of the ranking and are left out.
std::vector<float> distancesOf(const CandidateList& list)
{
    std::vector<float> distances;
    for (int k = 0; k < list.count; ++k)
        distances.push_back(list.entries[static_cast<size_t>(k)].distance);
    return distances;
}

std::u16string charactersOf(const CandidateList& list)
{
    std::u16string characters;
    for (int k = 0; k < list.count; ++k)
        characters += static_cast<char16_t>(list.entries[static_cast<size_t>(k)].character);
    return characters;
}

// The k-th distance goes to the k-th numeral, so the characters of the ranked list show the order
// in which they were put in. There are ten numerals, hence ten distances at most.
CandidateList listOf(const std::vector<float>& distances)
{
    CandidateList list;
    const std::u16string characters = u"一二三四五六七八九十";
    for (size_t k = 0; k < distances.size(); ++k)
        insertCandidate(list, characters[k], distances[k], 0);
    return list;
}

TEST(CandidateList, RankingAndTheCutOff)
{
    // Equal distances keep the order of insertion, that is database order.
    CandidateList list = listOf({ 5, 3, 5, 3, 9e8f });
    // 五 with 9e8 does not enter the list, although there is room for it. 二 and 四 tie at 3 and
    // stand in the order they came, followed by 一 and 三 at 5.
    EXPECT_EQ(distancesOf(list), (std::vector<float> { 3, 3, 5, 5 }));
    EXPECT_EQ(charactersOf(list), u"二四一三");

    // Full: a candidate tying the tenth is dropped; one beating the fifth enters at place
    // five and pushes the tenth out.
    list = listOf({ 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 });
    insertCandidate(list, u'百', 100, 0);
    EXPECT_EQ(charactersOf(list), u"一二三四五六七八九十");
    insertCandidate(list, u'百', 45, 0);
    EXPECT_EQ(charactersOf(list), u"一二三四百五六七八九");
    EXPECT_EQ(list.count, 10);

    struct Case {
        std::vector<float> distances;
        int maxCount;
        int returned;
    };
    // 800 is exactly twice 400 and stays. In the third case all ten lie within 2 * 10 = 20, so it
    // is the maximum of 3 that cuts.
    const std::vector<Case> cases {
        { { 400, 800, 801 }, 10, 2 }, // strictly more than twice the best is cut
        { { 0, 0, 1 }, 10, 2 }, // a best of 0 keeps only the other 0s
        { { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 }, 3, 3 },
        { { 7 }, 0, 0 },
    };
    for (const Case& c : cases) {
        const CandidateList ranked = listOf(c.distances);
        std::array<int32_t, kMaxCandidates> out {};
        EXPECT_EQ(takeLeadingCandidates(ranked, out.data(), c.maxCount), c.returned)
            << c.distances.size() << " candidates, max " << c.maxCount;
        // The cut applies to what is written to out; the ranked list keeps its length.
        EXPECT_EQ(ranked.count, static_cast<int>(c.distances.size()));
        if (c.returned > 0) {
            // The list holds UTF-16 characters, out their Shift-JIS codes. 一 leads because the
            // first distance of each case is also its smallest.
            EXPECT_EQ(out[0], sjisCodeOfString(QStringLiteral("一")));
        }
    }
}

// n horizontal lines, evenly spaced, in the 0..1000 frame.
std::vector<FrameStroke> lines(int n)
{
    std::vector<FrameStroke> strokes;
    for (int k = 0; k < n; ++k) {
        // n = 3 gives y = 100, 500 and 900. The max keeps n = 1 from dividing by zero and puts its
        // line at 100.
        const auto y = static_cast<int16_t>(100 + 800 * k / std::max(n - 1, 1));
        strokes.push_back({ pt(100, y), pt(900, y) });
    }
    return strokes;
}

// The record of the strokes as the pad draws them.
CompactKanjiData padRecord(const std::vector<FrameStroke>& strokes, char16_t character)
{
    // The strokes pass through the same replay as the drawings under test, so whatever the pad
    // does to a drawing is in the record too. The character is set separately because the strokes
    // carry none.
    StrokeContext drawing;
    replayStrokesOnPad(drawing, strokes, kDataPadWidth, kDataPadHeight);
    KanjiData record;
    record.FromStrokes(drawing, kDataPadWidth, kDataPadHeight);
    record.compact.character = character;
    return record.compact;
}

std::string bytesOf(const std::vector<CompactKanjiData>& records)
{
    // The records follow one another without a header, so the file has the memory layout of
    // CompactKanjiData, and a changed field changes the test file with it. The explicit length
    // keeps zero bytes from ending the string.
    return { reinterpret_cast<const char*>(records.data()),
        records.size() * sizeof(CompactKanjiData) };
}

// Writes a database of eight records to a temporary folder before each test. The tests load it
// through paths(), draw evenly spaced lines with recognise() and read the ranking from the global
// gCandidateList, which Recognize fills besides the returned codes.
class Recognition : public testing::Test {
protected:
    void SetUp() override
    {
        // Lines of 2..8 strokes by stroke count; 亜 is a twin of 二, stored after it.
        const std::u16string characters = u"二三四五六七八";
        // The order fixes the record numbers, counted from 0: 二 0, 亜 1, 三 2, 四 3, 五 4, 六 5, 七 6, 八
        // 7. The variant entry in the first test refers to 八 by its number, so inserting a record
        // before it would break that test.
        for (int n = 2; n <= 8; ++n) {
            mRecords.push_back(padRecord(lines(n), characters[static_cast<size_t>(n - 2)]));
            if (n == 2)
                mRecords.push_back(padRecord(lines(2), u'亜'));
        }
        writeFile(mFolder.file("kanjiData.cdb"), bytesOf(mRecords));
    }

    // The .cdbv file is named although SetUp does not write it; a test that needs a variant writes
    // it before calling load.
    HandwritingDatabasePaths paths() const
    {
        return { mFolder.file("kanjiData.cdb").string(), mFolder.file("kanjiData.cdbv").string(),
            {} };
    }

    int recognise(CKanjiDataBase& db, int strokes, std::vector<int32_t>& out,
        CompactKanjiData* record = nullptr)
    {
        StrokeContext drawing;
        replayStrokesOnPad(drawing, lines(strokes), 200, 220);
        out.assign(10, 0);
        // Recognize gets room for ten codes, and its return value then cuts the vector to those it
        // wrote.
        out.resize(static_cast<size_t>(db.Recognize(drawing, 200, 220, out.data(), 10, record)));
        return static_cast<int>(out.size());
    }

    // Declared first and so destroyed last, after the folder and the records.
    HandwritingStateGuard mState;
    TempDir mFolder;
    std::vector<CompactKanjiData> mRecords;
};

TEST_F(Recognition, CandidatesComeFromWithinOneStrokeOrTheirVariant)
{
    auto db = std::make_unique<CKanjiDataBase>();
    db->load(paths());
    ASSERT_EQ(db->kanjiCount(), 8);
    std::vector<int32_t> out;
    ASSERT_GT(recognise(*db, 5, out), 0);
    EXPECT_EQ(out[0], sjisCodeOfString(QStringLiteral("五")));
    EXPECT_EQ(charactersOf(gCandidateList).substr(0, 1), u"五");
    std::u16string found = charactersOf(gCandidateList);
    // 五 has to lead, but which of 四 and 六 comes next is left open, so both strings are sorted
    // before they are compared.
    std::sort(found.begin(), found.end());
    std::u16string expected = u"四五六";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    // 八 (8 strokes, record 7) with a variant of 5 strokes becomes a candidate too.
    gVariantTable[0] = { 0, 0, 0, 7 };
    writeFile(mFolder.file("kanjiData.cdbv"), bytesOf({ padRecord(lines(5), u'八') }));
    // A fresh database is loaded once the table entry and the variant file are both in place.
    db = std::make_unique<CKanjiDataBase>();
    db->load(paths());
    ASSERT_EQ(db->variantCount(), 1);
    recognise(*db, 5, out);
    EXPECT_NE(charactersOf(gCandidateList).find(u'八'), std::u16string::npos);
    // These are 四, 五, 六 and 八. With its own 8 strokes 八 is 3 away from the drawing, so it can come
    // in only through the variant.
    EXPECT_EQ(gCandidateList.count, 4);
}

TEST_F(Recognition, TwinsKeepDatabaseOrderAndTheAnalyserSeesTheInput)
{
    struct Analyser : StrokeAnalyser {
        // setKanji is const, hence the mutable member. The copy lets the test look at the record
        // after Recognize has returned. The static_assert stops the build if the size of KanjiData
        // changes.
        void setKanji(const KanjiData& input) const override
        {
            static_assert(sizeof input == 3264);
            seen = std::make_unique<KanjiData>(input);
        }
        mutable std::unique_ptr<KanjiData> seen;
    };
    const auto analyser = std::make_shared<Analyser>();
    // The object has a name so that it lives to the end of the test; a temporary would be
    // destroyed at the end of this statement.
    const StrokeAnalyser::Installed installed(analyser);

    auto db = std::make_unique<CKanjiDataBase>();
    db->load(paths());
    std::vector<int32_t> out;
    CompactKanjiData input;
    // 三 is within one stroke too, but the twins match at distance 0, and twice 0 leaves no room
    // for a greater distance. So two codes come back, not three.
    ASSERT_EQ(recognise(*db, 2, out, &input), 2);
    EXPECT_EQ(out[0], sjisCodeOfString(QStringLiteral("二")));
    EXPECT_EQ(out[1], sjisCodeOfString(QStringLiteral("亜")));
    EXPECT_EQ(gCandidateList.entries[0].distance, 0);
    ASSERT_TRUE(analyser->seen);
    // The record shown to the analyser and the one handed back to the caller have to agree byte
    // for byte.
    EXPECT_EQ(std::memcmp(&analyser->seen->compact, &input, sizeof input), 0);
    EXPECT_EQ(input.strokeCount, 2);
}

TEST_F(Recognition, NoStrokeDrawnAndAnEmptyDatabase)
{
    // No stroke: 0, the list untouched.
    auto db = std::make_unique<CKanjiDataBase>();
    db->load(paths());
    gCandidateList = listOf({ 1, 2 });
    StrokeContext empty {};
    std::array<int32_t, 10> out {};
    EXPECT_EQ(db->Recognize(empty, 200, 220, out.data(), 10), 0);
    EXPECT_EQ(gCandidateList.count, 2);

    // An empty database is loaded again at every call, from the data folder.
    const TemporaryDataFolder data;
    const TempDir resources;
    const ResourcesFolderGuard noResources(resources.path());
    // load is not called here, so Recognize has to fetch the records itself. Two calls find no
    // file and return 0; that must not be remembered as final, since the third call has to succeed
    // once the file is there.
    db = std::make_unique<CKanjiDataBase>();
    std::vector<int32_t> found;
    EXPECT_EQ(recognise(*db, 3, found), 0);
    EXPECT_EQ(recognise(*db, 3, found), 0);
    data.write("kanjiData.cdb", bytesOf(mRecords));
    // 二, 亜, 三 and 四 are all within one stroke of the drawing, but a match at distance 0 cuts off
    // those that are further away.
    EXPECT_EQ(recognise(*db, 3, found), 1);
    EXPECT_EQ(db->kanjiCount(), 8);
}

} // namespace

namespace {

// One pen gesture on a 200 x 220 pad: pen-down at the first point, drags, pen-up at the last,
// held that long.
struct Gesture {
    // At least one point is needed, because drawGestures reads the first and the last.
    std::vector<HwPoint> points;
    int heldMilliseconds = 300;
};

void drawGestures(StrokeContext& drawing, const std::vector<Gesture>& gestures)
{
    PadCapture pad(drawing, 200, 220);
    for (const Gesture& gesture : gestures) {
        pad.penDown(gesture.points.front());
        // The last point is dragged to and then lifted at, so the pad gets it twice. A gesture of
        // one point is a pen-down and a pen-up without a drag.
        for (size_t i = 1; i < gesture.points.size(); ++i)
            pad.penDragged(gesture.points[i]);
        pad.penUp(gesture.points.back(), gesture.heldMilliseconds);
    }
}

// The pen-downs, drags and pen-up of frame strokes replayed on the pad.
std::vector<Gesture> gesturesOf(const std::vector<FrameStroke>& strokes)
{
    std::vector<Gesture> gestures;
    // The reference is not const, so the points are moved out instead of copied. The holding time
    // stays at its default of 300.
    for (PadGesture& points : padGesturesOfStrokes(strokes, 200, 220))
        gestures.push_back({ std::move(points) });
    return gestures;
}

} // namespace

TEST_F(Recognition, BadDrawingsGiveNoCandidatesAndThePadStaysUsable)
{
    auto db = std::make_unique<CKanjiDataBase>();
    db->load(paths());
    struct Case {
        const char* what;
        std::vector<Gesture> gestures;
    };
    std::vector<Gesture> sixty;
    for (int k = 0; k < 60; ++k) {
        // y runs from 30 to 30 + 3 * 59 = 207, within the pad's height of 220.
        const auto y = static_cast<int16_t>(30 + 3 * k);
        sixty.push_back({ { pt(20, y), pt(60, y), pt(120, y) } });
    }
    const Gesture still { { pt(100, 100), pt(100, 100) }, 500 };
    // Sixty strokes fail by their count: even the 31 kept are far from the 8 of the largest
    // record. The three still gestures have as many strokes as 三 and must give nothing all the
    // same, as points in one place have no shape to compare.
    const Case cases[] = {
        { "no stroke", {} },
        { "sixty strokes (the pad keeps 31)", sixty },
        { "three strokes, every point in one place", { still, still, still } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrokeContext drawing {};
        drawGestures(drawing, c.gestures);
        std::array<int32_t, 10> out {};
        EXPECT_EQ(db->Recognize(drawing, 200, 220, out.data(), 10), 0);

        // Cleared, the same pad reads a drawing again.
        strokeContextClear(drawing);
        // The same StrokeContext is drawn on again, so a stroke left over from the bad drawing
        // would change the count and spoil the match with 五.
        drawGestures(drawing, gesturesOf(lines(5)));
        ASSERT_GT(db->Recognize(drawing, 200, 220, out.data(), 10), 0);
        EXPECT_EQ(out[0], sjisCodeOfString(QStringLiteral("五")));
    }
}

TEST(RecognitionOfStrokeCounts, DotsJoinedAndSplitStrokesFindTheirKanji)
{
    const HandwritingStateGuard state;
    const TempDir folder;
    // Figures in the frame (y down); the characters name them.
    const FrameStroke across { pt(100, 500), pt(900, 500) };
    const FrameStroke down { pt(500, 100), pt(500, 900) };
    // Several figures are close to each other on purpose of the cases below: 丨 is 卜 without its
    // dot, so a lost dot would make 丨 the better match.
    const std::vector<std::pair<char16_t, std::vector<FrameStroke>>> figures {
        { u'丨', { down } },
        { u'乙', { { pt(300, 100), pt(300, 800), pt(800, 800) } } }, // a turn in one stroke
        { u'十', { across, down } },
        { u'二', { { pt(150, 300), pt(850, 300) }, { pt(100, 700), pt(900, 700) } } },
        { u'卜', { down, { pt(560, 400), pt(640, 460) } } }, // a dot right of the stem
        { u'川', { { pt(200, 150), pt(200, 850) }, down, { pt(800, 100), pt(800, 900) } } },
    };
    std::vector<CompactKanjiData> records;
    for (const auto& [character, strokes] : figures)
        records.push_back(padRecord(strokes, character));
    // The records are stored by rising stroke count, as in the fixture; the stable sort keeps
    // figures with equal counts in the order above.
    std::stable_sort(records.begin(), records.end(),
        [](const auto& a, const auto& b) { return a.strokeCount < b.strokeCount; });
    writeFile(folder.file("kanjiData.cdb"), bytesOf(records));
    CKanjiDataBase db;
    db.load({ folder.file("kanjiData.cdb").string(), {}, {} });
    ASSERT_EQ(db.kanjiCount(), 6);

    // The stem of 卜 on the pad, and its dot 2 units long held as a writer holds a dot.
    std::vector<Gesture> stemAndDot = gesturesOf({ down });
    // The dot moves 2 units in x and 1 in y, and is held for 80 against the 300 of the stem.
    stemAndDot.push_back({ { pt(110, 150), pt(111, 151), pt(112, 150) }, 80 });
    struct Case {
        const char* what;
        std::vector<Gesture> gestures;
        char16_t first;
    };
    // 乙 is stored as one stroke and drawn as two that share (300, 800). 十 is stored as two and
    // drawn as one: the step from (900, 500) to (500, 100) leads from the end of the level stroke
    // to the top of the stem. Both drawings are thus one stroke off their record.
    const Case cases[] = {
        { "a dot of 2 units is kept", stemAndDot, u'卜' },
        { "a turn written as two strokes that meet",
            gesturesOf({ { pt(300, 100), pt(300, 800) }, { pt(300, 800), pt(800, 800) } }),
            u'乙' },
        { "two strokes written as one, the pen's way between them drawn",
            gesturesOf({ { pt(100, 500), pt(900, 500), pt(500, 100), pt(500, 900) } }), u'十' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrokeContext drawing {};
        drawGestures(drawing, c.gestures);
        std::array<int32_t, 10> out {};
        ASSERT_GT(db.Recognize(drawing, 200, 220, out.data(), 10), 0);
        // On failure the whole ranking is printed, which shows whether the expected character came
        // later or is absent.
        EXPECT_EQ(charactersOf(gCandidateList).substr(0, 1), std::u16string(1, c.first))
            << QString::fromStdU16String(charactersOf(gCandidateList)).toStdString();
    }
}
