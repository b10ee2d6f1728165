// The coloured relation line of one stroke against the others of its record.

#include "handwriting/imaging/RelationText.h"

#include <gtest/gtest.h>

#include "handwriting/imaging/StrokeFigures.h"

#include <vector>

using namespace yomira::test;

namespace {

// The two strokes cross at (500, 500), in the middle of both.
const Stroke kBar = { { 200, 500 }, { 800, 500 } };
const Stroke kUpright = { { 500, 200 }, { 500, 800 } };

// Empty when the text has no colour set at that position, so comparing with a colour then fails
// instead of reading a default.
std::optional<RGBColor> colourAt(const AttributedText& text, qsizetype position)
{
    return text.attributesAt(position).color;
}

// The heading takes nine characters and counts strokes from 1, while the argument counts from 0.
// One character per stroke of the record follows, with a blank in the stroke's own place: for the
// upright, index 1, the line is "2. D= 90 " and then "x ".
TEST(RelationText, LettersPerStrokeInTheMonospacedFont)
{
    const struct {
        const char* what;
        std::vector<Stroke> strokes;
        int stroke;
        const char* text;
    } cases[] = {
        { "a stroke alone: the heading and one blank", { kBar }, 0, "1. D=  0  " },
        { "a crossing", { kBar, kUpright }, 0, "1. D=  0  x" },
        { "the crossing seen from the upright", { kBar, kUpright }, 1, "2. D= 90 x " },
        { "a stroke past the record", { kBar }, 1, "" },
        { "a negative stroke", { kBar }, -1, "" },
    };
    for (const auto& c : cases) {
        const AttributedText text = relationText(figure(c.strokes), c.stroke);
        EXPECT_EQ(text.text().toStdString(), c.text) << c.what;
        // A stroke index outside the record gives an empty text, which has no character whose
        // attributes could be checked.
        if (!text.isEmpty()) {
            EXPECT_EQ(text.attributesAt(0).fontFamily, QStringLiteral("monospace"));
            EXPECT_EQ(text.attributesAt(0).pointSize, 10);
            EXPECT_EQ(colourAt(text, 0), (RGBColor { 0, 0, 0 })) << c.what;
        }
    }
}

TEST(RelationText, SideBitsTurnTheRestOfTheLineRedOrBlue)
{
    // Bars one above the other: each lies on one side of the other.
    const KanjiData record
        = figure({ { { 200, 300 }, { 800, 300 } }, kBar, { { 200, 700 }, { 800, 700 } } });
    const AttributedText middle = relationText(record, 1);
    // Nine heading characters and three letters. The middle bar is index 1, so its own blank is at
    // position 10 and its neighbours' letters are at 9 and 11.
    ASSERT_EQ(middle.text().size(), 12);
    const QString letters = middle.text().mid(9);
    EXPECT_EQ(letters.at(1), u' ');
    EXPECT_NE(letters.at(0), u' ');
    EXPECT_NE(letters.at(2), u' ');
    // The first side seen colours its letter and what follows until the other side is seen.
    const RGBColor red { 0xFFFF, 0, 0 };
    const RGBColor blue { 0, 0, 0xFFFF };
    const std::optional<RGBColor> first = colourAt(middle, 9);
    // Either colour may come first; the test only fixes that the two sides get different ones and
    // that the blank between them keeps the first.
    ASSERT_TRUE(first == red || first == blue) << letters.toStdString();
    EXPECT_EQ(colourAt(middle, 10), first);
    EXPECT_EQ(colourAt(middle, 11), first == red ? blue : red);
}

TEST(RelationText, TheCostAgainstAnotherRecordsStroke)
{
    const KanjiData record = figure({ kBar, kUpright });
    // Measured against itself the stroke costs 0, and the cost is added after the letters.
    EXPECT_EQ(relationText(record, 0, &record, 0).text().toStdString(), "1. D=  0  x ~0 (0)");
    const AttributedText against = relationText(record, 0, &record, 1);
    EXPECT_TRUE(against.text().startsWith(QStringLiteral("1. D=  0  x ~")));
    // The upright is a different shape from the bar, so its cost must change the text.
    EXPECT_NE(against.text(), relationText(record, 0, &record, 0).text());
    // A stroke the other record lacks adds nothing.
    EXPECT_EQ(relationText(record, 0, &record, 5).text().toStdString(), "1. D=  0  x");
}

} // namespace
