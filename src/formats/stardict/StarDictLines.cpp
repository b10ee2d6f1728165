// The entry lines of the file viewer: one record, or a run of records, as plain-text lines.
// Each call reads only the catalog interval that holds its records.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/dict/ArticlePlainText.h"
#include "engine/dict/CFileBlock.h"
#include "formats/stardict/StarDict.h"
#include "util/text/CStrings.h"
#include "util/text/Utf8Search.h"

namespace {

constexpr size_t kMaxLineTextBytes = 1024;
constexpr char kRunTogether[] = "rt";

// Copies the text into the caller's buffer: at most size - 1 bytes of whole characters and a
// NUL. The length copied.
int64_t copyLine(std::string_view line, char* text, int64_t size)
{
    const std::string_view kept = utf8Prefix(line, static_cast<size_t>(size - 1));
    std::memcpy(text, kept.data(), kept.size());
    text[kept.size()] = '\0';
    return static_cast<int64_t>(kept.size());
}

// The record numbered entry among index bytes whose first record is numbered firstEntry.
std::optional<IdxRecord> recordNumbered(const StarDict::IdxEntries& entries, uint32_t entry)
{
    if (entry < entries.firstEntry)
        return std::nullopt;
    IdxRecordWalker walker(entries.bytes.data(), static_cast<int64_t>(entries.bytes.size()));
    for (uint32_t number = entries.firstEntry;; ++number) {
        auto record = walker.next();
        if (!record || number == entry)
            return record;
    }
}

// Line ends and tabs as blanks: the viewer shows one line per entry, with words kept apart.
void blankLineBreaks(std::string& text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
}

// An entry's text as a line of a run: blanks for its line breaks and tabs, at most 1024 bytes
// cut at a blank, its markup dropped when joined, and without leading blanks or a leading
// repeat of its headword (a whole word: "cat" stays in "catalog").
std::string runLineText(std::string text, std::string_view headword, bool join)
{
    blankLineBreaks(text);
    if (text.size() > kMaxLineTextBytes) {
        const size_t blank = text.rfind(' ', kMaxLineTextBytes);
        text.resize(
            blank != std::string::npos ? blank : utf8Prefix(text, kMaxLineTextBytes).size());
    }
    if (join) {
        text.push_back('\0');
        text.resize(static_cast<size_t>(htmlToPlainText(text.data(), kRunTogether)));
    }
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    if (!headword.empty() && text.starts_with(headword)
        && (text.size() == headword.size()
            || isSeparatorChar(static_cast<uint8_t>(text[headword.size()]))))
        text.erase(0, text.find_first_not_of(' ', headword.size()));
    return text;
}

} // namespace

int64_t StarDict::FormatEntry(int32_t entry, char* text, int64_t size)
{
    if (!text || size < 1)
        return -1;
    text[0] = '\0';
    if (entry < 0 || !mValid)
        return -1;
    const auto entries = ReadIdxEntries(static_cast<uint32_t>(entry), 1);
    if (!entries)
        return -1;
    const auto record = recordNumbered(*entries, static_cast<uint32_t>(entry));
    if (!record)
        return -1;
    const std::shared_ptr<DZFile> data = dataFile();
    if (!data)
        return -1;
    const auto body = readTextEntry(*data, record->offset, record->size);
    if (!body)
        return -1;
    std::string line = std::string(record->headword) + ": " + *body;
    blankLineBreaks(line);
    copyLine(line, text, size);
    return htmlToPlainText(text, kRunTogether);
}

int64_t StarDict::ReadEntryLine(int32_t entry, char* text, int64_t size)
{
    return std::max<int64_t>(FormatEntry(entry, text, size), 0);
}

int64_t StarDict::ReadEntryLinePlain(int32_t entry, char* text, int64_t size)
{
    if (FormatEntry(entry, text, size) < 1)
        return 0;
    return htmlToPlainText(text, nullptr);
}

int64_t StarDict::ReadEntryLines(int32_t first, int32_t count, char* text, int64_t size, bool join)
{
    if (!text || size < 1)
        return 0;
    text[0] = '\0';
    if (first < 0 || count < 1 || !mValid)
        return 0;
    const auto entries = ReadIdxEntries(static_cast<uint32_t>(first), static_cast<uint32_t>(count));
    if (!entries)
        return 0;
    const std::shared_ptr<DZFile> data = dataFile();
    if (!data)
        return 0;
    IdxRecordWalker walker(entries->bytes.data(), static_cast<int64_t>(entries->bytes.size()));
    const int64_t pastRun = int64_t { first } + count;
    int64_t length = 0;
    for (int64_t number = entries->firstEntry; number < pastRun; ++number) {
        const auto record = walker.next();
        if (!record)
            break;
        if (number < first)
            continue;
        // A text that cannot be read leaves its headword alone on the line, so that lines
        // and records keep their numbers.
        const std::string line = std::string(record->headword) + ": "
            + runLineText(readTextEntry(*data, record->offset, record->size).value_or(""),
                record->headword, join)
            + "\r";
        if (length + static_cast<int64_t>(line.size()) >= size)
            break;
        std::memcpy(text + length, line.data(), line.size());
        length += static_cast<int64_t>(line.size());
    }
    text[length] = '\0';
    return length;
}

bool StarDict::ReadsViewerRanges() const
{
    return true;
}

LineIndexDict StarDict::LineIndexFacts()
{
    LineIndexDict about = CZDict::LineIndexFacts();
    about.kind = DictKind::StarDict;
    about.lineCount = CountEntries();
    return about;
}

std::optional<int64_t> StarDict::ReadViewerRange(
    const CFileBlock&, int64_t first, int64_t count, bool formatted, char* text, int64_t size)
{
    return ReadEntryLines(
        static_cast<int32_t>(first), static_cast<int32_t>(count), text, size, formatted);
}
