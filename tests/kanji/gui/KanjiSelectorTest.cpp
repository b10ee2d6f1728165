// The read-only table over a kanji list: whole rows only, cells by the model's column count.

#include "KanjiTestSupport.h"

#include "engine/names/DictKinds.h"
#include "kanji/KanjiDict.h"
#include "kanji/gui/KanjiSelector.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Loads a kanji list into a four-column table and checks its shape, its cells and its refusal of
// edits. Cells run row by row, so row 1, column 2 is list position 1 * 4 + 2 = 6. A remainder of
// fewer than four kanji gets no row.
TEST(KanjiSelector, ShowsWholeRowsOfTheListAndRefusesEdits)
{
    LoadedFixtureKanji fixture;
    KanjiSelector selector(4);
    EXPECT_EQ(selector.rowCount(), 0);
    EXPECT_EQ(selector.list().capacity(), KanjiSelector::kInitialCapacity);
    const int32_t count = selector.loadKanjiList(fourcc('B', 'N', 'U', 'M'));
    ASSERT_EQ(count, fixture.dict().kanjiCount());
    EXPECT_EQ(selector.rowCount(), count / 4);
    EXPECT_EQ(selector.columnCount(), 4);
    EXPECT_EQ(selector.data(selector.index(1, 2)).toInt(), 6);
    EXPECT_FALSE(selector.data(selector.index(1, 2), Qt::DecorationRole).isValid());
    EXPECT_FALSE(selector.setData(selector.index(1, 2), 99));
    EXPECT_FALSE(selector.flags(selector.index(1, 2)) & Qt::ItemIsEditable);
    // A load that yields nothing returns 0 and leaves the earlier list in place.
    EXPECT_EQ(selector.loadKanjiList(fourcc('H', 'I', 'S', 'T')), 0);
    EXPECT_EQ(selector.data(selector.index(1, 2)).toInt(), 6);
    EXPECT_EQ(KanjiSelector(0).rowCount(), 0);
}

} // namespace
