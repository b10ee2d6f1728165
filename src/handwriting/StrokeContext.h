#pragma once

// The strokes of one drawing on the handwriting pad, with the state of the capture pipeline
// (StrokeCapture.h) and the graphemes inserted into the drawing. A plain fixed-size record
// without pointers: a value-initialised StrokeContext is an empty drawing.
//
// The text form keeps a drawing in the user defaults ("lastHWKanji"): every number in "%d"
// followed by one blank, the stroke count, then per stroke its point count and its points:
//   two strokes (10,20),(30,40) and (5,6)  ->  "2 2 10 20 30 40 1 5 6 "

#include <array>
#include <cstdint>

inline constexpr int kMaxStrokes = 31;
inline constexpr int kMaxStrokePoints = 256;
inline constexpr int kMaxGraphemes = 10;
// The pad's buffer for the text form; smaller capacities are refused.
inline constexpr int kStrokeTextCapacity = 1000;

struct StrokePoints {
    uint16_t pointCount = 0;
    std::array<int16_t, kMaxStrokePoints> x {};
    std::array<int16_t, kMaxStrokePoints> y {};
};

// A kanji component inserted into the drawing; also the row of the grapheme table.
struct GraphemeDescr {
    int16_t grID = 0; // -1: none
    int16_t grType = 0; // placement area code: 1, 2, 3, 4, 7, 8, 16 or 255
    int16_t nKanji = 0; // the kanji whose strokes supply the grapheme
    int16_t firstStroke = 0;
    int16_t strokeCount = 0;
    uint16_t uCode = 0; // a glyph's code point, 0 for none
};

struct GraphemeList {
    std::array<GraphemeDescr, kMaxGraphemes> gDesc {};
    int32_t gCount = 0;
};

struct StrokeContext {
    // 0 idle, 1 pen down, 2 pen up between strokes (also after reading a drawing from text).
    int16_t penState = 0;
    std::array<StrokePoints, kMaxStrokes> strokes {};
    uint16_t strokeIndex = 0; // the last (current) stroke, 0..30
    uint8_t hasLastPoint = 0;
    int16_t lastX = 0; // the last point the point filter accepted
    int16_t lastY = 0;
    uint8_t penDown = 0; // the pen is down inside the drawing area
    int16_t penX = 0; // the last pen position inside the drawing area
    int16_t penY = 0;
    std::array<uint16_t, kMaxStrokes> ringX {}; // raw samples; entries 0 and 1 are used
    std::array<uint16_t, kMaxStrokes> ringY {};
    uint16_t sampleCount = 0; // raw samples of the current stroke
    uint16_t filteredCount = 0; // of them, passed on to the point filter
    uint16_t pointsAdded = 0; // points the filter appended since the last clear
    uint16_t pointsKept = 0; // appended minus merged away, since the last clear
    GraphemeList graphemes;
};

// Back to idle: penState, pointsAdded and pointsKept 0. Strokes, sample ring and graphemes
// stay (strokeContextClear also empties the strokes).
void strokeContextReset(StrokeContext& context);
// The pad's "erase all": reset, then one empty stroke.
void strokeContextClear(StrokeContext& context);
// The pad's "erase last stroke": the previous stroke becomes the current one; erasing the only
// stroke clears the drawing. The erased points stay in the record until overwritten.
void strokeContextEraseLastStroke(StrokeContext& context);

// strokeIndex + 1, except 0 for a drawing whose only stroke has no points.
int strokeContextStrokeCount(const StrokeContext& context);

void graphemeListReset(GraphemeList& list);
// False when the list holds 10 already.
bool graphemeListAppend(GraphemeList& list, const GraphemeDescr& descr);
// Entry 0..9 whether or not it is below gCount; any other index gives the "none" entry
// (grID -1, the rest 0).
GraphemeDescr graphemeListGet(const GraphemeList& list, int index);

// Writes the text form into the buffer, NUL-terminated, and returns its length. Returns 0 and
// writes nothing when the buffer is missing, the capacity is below 1000, the text would not
// fit, or the context holds more than 31 strokes or 256 points in a stroke.
int strokeContextToText(const StrokeContext& context, char* buffer, int64_t capacity);

// Reads the text form (no terminator needed; nothing at or past length is read) and returns
// the stroke count. 0 for missing bytes or a length below 2, and -1 for a stroke count outside
// 1..31 or a point count outside 0..256: in these cases the context is untouched. Any other
// syntax error gives -1 after the strokes read so far and strokeIndex were replaced; on
// success penState becomes 2. The pipeline's fields and the graphemes are never touched.
int strokeContextFromText(StrokeContext& context, const char* bytes, int64_t length);
