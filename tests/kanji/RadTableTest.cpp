// The radical and component tables loaded from kanji_info.

#include "KanjiTestSupport.h"

#include "kanji/KanjiInfoFiles.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Each loading test edits mFiles in memory, then load() writes them out and reads them back
// through TRadTable. The results are mostly checked in global tables such as patternList and
// descriptorList, not in the returned object.
class RadTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tables are globals that outlive a test, so they are emptied first; otherwise values
        // from an earlier test could satisfy a check.
        clearKanjiTables();
        mFiles = plainKanjiInfo(kKanji);
    }

    TRadTable load()
    {
        // The files are written again on each call, so a test can change mFiles and load a second
        // time.
        writeKanjiInfo(mResources.path(), mFiles);
        TRadTable table(kKanji, kClassicalRadicals);
        table.Load();
        return table;
    }

    static constexpr int kKanji = 4;
    TempDir mResources;
    // Declared after mResources because it needs the folder's path, and so destroyed before it:
    // the guard ends while the folder object still exists.
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    KanjiInfoFiles mFiles;
};

TEST_F(RadTableTest, StrokeLabelsFollowATableOf431Components)
{
    load();
    ASSERT_EQ(patternCount, 440);
    for (int j = 0; j < kStrokeLabels; ++j) {
        // The labels follow the components directly. The first one has 1 stroke and group -2, the
        // second 2 strokes and group -3.
        const PatternRecord& label = patternList[kLabeledPatternCount + j];
        EXPECT_EQ(label.strokes, j + 1);
        EXPECT_EQ(label.flags, kStrokeLabelFlag);
        EXPECT_EQ(label.group, -(j + 2));
        EXPECT_EQ(label.parts[0], -1);
        EXPECT_EQ(label.ownKanji, 0);
    }
    EXPECT_EQ(patternList[430].flags, 0);

    // With 430 components instead of 431 no labels are added, so both the count and the list stop
    // at 430.
    mFiles.patterns.pop_back();
    load();
    EXPECT_EQ(patternCount, 430);
    EXPECT_EQ(patternList.size(), 430u);
}

TEST_F(RadTableTest, RecordsAreReadInTheirFieldsAndRadicalsGetTheirComponents)
{
    // Component numbers start at 1 and list indexes at 0, so index 166 is component 167, the one
    // named in the second kanji's list below.
    mFiles.patterns[166].ownKanji = 2;
    mFiles.patterns[166].radical = 5;
    mFiles.patterns[166].group = 165;
    mFiles.patterns[166].parts = { 138, 3, 0, 0 };
    mFiles.compounds[1] = componentList({ 10, 167, 3 });
    // The first byte is the length, 4, followed by that many bytes of text.
    mFiles.radicals[8].reading = { 4, 0x82, 0xD0, 0x82, 0xC6 };
    // kRadical has to be filled before load(), because loading derives kRadicalComponent from it.
    kRadical = {};
    kRadical[0] = 9;
    kRadical[1] = 0; // no radical
    kRadical[2] = 215; // beyond the classical ones
    kRadical[3] = 214;
    const TRadTable table = load();

    const PatternRecord& record = patternList[166];
    EXPECT_EQ(record.ownKanji, 2);
    EXPECT_EQ(record.radical, 5);
    EXPECT_EQ(record.group, 165);
    // This field was not edited, so it still has the value from plainKanjiInfo: 166 % 12 + 1 = 11.
    EXPECT_EQ(record.strokes, 166 % 12 + 1);
    EXPECT_EQ(record.parts, (std::array<int16_t, 4> { 138, 3, 0, 0 }));
    EXPECT_EQ(descriptorList[1].count, 3); // the count byte as stored
    EXPECT_EQ(descriptorList[1].components[1], 167);
    ASSERT_EQ(table.radicalRecords().size(), 214u);
    EXPECT_EQ(table.radicalRecords()[8].reading[0], 4);
    // radStrokes is indexed by the radical number itself, so slot 0 belongs to no radical and
    // stays 0, and slot 214 is the last classical one.
    EXPECT_EQ(radStrokes[0], 0);
    EXPECT_EQ(radStrokes[9], 9 % 17 + 1);
    EXPECT_EQ(radStrokes[214], 214 % 17 + 1);
    EXPECT_EQ(kRadicalComponent[0], 10); // radical 9's first form is component 11
    // Radical numbers 0 and 215 both give -1 instead of an index, so a reader of this table has to
    // test for -1 first.
    EXPECT_EQ(kRadicalComponent[1], -1);
    EXPECT_EQ(kRadicalComponent[2], -1);
    EXPECT_EQ(kRadicalComponent[3], 269);
}

TEST_F(RadTableTest, TheEditedListsInTheDataFolderComeFirstUnlessTooShort)
{
    mFiles.compounds[1] = componentList({ 10, 167, 3 });
    std::vector<KanjiComponents> edited = mFiles.compounds;
    edited[1] = componentList({ 4, 300 });
    std::string editedBytes = encodeCompounds(edited);
    // Bytes the records do not use, set in the file: they are not taken over.
    for (const size_t unused : { 1, 18, 19 })
        editedBytes[sizeof(KanjiComponents) + unused] = '\x7F';
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // the edited file, none when absent
        std::vector<int16_t> second; // the second kanji's first components read
        int8_t count;
    };
    // An edited file counts only if it covers all four kanji. Extra bytes at its end are ignored,
    // while a file of three records is passed over whole, so the second kanji falls back to 10,
    // 167, 3 although its edited record is present.
    const Case cases[] = {
        { "no edited lists", std::nullopt, { 10, 167, 3 }, 3 },
        { "edited lists", editedBytes, { 4, 300, 0 }, 2 },
        { "edited lists and more", editedBytes + "\1\2\3", { 4, 300, 0 }, 2 },
        { "edited lists one kanji short", editedBytes.substr(0, 3 * sizeof(KanjiComponents)),
            { 10, 167, 3 }, 3 },
        { "an empty edited file", std::string(), { 10, 167, 3 }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new data folder for each case, so that an edited file from the case before cannot be
        // found.
        const TemporaryDataFolder data;
        // An absent file and an empty one are different cases: nullopt writes nothing, an empty
        // string writes a file of no bytes.
        if (c.bytes)
            data.write("kanji_info/compounds.res", *c.bytes);
        load();
        ASSERT_EQ(descriptorList.size(), static_cast<size_t>(kKanji));
        EXPECT_EQ(descriptorList[1].count, c.count);
        EXPECT_EQ(std::vector<int16_t>(descriptorList[1].components.begin(),
                      descriptorList[1].components.begin() + 3),
            c.second);
        EXPECT_EQ(descriptorList[1].unused, 0);
        EXPECT_EQ(descriptorList[1].unused2, (std::array<uint8_t, 2> {}));
    }
}

TEST_F(RadTableTest, DisplayOrderAndComponentsByStrokes)
{
    for (PatternRecord& pattern : mFiles.patterns)
        pattern.strokes = 0; // padding: in no stroke group
    mFiles.patterns[0].strokes = 2;
    mFiles.patterns[4].strokes = 1;
    mFiles.patterns[6].strokes = 2;
    mFiles.patterns[9].strokes = 30; // too many strokes to be listed
    mFiles.patterns[328].strokes = 1;
    mFiles.order = { 7, 1 };
    load();
    // The file's entries first, then the built-in order from the third position on.
    EXPECT_EQ(patternOrder[0], 7);
    // The two entries of the file replace only the first two positions; position 2 already holds
    // the built-in 3.
    EXPECT_EQ(patternOrder[1], 1);
    EXPECT_EQ(patternOrder[2], 3);
    EXPECT_EQ(patternOrder[8], 329);
    EXPECT_EQ(patternOrder[16], 15);
    EXPECT_EQ(patternOrder[399], 400);
    EXPECT_EQ(patternOrder[400], 0);
    // 1 stroke: components 5 and 329 in display order; 2 strokes: 7 before 1.
    EXPECT_EQ(std::vector<int16_t>(patternsByStrokes.begin(), patternsByStrokes.begin() + 4),
        (std::vector<int16_t> { 4, 328, 6, 0 }));
    // patternsByStrokes holds indexes, not component numbers, so 9 stands for component 10, the
    // one given 30 strokes.
    EXPECT_EQ(std::count(patternsByStrokes.begin(), patternsByStrokes.end(), 9), 0);
}

TEST_F(RadTableTest, ComponentNumbersOutOfRangeAreDropped)
{
    // Within the count, invalid numbers are removed and the rest close up: of 3, 0, 999, -4, 5
    // only 3 and 5 remain, and the count drops from 5 to 2.
    mFiles.compounds[0] = componentList({ 3, 0, 999, -4, 5 });
    mFiles.compounds[1] = componentList({ 2, 4 });
    mFiles.compounds[1].count = 12; // more than the eight slots
    // Slots past the count keep their valid components in place and lose the others.
    mFiles.compounds[2] = componentList({ 3, 5, 0, 6 });
    mFiles.compounds[2].count = 1;
    mFiles.compounds[3] = componentList({ 3, 5, 0, 999 });
    mFiles.compounds[3].count = 1;
    // Parts are not closed up: 501 and -1 become 0 in place and 7 stays in the fourth slot. An
    // entry of the display order is likewise zeroed where it stands.
    mFiles.patterns[20].parts = { 2, 501, -1, 7 };
    // There are only four kanji here, so 9999 is no valid kanji and is read as 0.
    mFiles.patterns[21].ownKanji = 9999;
    mFiles.order = { 1, 700, 2 };
    load();
    EXPECT_EQ(descriptorList[0].count, 2);
    EXPECT_EQ(descriptorList[0].components, (std::array<int16_t, 8> { 3, 5, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(descriptorList[1].count, 2);
    for (const size_t kanji : { 2u, 3u }) {
        EXPECT_EQ(descriptorList[kanji].count, 1);
        EXPECT_EQ(descriptorList[kanji].components,
            (std::array<int16_t, 8> { 3, 5, 0, static_cast<int16_t>(kanji == 2 ? 6 : 0), 0, 0, 0, 0 }));
    }
    EXPECT_EQ(patternList[20].parts, (std::array<int16_t, 4> { 2, 0, 0, 7 }));
    EXPECT_EQ(patternList[21].ownKanji, 0);
    EXPECT_EQ(patternOrder[1], 0);
}

TEST_F(RadTableTest, UsageIsCountedFromTheKanjiLists)
{
    mFiles.compounds = { componentList({ 1, 2 }), componentList({ 2 }),
        componentList({ 2, 2, 440 }), componentList({}) };
    TRadTable table = load();
    // Usage is counted by this separate call, which needs the component lists that load() has just
    // read.
    table.CountPatternUse();
    EXPECT_EQ(patternList[0].usage, 1);
    // Repeats within one kanji count too: component 2 occurs once, once and twice, which makes 4.
    EXPECT_EQ(patternList[1].usage, 4);
    EXPECT_EQ(patternList[439].usage, 1); // a label counts like any component
    EXPECT_EQ(patternList[2].usage, 0);
}

TEST_F(RadTableTest, CellRectangles)
{
    const TRadTable table(kKanji, kClassicalRadicals);
    struct Case {
        int position;
        Rect rect;
    };
    // The rectangles are top, left, bottom, right, with 20 cells to a row and 22 units per cell.
    // Position 439 = 21 * 20 + 19 is row 21, column 19, so its top is 463 and its left 420.
    const Case cases[] = {
        { 0, { 1, 2, 22, 22 } },
        { 21, { 23, 24, 44, 44 } },
        { 439, { 22 * 21 + 1, 22 * 19 + 2, 22 * 22, 22 * 20 } },
    };
    for (const Case& c : cases) {
        Rect rect;
        table.CellRect(c.position, &rect);
        EXPECT_EQ(rect, c.rect) << c.position;
    }
}

TEST_F(RadTableTest, DataFilesShorterThanTheirCountsEndTheProcess)
{
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        { "radTab.res", encodeRadTab(mFiles.radicals).substr(0, 100), "TRadTable::LoadRadTable" },
        { "radTab.res", "", "TRadTable::LoadRadTable: radTab.res is missing or empty in /" },
        { "compounds.res", encodeCompounds(mFiles.compounds).substr(0, 70),
            "TRadTable::LoadDescriptor" },
        { "patTab.res", encodePatTab(mFiles.patterns).substr(0, 4000), "TRadTable::LoadPatTable" },
        { "patNum.res", encodePatNums(std::vector<int16_t> { 1, 2, 3 }).substr(0, 5),
            "TRadTable::LoadPatNums" },
        { "patNum.res", encodePatNums(std::vector<int16_t>(501, 1)),
            "TRadTable: patNums->entries > maxPatNums" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The whole set is written again before one file is replaced, so each case has a single
        // bad file and the message must come from that one.
        writeKanjiInfo(mResources.path(), mFiles);
        writeFile(mResources.path() / "kanji_info" / c.file, c.bytes);
        // The statement runs in a child process, so neither the exit nor the redirection reaches
        // the test program. Only the child's standard error is matched against the message, which
        // is why standard output is pointed there.
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO); // the message goes to standard output
                TRadTable table(kKanji, kClassicalRadicals);
                table.Load();
            },
            testing::ExitedWithCode(EXIT_FAILURE), c.message);
    }
}

} // namespace
