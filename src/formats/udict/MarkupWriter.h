#pragma once

// The output side of the markup converters: a caller's buffer of fixed capacity that takes
// whole pieces only. A piece that does not fit, with room left for the terminating NUL, is
// refused and every later piece with it, so the text ends where the room ended and never
// passes the buffer. Beside it, the case-insensitive query tests of highlighting, bounded by
// the bytes the converters may read.
//
//   char out[8];
//   MarkupWriter writer(out, sizeof out);
//   writer.Write("<b>");      // true
//   writer.Write("word</b>"); // false: 11 bytes and a NUL do not fit in 8
//   writer.Finish();          // 3, out holds "<b>"

#include <cstdint>
#include <string_view>

class MarkupWriter {
public:
    // A null output or a capacity below 1 takes nothing.
    MarkupWriter(char* output, int64_t capacity);

    bool Put(char byte);
    bool Write(std::string_view piece);
    int64_t Length() const { return mLength; }
    // Whether a piece was refused.
    bool IsFull() const { return mFull; }
    // Goes back to a shorter length, dropping what was written after it (and the refusal).
    void Truncate(int64_t length);
    // NUL-terminates the text and returns its length; after a refusal a UTF-8 character cut at
    // the end is dropped first.
    int64_t Finish();

private:
    char* mOutput;
    int64_t mCapacity;
    int64_t mLength = 0;
    bool mFull = false;
};

// True when the query begins the text, ASCII and Cyrillic letters compared without case,
// reading at most `available` bytes of the text; false for an empty query. The query is a view
// of a NUL-terminated text (the caller's query string).
bool startsWithQueryNoCase(const char* text, int64_t available, std::string_view query);

// The offset of the first position among the text's length bytes where the query begins (as
// above); -1 when none.
int64_t findQueryNoCase(const char* text, int64_t length, std::string_view query);

// The text in the highlight colour of matched query words.
bool writeHighlighted(MarkupWriter& writer, std::string_view text);

// The text with '"', '<' and '>' written as entities, and '&' unless it begins an entity
// ("&amp;", "&#39;"), so that it reads back as the same text inside an attribute or a tag.
bool writeEscaped(MarkupWriter& writer, std::string_view text);
