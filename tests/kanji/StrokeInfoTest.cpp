// The stroke-order text: its sections, the search around a kanji's stroke count, the marks of
// the kanji it holds, and what the generator writes into it.

#include "StrokeOrderLines.h"

#include "engine/prefs/KanjiIndexService.h"
#include "kanji/KanjiTables.h"
#include "kanji/StrokeInfo.h"
#include "kanji/StrokeLetters.h"

#include "support/EngineTestSupport.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Kanji number n has the Shift-JIS code 0x889F + n.
constexpr uint16_t kFirstCode = 0x889F;

// Maps the 40 consecutive codes from kFirstCode to 0 to 39 by subtraction and gives -1 for other
// codes, so the tests need no real kanji index.
class CodesInOrder : public KanjiIndexService {
protected:
    int lookUpKanji(uint16_t code) const override
    {
        return code >= kFirstCode && code < kFirstCode + 40 ? code - kFirstCode : -1;
    }
};

std::string record(int kanji, const std::string& letters)
{
    const auto code = static_cast<uint16_t>(kFirstCode + kanji);
    // A record is the two bytes of the code, high byte first, with the letters directly after:
    // kanji 0 with "F" is 0x88, 0x9F, 'F'.
    return std::string { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) } + letters;
}

// A test puts records in mSections and counts in kStrokes, then load() builds a StrokeInfo from
// the joined text. The code table, stroke counts, marks and kanji index are replaced by members of
// the fixture, so each test starts from its own set.
class StrokeText : public testing::Test {
protected:
    StrokeText()
    {
        // Members are initialised before the constructor body runs, so this fills the table that
        // mCodes has put in place.
        for (size_t n = 0; n < 40; ++n)
            kSjisCode[n] = static_cast<uint16_t>(kFirstCode + n);
    }

    // Writes the text and loads it.
    std::unique_ptr<StrokeInfo> load(const std::string& text)
    {
        writeFile(mDir.file("stroke_order"), text);
        return std::make_unique<StrokeInfo>(mDir.file("stroke_order").string());
    }

    // Index s - 1 holds the records for s strokes; sections left empty still take part in the
    // text.
    std::vector<std::string> mSections = std::vector<std::string>(kStrokeSections);
    TempDir mDir;
    ScopedGlobal<KanjiTable<uint16_t>> mCodes { kSjisCode, KanjiTable<uint16_t> {} };
    ScopedGlobal<KanjiTable<int16_t>> mStrokes { kStrokes, KanjiTable<int16_t> {} };
    ScopedGlobal<KanjiTable<uint8_t>> mMarks { gHasStrokeOrder, KanjiTable<uint8_t> {} };
    KanjiIndexService::Installed mIndex { std::make_shared<const CodesInOrder>() };
    char mLetters[kStrokeLettersSize] {};
};

TEST_F(StrokeText, SectionsOneAndTenAreKeptApart)
{
    kStrokes[0] = 1;
    kStrokes[1] = 10;
    mSections[0] = record(0, "F");
    // The letters end at the bar, so "note" must not appear in the result.
    mSections[9] = record(1, "FbbbbbbbbBFFFFFFFF|note");
    // Text ahead of the first section marker is skipped, so a header does not stop the loading.
    const auto info = load("header\r" + strokeOrderText(mSections));
    ASSERT_TRUE(info->IsLoaded());
    ASSERT_TRUE(info->GetStrokes(0, mLetters));
    EXPECT_STREQ(mLetters, "F");
    ASSERT_TRUE(info->GetStrokes(1, mLetters));
    EXPECT_STREQ(mLetters, "FbbbbbbbbBFFFFFFFF");
    // Kanji 1 sits in section 10. FindStrokes looks only in the section asked for, so asking for 1
    // fails although GetStrokes has just found it.
    EXPECT_FALSE(info->FindStrokes(1, 1, mLetters));
    EXPECT_FALSE(info->GetStrokes(-1, mLetters));

    info->MarkKanji();
    EXPECT_EQ(info->kanjiCount(), 2);
    EXPECT_EQ(gHasStrokeOrder[0], 1);
    EXPECT_EQ(gHasStrokeOrder[1], 1);
    EXPECT_EQ(gHasStrokeOrder[2], 0);
}

TEST_F(StrokeText, ADamagedTextIsLoggedAndNotLoaded)
{
    // With empty sections the text begins with markers 1 and 2, three characters each. Cutting six
    // characters removes both, and they are put back in reverse order.
    const std::vector<std::string> damaged {
        "\r2\r\r1\r" + strokeOrderText(mSections).substr(6), // markers 1 and 2 swapped
        strokeOrderText(mSections).substr(0, 40), // the later markers missing
        "no markers at all",
    };
    for (const std::string& text : damaged) {
        // The capture must exist before load(), because the text is checked, and the damage
        // logged, while the StrokeInfo is constructed.
        MessageCapture log;
        const auto info = load(text);
        EXPECT_FALSE(info->IsLoaded());
        EXPECT_TRUE(log.lines().contains(QStringLiteral("Stroke resource is damaged.")));
        // An object that did not load can still be called: it marks no kanji and finds no strokes.
        info->MarkKanji();
        EXPECT_EQ(info->kanjiCount(), 0);
        EXPECT_FALSE(info->GetStrokes(0, mLetters));
    }
    EXPECT_FALSE(StrokeInfo((mDir.path() / "missing").string()).IsLoaded());
}

TEST_F(StrokeText, TheSearchTriesTheCountThenMinusOnePlusOneMinusTwoPlusThree)
{
    // Kanji 10 + d sits in the section of its count (12) plus d.
    const std::vector<std::pair<int, bool>> offsets {
        { 0, true },
        { -1, true },
        { 1, true },
        { -2, true },
        { 3, true },
        { 2, false },
        { -3, false },
        { 4, false },
    };
    for (const auto& [offset, found] : offsets) {
        const int kanji = 20 + offset;
        // kStrokes says 12 for all of these kanji, while the record goes elsewhere: offset 3 puts
        // kanji 23 in section 15, which is mSections[14].
        kStrokes[static_cast<size_t>(kanji)] = 12;
        const int section = 12 + offset;
        mSections[static_cast<size_t>(section - 1)]
            += record(kanji, std::string(static_cast<size_t>(section), 'B'));
    }
    // Counts at the edges never search outside 1..24.
    kStrokes[30] = 1;
    mSections[1] += record(30, "BB");
    // From 23 the third try, +1, reaches section 24. From 22 the tries are 22, 21, 23, 20 and 25,
    // so the same section is not reached for kanji 32.
    kStrokes[31] = 23;
    mSections[23] += record(31, std::string(24, 'F'));
    kStrokes[32] = 22;
    mSections[23] += record(32, std::string(24, 'F'));
    const auto info = load(strokeOrderText(mSections));
    for (const auto& [offset, found] : offsets)
        EXPECT_EQ(info->GetStrokes(static_cast<int16_t>(20 + offset), mLetters), found) << offset;
    EXPECT_TRUE(info->GetStrokes(30, mLetters));
    EXPECT_STREQ(mLetters, "BB");
    EXPECT_TRUE(info->GetStrokes(31, mLetters));
    EXPECT_FALSE(info->GetStrokes(32, mLetters)) << "24 is count + 2";
    // Called directly, FindStrokes refuses section numbers below 1 and above 24.
    EXPECT_FALSE(info->FindStrokes(30, 0, mLetters));
    EXPECT_FALSE(info->FindStrokes(30, 25, mLetters));
}

TEST_F(StrokeText, LettersLongerThanTheBufferAreRefused)
{
    kStrokes[0] = 1;
    kStrokes[1] = 1;
    kStrokes[2] = 1;
    // All three records share section 1. The first has kStrokeLettersSize + 1 letters and is too
    // long; the second has kStrokeLettersSize - 1, which with the terminating zero fills the
    // buffer exactly.
    mSections[0] = record(0, "F" + std::string(kStrokeLettersSize, 'f'))
        + record(1, "F" + std::string(kStrokeLettersSize - 2, 'f')) + record(2, "B");
    MessageCapture log;
    const auto info = load(strokeOrderText(mSections));
    EXPECT_FALSE(info->GetStrokes(0, mLetters));
    ASSERT_TRUE(info->GetStrokes(1, mLetters));
    EXPECT_EQ(std::strlen(mLetters), kStrokeLettersSize - 1);
    ASSERT_TRUE(info->GetStrokes(2, mLetters)) << "the long record does not hide the next";
    EXPECT_STREQ(mLetters, "B");
}

TEST(StrokeLetters, LettersAndTheirSteps)
{
    // A letter stands for one step or for two in sequence, and its case does not change the steps:
    // 'm' is step 4, then step 1. Letters without a meaning, such as 'E' and 'N', give an empty
    // list.
    EXPECT_EQ(stepsOfStrokeLetter('A'), std::vector<int> { 0 });
    EXPECT_EQ(stepsOfStrokeLetter('f'), std::vector<int> { 4 });
    EXPECT_EQ(stepsOfStrokeLetter('J'), (std::vector<int> { 1, 0 }));
    EXPECT_EQ(stepsOfStrokeLetter('m'), (std::vector<int> { 4, 1 }));
    EXPECT_TRUE(stepsOfStrokeLetter('E').empty());
    EXPECT_TRUE(stepsOfStrokeLetter('N').empty());
    // Turning a step into its letter and back must return that step alone, for all eight steps.
    for (int step = 0; step < 8; ++step)
        EXPECT_EQ(stepsOfStrokeLetter(strokeLetterOfStep(step)), std::vector<int> { step });
}

// The generator's letters of a polyline (KanjiVG units, y down).
TEST(StrokeOrderLines, DirectionLettersOfStrokes)
{
    struct Case {
        Polyline stroke;
        const char* letters;
    };
    // Two turns need more than one letter: up, right, down becomes "Hm", where the small letter
    // continues the stroke begun by the capital.
    const std::vector<Case> cases {
        { { { 10, 50 }, { 90, 50 } }, "F" },
        { { { 50, 10 }, { 50, 90 } }, "B" },
        { { { 60, 10 }, { 20, 60 } }, "A" },
        { { { 20, 20 }, { 80, 20 }, { 80, 80 } }, "M" }, // right, then down
        { { { 20, 20 }, { 20, 80 }, { 80, 80 } }, "L" }, // down, then right
        { { { 50, 10 }, { 50, 70 }, { 40, 80 } }, "J" }, // down with a hook to the left
        { { { 20, 80 }, { 20, 20 }, { 80, 20 }, { 80, 80 } }, "Hm" },
        { { { 20, 20 }, { 80, 20 }, { 80, 80 }, { 20, 80 } }, "Md" },
        // A short wiggle is no direction; a stroke of no length is a dot down.
        { { { 10, 50 }, { 50, 51 }, { 52, 49 }, { 90, 50 } }, "F" },
        { { { 30, 30 }, { 30, 30 } }, "B" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(strokeLetterGroup(c.stroke), c.letters) << c.letters;
    for (int step = 0; step < 8; ++step) {
        const double angle = std::atan2(kStrokeSteps[step].dy, kStrokeSteps[step].dx);
        // 0.3 radians is about 17 degrees, less than half of the 45 degrees between eight evenly
        // spread directions, so the nearest step must not change.
        EXPECT_EQ(nearestStrokeStep(std::cos(angle + 0.3), std::sin(angle + 0.3)), step);
    }
}

TEST(StrokeOrderLines, DataLinesOfDrawings)
{
    KanjiVgDrawing drawing;
    drawing.paths = { "M52.75,10.5c0.11,0.98", "M1,2" };
    drawing.numbers = { { "44.25", "10.50" }, { "61.50", "19.63" } };
    // The line is the code in lowercase hex and a colon, the paths joined by '/', an 'X', then the
    // number positions joined by ';'.
    EXPECT_EQ(
        kvgDataLine(0x98DF, drawing), "98df:M52.75,10.5c0.11,0.98/M1,2X44.25,10.50;61.50,19.63");
    // The slash separates paths in the line, so a path that contains one could not be told from
    // two paths; the drawing gets no line at all.
    drawing.paths[1] = "M1,2/M3,4";
    EXPECT_EQ(kvgDataLine(0x98DF, drawing), std::nullopt);
}

} // namespace
