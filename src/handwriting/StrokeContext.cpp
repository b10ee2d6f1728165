#include "handwriting/StrokeContext.h"

#include "handwriting/ScanNumber.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>

void strokeContextReset(StrokeContext& context)
{
    context.penState = 0;
    context.pointsAdded = 0;
    context.pointsKept = 0;
}

void strokeContextClear(StrokeContext& context)
{
    strokeContextReset(context);
    context.strokeIndex = 0;
    context.strokes[0].pointCount = 0;
}

void strokeContextEraseLastStroke(StrokeContext& context)
{
    if (context.strokeIndex > 0)
        --context.strokeIndex;
    else
        strokeContextClear(context);
}

int strokeContextStrokeCount(const StrokeContext& context)
{
    if (context.strokeIndex == 0 && context.strokes[0].pointCount == 0)
        return 0;
    return context.strokeIndex + 1;
}

void graphemeListReset(GraphemeList& list)
{
    list.gCount = 0;
}

bool graphemeListAppend(GraphemeList& list, const GraphemeDescr& descr)
{
    if (list.gCount < 0 || list.gCount >= kMaxGraphemes)
        return false;
    list.gDesc[static_cast<size_t>(list.gCount)] = descr;
    ++list.gCount;
    return true;
}

GraphemeDescr graphemeListGet(const GraphemeList& list, int index)
{
    if (index < 0 || index >= kMaxGraphemes)
        return GraphemeDescr { .grID = -1 };
    return list.gDesc[static_cast<size_t>(index)];
}

namespace {

void appendNumber(std::string& text, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
    text.push_back(' ');
}

// A cursor over the stored bytes. A number is read as "%d" reads it (white space skipped, an
// optional sign, digits); the cursor then moves to just after the first blank that follows
// the number, so runs of blanks between numbers are accepted. Nothing at or past the end is
// looked at.
class TextCursor {
public:
    TextCursor(const char* bytes, int64_t length)
        : mBytes(bytes)
        , mLength(length)
    {
    }

    // The number at the cursor; nothing when none is there. Leaves the cursor at its end.
    std::optional<int> number()
    {
        const char* cursor = mBytes + mPosition;
        const std::optional<int> value = scanNumber(cursor, mBytes + mLength);
        mPosition = cursor - mBytes;
        return value;
    }

    // Moves to just after the next blank; false when there is none.
    bool passBlank()
    {
        const void* blank
            = std::memchr(mBytes + mPosition, ' ', static_cast<size_t>(mLength - mPosition));
        if (!blank)
            return false;
        mPosition = static_cast<const char*>(blank) - mBytes + 1;
        return true;
    }

private:
    const char* mBytes;
    int64_t mLength;
    int64_t mPosition = 0;
};

enum class ReadOutcome { Read, SyntaxError, OutOfBounds };

// Walks the text form; stores into the context only when one is given, so that a first dry
// walk can refuse out-of-range counts before anything changes.
ReadOutcome readStrokeText(StrokeContext* context, const char* bytes, int64_t length, int& strokes)
{
    TextCursor cursor(bytes, length);
    const std::optional<int> count = cursor.number();
    if (!count)
        return ReadOutcome::SyntaxError;
    if (*count < 1 || *count > kMaxStrokes)
        return ReadOutcome::OutOfBounds;
    if (!cursor.passBlank())
        return ReadOutcome::SyntaxError;
    strokes = *count;
    if (context)
        context->strokeIndex = static_cast<uint16_t>(*count - 1);
    for (int i = 0; i < *count; ++i) {
        const std::optional<int> points = cursor.number();
        if (!points)
            return ReadOutcome::SyntaxError;
        if (*points < 0 || *points > kMaxStrokePoints)
            return ReadOutcome::OutOfBounds;
        StrokePoints* stroke = context ? &context->strokes[static_cast<size_t>(i)] : nullptr;
        if (stroke)
            stroke->pointCount = static_cast<uint16_t>(*points);
        if (!cursor.passBlank())
            return ReadOutcome::SyntaxError;
        for (int j = 0; j < *points; ++j) {
            // "%d %d": the y follows the x, whatever lies between them is white space.
            const std::optional<int> x = cursor.number();
            const std::optional<int> y = x ? cursor.number() : std::nullopt;
            if (!y || !cursor.passBlank())
                return ReadOutcome::SyntaxError;
            if (stroke) {
                stroke->x[static_cast<size_t>(j)] = static_cast<int16_t>(*x);
                stroke->y[static_cast<size_t>(j)] = static_cast<int16_t>(*y);
            }
        }
    }
    return ReadOutcome::Read;
}

} // namespace

int strokeContextToText(const StrokeContext& context, char* buffer, int64_t capacity)
{
    if (!buffer || capacity < kStrokeTextCapacity || context.strokeIndex >= kMaxStrokes)
        return 0;
    std::string text;
    const int count = context.strokeIndex + 1;
    appendNumber(text, count);
    for (int i = 0; i < count; ++i) {
        const StrokePoints& stroke = context.strokes[static_cast<size_t>(i)];
        if (stroke.pointCount > kMaxStrokePoints)
            return 0;
        appendNumber(text, stroke.pointCount);
        for (size_t j = 0; j < stroke.pointCount; ++j) {
            appendNumber(text, stroke.x[j]);
            appendNumber(text, stroke.y[j]);
        }
    }
    // With its NUL, or not at all: the pad then keeps the drawing it stored before.
    if (static_cast<int64_t>(text.size()) >= capacity)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int strokeContextFromText(StrokeContext& context, const char* bytes, int64_t length)
{
    if (!bytes || length < 2)
        return 0;
    int strokes = 0;
    if (readStrokeText(nullptr, bytes, length, strokes) == ReadOutcome::OutOfBounds)
        return -1;
    if (readStrokeText(&context, bytes, length, strokes) != ReadOutcome::Read)
        return -1;
    context.penState = 2;
    return strokes;
}
