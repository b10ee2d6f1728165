// Kanji by components: direct matches, parts of components left over, stroke-count labels,
// fuzzy groups, the filter with its found components, and the Debian data's radical 水.

#include "ComponentTablesGuard.h"
#include "KanjiTestSupport.h"

#include "kanji/ComponentMatcher.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Components (index: strokes, group, parts as numbers):
//   0 A 3   1 B 5 (P, Q)   2 P 2   3 Q 3   4 C 3 (P)   5 D 3 in A's group   6 label 3 strokes
// Kanji: 0 = A + B, 1 = C alone, 2 = A + Q, 3 = D, 4 = Q + Q.
constexpr int32_t A = 0, B = 1, P = 2, Q = 3, C = 4, D = 5, Label3 = 6;

// Publishes the small tables described above before each test. The guard member saves the real
// tables when the fixture is constructed and puts them back when it is destroyed, after TearDown.
class ComponentMatcher : public testing::Test {
protected:
    void SetUp() override
    {
        // Parts are component numbers, one above the index, and the slots not given stay 0.
        const auto record = [](int strokes, int group, std::vector<int16_t> parts = {}) {
            PatternRecord r {};
            r.strokes = static_cast<uint8_t>(strokes);
            r.group = static_cast<int16_t>(group);
            std::copy(parts.begin(), parts.end(), r.parts.begin());
            return r;
        };
        // The position of a record is its index, so the order must follow the constants A to
        // Label3. A and D share group 100, which is what fuzzy matching goes by.
        mTables.patterns = { record(3, 100), record(5, 101, { P + 1, Q + 1 }), record(2, 102),
            record(3, 103), record(3, 104, { P + 1 }), record(3, 100), record(3, -4) };
        mTables.patterns[Label3].flags = kStrokeLabelFlag;
        // With this order install() lists the indexes by strokes as P (2), then A, Q, C, D, Label3
        // (3), then B (5).
        mTables.order = { 1, 2, 3, 4, 5, 6, 7 };
        mTables.compounds = { componentList({ A + 1, B + 1 }), componentList({ C + 1 }),
            componentList({ A + 1, Q + 1 }), componentList({ D + 1 }),
            componentList({ Q + 1, Q + 1 }) };
        mTables.install();
    }
    // The guard does not cover this switch, so it is set here whatever value a test left.
    void TearDown() override { gFuzzyMatch = 1; }

    // The kanji 0..4 that match the selection.
    std::vector<int32_t> matching(std::vector<int32_t> selection)
    {
        // The filter moves the kanji it keeps to the front and returns their count; the resize
        // cuts off the rest.
        std::vector<int32_t> list(5);
        std::iota(list.begin(), list.end(), 0);
        list.resize(static_cast<size_t>(filterKanjiByComponents(list, selection, {}, nullptr)));
        return list;
    }

    ComponentTablesGuard mTables;
};

TEST_F(ComponentMatcher, SelectionsFindKanjiDirectlyAndThroughLeftOverParts)
{
    gFuzzyMatch = 0;
    struct Case {
        std::vector<int32_t> selection;
        std::vector<int32_t> kanji;
    };
    // Each selected item needs a component of its own. Two Q match only kanji 4, which lists Q
    // twice; kanji 0 has a single Q, inside B. A label counts listed components but not their
    // parts: kanji 0 has A with 3 strokes and B with 5, so two labels fail there although B
    // contains Q.
    for (const Case& c : {
             Case { { P }, { 0 } }, // through B's parts; C's single part does not split
             Case { { A, P }, { 0 } }, Case { { B, P }, {} }, // B taken directly no longer expands
             Case { { Q }, { 0, 2, 4 } }, Case { { Q, Q }, { 4 } },
             Case { { Label3 }, { 0, 1, 2, 3, 4 } }, Case { { Label3, Label3 }, { 2, 4 } },
             Case { { A, Label3 }, { 0, 2 } }, // A itself satisfies the label
             Case { { A, Label3, Label3 }, { 2 } }, Case { {}, { 0, 1, 2, 3, 4 } },
             Case { { 40 }, { 0, 1, 2, 3, 4 } }, // past the components: ignored
         }) {
        EXPECT_EQ(matching(c.selection), c.kanji) << testing::PrintToString(c.selection);
    }
}

TEST_F(ComponentMatcher, FuzzyMatchingTakesTheComponentsOfTheSameGroup)
{
    gFuzzyMatch = 1;
    // Kanji 0 and 2 list A itself, and kanji 3 lists D of the same group; selecting D gives the
    // same three.
    EXPECT_EQ(matching({ A }), (std::vector<int32_t> { 0, 2, 3 }));
    EXPECT_EQ(matching({ D }), (std::vector<int32_t> { 0, 2, 3 }));
    gFuzzyMatch = 0;
    EXPECT_EQ(matching({ A }), (std::vector<int32_t> { 0, 2 }));
    EXPECT_EQ(matching({ D }), (std::vector<int32_t> { 3 }));
}

TEST_F(ComponentMatcher, TheFilterDropsNonKanjiAndListsTheFoundComponentsByStrokes)
{
    gFuzzyMatch = 0;
    // -1 and 7000 are no kanji and kanji 1 has no Q, so 4, 0 and 2 remain in their given order and
    // the freed places become -1.
    std::vector<int32_t> list { 4, -1, 0, 7000, 2, 1 };
    std::vector<int16_t> found(10, -5);
    int32_t foundCount = 0;
    const std::vector<int32_t> selection { Q };
    EXPECT_EQ(filterKanjiByComponents(list, selection, found, &foundCount), 3);
    EXPECT_EQ(list, (std::vector<int32_t> { 4, 0, 2, -1, -1, -1 }));
    // By stroke count: A and Q of 3 strokes, then B of 5.
    found.resize(static_cast<size_t>(foundCount));
    // Each component listed by the kept kanji appears once, although Q occurs in two of them; P,
    // only a part of B, is absent.
    EXPECT_EQ(found, (std::vector<int16_t> { A, Q, B }));

    // An empty selection keeps every kanji, and the found count starts afresh from the call
    // before.
    list = { 1, 3 };
    EXPECT_EQ(filterKanjiByComponents(list, {}, found, &foundCount), 2);
    found.resize(static_cast<size_t>(foundCount));
    EXPECT_EQ(found, (std::vector<int16_t> { C, D }));
}

TEST_F(ComponentMatcher, AnyComponentLooksAtComponentsAndTheirParts)
{
    struct Case {
        int64_t kanji;
        std::vector<int32_t> selection;
        bool any;
    };
    // Looser than the filter: C's single part P counts here. Groups do not: kanji 3 has D, which
    // is not taken for A. An empty selection gives false, where the filter would keep everything,
    // and so do numbers outside the kanji.
    for (const Case& c : { Case { 0, { P }, true }, Case { 1, { P }, true },
             Case { 1, { Q, B }, false }, Case { 3, { A }, false }, Case { 0, {}, false },
             Case { -1, { A }, false }, Case { 6355, { A }, false } }) {
        EXPECT_EQ(kanjiHasAnyComponent(c.kanji, c.selection), c.any) << c.kanji;
    }
    // Kanji 9 is past the five lists and gives an empty record.
    EXPECT_EQ(kanjiComponentRecord(9).count, 0);
    EXPECT_EQ(kanjiComponentRecord(0).components[1], B + 1);
}

TEST_F(StrokeOrderRealData, ComponentOfRadicalWaterFindsTheKanjiThatListIt)
{
    // The table is indexed from radical 1 and holds component numbers, so one is subtracted for
    // the index and one for the component.
    const int32_t water = radComponent[85 - 1] - 1; // radical 85 水
    std::vector<int32_t> list(kByStrokes.begin(), kByStrokes.begin() + mDict->kanjiCount());
    std::vector<int16_t> found(kMatchFlagCount);
    int32_t foundCount = 0;
    const std::vector<int32_t> selection { water };
    const int32_t kept = filterKanjiByComponents(list, selection, found, &foundCount);
    // Without a lower bound the loop below would pass on an empty result.
    ASSERT_GT(kept, 100);
    for (int32_t i = 0; i < kept; ++i)
        EXPECT_TRUE(kanjiContainsComponents(list[static_cast<size_t>(i)], selection));
    const auto keptEnd = list.begin() + kept;
    // The other direction: each kanji that lists the component directly must have been kept. The
    // search stops at record.count, as only that many entries are in use.
    for (int32_t k = 0; k < mDict->kanjiCount(); ++k) {
        const KanjiComponents record = kanjiComponentRecord(k);
        const auto listed = record.components.begin() + record.count;
        if (std::find(record.components.begin(), listed, water + 1) != listed) {
            EXPECT_NE(std::find(list.begin(), keptEnd, k), keptEnd) << k;
        }
    }
    found.resize(static_cast<size_t>(foundCount));
    EXPECT_NE(std::find(found.begin(), found.end(), water), found.end());
}

} // namespace
