// The built-in grapheme table and its look-up.

#include "handwriting/GraphemeTable.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphemeTable, FindsTheFirstRowOfANumberAndNoneForOthers)
{
    struct Case {
        int grapheme;
        GraphemeDescr expected;
    };
    const std::vector<Case> cases {
        { 205, { 205, 1, 1685, 6, 2, 0x2ECC } }, // row 2
        { 40, { 40, 4, 3498, 0, 3, 0 } }, // row 3, never row 5
        { 129, { 129, 255, 2010, 0, 5, 0 } }, // row 31, not row 45
        { 24, { 24, 255, 1251, 0, 2, 0 } }, // the first row
        { 244, { 244, 1, 561, 0, 11, 0 } }, // the last row
        { 0, { -1, 0, 0, 0, 0, 0 } }, { 300, { -1, 0, 0, 0, 0, 0 } },
        { -1, { -1, 0, 0, 0, 0, 0 } }, // the end row is no entry
    };
    for (const Case& c : cases) {
        const GraphemeDescr found = findGraphemeArea(c.grapheme);
        EXPECT_EQ(found.grID, c.expected.grID) << c.grapheme;
        EXPECT_EQ(found.grType, c.expected.grType) << c.grapheme;
        EXPECT_EQ(found.nKanji, c.expected.nKanji) << c.grapheme;
        EXPECT_EQ(found.firstStroke, c.expected.firstStroke) << c.grapheme;
        EXPECT_EQ(found.strokeCount, c.expected.strokeCount) << c.grapheme;
        EXPECT_EQ(found.uCode, c.expected.uCode) << c.grapheme;
    }
    ASSERT_EQ(graphemeTable().size(), 63u);
    for (size_t i = 1; i < graphemeTable().size(); ++i)
        EXPECT_LE(graphemeTable()[i - 1].strokeCount, graphemeTable()[i].strokeCount) << i;
}

} // namespace
