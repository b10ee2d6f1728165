#pragma once

// Buffers of a capacity fixed at construction: an append that does not fit fails, or for text
// takes what fits up to a line break; they never grow. A mark lets a writer take back what it
// appended after a point. The buffers keep no terminating 0: readers use the length.

#include <cstdint>
#include <memory>

#include <QString>

#include "japanese/EncodingTable.h"

class CBuffer {
public:
    explicit CBuffer(int64_t capacity);
    virtual ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // Appends count bytes (a count below 1: up to the NUL). False and nothing appended when
    // they would reach the capacity: one byte always stays free.
    bool Append(const void* bytes, int64_t count);
    int64_t GetLength() const { return mLength; }
    int64_t GetSize() const { return mLength; }
    int64_t GetCapacity() const { return mCapacity; }
    const unsigned char* GetData() const { return mData.get(); }
    // Remembers the length and returns it; ResetToMark takes back what came after.
    int64_t SetMark();
    void ResetToMark();
    // Shortens to n bytes when 0 <= n < length; otherwise false and no change.
    bool Truncate(int64_t n);
    void Clear();

protected:
    unsigned char* data() { return mData.get(); }
    void grow(int64_t bytes) { mLength += bytes; }

private:
    std::unique_ptr<unsigned char[]> mData; // capacity + 1 bytes
    int64_t mCapacity;
    int64_t mLength = 0;
    int64_t mMark = 0;
};

// UTF-16 text (host byte order, 2 bytes a unit) built for HTML pages. A text that does not fit
// is cut to what fits and then back to its last line break (CR, LF, NUL, "\n", "<p>", "<br>"),
// the break itself not kept, so a page never ends inside a line. Items are texts each ended by
// one 0 unit, read back in order by NextItem.
class CUniBuffer : public CBuffer {
public:
    explicit CUniBuffer(int64_t capacity);

    // False for a null or empty string or one of more than 1000000 units; otherwise appends
    // what fits as above and returns true. 10 units into a buffer of capacity 30 holding 20
    // bytes take 4 units, cut back to their last line break.
    bool AppendCFString(const QString& string);
    // The same for count units (false for a count below 1).
    bool AppendUniChars(const char16_t* chars, int64_t count);
    bool AppendParagraph(); // "<p>"
    // Converts the bytes (a count below 1: up to the NUL) from the default encoding of a
    // dictionary language and appends them: false for no bytes or bytes that do not convert,
    // true otherwise, also when nothing fitted.
    bool AppendText(int32_t language, const char* bytes, int64_t count);
    bool AppendTextWithEncoding(const char* bytes, int64_t count, CFStringEncoding encoding);
    // AppendText, then a 0 unit that ends the item; false when either did not go in.
    bool AppendItem(int32_t language, const char* bytes, int64_t count);
    // Copies the next item's bytes, at most 255 and never more than destinationSize - 1, to
    // destination followed by a 0 byte (an empty string when no item is left), and moves past
    // the whole item.
    void NextItem(char* destination, int64_t destinationSize);

    int64_t GetCharCount() const { return GetLength() / 2; }
    const char16_t* GetUniChars() const { return reinterpret_cast<const char16_t*>(GetData()); }

private:
    int64_t mReadPosition = 0; // byte offset of the next item
};
