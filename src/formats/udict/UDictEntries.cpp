// Reading entries of a universal dictionary: the record readers of the kinds, the entry at an
// offset, and the entries of a word looked up in the word index.

#include "formats/udict/UDict.h"

#include "engine/dict/ArticlePlainText.h"
#include "engine/names/DictNames.h"
#include "formats/udict/ArticleCleanups.h"
#include "formats/udict/DslMarkup.h"
#include "formats/udict/MjrdTranslation.h"
#include "formats/udict/RecordMarkup.h"
#include "formats/udict/WordIndexKeys.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/files/FileOpener.h"
#include "util/process/LogFile.h"
#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr int64_t kEntryBufferSize = 4096;
constexpr int64_t kArticleBufferSize = 32000;
constexpr int64_t kFirstDigitsBytes = 63;
// Tags of HTML text records that are dropped while reading.
constexpr std::string_view kClearBreakTag = "<br clear=\"all\">";
constexpr std::string_view kRuleTag = "<hr>";
constexpr std::string_view kAlignedRuleTag = "<hr align";
constexpr const char* kTufCaseNote = "[+対格]";
// Bounds of the examples in an MJRD entry.
constexpr char kMjrdExampleStart = '\x05';
constexpr char kMjrdExampleEnd = '\x06';
const QString kMjrdSourceNote = QStringLiteral("• В БЯРС");
const QString kDefinitionEnd = QStringLiteral("  =");

bool isShiftJISLead(int byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isDigitByte(char c)
{
    return isASCIIDigitChar(static_cast<uint8_t>(c));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

void logNegativeOffset(int32_t offset, size_t index)
{
    logPrintf("UDict: offsetArray < 0 off =%ld i=%d ", static_cast<long>(offset),
        static_cast<int>(index));
}

// MJRD entries without their examples (the bytes from 0x05 to 0x06).
int64_t removeMjrdExamples(char* entry, int64_t length)
{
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

// --- Record readers ---

int64_t UDict::ReadEntryLine(char* text, int64_t size)
{
    if (!text || size < 2)
        return -1;
    for (;;) {
        const int64_t length = mRecordSeparator[0] != '\0'
            ? ReadToString(text, size, mRecordSeparator)
            : ReadLine(text, size);
        if (length != 0)
            return length;
    }
}

int64_t UDict::ReadTextRecord(char* text, int64_t size)
{
    const int64_t length = ReadEntryLine(text, size);
    if (length < 1 || !mHtmlText)
        return length;
    return htmlToPlainText(text, "\t");
}

int64_t UDict::ReadEijiroLine(char* text, int64_t size)
{
    if (!text || size < 3)
        return -1;
    for (;;) {
        setLineStart(position());
        int64_t stored = 0;
        const auto store = [&](int byte) {
            if (stored < size - 2)
                text[stored++] = static_cast<char>(byte);
        };
        int lead = -1; // the first byte of a double-byte character, waiting for its second
        bool firstCharacter = true;
        int byte;
        while ((byte = GetChar()) >= 0 && byte != '\r' && byte != '\n' && byte != '\0') {
            if (lead < 0 && isShiftJISLead(byte)) {
                lead = byte;
                continue;
            }
            if (lead < 0) {
                store(byte);
            } else if (lead == 0x81 && byte == 0xA1 && firstCharacter) {
                // The black square that starts a line.
            } else if (lead == 0x81 && byte == 0x9C) {
                store(',');
                store(' ');
            } else {
                store(lead);
                store(byte);
            }
            lead = -1;
            firstCharacter = false;
        }
        if (lead >= 0)
            store(lead);
        text[stored] = '\0';
        if (stored > 0)
            return stored;
        if (byte < 0)
            return -1;
    }
}

int64_t UDict::ReadTufLine(char* text, int64_t size)
{
    int64_t length = ReadEntryLine(text, size);
    if (length < 1)
        return length;
    length = cutFirstBracketGroup(text, length);
    char note[32] = {};
    int64_t noteLength = 0;
    cfStringToBytes(
        QString::fromUtf8(kTufCaseNote), note, sizeof note - 1, GetEncoding(), &noteLength);
    note[std::clamp<int64_t>(noteLength, 0, sizeof note - 1)] = '\0';
    return removeFirstOccurrence(text, length, note);
}

int64_t UDict::ReadBarSeparatedLine(char* text, int64_t size)
{
    const int64_t length = ReadEntryLine(text, size);
    int bars = 0;
    for (int64_t i = 0; i < length; ++i) {
        if (text[i] != '|')
            continue;
        // The second bar may hold a sense number: "a|b|1c" reads "a b1:c".
        if (++bars == 2 && i + 1 < length && isDigitByte(text[i + 1])) {
            text[i] = text[i + 1];
            text[i + 1] = ':';
        } else {
            text[i] = ' ';
        }
    }
    return length;
}

int64_t UDict::ReadMarkupRecord(char* text, int64_t size, const char* endMark)
{
    mEntryCut = false;
    setLineStart(position());
    const int64_t usable = size - 1;
    const int entityMode = EntityMode::kSkipAngleBrackets
        | (mSlovnLayout ? EntityMode::kDropQuotes : 0)
        | (mMagusLayout ? EntityMode::kGreaterAfterDigit : 0);
    const std::string_view mark = endMark ? endMark : "";
    int64_t length = 0;
    int64_t lastCut = 0;
    int64_t tagStart = -1;
    size_t matched = 0;
    bool readAny = false;
    int byte;
    while ((byte = GetChar()) >= 0) {
        readAny = true;
        const char c = static_cast<char>(byte);
        if (mark.empty() && (c == '\0' || c == '\n' || c == '\r'))
            break;
        if (mSdicLayout && c == '_' && length >= 2 && text[length - 1] == '_'
            && text[length - 2] == '_') {
            text[length - 2] = ':';
            text[length - 1] = ' ';
        } else {
            // Numbers near the start stand apart from the word before them.
            if (isDigitByte(c) && length < kFirstDigitsBytes
                && (length == 0 || !isDigitByte(text[length - 1])) && length + 2 < usable)
                text[length++] = ' ';
            text[length++] = c;
            if (c == '<')
                tagStart = length - 1;
            else if (c == ' ')
                lastCut = length;
        }
        if (!mark.empty()) {
            matched = c == mark[matched] ? matched + 1 : (c == mark[0] ? 1 : 0);
            if (matched == mark.size()) {
                const std::string_view stored(text, static_cast<size_t>(length));
                if (stored.size() >= mark.size()
                    && stored.substr(stored.size() - mark.size()) == mark)
                    length -= static_cast<int64_t>(mark.size());
                break;
            }
        }
        if (!mHtmlText && c == ';') {
            length = decodeTrailingEntity(text, length, entityMode);
        } else if (mHtmlText && c == '>' && tagStart >= 0) {
            const std::string_view tag(text + tagStart, static_cast<size_t>(length - tagStart));
            if (tag == kClearBreakTag || startsWith(tag, kRuleTag)
                || startsWith(tag, kAlignedRuleTag))
                length = tagStart;
            tagStart = -1;
        }
        if (length >= usable) {
            // Cut at the last blank; the rendering stops after this entry.
            if (lastCut > 0 && lastCut < length)
                length = lastCut;
            mEntryCut = true;
            break;
        }
    }
    if (!readAny)
        return -1;
    text[length] = '\0';
    return length;
}

int64_t UDict::ReadEntry(char* text, int64_t size, const char* endMark)
{
    if (!text || size < 3)
        return -1;
    if (GetEncoding() == Encoding::Unicode)
        return ReadWideLine(text, size);
    if (NameStartsWith("tuf"))
        return ReadTufLine(text, size);
    if (mKeySeparator[0] == '|')
        return ReadBarSeparatedLine(text, size);
    if (mHtmlText && endMark && std::strcmp(endMark, kHtmlRecordTag) == 0)
        return ReadTextRecord(text, size);
    if (const char* shown = GetSeparator(); shown && shown[0] == ']')
        return ReadBracketEntryLine(text, size);
    if (mEijiroText)
        return ReadEijiroLine(text, size);
    if (!mHtmlText && !mMarkup)
        return ReadEntryLine(text, size);
    return ReadMarkupRecord(text, size, endMark);
}

int64_t UDict::ReadNextEntry(char* text, int64_t size)
{
    return ReadEntry(text, size, mRecordSeparator);
}

bool UDict::SeekEntry(int64_t offset)
{
    if (offset < 0)
        return false;
    // Reading the byte before the entry keeps the read buffer when it holds the entry.
    if (offset > 0)
        return GetCharAt(offset - 1) >= 0;
    return Seek(0) == 0;
}

// --- Entries by offset ---

int64_t UDict::ReadTextAt(int64_t offset, char* text, int64_t size)
{
    if (!text || size < 3)
        return -1;
    text[0] = '\0';
    CFileOpener opener(*this);
    if (opener.Open(size) < 0 || !SeekEntry(offset))
        return -1;
    int64_t length = ReadEntry(text, size - 1, mRecordSeparator);
    if (length < 0)
        return -1;
    text[length] = '\0';
    const DictKindCode kind = GetKind();
    if (kind == DictKind::Bjrd || kind == DictKind::Dsl8) {
        // The HTML is written into the caller's buffer: no more than it holds.
        const std::string copy(text, static_cast<size_t>(std::min(length, kArticleBufferSize - 1)));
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

std::optional<QString> UDict::EntryStringAt(int64_t offset, std::vector<char>& buffer)
{
    if (!SeekEntry(offset))
        return std::nullopt;
    const auto size = static_cast<int64_t>(buffer.size());
    const int64_t length = ReadEntry(buffer.data(), size - 1, mRecordSeparator);
    if (length < 0)
        return std::nullopt;
    return createCFStringFromBytes(buffer.data(), length, GetEncoding());
}

// --- Entries of a word ---

UDict::WordLookup UDict::FindWordOffsets(
    const QString& word, std::vector<int32_t>& offsets, const SearchSettings& settings)
{
    offsets.clear();
    QString lowered = normaliseKey(word, kNormaliseLowerCase);
    if (lowered.isEmpty())
        lowered = word;
    WordLookup lookup;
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
    const SearchRun run(*this);
    if (!run)
        return 0;
    const WordLookup lookup = FindWordOffsets(word, hits, settings);
    if (matchedLength)
        *matchedLength = static_cast<int32_t>(lookup.matched);
    return static_cast<int64_t>(hits.size());
}

bool UDict::VisitEntriesOfWord(
    const QString& word, int64_t bufferSize, const std::function<bool(int32_t)>& visit)
{
    const SearchRun run(*this);
    if (!run)
        return false;
    const WordLookup lookup = FindWordOffsets(word, mOffsets, currentSearchSettings());
    if (mOffsets.empty() || !lookup.wholeWord())
        return false;
    CFileOpener opener(*this);
    if (opener.Open(bufferSize) < 0)
        return false;
    for (size_t i = 0; i < mOffsets.size(); ++i) {
        if (mOffsets[i] < 0)
            logNegativeOffset(mOffsets[i], i);
        else if (visit(mOffsets[i]))
            break;
    }
    return true;
}

std::optional<QString> UDict::EntriesOfWord(const QString& word, CZFile* output)
{
    std::vector<char> entry(static_cast<size_t>(kArticleBufferSize));
    QString text;
    VisitEntriesOfWord(word, kArticleBufferSize, [&](int32_t offset) {
        const int64_t length
            = SeekEntry(offset) ? ReadEntryLine(entry.data(), kArticleBufferSize) : -1;
        if (length < 1)
            return false;
        if (output) {
            output->WriteString(entry.data(), length);
            output->WriteString("\r", 1);
        } else if (const auto line = createCFStringFromBytes(entry.data(), length, GetEncoding());
                   line && !line->isEmpty()) {
            text += *line + u'\r';
        }
        return false;
    });
    if (output || text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> UDict::DefinitionOfWord(const QString& word)
{
    std::vector<char> buffer(static_cast<size_t>(kEntryBufferSize));
    const bool atStartOnly = !word.isEmpty() && isKanjiChar(word.at(0).unicode());
    std::optional<QString> definition;
    VisitEntriesOfWord(word, kEntryBufferSize, [&](int32_t offset) {
        std::optional<QString> entry = EntryStringAt(offset, buffer);
        if (!entry)
            return false;
        if (const qsizetype end = entry->indexOf(kDefinitionEnd); end >= 0)
            entry->truncate(end);
        if (GetKind() == DictKind::Mjrd) {
            definition = mjrdShortTranslation(word, *entry);
            if (definition)
                return true;
        }
        const qsizetype at = entry->indexOf(word, 0, Qt::CaseInsensitive);
        const qsizetype after = at + word.size();
        if (at < 0 || (atStartOnly && at != 0)
            || (after < entry->size() && !isAsciiDelimiterChar(entry->at(after).unicode())))
            return false;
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
    VisitEntriesOfWord(word, kEntryBufferSize, [&](int32_t offset) {
        entry = EntryStringAt(offset, buffer);
        return true;
    });
    if (!entry)
        return std::nullopt;
    qsizetype lastPunctuation = 0;
    for (qsizetype i = 0; i < entry->size(); ++i) {
        const int script = scriptClassOfChar(entry->at(i).unicode());
        if (script == kScriptDelimiter) {
            lastPunctuation = i;
        } else if (script == mTargetLanguage) {
            if (splitPosition)
                *splitPosition = lastPunctuation;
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
    CFileOpener opener(*this);
    if (opener.Open(kEntryBufferSize) < 0)
        return std::nullopt;
    const bool mjrd = GetKind() == DictKind::Mjrd;
    const auto wordBytes = static_cast<int64_t>(word.toUtf8().size());
    std::vector<char> buffer(static_cast<size_t>(kEntryBufferSize));
    QString text;
    int kept = 0;
    for (const int32_t offset : hits) {
        if (kept >= maximumCount)
            break;
        if (offset < 0 || !SeekEntry(offset))
            continue;
        int64_t length = ReadEntryLine(buffer.data(), kEntryBufferSize);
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
        if (matched < word.size() && !entry->contains(word, Qt::CaseInsensitive))
            continue;
        if (matched > word.size() && word.size() < entry->size()
            && isJapaneseChar(entry->at(word.size()).unicode()))
            continue;
        if (mjrd) {
            if (const qsizetype note = entry->indexOf(kMjrdSourceNote); note >= 0)
                entry->truncate(note);
        }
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
    return GetArticleText(word.isEmpty() ? reading : word, 1);
}
