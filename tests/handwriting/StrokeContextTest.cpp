// The stroke context's rules and its text form.

#include "handwriting/StrokeContext.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

void setStroke(StrokeContext& context, int index, std::vector<std::pair<int, int>> points)
{
    StrokePoints& stroke = context.strokes[static_cast<size_t>(index)];
    stroke.pointCount = static_cast<uint16_t>(points.size());
    for (size_t j = 0; j < points.size(); ++j) {
        stroke.x[j] = static_cast<int16_t>(points[j].first);
        stroke.y[j] = static_cast<int16_t>(points[j].second);
    }
}

std::string textOf(const StrokeContext& context, int64_t capacity = kStrokeTextCapacity)
{
    std::vector<char> buffer(static_cast<size_t>(capacity), '#');
    const int length = strokeContextToText(context, buffer.data(), capacity);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

// Reads from a heap block of exactly the text's size, so that reading past it is caught.
int readText(StrokeContext& context, const std::string& text)
{
    auto bytes = std::make_unique<char[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    return strokeContextFromText(context, bytes.get(), static_cast<int64_t>(text.size()));
}

bool sameStrokes(const StrokeContext& a, const StrokeContext& b)
{
    if (a.strokeIndex != b.strokeIndex)
        return false;
    for (int i = 0; i <= a.strokeIndex; ++i) {
        const StrokePoints& sa = a.strokes[static_cast<size_t>(i)];
        const StrokePoints& sb = b.strokes[static_cast<size_t>(i)];
        if (sa.pointCount != sb.pointCount
            || !std::equal(sa.x.begin(), sa.x.begin() + sa.pointCount, sb.x.begin())
            || !std::equal(sa.y.begin(), sa.y.begin() + sa.pointCount, sb.y.begin()))
            return false;
    }
    return true;
}

TEST(StrokeContext, StrokeCountResetClearAndErase)
{
    StrokeContext context {};
    EXPECT_EQ(strokeContextStrokeCount(context), 0);
    setStroke(context, 0, { { 5, 6 } });
    EXPECT_EQ(strokeContextStrokeCount(context), 1);
    setStroke(context, 1, { { 7, 8 }, { 9, 10 } });
    context.strokeIndex = 1;
    EXPECT_EQ(strokeContextStrokeCount(context), 2);

    // Reset leaves the strokes; erasing moves back one stroke, erasing the only one clears.
    context.penState = 2;
    context.pointsAdded = 7;
    context.pointsKept = 3;
    strokeContextReset(context);
    EXPECT_EQ(context.penState, 0);
    EXPECT_EQ(context.pointsAdded, 0);
    EXPECT_EQ(context.pointsKept, 0);
    EXPECT_EQ(strokeContextStrokeCount(context), 2);
    strokeContextEraseLastStroke(context);
    EXPECT_EQ(strokeContextStrokeCount(context), 1);
    EXPECT_EQ(context.strokes[1].pointCount, 2); // kept until overwritten
    context.penState = 2;
    strokeContextEraseLastStroke(context);
    EXPECT_EQ(strokeContextStrokeCount(context), 0);
    EXPECT_EQ(context.penState, 0);
}

TEST(StrokeContext, GraphemeListHoldsTenAndAnswersNoneOutsideItsEntries)
{
    GraphemeList list {};
    for (int i = 0; i < kMaxGraphemes; ++i)
        EXPECT_TRUE(
            graphemeListAppend(list, GraphemeDescr { .grID = static_cast<int16_t>(i + 1) }));
    EXPECT_FALSE(graphemeListAppend(list, GraphemeDescr { .grID = 99 }));
    EXPECT_EQ(list.gCount, 10);
    EXPECT_EQ(graphemeListGet(list, 9).grID, 10);

    graphemeListReset(list);
    EXPECT_EQ(list.gCount, 0);
    EXPECT_EQ(graphemeListGet(list, 3).grID, 4); // entries stay after a reset
    for (int index : { 10, -1 }) {
        const GraphemeDescr none = graphemeListGet(list, index);
        EXPECT_EQ(none.grID, -1);
        EXPECT_EQ(none.grType | none.nKanji | none.firstStroke | none.strokeCount | none.uCode, 0);
    }
}

TEST(StrokeContextText, WritesEachNumberFollowedByOneBlank)
{
    StrokeContext context {};
    setStroke(context, 0, { { 10, 20 }, { 30, 40 } });
    setStroke(context, 1, { { 5, 6 } });
    context.strokeIndex = 1;
    EXPECT_EQ(textOf(context), "2 2 10 20 30 40 1 5 6 ");

    std::vector<char> buffer(kStrokeTextCapacity, '#');
    EXPECT_EQ(strokeContextToText(context, buffer.data(), kStrokeTextCapacity - 1), 0);
    EXPECT_EQ(strokeContextToText(context, nullptr, kStrokeTextCapacity), 0);
    EXPECT_EQ(buffer[0], '#');
}

TEST(StrokeContextText, ADrawingThatDoesNotFitWritesNothing)
{
    // 31 strokes of 256 points need far more than 1000 bytes.
    StrokeContext context {};
    context.strokeIndex = kMaxStrokes - 1;
    for (auto& stroke : context.strokes)
        stroke.pointCount = kMaxStrokePoints;
    std::vector<char> buffer(kStrokeTextCapacity, '#');
    EXPECT_EQ(strokeContextToText(context, buffer.data(), kStrokeTextCapacity), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == '#'; }));

    // The largest text that fits leaves room for its NUL.
    StrokeContext small {};
    small.strokes[0].pointCount = 1;
    EXPECT_EQ(textOf(small), "1 1 0 0 ");
}

TEST(StrokeContextText, ReadsBackWhatItWroteIncludingNegativeCoordinates)
{
    StrokeContext context {};
    setStroke(context, 0, { { -3, 7 }, { 12, -450 }, { 32767, -32768 } });
    setStroke(context, 1, { { 0, 0 }, { 1, 1 } });
    context.strokeIndex = 1;
    const std::string text = textOf(context);

    StrokeContext read {};
    read.pointsKept = 9;
    read.graphemes.gCount = 2;
    EXPECT_EQ(readText(read, text), 2);
    EXPECT_TRUE(sameStrokes(read, context));
    EXPECT_EQ(read.penState, 2);
    EXPECT_EQ(read.pointsKept, 9); // the pipeline's fields and the graphemes are not touched
    EXPECT_EQ(read.graphemes.gCount, 2);

    // Runs of white space between numbers read the same.
    StrokeContext spaced {};
    EXPECT_EQ(readText(spaced, "  2  3 -3\t7  12 \n-450  32767   -32768  2 0 0 \t1 1  "), 2);
    EXPECT_TRUE(sameStrokes(spaced, context));
}

TEST(StrokeContextText, MalformedTexts)
{
    struct Case {
        const char* text;
        int result;
        bool untouched; // the context is exactly as before
    };
    const Case cases[] = {
        { "2", 0, true }, // shorter than 2 bytes
        { "x 1 5 6 ", -1, true }, // no stroke count
        { "0 ", -1, true }, // stroke counts outside 1..31 and point counts outside 0..256
        { "32 1 5 6 ", -1, true },
        { "-1 1 5 6 ", -1, true },
        { "1 257 5 6 ", -1, true },
        { "2 1 5 6 -1 ", -1, true },
        { "2 1 5 6 300 ", -1, true },
        { "1 1 5 6", -1, true }, // the y is not followed by a blank: not stored
        { "1 2 5 6", -1, false },
        { "2 1 5 6 ", -1, false }, // announces two strokes, holds one
        { "1 2 5 6 x 8 ", -1, false },
        { "1 3 5 ", -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StrokeContext context {};
        setStroke(context, 0, { { 70, 80 } });
        context.penState = 1;
        const StrokeContext before = context;
        EXPECT_EQ(readText(context, c.text), c.result);
        EXPECT_EQ(context.penState, 1);
        EXPECT_EQ(std::memcmp(&context, &before, sizeof context) == 0, c.untouched);
    }

    // What a syntax error leaves: the strokes read so far and the new strokeIndex.
    StrokeContext partial {};
    EXPECT_EQ(readText(partial, "2 1 5 6 "), -1);
    EXPECT_EQ(partial.strokeIndex, 1);
    EXPECT_EQ(partial.strokes[0].pointCount, 1);
    EXPECT_EQ(partial.strokes[0].x[0], 5);
    EXPECT_EQ(partial.strokes[0].y[0], 6);

    StrokeContext unstored {};
    unstored.strokes[0].x[0] = 70;
    EXPECT_EQ(readText(unstored, "1 1 5 6"), -1);
    EXPECT_EQ(unstored.strokes[0].pointCount, 1);
    EXPECT_EQ(unstored.strokes[0].x[0], 70);

    StrokeContext untouched {};
    EXPECT_EQ(strokeContextFromText(untouched, nullptr, 10), 0);
}

TEST(StrokeContextText, NeverReadsAtOrPastTheLength)
{
    // The digits after the length would complete the point if they were read.
    const std::string stored = "1 1 5 6 ";
    StrokeContext context {};
    EXPECT_EQ(strokeContextFromText(context, stored.data(), 7), -1);
    EXPECT_EQ(strokeContextFromText(context, "1 1 5 678 ", 7), -1);
    EXPECT_EQ(context.strokes[0].pointCount, 1);
    EXPECT_EQ(context.strokes[0].y[0], 0);
}

} // namespace
