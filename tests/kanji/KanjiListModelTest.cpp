// The kanji list model: loading, appending, moving and placing items, the component lists with
// their stroke labels, and the kanji lists of the kanji page over the Debian kanjidic.

#include "ComponentTablesGuard.h"
#include "KanjiTestSupport.h"

#include "engine/names/DictKinds.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiListModel.h"
#include "kanji/KanjiTables.h"
#include "util/process/ChildProcess.h"
#include "util/text/PascalStrings.h"

#include <algorithm>
#include <vector>

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Reads only the Count() items in use; a list can have more capacity than that.
std::vector<int32_t> itemsOf(const CTable& table)
{
    std::vector<int32_t> items;
    for (int32_t p = 0; p < table.Count(); ++p)
        items.push_back(table.ItemAt(p));
    return items;
}

// Loads the items unchanged, with an offset of 0, and then sets the number of columns, on which
// row padding and cell positions depend.
CTable tableOf(const std::vector<int32_t>& items, int32_t columns = 1)
{
    CTable table;
    table.Load(items.data(), static_cast<int32_t>(items.size()), 0);
    table.SetGeometry(columns, 0);
    return table;
}

TEST(KanjiListModel, InitAndLoadReplaceTheListAndEmptyItOnACountBelowOne)
{
    const std::vector<int32_t> values { 5, 6, 7 };
    CTable table(10, values.data(), 3);
    EXPECT_EQ(table.capacity(), 10);
    EXPECT_EQ(itemsOf(table), values);
    // Capacity is 10 with three items loaded: an unused cell within the capacity reads 0, and a
    // position beyond it reads -1.
    EXPECT_EQ(table.ItemAt(9), 0);
    EXPECT_EQ(table.ItemAt(10), -1);

    // The count is cut to the capacity, so with room for two the third value is left out.
    EXPECT_EQ(table.Init(2, values.data(), 3), 2);
    EXPECT_EQ(itemsOf(table), (std::vector<int32_t> { 5, 6 }));

    // The third argument is added to each value, so 5 becomes 10005. Load also sets the capacity
    // to the count, unlike Init, which takes the capacity as an argument.
    EXPECT_EQ(table.Load(values.data(), 3, 10000), 3);
    EXPECT_EQ(itemsOf(table), (std::vector<int32_t> { 10005, 10006, 10007 }));
    EXPECT_EQ(table.capacity(), 3);

    EXPECT_EQ(table.Load(values.data(), 0, 0), 0);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.capacity(), 0);
    EXPECT_EQ(table.ItemAt(0), -1);
    EXPECT_EQ(table.Init(0, values.data(), 3), 0);
    EXPECT_EQ(table.ItemAt(0), -1);
}

// A new row adds 5 - count % 5 fillers in a list of five columns. Seven items give 5 - 2 = 3,
// while ten, and also none, give 5: a full row or an empty list still gets a whole row of fillers.
TEST(KanjiListModel, AppendWithANewRowPadsTheRowWithFillers)
{
    struct Case {
        int32_t count;
        bool newRow;
        int32_t fillers;
    };
    for (const Case c :
        { Case { 10, true, 5 }, Case { 7, true, 3 }, Case { 7, false, 0 }, Case { 0, true, 5 } }) {
        CTable table = tableOf(std::vector<int32_t>(static_cast<size_t>(c.count), 1), 5);
        const std::vector<int32_t> values { 8, 9 };
        EXPECT_EQ(table.Append(values.data(), 2, c.newRow), c.count + c.fillers + 2);
        std::vector<int32_t> expected(static_cast<size_t>(c.count), 1);
        expected.insert(expected.end(), static_cast<size_t>(c.fillers), kRowFillerItem);
        expected.insert(expected.end(), values.begin(), values.end());
        EXPECT_EQ(itemsOf(table), expected) << c.count << " " << c.newRow;
    }
}

// On an empty cell the two cells change places and nothing else moves. Otherwise the item is taken
// out and put in at the target, and those between shift by one: moving 0 to 3 brings 2, the empty
// cell and 4 one place forward. A position outside the list changes nothing, and the result is 0
// in all these cases, so it does not tell whether a move took place.
TEST(KanjiListModel, MoveItemExchangesWithAnEmptyCellAndShiftsOtherwise)
{
    struct Case {
        int32_t from;
        int32_t to;
        std::vector<int32_t> expected;
    };
    const std::vector<int32_t> start { 1, 2, kEmptyCellItem, 4, 5 };
    for (const Case& c : {
             Case { 0, 2, { kEmptyCellItem, 2, 1, 4, 5 } }, // onto the empty cell
             Case { 0, 3, { 2, kEmptyCellItem, 4, 1, 5 } }, // forwards over the others
             Case { 4, 1, { 1, 5, 2, kEmptyCellItem, 4 } }, // backwards
             Case { 1, 1, start },
             Case { -1, 2, start },
             Case { 0, 5, start },
         }) {
        CTable table = tableOf(start);
        EXPECT_EQ(table.MoveItem(c.from, c.to), 0);
        EXPECT_EQ(itemsOf(table), c.expected) << c.from << " -> " << c.to;
    }
}

TEST(KanjiListModel, PlaceItemFillsTheFirstEarlierEmptyCellElseTheCell)
{
    CTable table = tableOf({ 1, 2, 3, kEmptyCellItem, 5, 6, 7, 8 }, 4);
    // Row 1, column 2 of four columns is cell 1 * 4 + 2 = 6, but cell 3 is empty and comes
    // earlier, so the item goes there and cell 6 keeps its 7.
    EXPECT_EQ(table.PlaceItem(1, 2, 42), 3);
    EXPECT_EQ(table.ItemAt(3), 42);
    EXPECT_EQ(table.ItemAt(6), 7);
    // With cell 3 filled there is no empty cell before 6, so the item there is overwritten.
    EXPECT_EQ(table.PlaceItem(1, 2, 43), 6);
    EXPECT_EQ(table.ItemAt(6), 43);
    // Row 2, column 0 is cell 8, one past the last of the eight items, and is refused with -1.
    EXPECT_EQ(table.PlaceItem(2, 0, 44), -1);
    // The last argument is a number of columns: with two of them row 1, column 1 is cell 3. The
    // call also leaves the list with that number of columns, as the next check shows.
    EXPECT_EQ(table.ItemAtCell(1, 1, 2), 42);
    EXPECT_EQ(table.columns(), 2);
}

class ComponentLists : public testing::Test {
protected:
    void SetUp() override
    {
        // Components 0..5 of 1, 3, 3, 2, 12 and 3 strokes; 5 unused; 6 a label of 3 strokes.
        const std::vector<std::pair<int, int>> strokesAndUsage { { 1, 4 }, { 3, 2 }, { 3, 1 },
            { 2, 5 }, { 12, 1 }, { 3, 0 } };
        for (const auto& [strokes, usage] : strokesAndUsage) {
            PatternRecord record {};
            record.strokes = static_cast<uint8_t>(strokes);
            record.usage = static_cast<int16_t>(usage);
            mTables.patterns.push_back(record);
        }
        PatternRecord label {};
        label.strokes = 3;
        label.flags = kStrokeLabelFlag;
        mTables.patterns.push_back(label);
        // The order holds pattern numbers counted from 1, so 7 stands for index 6 and comes first.
        // Among the records of three strokes this gives 6, 2, 1, 5, the order the lists below
        // expect.
        mTables.order = { 7, 3, 2, 1, 6, 4, 5 };
        mTables.install();
    }

    ComponentTablesGuard mTables;
};

// List 3 leaves out component 5 with its usage of 0 but keeps record 6, whose usage is also 0,
// because it is flagged as a label. List 0 takes all records, 5 included, sorted by stroke count.
// List 11 holds the component of twelve strokes under the label 12, and 19 is a list of six empty
// cells.
TEST_F(ComponentLists, ListsCarryALabelBeforeEachStrokeCount)
{
    // Labels and components share one list and are told apart by the base added to the stroke
    // count or the index.
    const auto label = [](int strokes) { return kStrokeLabelItemBase + strokes; };
    const auto item = [](int index) { return kComponentItemBase + index; };
    struct Case {
        int16_t number;
        std::vector<int32_t> expected;
    };
    for (const Case& c : {
             Case { 3, { label(3), item(6), item(2), item(1) } }, // unused 5 left out
             Case { 0,
                 { label(1), item(0), label(2), item(3), label(3), item(6), item(2), item(1),
                     item(5), label(12), item(4) } },
             Case { 11, { label(12), item(4) } },
             Case { 19, std::vector<int32_t>(6, kEmptyCellItem) },
         }) {
        CTable table;
        EXPECT_EQ(table.LoadComponentList(c.number), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(itemsOf(table), c.expected) << c.number;
    }
    CTable zero, twelve;
    zero.LoadComponentList(0);
    twelve.LoadComponentList(12);
    EXPECT_EQ(itemsOf(zero), itemsOf(twelve));
}

// No record has seven strokes, so list 7 collects nothing and the old list stays, whereas -1
// clears it. Both return 0, so a caller has to look at Count() to tell them apart.
TEST_F(ComponentLists, NothingCollectedKeepsTheListAndMinusOneEmptiesIt)
{
    CTable table;
    table.LoadComponentList(3);
    const auto before = itemsOf(table);
    EXPECT_EQ(table.LoadComponentList(7), 0);
    EXPECT_EQ(itemsOf(table), before);
    EXPECT_EQ(table.LoadComponentList(-1), 0);
    EXPECT_EQ(table.Count(), 0);
}

TEST(KanjiListModel, WithoutDataTheBuildersBuildNothing)
{
    ComponentTablesGuard tables;
    // Installs empty tables, so this checks that building from no data returns 0 and leaves the
    // loaded list as it was.
    tables.install();
    CTable table = tableOf({ 1, 2 });
    EXPECT_EQ(table.LoadComponentList(0), 0);
    EXPECT_EQ(table.LoadKanjiList(fourcc('A', 'L', 'L', 'K')), 0);
    EXPECT_EQ(itemsOf(table), (std::vector<int32_t> { 1, 2 }));
}

class KanjiListRealData : public StrokeOrderRealData {
protected:
    // How many lines of the Debian kanjidic (EUC-JP) hold the pattern.
    int kanjidicLinesMatching(const char* pattern)
    {
        const ChildOutcome grep
            = runChild({ .program = QStandardPaths::findExecutable(QStringLiteral("grep")),
                .arguments = { QStringLiteral("-cE"), QString::fromLatin1(pattern),
                    QString::fromStdString(realDataFile("kanjidic")->string()) },
                // Byte-wise: the kanjidic is EUC-JP.
                .environment = { QStringLiteral("LC_ALL=C") },
                .timeLimit = std::chrono::seconds(30) });
        return grep.out.trimmed().toInt();
    }
};

TEST_F(KanjiListRealData, GradeAndStrokeListsMatchTheKanjidic)
{
    CTable table;
    const int32_t grade1 = table.LoadKanjiList(fourcc('G', 'R', 'D', '1'));
    EXPECT_EQ(grade1, kanjidicLinesMatching(" G1 "));
    EXPECT_EQ(grade1, 80);
    const auto grade1Items = itemsOf(table);
    EXPECT_EQ(table.LoadKanjiList(fourcc('G', 'R', 'D', '7')), 0);
    // A grade without a list returns 0 and keeps the items of grade 1.
    EXPECT_EQ(itemsOf(table), grade1Items);
    EXPECT_EQ(table.LoadKanjiList(fourcc('H', 'I', 'S', 'T')), 0);

    const int32_t twelve = table.LoadKanjiList(fourcc('S', 'T', '1', '2'));
    EXPECT_EQ(twelve, 577);
    // The part [^S]* allows no S between the kanji's first field and S12, so only the first stroke
    // count of a line is compared. A line with S11 first and S12 after it is not counted.
    EXPECT_EQ(twelve, kanjidicLinesMatching("^[^ ]+ [^S]* S12 "));
    std::vector<unsigned char> key(kPascalBufferSize, 0);
    // The search key is a Pascal string: the length 2, then the digits 1 and 2.
    key[0] = 2;
    key[1] = '1';
    key[2] = '2';
    // The same kanji as the search by stroke count, in Gakken order.
    std::vector<int32_t> found = mDict->FindByCode(-7, key.data()).found;
    std::vector<int32_t> listed = itemsOf(table);
    std::vector<size_t> gakkenPlaces;
    // Turns each listed kanji into its place in kByGakken. Those places must rise, which has to be
    // checked before the sort below destroys the list's own order.
    for (const int32_t kanji : listed)
        gakkenPlaces.push_back(static_cast<size_t>(
            std::find(kByGakken.begin(), kByGakken.end(), kanji) - kByGakken.begin()));
    EXPECT_TRUE(std::is_sorted(gakkenPlaces.begin(), gakkenPlaces.end()));
    // The search returns its hits in an order of its own, so both sides are sorted and compared by
    // content.
    std::sort(found.begin(), found.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, found);

    CTable byNumber;
    // The plain number 12 builds the same list, in the same order, as the code ST12.
    EXPECT_EQ(byNumber.LoadKanjiList(12), 577);
    EXPECT_EQ(itemsOf(byNumber), itemsOf(table));
    EXPECT_EQ(table.LoadKanjiList(fourcc('B', 'N', 'U', 'M')), mDict->kanjiCount());
    // BNUM and 0 both list every kanji; for 0 the list starts with the first entry of kByStrokes.
    EXPECT_EQ(table.LoadKanjiList(0), mDict->kanjiCount());
    EXPECT_EQ(table.ItemAt(0), kByStrokes[0]);
}

} // namespace
