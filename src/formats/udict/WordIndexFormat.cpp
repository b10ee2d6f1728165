/*
 * Converts the word index header between a struct and its fixed-size text, and lays out the binary
 * records that follow it. One ordered table of fields drives both directions: formatting joins
 * each field's leading text and value, while parsing walks the same table with a cursor that moves
 * forward through the bytes. The record functions are independent of that table and share only the
 * big-endian writer. Nothing is kept between calls.
 */
#include "formats/udict/WordIndexFormat.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// One byte less than the header, so the closing line feed in the last byte never overwrites text.
constexpr int64_t kMaxHeaderText = WordIndex::kHeaderSize - 1;
constexpr size_t kMaxEncodingName = 255;
// With the three bytes of L and C this fills the 8-byte catalog record header exactly.
constexpr int kCatalogKeyRun = 5;

// One field of the header text: the text before it and where its value goes (none: the
// encoding name).
struct HeaderField {
    const char* before;
    int64_t WordIndexHeader::*number;
};

// Order and spelling are the file format, the doubled "==" of the last two included: a change here
// alters what is written and what still parses.
constexpr HeaderField kHeaderFields[] = {
    { "dictSize=", &WordIndexHeader::dictSize },
    { "  entries=", &WordIndexHeader::entries },
    { "  words=", &WordIndexHeader::words },
    { " headwords=", &WordIndexHeader::headwords },
    { " maxEntryLen=", &WordIndexHeader::maxEntryLen },
    { " maxCount=", &WordIndexHeader::maxCount },
    { " maxWordLen=", &WordIndexHeader::maxWordLen },
    { " doubles=", &WordIndexHeader::doubles },
    { " encoding=", nullptr },
    { " version=", &WordIndexHeader::version },
    { " catItems==", &WordIndexHeader::catItems },
    { " catLen==", &WordIndexHeader::catLen },
};

bool isBlank(char c)
{
    // The cast matters: isspace is undefined for negative char values other than EOF.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads text the way a scanf format does: a blank in the format takes any run of blanks.
class HeaderReader {
public:
    HeaderReader(const char* bytes, int64_t size)
        : mText(bytes)
        , mEnd(bytes + (size > 0 ? size : 0))
    {
    }

    bool literal(const char* text)
    {
        for (; *text; ++text) {
            if (isBlank(*text)) {
                // The run may be empty, so the second blank of "  entries=" passes after the first
                // has taken them all.
                skipBlanks();
            } else {
                if (mText == mEnd || *mText != *text)
                    return false;
                ++mText;
            }
        }
        return true;
    }

    bool number(int64_t& value)
    {
        skipBlanks();
        const char* start = mText;
        // from_chars accepts a minus sign but no plus, so a plus is stepped over here.
        if (mText != mEnd && *mText == '+')
            ++start;
        const auto [end, error] = std::from_chars(start, mEnd, value);
        // On an error from_chars leaves value untouched, so the header field keeps its default.
        if (error != std::errc())
            return false;
        mText = end;
        return true;
    }

    bool word(std::string& value)
    {
        skipBlanks();
        const char* start = mText;
        while (mText != mEnd && *mText != '\0' && !isBlank(*mText))
            ++mText;
        const auto length = static_cast<size_t>(mText - start);
        if (length == 0 || length > kMaxEncodingName)
            return false;
        value.assign(start, length);
        return true;
    }

private:
    void skipBlanks()
    {
        while (mText != mEnd && isBlank(*mText))
            ++mText;
    }

    const char* mText;
    const char* mEnd;
};

void writeBigEndian(uint32_t value, int bytes, std::string& out)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

std::optional<std::array<char, WordIndex::kHeaderSize>> formatWordIndexHeader(
    const WordIndexHeader& header)
{
    std::string text;
    for (const HeaderField& field : kHeaderFields) {
        text += field.before;
        text += field.number ? std::to_string(header.*field.number) : header.encoding;
    }
    text += '\n';
    if (static_cast<int64_t>(text.size()) > kMaxHeaderText)
        return std::nullopt;
    std::array<char, WordIndex::kHeaderSize> bytes;
    bytes.fill(' ');
    std::memcpy(bytes.data(), text.data(), text.size());
    bytes.back() = '\n';
    return bytes;
}

ParsedWordIndexHeader parseWordIndexHeader(const char* bytes, int64_t size)
{
    ParsedWordIndexHeader parsed;
    if (!bytes)
        return parsed;
    HeaderReader reader(bytes, size);
    for (const HeaderField& field : kHeaderFields) {
        if (!reader.literal(field.before))
            break;
        const bool read = field.number ? reader.number(parsed.header.*field.number)
                                       : reader.word(parsed.header.encoding);
        if (!read)
            break;
        // A complete header counts 12; the line feed and padding after catLen are not checked.
        ++parsed.fields;
    }
    return parsed;
}

std::array<uint8_t, WordIndex::kCatalogRecordHeaderSize> catalogRecordHeader(int64_t catLen)
{
    const int64_t offsets = (catLen + 3) / 4;
    // L comes out between 2 and 5, so the key lies within the five ';'. For catLen 101, C is 26
    // and L is 2: the other three ';' and the 101 text bytes make up the 104 bytes of offsets.
    const int64_t keyLength = catLen + 5 - 4 * offsets;
    std::array<uint8_t, WordIndex::kCatalogRecordHeaderSize> bytes;
    bytes[0] = static_cast<uint8_t>(keyLength);
    bytes[1] = static_cast<uint8_t>((offsets >> 8) & 0xFF);
    bytes[2] = static_cast<uint8_t>(offsets & 0xFF);
    std::memset(bytes.data() + 3, WordIndex::kCatalogKeyByte, kCatalogKeyRun);
    return bytes;
}

int64_t firstWordRecordOffset(int64_t catalogLength)
{
    // No catalog gives 256; 100 bytes of catalog text give 256 + 8 + 100 = 364.
    return WordIndex::kHeaderSize
        + (catalogLength > 0 ? WordIndex::kCatalogRecordHeaderSize + catalogLength : 0);
}

// Adds to what out already holds. The caller keeps keyLength within 255 and count within 65535,
// the widths of their fields.
void appendWordIndexRecord(
    std::string& out, const uint8_t* key, int keyLength, const uint32_t* offsets, int count)
{
    out.push_back(static_cast<char>(keyLength));
    writeBigEndian(static_cast<uint32_t>(count), 2, out);
    out.append(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength));
    for (int i = 0; i < count; ++i)
        writeBigEndian(offsets[i], 4, out);
}
