// The radical line of the kanji page and the radical's picture cell and reading.

#include "ComponentTablesGuard.h"
#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiRadicalLine.h"
#include "kanji/KanjiTables.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Runs the radical line and radical info calls on the fixture kanjidic, the first test with
// component tables of its own. The helper gives each call a fresh handler and returns the raw
// Shift-JIS bytes written, so expected kanji go through sjis() first. An empty string means that
// no text was added.
std::string radicalLine(int64_t n, int16_t mode)
{
    CStyleTextHandler output(4096, 100);
    AppendRadicalLine(n, mode, output);
    return std::string(output.GetText(), static_cast<size_t>(output.GetLength()));
}

TEST(KanjiRadicalLine, LinesByComponentRadicalAndKanji)
{
    KanjiEntryFixture fixture;
    ComponentTablesGuard tables;
    // Starting from copies of the tables in place, only the first two components change: one gets
    // radical 3 and a single stroke, the other no radical.
    tables.patterns = patternList;
    tables.patterns[0].radical = 3;
    tables.patterns[0].strokes = 1;
    tables.patterns[1].radical = 0;
    tables.compounds = descriptorList;
    tables.install();

    // 丸 (kanji 5) is radical 3 under both numbers, 亜 (kanji 0) 7 and 1; the fixture's radicals
    // have (r % 17) + 1 strokes and no readings.
    const std::string maru = sjis("丸");
    struct Case {
        int64_t n;
        int16_t mode;
        std::string line;
    };
    for (const Case& c : {
             // The mode says what n counts: a kanji index for 4, a radical number for 3, a
             // zero-based component index for 2 and 0. Component lines show the component's own
             // stroke count, 1, not the radical's 3 % 17 + 1 = 4.
             Case { 5, 4, "Radical (" + maru + "): #3, 4 strokes, reading: " },
             Case { 0, 4, "Radical (" + sjis("亜") + "): #7 (1), 8 strokes, reading: " },
             Case { 3, 3, "Radical (" + maru + "): #3, 4 strokes, reading: " },
             Case { 0, 2, "Radical (" + maru + "): #3, 1 stroke, reading: " },
             Case { 0, 0, "Radical (" + maru + "): #3, 1 stroke, reading: " },
             Case { 1, 2, "" }, // a component of no radical
             Case { 0, 3, "" },
             Case { 215, 3, "" },
             Case { 16, 3, "" }, // no kanji of that radical
             Case { -1, 4, "" },
             Case { 6355, 4, "" },
             Case { 5, 5, "" },
         }) {
        EXPECT_EQ(radicalLine(c.n, c.mode), c.line) << c.n << " mode " << c.mode;
    }
}

TEST(KanjiRadicalLine, RadicalInfoGivesTheCellReadingAndForms)
{
    KanjiEntryFixture fixture;
    Rect rect;
    // Not empty at first, so a call that leaves the string alone is noticed.
    std::string reading = "old";
    EXPECT_EQ(RadicalInfo(3, &rect, reading), 1);
    Rect expected;
    // Radical 3 is in slot 2; its one-based component number less one is the cell.
    fixture.dict().radTable()->CellRect(radComponent[2] - 1, &expected);
    EXPECT_EQ(rect, expected);
    EXPECT_EQ(reading, "");
    for (const int32_t radical : { 0, 215, -1 })
        EXPECT_EQ(RadicalInfo(radical, &rect, reading), -1);
}

TEST(KanjiRadicalLine, ValidKanjiIndices)
{
    // The low 32 bits of 2^40 are zero, so narrowing before the range test would turn it into
    // kanji 0.
    for (const auto& [kanji, valid] : { std::pair<int64_t, bool> { -1, false }, { 0, true },
             { 6354, true }, { 6355, false }, { int64_t { 1 } << 40, false } })
        EXPECT_EQ(isValidKanjiIndex(kanji), valid) << kanji;
}

} // namespace
