/*
 * Collects HTML in a caller's buffer and finds query matches without regard to case. All output
 * passes through Write, so its one capacity test guards the buffer, and writeHighlighted and
 * writeEscaped stop at the first refusal it reports. Finish has to come last, because the pieces
 * are stored without a terminating NUL.
 */
#include "formats/udict/MarkupWriter.h"

#include "util/text/Utf8Search.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr size_t kLongestEntityName = 10;
// Queries up to this many bytes are compared in a buffer on the stack.
constexpr int64_t kShortQuery = 64;

bool isContinuationByte(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// "&name;" or "&#123;" at the start of the text.
bool beginsEntity(std::string_view text)
{
    if (text.empty() || text[0] != '&')
        return false;
    size_t i = 1;
    if (i < text.size() && text[i] == '#')
        ++i;
    const size_t nameStart = i;
    while (i < text.size() && i - nameStart < kLongestEntityName
        && std::isalnum(static_cast<unsigned char>(text[i])))
        ++i;
    // For "&#39;" the name starts at 2 and the scan stops at the ';' at 4, so it is an entity; "&T
    // " has no ';' after the name and is not.
    return i > nameStart && i < text.size() && text[i] == ';';
}

} // namespace

// A null output gets capacity 0, so even an empty piece is refused (0 + 0 + 1 > 0) and the pointer
// is never used.
MarkupWriter::MarkupWriter(char* output, int64_t capacity)
    : mOutput(output)
    , mCapacity(output ? std::max<int64_t>(capacity, 0) : 0)
{
}

bool MarkupWriter::Put(char byte)
{
    return Write(std::string_view(&byte, 1));
}

bool MarkupWriter::Write(std::string_view piece)
{
    if (mFull)
        return false;
    const auto size = static_cast<int64_t>(piece.size());
    // The extra 1 keeps mLength at most mCapacity - 1, which is where Finish puts the NUL. mFull
    // stays set so that a shorter piece cannot slip in after a gap.
    if (mLength + size + 1 > mCapacity) {
        mFull = true;
        return false;
    }
    std::memcpy(mOutput + mLength, piece.data(), piece.size());
    mLength += size;
    return true;
}

void MarkupWriter::Truncate(int64_t length)
{
    mLength = std::clamp<int64_t>(length, 0, mLength);
    mFull = false;
}

int64_t MarkupWriter::Finish()
{
    if (mCapacity < 1)
        return 0;
    if (mFull) {
        // Put can store part of a character before the refusal. With E3 81 stored and the third
        // byte refused, lead steps back from 2 to 1, finds E3, and 2 bytes are fewer than 3, so
        // the length becomes 0.
        int64_t lead = mLength;
        while (lead > 0 && mLength - lead < 4
            && isContinuationByte(static_cast<uint8_t>(mOutput[lead - 1])))
            --lead;
        if (lead > 0) {
            const auto first = static_cast<uint8_t>(mOutput[lead - 1]);
            if (first >= 0xC0 && mLength - (lead - 1) < utf8SequenceLength(first))
                mLength = lead - 1;
        }
    }
    mOutput[mLength] = '\0';
    return mLength;
}

bool startsWithQueryNoCase(const char* text, int64_t available, std::string_view query)
{
    const auto length = static_cast<int64_t>(query.size());
    if (length == 0 || available < length)
        return false;
    const auto first = static_cast<unsigned char>(text[0]);
    const auto queryFirst = static_cast<unsigned char>(query[0]);
    // A cheap rejection for ASCII pairs; when either byte is part of a multi-byte character, the
    // full comparison decides.
    if (first < 0x80 && queryFirst < 0x80 && std::tolower(first) != std::tolower(queryFirst))
        return false;
    // The comparison looks ahead for a NUL inside a character: it gets a NUL-terminated copy of
    // the text's bytes, so that it never reads past them.
    char shortText[kShortQuery + 1];
    std::string longText;
    const char* candidate = shortText;
    if (length <= kShortQuery) {
        std::memcpy(shortText, text, query.size());
        shortText[length] = '\0';
    } else {
        longText.assign(text, query.size());
        candidate = longText.c_str();
    }
    return utf8CompareNoCaseN(candidate, query.data(), length) == 0;
}

int64_t findQueryNoCase(const char* text, int64_t length, std::string_view query)
{
    // An empty query fails the test at every offset, so the result is -1.
    for (int64_t at = 0; at < length; ++at) {
        if (startsWithQueryNoCase(text + at, length - at, query))
            return at;
    }
    return -1;
}

bool writeHighlighted(MarkupWriter& writer, std::string_view text)
{
    return writer.Write("<font color=\"#aa0000\">") && writer.Write(text)
        && writer.Write("</font>");
}

bool writeEscaped(MarkupWriter& writer, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        bool written = true;
        switch (text[i]) {
        case '"':
            written = writer.Write("&quot;");
            break;
        case '<':
            written = writer.Write("&lt;");
            break;
        case '>':
            written = writer.Write("&gt;");
            break;
        case '&':
            // Only the '&' is written here; the rest of an entity follows byte by byte through the
            // default case.
            written = beginsEntity(text.substr(i)) ? writer.Put('&') : writer.Write("&amp;");
            break;
        default:
            written = writer.Put(text[i]);
            break;
        }
        if (!written)
            return false;
    }
    return true;
}
