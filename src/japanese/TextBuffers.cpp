/*
 * Collects bytes or UTF-16 text in memory allocated once, with the length as the only sign of
 * where the content ends. The text methods narrow down to AppendUniChars, which alone decides how
 * much of a text goes in; encoded bytes are first converted to a string. AppendItem and NextItem
 * form a queue over the same memory, with a read position that moves apart from the length.
 */
#include "japanese/TextBuffers.h"

#include <algorithm>
#include <cstring>

#include "japanese/EncodingConversion.h"
#include "japanese/LanguageEncoding.h"
#include "util/text/UniChars.h"

namespace {

constexpr int64_t kMaxStringUnits = 1000000;
constexpr int64_t kMaxItemBytes = 255;

} // namespace

CBuffer::CBuffer(int64_t capacity)
    : mData(new unsigned char[size_t(std::max<int64_t>(capacity, 0)) + 1])
    , mCapacity(std::max<int64_t>(capacity, 0))
{
}

CBuffer::~CBuffer() = default;

bool CBuffer::Append(const void* bytes, int64_t count)
{
    if (!bytes)
        return false;
    if (count < 1)
        count = int64_t(std::strlen(static_cast<const char*>(bytes)));
    // With capacity 10 and length 6, three bytes go in and four do not.
    if (mLength + count >= mCapacity)
        return false;
    std::memcpy(mData.get() + mLength, bytes, size_t(count));
    mLength += count;
    return true;
}

int64_t CBuffer::SetMark()
{
    mMark = mLength;
    return mMark;
}

void CBuffer::ResetToMark()
{
    // Truncate and Clear leave the mark where it was, so after them a new SetMark must come before
    // this call.
    mLength = mMark;
}

bool CBuffer::Truncate(int64_t n)
{
    if (n < 0 || n >= mLength)
        return false;
    mLength = n;
    return true;
}

void CBuffer::Clear()
{
    mLength = 0;
}

CUniBuffer::CUniBuffer(int64_t capacity)
    : CBuffer(capacity)
{
    Clear();
}

bool CUniBuffer::AppendCFString(const QString& string)
{
    if (string.isEmpty() || string.size() > kMaxStringUnits)
        return false;
    return AppendUniChars(reinterpret_cast<const char16_t*>(string.utf16()), string.size());
}

bool CUniBuffer::AppendUniChars(const char16_t* chars, int64_t count)
{
    if (!chars || count < 1)
        return false;
    int64_t units = count;
    // Text may fill the buffer right up to its capacity, where Append stops one byte short. With
    // capacity 100, length 90 and 8 units, room is 8 and lastLineBreak sees the first 4 units.
    // Even when it leaves 0 units, the call returns true.
    if (GetLength() + 2 * count > GetCapacity()) {
        // Take what fits, keeping two bytes free, then only the lines that are complete.
        const int64_t room = GetCapacity() - GetLength() - 2;
        units = room >= 2 ? lastLineBreak(chars, room / 2) : 0;
    }
    std::memcpy(data() + GetLength(), chars, size_t(2 * units));
    grow(2 * units);
    return true;
}

bool CUniBuffer::AppendParagraph()
{
    // If these 6 bytes do not fit, room is below 4, so at most the "<" is examined and no partial
    // tag is kept.
    return AppendUniChars(u"<p>", 3);
}

bool CUniBuffer::AppendTextWithEncoding(const char* bytes, int64_t count, CFStringEncoding encoding)
{
    if (!bytes)
        return false;
    if (count < 1)
        count = int64_t(std::strlen(bytes));
    if (count == 0)
        return false;
    const std::optional<QString> text = createCFStringFromBytes(bytes, count, encoding);
    if (!text)
        return false;
    // The result is dropped on purpose: true tells the caller that the bytes converted, not that
    // they fitted.
    AppendCFString(*text);
    return true;
}

bool CUniBuffer::AppendText(int32_t language, const char* bytes, int64_t count)
{
    return AppendTextWithEncoding(bytes, count, encodingOfLanguage(language));
}

bool CUniBuffer::AppendItem(int32_t language, const char* bytes, int64_t count)
{
    if (!AppendText(language, bytes, count))
        return false;
    // When this unit does not fit, the text before it stays in the buffer; SetMark before and
    // ResetToMark after can take it back.
    const char16_t itemEnd = 0;
    return Append(&itemEnd, sizeof itemEnd);
}

void CUniBuffer::NextItem(char* destination, int64_t destinationSize)
{
    if (destinationSize > 0)
        destination[0] = '\0';
    const int64_t length = GetLength();
    if (mReadPosition >= length)
        return;
    const unsigned char* bytes = GetData();
    const int64_t start = mReadPosition;
    int64_t end = length;
    // Set before the search, so that a last item without an end unit is used up too.
    mReadPosition = length;
    // The item ends at a 0 unit: look at whole units only, so that a unit ending in a 0 byte
    // next to one starting with a 0 byte ("a一" is 61 00 00 4E) does not end the item.
    for (int64_t i = start; i + 1 < length; i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0) {
            end = i;
            mReadPosition = i + 2;
            break;
        }
    }
    if (destinationSize < 1)
        return;
    // Only the copy is limited: from a 300-byte item, a 64-byte destination gets 63 bytes, and the
    // next call still starts at the following item.
    const int64_t copied = std::min({ end - start, kMaxItemBytes, destinationSize - 1 });
    std::memcpy(destination, bytes + start, size_t(copied));
    destination[copied] = '\0';
}
