/*
 * Turns one XML-style record into plain text inside its own buffer. stripRecordMarkup can first
 * lift out a leading key through takeLeadingKey, then walks the rest with a read and a write
 * position, skipping tags and transcription text. After a ';' is written, decodeTrailingEntity
 * looks back at the output and folds the entity it closes. The write position does not overtake
 * the next byte to read, so unread text stays intact.
 */
#include "formats/udict/RecordMarkup.h"

#include "util/text/CStrings.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct TrailingEntity {
    std::string_view text; // before the ';'
    char character;
};

// The order counts: kFirstWithoutAngles, kLastAngle and kQuoteEntity are positions in this table,
// so the two angle brackets must stay first and the quote third.
constexpr TrailingEntity kTrailingEntities[] = {
    { "&lt", '<' },
    { "&gt", '>' },
    { "&quot", '"' },
    { "&amp", '&' },
    { "<br>", '\r' },
    { "<br/>", '\r' },
};

constexpr size_t kFirstWithoutAngles = 2; // "&quot"
constexpr size_t kLastAngle = 1; // "&gt"
constexpr size_t kQuoteEntity = 2;

constexpr std::string_view kKeyStart = "<k>";
constexpr std::string_view kKeyEnd = "</k>";
constexpr std::string_view kTranscriptionTag = "<tr";

bool endsWith(const char* text, int64_t length, std::string_view suffix)
{
    return length >= static_cast<int64_t>(suffix.size())
        && std::string_view(text + length - suffix.size(), suffix.size()) == suffix;
}

// Where the text starts when a leading key is taken out into the buffer.
int64_t takeLeadingKey(const char* record, int64_t length, char* key)
{
    int64_t i = 0;
    while (i < length && record[i] != '<' && isSeparatorChar(static_cast<uint8_t>(record[i])))
        ++i;
    const std::string_view rest(record + i, static_cast<size_t>(length - i));
    if (!rest.starts_with(kKeyStart))
        return 0;
    const size_t end = rest.find(kKeyEnd, kKeyStart.size());
    if (end == std::string_view::npos)
        return 0;
    // For the key "cat" at the very start of a record, end is 6, keyLength is 3 and the text
    // starts at 10. A key of 255 bytes or more is not copied, yet the text still starts after it.
    const size_t keyLength = end - kKeyStart.size();
    if (keyLength < static_cast<size_t>(kRecordKeySize - 1)) {
        std::memcpy(key, rest.data() + kKeyStart.size(), keyLength);
        key[keyLength] = '\0';
    }
    return i + static_cast<int64_t>(end + kKeyEnd.size());
}

} // namespace

int64_t stripRecordMarkup(char* record, int64_t length, char* key)
{
    if (key)
        key[0] = '\0';
    if (!record || length <= 0)
        return 0;
    const int64_t start = key ? takeLeadingKey(record, length, key) : 0;
    int64_t written = 0;
    int openTags = 0;
    bool inTranscription = false;
    for (int64_t read = start; read < length; ++read) {
        char c = record[read];
        if (c == '<') {
            ++openTags;
            // The flag outlives the tag's own '>' and is set anew at the next '<', so the closing
            // tag of a transcription ends the skipping.
            inTranscription = std::string_view(record + read, static_cast<size_t>(length - read))
                                  .starts_with(kTranscriptionTag);
            continue;
        }
        if (c == '>') {
            if (openTags > 0)
                --openTags;
            continue;
        }
        if (openTags > 0 || inTranscription)
            continue;
        if (c == '\n')
            c = '\r';
        if (c == '\r') {
            // "word</k>" and a line end read "word: ". The two bytes go where "k>" was read.
            if (!key && read > 2 && record[read - 2] == 'k' && record[read - 1] == '>'
                && written + 1 <= read) {
                // The test written + 1 <= read keeps both bytes at or before the current one,
                // which c already holds.
                if (written == 0 || record[written - 1] != ']')
                    record[written++] = ':';
                record[written++] = ' ';
                continue;
            }
            if (written == 0 || record[written - 1] == '\r')
                continue;
        }
        record[written++] = c;
        if (c == ';')
            written = decodeTrailingEntity(record, written, EntityMode::kAll);
    }
    // At full length there is no spare byte for the NUL, so callers must go by the returned
    // length.
    if (written < length)
        record[written] = '\0';
    return written;
}

int64_t decodeTrailingEntity(char* text, int64_t length, int mode)
{
    if (!text || length <= 2 || text[length - 1] != ';')
        return length;
    const int64_t body = length - 1; // before the ';'
    if (mode & EntityMode::kGreaterAfterDigit) {
        if (endsWith(text, body, "&gt") && body > 3
            && std::isdigit(static_cast<unsigned char>(text[body - 4]))) {
            // For "5&gt;" body is 4 and text[0] is the digit; the result is "5)" with length 2.
            text[body - 3] = ')';
            text[body - 2] = '\0';
            return body - 2;
        }
    }
    // kAll is not tested: without a narrowing bit the range is the whole table. With both angle
    // bracket bits set, first is 2 and last is 1, so the loop folds nothing.
    const size_t first = (mode & EntityMode::kSkipAngleBrackets) ? kFirstWithoutAngles : 0;
    const size_t last
        = (mode & EntityMode::kOnlyAngleBrackets) ? kLastAngle : std::size(kTrailingEntities) - 1;
    for (size_t i = first; i <= last; ++i) {
        const TrailingEntity& entity = kTrailingEntities[i];
        if (!endsWith(text, body, entity.text))
            continue;
        int64_t newLength = body - static_cast<int64_t>(entity.text.size());
        if (!(i == kQuoteEntity && (mode & EntityMode::kDropQuotes)))
            text[newLength++] = entity.character;
        text[newLength] = '\0';
        return newLength;
    }
    return length;
}
