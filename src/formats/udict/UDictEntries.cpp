// Reading entries of a universal dictionary: its own file's records for the index build, the
// entry at an offset, and the entries of a word looked up in the word index. Every look-up reads
// through a file of its own (UEntryFile), so that look-ups on several threads share nothing.

#include "formats/udict/UDict.h"

#include "engine/dict/ArticlePlainText.h"
#include "engine/names/DictNames.h"
#include "formats/udict/DslMarkup.h"
#include "formats/udict/MjrdTranslation.h"
#include "formats/udict/RecordMarkup.h"
#include "formats/udict/URecordReader.h"
#include "formats/udict/WordIndexKeys.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/process/LogFile.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <cstring>

namespace {

// Holds one entry in the single-word look-ups, and is the ceiling for the file buffer in
// ReadTextAt.
constexpr int64_t kEntryBufferSize = 4096;
constexpr int64_t kArticleBufferSize = 32000;
// Bounds of the examples in an MJRD entry.
constexpr char kMjrdExampleStart = '\x05';
constexpr char kMjrdExampleEnd = '\x06';
const QString kMjrdSourceNote = QStringLiteral("• В БЯРС");
const QString kDefinitionEnd = QStringLiteral("  =");

void logNegativeOffset(int32_t offset, size_t index)
{
    logPrintf("UDict: offsetArray < 0 off =%ld i=%d ", static_cast<long>(offset),
        static_cast<int>(index));
}

// MJRD entries without their examples (the bytes from 0x05 to 0x06).
int64_t removeMjrdExamples(char* entry, int64_t length)
{
    // Compacts in place: kept never passes i, so no byte is overwritten before it is read. With
    // "ab", 0x05, "cd", 0x06, "e" the result is "abe" and 3. An example without its end byte drops
    // the rest of the entry, while an end byte outside an example is kept as text. The buffer
    // needs one byte beyond length for the terminator.
    int64_t kept = 0;
    bool inExample = false;
    for (int64_t i = 0; i < length; ++i) {
        if (entry[i] == kMjrdExampleStart)
            inExample = true;
        else if (!inExample)
            entry[kept++] = entry[i];
        else if (entry[i] == kMjrdExampleEnd)
            inExample = false;
    }
    entry[kept] = '\0';
    return kept;
}

} // namespace

// --- Record readers of the dictionary's own file (the index build reads it through them) ---

int64_t UDict::ReadEntryLine(char* text, int64_t size)
{
    return URecordReader(*this, *this).ReadEntryLine(text, size);
}

int64_t UDict::ReadEntry(char* text, int64_t size, const char* endMark)
{
    URecordReader records(*this, *this);
    const int64_t length = records.ReadEntry(text, size, endMark);
    // The reader is a local object, so the record's start is copied into the dictionary before the
    // reader goes away. ReadEntryLine leaves the stored line start alone.
    setLineStart(records.RecordStart());
    return length;
}

const char* UDict::RecordEndMark() const
{
    // A separator that has been set wins, even for HTML text; the HTML tag stands in only when
    // there is none.
    return mRecordSeparator[0] == '\0' && mHtmlText ? kHtmlRecordTag : mRecordSeparator;
}

int64_t UDict::ReadNextEntry(char* text, int64_t size)
{
    return ReadEntry(text, size, mRecordSeparator);
}

// --- Entries by offset ---

int64_t UDict::ReadTextAt(int64_t offset, char* text, int64_t size)
{
    // A refusal here leaves the caller's buffer untouched; the failures further down happen after
    // it has been made an empty string.
    if (!text || size < 3)
        return -1;
    text[0] = '\0';
    // The file's buffer refills as a longer record is read: a smaller one keeps a read of
    // every line (the viewer's search) from reading the size for each.
    UEntryFile file(*this, std::min(size, kEntryBufferSize));
    if (!file.IsOpen() || !file.Records().SeekEntry(offset))
        return -1;
    // One byte is held back so that the terminator written at text[length] still fits when the
    // record fills the buffer.
    int64_t length = file.Records().ReadEntry(text, size - 1, mRecordSeparator);
    if (length < 0)
        return -1;
    text[length] = '\0';
    const DictKindCode kind = GetKind();
    if (kind == DictKind::Bjrd || kind == DictKind::Dsl8) {
        // The HTML is written into the caller's buffer: no more than it holds.
        const std::string copy(text, static_cast<size_t>(std::min(length, kArticleBufferSize - 1)));
        // The source must be a copy because the HTML goes into the same buffer the record was read
        // into. The plain text then replaces the HTML there, and length follows each conversion,
        // so the later steps work on the current text.
        dslToHtml(copy.c_str(), static_cast<int64_t>(copy.size()), text,
            std::min(size, kArticleBufferSize), nullptr);
        length = htmlToPlainText(text, "\r");
    }
    if (mMarkup)
        length = stripRecordMarkup(text, length, nullptr);
    if (kind == DictKind::Amer)
        length = htmlToPlainText(text, "\t");
    return length;
}

// --- Entries of a word ---

UDict::WordLookup UDict::FindWordOffsets(
    const QString& word, std::vector<int32_t>& offsets, const SearchSettings& settings)
{
    // Cleared before anything else, so a word that yields no query leaves no offsets from an
    // earlier look-up.
    offsets.clear();
    QString lowered = normaliseKey(word, kNormaliseLowerCase);
    // Normalising can leave nothing of a word; the word as given is then searched instead.
    if (lowered.isEmpty())
        lowered = word;
    WordLookup lookup;
    // Longer words are searched by their first kMaxQueryUnits units only. The extra zeroed element
    // of the query array keeps it terminated even at that length.
    lookup.units = std::min<qsizetype>(lowered.size(), kMaxQueryUnits);
    if (lookup.units == 0)
        return lookup;
    char16_t query[kMaxQueryUnits + 1] = {};
    std::copy(lowered.utf16(), lowered.utf16() + lookup.units, query);
    QueryWords work;
    WordSearchState state = WordSearchState::startingWith(settings);
    int16_t matched = 0;
    FindQuery(query, lookup.units, work, nullptr, &matched, offsets, state);
    lookup.matched = matched;
    return lookup;
}

int64_t UDict::FindWordHits(const QString& word, std::vector<int32_t>& hits, int32_t* matchedLength,
    const SearchSettings& settings)
{
    const WordLookup lookup = FindWordOffsets(word, hits, settings);
    if (matchedLength)
        *matchedLength = static_cast<int32_t>(lookup.matched);
    return static_cast<int64_t>(hits.size());
}

// Calls visit for the offsets in index order until it returns true. The result tells only that the
// word was found whole and the file opened, not that a visitor accepted an entry, so callers judge
// by what their visitor captured. Without a whole-word match, visit is not called at all.
bool UDict::VisitEntriesOfWord(const QString& word, int64_t bufferSize,
    const std::function<bool(URecordReader&, int32_t)>& visit)
{
    std::vector<int32_t> offsets;
    const WordLookup lookup = FindWordOffsets(word, offsets, currentSearchSettings());
    if (offsets.empty() || !lookup.wholeWord())
        return false;
    UEntryFile file(*this, bufferSize);
    if (!file.IsOpen())
        return false;
    for (size_t i = 0; i < offsets.size(); ++i) {
        // A negative offset is logged and skipped, and the remaining entries are still visited.
        if (offsets[i] < 0)
            logNegativeOffset(offsets[i], i);
        else if (visit(file.Records(), offsets[i]))
            break;
    }
    return true;
}

std::optional<QString> UDict::EntriesOfWord(const QString& word, CZFile* output)
{
    std::vector<char> entry(static_cast<size_t>(kArticleBufferSize));
    QString text;
    VisitEntriesOfWord(word, kArticleBufferSize, [&](URecordReader& records, int32_t offset) {
        // A failed seek is turned into -1, so that it, a failed read and an empty record are all
        // skipped by the one test below.
        const int64_t length = records.SeekEntry(offset)
            ? records.ReadEntryLine(entry.data(), kArticleBufferSize)
            : -1;
        if (length < 1)
            return false;
        if (output) {
            // The output file gets the entry's bytes as read, without conversion from the
            // dictionary's encoding; only the returned string is decoded.
            output->WriteString(entry.data(), length);
            output->WriteString("\r", 1);
        } else if (const auto line = createCFStringFromBytes(entry.data(), length, GetEncoding());
                   line && !line->isEmpty()) {
            text += *line + u'\r';
        }
        return false;
    });
    // With an output file the result is null even when entries were written, so null does not mean
    // that the word was missing.
    if (output || text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> UDict::DefinitionOfWord(const QString& word)
{
    std::vector<char> buffer(static_cast<size_t>(kEntryBufferSize));
    // A word beginning with a kanji must open the entry; other words may stand anywhere in it.
    const bool atStartOnly = !word.isEmpty() && isKanjiChar(word.at(0).unicode());
    std::optional<QString> definition;
    VisitEntriesOfWord(word, kEntryBufferSize, [&](URecordReader& records, int32_t offset) {
        std::optional<QString> entry = records.EntryStringAt(offset, buffer);
        if (!entry)
            return false;
        if (const qsizetype end = entry->indexOf(kDefinitionEnd); end >= 0)
            entry->truncate(end);
        // When no short translation comes back, the entry still goes through the general search
        // below.
        if (GetKind() == DictKind::Mjrd) {
            definition = mjrdShortTranslation(word, *entry);
            if (definition)
                return true;
        }
        // Only the first occurrence is tested, and it must end the entry or be followed by an
        // ASCII delimiter: "cat" is refused where the entry has "category". A refusal moves on to
        // the next entry.
        const qsizetype at = entry->indexOf(word, 0, Qt::CaseInsensitive);
        const qsizetype after = at + word.size();
        if (at < 0 || (atStartOnly && at != 0)
            || (after < entry->size() && !isAsciiDelimiterChar(entry->at(after).unicode())))
            return false;
        // The definition runs from the entry's first character in the target language to its end,
        // wherever the word itself stands. An entry with no such character gives no definition,
        // and the next one is tried.
        const auto inTarget = std::find_if(entry->cbegin(), entry->cend(),
            [this](QChar c) { return scriptClassOfChar(c.unicode()) == mTargetLanguage; });
        if (inTarget != entry->cend())
            definition = entry->mid(inTarget - entry->cbegin());
        return definition.has_value();
    });
    return definition;
}

std::optional<QString> UDict::EntryTextForWord(const QString& word, qsizetype* splitPosition)
{
    std::vector<char> buffer(static_cast<size_t>(kEntryBufferSize));
    std::optional<QString> entry;
    // The first entry only.
    VisitEntriesOfWord(word, kEntryBufferSize, [&](URecordReader& records, int32_t offset) {
        entry = records.EntryStringAt(offset, buffer);
        return true;
    });
    if (!entry)
        return std::nullopt;
    // Finds the last delimiter before the translation. If the target is English and the space is
    // classed as a delimiter, "кот cat; puss" gives a split position of 3 and is cut at the
    // semicolon to "кот cat". The position stays 0 when no delimiter comes first, and the caller's
    // variable is not written when the entry has no target-language character.
    qsizetype lastPunctuation = 0;
    for (qsizetype i = 0; i < entry->size(); ++i) {
        const int script = scriptClassOfChar(entry->at(i).unicode());
        if (script == kScriptDelimiter) {
            lastPunctuation = i;
        } else if (script == mTargetLanguage) {
            if (splitPosition)
                *splitPosition = lastPunctuation;
            // The search starts at the translation, so semicolons in the part before it do not cut
            // the entry.
            if (const qsizetype semicolon = entry->indexOf(u';', i); semicolon >= 0)
                entry->truncate(semicolon);
            break;
        }
    }
    return entry;
}

std::optional<QString> UDict::GetArticleText(const QString& word, int maximumCount)
{
    if (word.isEmpty())
        return std::nullopt;
    std::vector<int32_t> hits;
    int32_t matched = 0;
    if (FindWordHits(word, hits, &matched) == 0)
        return std::nullopt;
    UEntryFile file(*this, kEntryBufferSize);
    if (!file.IsOpen())
        return std::nullopt;
    URecordReader& records = file.Records();
    const bool mjrd = GetKind() == DictKind::Mjrd;
    const auto wordBytes = static_cast<int64_t>(word.toUtf8().size());
    std::vector<char> buffer(static_cast<size_t>(kEntryBufferSize));
    QString text;
    int kept = 0;
    for (const int32_t offset : hits) {
        // Only accepted entries count towards the maximum; hits skipped below do not use it up. A
        // maximum of zero or less gives null.
        if (kept >= maximumCount)
            break;
        if (offset < 0 || !records.SeekEntry(offset))
            continue;
        int64_t length = records.ReadEntryLine(buffer.data(), kEntryBufferSize);
        if (length < 0)
            continue;
        if (mjrd) {
            length = removeMjrdExamples(buffer.data(), length);
            if (length < wordBytes)
                continue;
        }
        std::optional<QString> entry
            = createCFStringFromBytes(buffer.data(), length, GetEncoding());
        if (!entry)
            continue;
        // The index matched less than the whole word, so the hit counts only if the entry really
        // contains the word, in either case.
        if (matched < word.size() && !entry->contains(word, Qt::CaseInsensitive))
            continue;
        // The index matched more than the word, so the character just past the word's length
        // decides. For a word of 2 units with 3 matched, a Japanese character at index 2 means a
        // longer word, and the entry is skipped.
        if (matched > word.size() && word.size() < entry->size()
            && isJapaneseChar(entry->at(word.size()).unicode()))
            continue;
        if (mjrd) {
            if (const qsizetype note = entry->indexOf(kMjrdSourceNote); note >= 0)
                entry->truncate(note);
        }
        // The separator goes only between entries, so the text does not end in a return as that of
        // EntriesOfWord does.
        if (kept++ > 0)
            text += u'\r';
        text += *entry;
    }
    if (kept == 0)
        return std::nullopt;
    return text;
}

std::optional<QString> UDict::LookupWithReading(const QString& word, const QString& reading)
{
    if (word.isEmpty() && reading.isEmpty())
        return std::nullopt;
    // The reading is used only when there is no word; it does not narrow the look-up of a word
    // that is given. At most one entry is returned.
    return GetArticleText(word.isEmpty() ? reading : word, 1);
}
