/*
 * Edits one dictionary entry at a time as raw bytes, mostly inside the caller's own buffer. The
 * two steps that add a reading decode part of the entry, look the word up, encode the result back
 * into the entry's encoding and splice it in. Splices and cuts go through insertBytes and
 * removeBytes, which shift the tail, write a new NUL and return the new length, so a caller must
 * carry that length into its next step. Steps that expand text throughout the entry write through
 * a MarkupWriter instead, from a copy or into a separate output.
 */
#include "formats/udict/ArticleCleanups.h"

#include "engine/styled/StyleTextHandler.h"
#include "formats/udict/KanaReadingLookup.h"
#include "formats/udict/MarkupWriter.h"
#include "japanese/EncodingConversion.h"
#include "japanese/KanjiKana.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// In bytes, and applied separately to the text before the tab and the text after it.
constexpr int64_t kMaxExamplePart = 4000;
constexpr int64_t kReadingBufferSize = 4096;
// Room an inserted reading leaves free.
constexpr int64_t kReadingMargin = 6;
constexpr int64_t kKanaBufferSize = 1024;
constexpr int64_t kKanaOutputSize = 0x20000;
constexpr int64_t kKanaOutputRuns = 10000;
constexpr char kPartOfSpeechMark = '\x04';
constexpr std::string_view kBullet = " \xE2\x80\xA2 "; // " • "
constexpr std::string_view kReadingOpen = "\xE3\x80\x94"; // 〔
constexpr std::string_view kReadingClose = "\xE3\x80\x95"; // 〕

// The word must be lower-case ASCII, because startsWithNoCase folds only the text it is compared
// with.
struct Abbreviation {
    std::string_view word;
    std::string_view shortForm;
};
// Longer words first: "adjectival" and "adjective" share their start.
constexpr std::array<Abbreviation, 4> kAbbreviations { { { "adjectival", "adj" },
    { "adjective", "adj" }, { "noun", "n" }, { "verb", "v" } } };

bool startsWithNoCase(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Folds only A to Z by value, so the result doesn't depend on the locale and bytes from
        // 0x80 up must match exactly.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : text[i];
        if (lower != word[i])
            return false;
    }
    return true;
}

// The span with the part-of-speech words shortened; other bytes kept.
std::string abbreviatePartOfSpeech(std::string_view span)
{
    std::string result;
    for (size_t i = 0; i < span.size();) {
        // Tried at every byte, not just at word starts, so "adverb" becomes "adv" and "pronoun"
        // becomes "pron". The first matching table row wins, which is why its order matters.
        const auto rule = std::find_if(kAbbreviations.begin(), kAbbreviations.end(),
            [&](const Abbreviation& a) { return startsWithNoCase(span.substr(i), a.word); });
        if (rule != kAbbreviations.end()) {
            result += rule->shortForm;
            i += rule->word.size();
        } else {
            result += span[i++];
        }
    }
    return result;
}

// Needs a capacity of at least 1. Without a NUL in the buffer the length is capacity - 1, which
// keeps the last byte for a terminator.
int64_t boundedLength(const char* text, int64_t capacity)
{
    const void* end = std::memchr(text, '\0', static_cast<size_t>(capacity));
    return end ? static_cast<const char*>(end) - text : capacity - 1;
}

// Removes count bytes at position from the entry of the length; the new length.
int64_t removeBytes(char* entry, int64_t length, int64_t position, int64_t count)
{
    // The ranges overlap, hence memmove. Position plus count must not exceed the length, or the
    // size would turn negative.
    std::memmove(
        entry + position, entry + position + count, static_cast<size_t>(length - position - count));
    entry[length - count] = '\0';
    return length - count;
}

// Inserts the bytes at position when the entry, they and the margin fit the capacity; the
// new length.
int64_t insertBytes(char* entry, int64_t length, int64_t capacity, int64_t position,
    std::string_view bytes, int64_t margin = 1)
{
    const auto count = static_cast<int64_t>(bytes.size());
    // The default margin of 1 is the NUL: 10 bytes plus 5 fit a capacity of 16, while with a
    // margin of 6 they need 21. On refusal the entry is untouched and the old length comes back.
    if (length + count + margin > capacity)
        return length;
    // The tail moves first, since the copy below overwrites its old place. A position equal to the
    // length moves nothing and simply appends.
    std::memmove(
        entry + position + count, entry + position, static_cast<size_t>(length - position));
    std::memcpy(entry + position, bytes.data(), bytes.size());
    entry[length + count] = '\0';
    return length + count;
}

} // namespace

int64_t insertExampleReading(char* entry, int64_t capacity, CFStringEncoding encoding)
{
    if (!entry || capacity < 1)
        return 0;
    const int64_t length = boundedLength(entry, capacity);
    char* tab = static_cast<char*>(std::memchr(entry, '\t', static_cast<size_t>(length)));
    if (!tab)
        return length;
    *tab = ' ';
    const int64_t before = tab - entry;
    if (before > kMaxExamplePart || length - before - 1 > kMaxExamplePart)
        return length;
    // Only the colon in the second byte is tested. Requiring three bytes keeps before - skip from
    // going negative.
    const int64_t skip = before >= 3 && entry[1] == ':' ? 3 : 0;
    // In UTF-8, "A: 日本語。" puts the tab at byte 15, so the 12 bytes from offset 3 are decoded.
    std::optional<QString> japanese
        = createCFStringFromBytes(entry + skip, before - skip, encoding);
    if (!japanese)
        return length;
    // Changes only the lookup key; the entry keeps its full stop.
    if (japanese->endsWith(u'\u3002'))
        japanese->chop(1);
    const std::optional<QString> reading = readingOfWord(*japanese);
    if (!reading || reading->isEmpty())
        return length;
    const QString marked = QChar(0x3014) + *reading + QChar(0x3015);
    std::vector<char> bytes(kReadingBufferSize);
    int64_t count = 0;
    cfStringToBytes(marked, bytes.data(), kReadingBufferSize - 1, encoding, &count);
    if (count < 1)
        return length;
    // Inserting at the old tab position leaves the blank after the closing bracket, as a separator
    // from the translation.
    return insertBytes(entry, length, capacity, before,
        std::string_view(bytes.data(), static_cast<size_t>(count)), kReadingMargin);
}

int64_t appendKanaReading(char* entry, int64_t length, CFStringEncoding encoding, int64_t capacity)
{
    if (!entry || length < 2 || length + 2 > capacity)
        return std::max<int64_t>(length, 0);
    int64_t slash = length - 1;
    // Searches backwards and stops at 0 without testing that byte, so "no slash" and "slash only
    // at the start" end alike.
    while (slash > 0 && entry[slash] != '/')
        --slash;
    if (slash == 0)
        return length;
    // From here on the entry is changed, even if no reading is found later.
    entry[slash] = ':';
    // The capacity check at the top guarantees room for this blank, so wordStart can count on it:
    // "ab/cd" becomes "ab: cd", with the word at 4.
    length = insertBytes(entry, length, capacity, slash + 1, " ");
    const int64_t wordStart = slash + 2;
    const std::optional<QString> word
        = createCFStringFromBytes(entry + wordStart, length - wordStart, encoding);
    if (!word || word->trimmed().isEmpty())
        return length;
    CStyleTextHandler readings(kKanaOutputSize, kKanaOutputRuns);
    KanaReadingLookup::current()->LookupWord(word->trimmed(), readings);
    if (readings.GetLength() < 1)
        return length;
    // The lookup's text is MacJapanese whatever the entry uses, so it is decoded here and encoded
    // again below.
    const std::optional<QString> text
        = createCFStringFromBytes(readings.GetText(), readings.GetLength(), Encoding::MacJapanese);
    if (!text)
        return length;
    std::vector<char> bytes(kKanaBufferSize);
    int64_t count = 0;
    cfStringToBytes(
        QStringLiteral(" - ") + *text, bytes.data(), kKanaBufferSize - 1, encoding, &count);
    return insertBytes(entry, length, capacity, length,
        std::string_view(bytes.data(), static_cast<size_t>(count)));
}

int64_t markPartOfSpeech(char* entry, int64_t capacity)
{
    if (!entry || capacity < 3)
        return 0;
    // The writer fills the same buffer from its start and a tab grows from one byte to five, so
    // reading from the entry itself would meet bytes already overwritten.
    const std::string source(entry, static_cast<size_t>(boundedLength(entry, capacity)));
    const std::string_view text(source);
    // Two bytes of the capacity stay free.
    MarkupWriter out(entry, capacity - 1);
    for (size_t i = 0; i < text.size() && !out.IsFull();) {
        if (text.compare(i, 3, "<i>") == 0) {
            const size_t close = text.find("</i>", i + 3);
            if (close == std::string_view::npos) {
                ++i; // only the '<' goes
                continue;
            }
            // For "<i>noun</i>" at 0, close is 7, the span is 4 bytes and reading resumes at 11.
            // The span bypasses the branches below, so a tab inside it stays a tab.
            const std::string span = abbreviatePartOfSpeech(text.substr(i + 3, close - i - 3));
            out.Write(std::string(1, kPartOfSpeechMark) + span + kPartOfSpeechMark);
            i = close + 4;
        } else if (text[i] == '\t') {
            out.Write(kBullet);
            ++i;
        } else {
            out.Put(text[i++]);
        }
    }
    return out.Finish();
}

int64_t cutFirstBracketGroup(char* entry, int64_t length)
{
    if (!entry || length < 2)
        return std::max<int64_t>(length, 0);
    const std::string_view text(entry, static_cast<size_t>(length));
    // A blank before the bracket wins even when a tab and bracket come earlier. If that group has
    // no ']', the tab form isn't tried.
    size_t open = text.find(" [");
    if (open == std::string_view::npos)
        open = text.find("\t[");
    if (open == std::string_view::npos)
        return length;
    // Steps over the blank or tab so that it survives the cut.
    ++open;
    const size_t close = text.find(']', open);
    if (close == std::string_view::npos)
        return length;
    return removeBytes(
        entry, length, static_cast<int64_t>(open), static_cast<int64_t>(close - open + 1));
}

int64_t removeFirstOccurrence(char* entry, int64_t length, const char* text)
{
    // The text must be NUL-terminated, as both the search and strlen measure it that way.
    if (!entry || !text || *text == '\0' || length < 1)
        return std::max<int64_t>(length, 0);
    const size_t at = std::string_view(entry, static_cast<size_t>(length)).find(text);
    if (at == std::string_view::npos)
        return length;
    return removeBytes(
        entry, length, static_cast<int64_t>(at), static_cast<int64_t>(std::strlen(text)));
}

int64_t tabsToSpaces(char* entry, int64_t length)
{
    if (!entry)
        return 0;
    // The clamp turns a negative length into an empty range.
    std::replace(entry, entry + std::max<int64_t>(length, 0), '\t', ' ');
    return length;
}

int64_t waroToHtml(const char* entry, int64_t length, char* output, int64_t capacity)
{
    MarkupWriter out(output, capacity);
    if (!entry || length < 1)
        return out.Finish();
    std::string_view text(entry, static_cast<size_t>(length));
    std::string_view rest;
    // The brackets are matched as UTF-8 bytes. A closing one before the first opening one is
    // ignored, and an unclosed group leaves the whole article in place.
    if (const size_t open = text.find(kReadingOpen); open != std::string_view::npos) {
        if (const size_t close = text.find(kReadingClose, open); close != std::string_view::npos) {
            // Must be taken before text is shortened, because close is an offset into the full
            // article.
            rest = text.substr(close + kReadingClose.size());
            text = text.substr(0, open);
        }
    }
    for (const std::string_view piece : { text, rest }) {
        for (const char c : piece) {
            if (!(c == '\n' ? out.Write("<br>") : out.Put(c)))
                break;
        }
    }
    return out.Finish();
}
