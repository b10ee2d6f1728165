// The full-entry search of a universal dictionary: the query looked up once more, every hit
// entry read, cleaned up as its kind asks and written into styled result text. A pass keeps its
// hits, its file and its matcher to itself.

#include "formats/udict/UDict.h"

#include "engine/dict/ArticlePlainText.h"
#include "engine/names/DictNames.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/EdictSenseFormat.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/udict/ArticleCleanups.h"
#include "formats/udict/DslMarkup.h"
#include "formats/udict/JmdictMarkup.h"
#include "formats/udict/MjrdMarkup.h"
#include "formats/udict/OxfordHtml.h"
#include "formats/udict/StyleCodes.h"
#include "formats/udict/UDictText.h"
#include "formats/udict/URecordReader.h"
#include "formats/udict/WordIndexKeys.h"
#include "japanese/EdictEntries.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"
#include "kanji/KanjidicFormat.h"
#include "util/process/CancelToken.h"
#include "util/process/LogFile.h"
#include "util/process/ParallelWork.h"
#include "util/process/Progress.h"
#include "util/process/UserInput.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QThreadPool>

namespace {

constexpr int64_t kWorkBufferSize = 32000;
constexpr int64_t kEntryCapacity = kWorkBufferSize - 1;
constexpr int64_t kNextLineBufferSize = 4096;
// Entries to write at least before they are read and matched ahead in pieces on other
// threads (a piece of a few hundred takes about a millisecond), at most so many pieces, each
// taken a block at a time and split no finer than kLeastEntrySplit a side.
constexpr size_t kEntriesWorthPreparing = 256;
constexpr size_t kEntriesPerPiece = 128;
constexpr int kMostEntryPieces = 4;
constexpr size_t kEntryBlock = 32;
constexpr size_t kLeastEntrySplit = 64;
constexpr int64_t kQueryBytesSize = 256;
// Entries of the first hits that get the reading of their example sentence.
constexpr int kExamplesWithReading = 10;
// Hits between two progress reports (and event polls).
constexpr int kHitsPerProgressStep = 10;
// An SDIC entry shorter than this joins its HTML lines with commas.
constexpr int64_t kShortSdicEntry = 256;
constexpr int kKanjidicRowStyle = 10;
constexpr int16_t kFontCodeWarodai = kFontCodeHtmlSecond;

constexpr const char* kLineBreakHtml = "<br>";
constexpr const char* kMjrdHideExamples = "<a href=\"mjrd\">   Hide examples</a><br>";
constexpr const char* kMjrdShowExamples = "<a href=\"mjrd\">   Show examples</a><br><br>";

// The read buffer of a search: its entries lie scattered over the file, so whole pages that
// hold the longest entry serve each of them without copying 32 KB per entry.
int64_t entryReadBufferSize(int64_t longestEntry)
{
    constexpr int64_t kPage = 4096;
    if (longestEntry <= 0)
        return kWorkBufferSize;
    return std::min((longestEntry / kPage + 1) * kPage, kWorkBufferSize);
}

// Ten ideographic spaces and the globe before the link that chooses the gloss languages.
const std::string& jmdictHeader()
{
    static const std::string header
        = QString(QStringLiteral("\u3000").repeated(10) + QStringLiteral("\U0001F30F ")
            + QStringLiteral("<a href=\"jmdict\">Select Languages</a><br>"))
              .toStdString();
    return header;
}

// How the glosses formatter writes its separator into an entry of the encoding.
GlossText glossTextOf(CFStringEncoding encoding)
{
    if (encoding == Encoding::UTF8)
        return GlossText::Utf8;
    if (encoding == Encoding::EUCJP)
        return GlossText::EucJp;
    return GlossText::ShiftJis;
}

} // namespace

// What one rendering pass works with and counts.
struct UDict::RenderPass {
    RenderPass(CStyleTextHandler& out, const SearchSettings& searchSettings, UMatcher& words,
        URecordReader& reader)
        : output(out)
        , settings(searchSettings)
        , matcher(words)
        , records(reader)
    {
    }

    CStyleTextHandler& output;
    const SearchSettings& settings;
    UMatcher& matcher;
    URecordReader& records;
    QString query; // as the user typed it
    char queryBytes[kQueryBytesSize] = {}; // lower-cased, in the dictionary's encoding
    std::string queryUtf8; // lower-cased
    int16_t searchMatched = 0;
    int32_t level = 0;
    // Entries counted apart from those the matcher writes with their matches.
    int32_t counted = 0;
    // The display settings, read once per pass.
    bool kanaSpelling = gKanaSpelling;
    bool showBLine = gShowBLine != 0;
    bool showMjrdExamples = gShowMJRDSamples != 0;
    std::vector<char> converted = std::vector<char>(static_cast<size_t>(kWorkBufferSize));
    // Clean-ups that the file name asks for, looked up once per pass rather than per entry.
    bool appendsKanaReading = false;
    bool marksPartOfSpeech = false;

    // The text (length < 0: up to its NUL) in style 1 with the font code.
    void AddHtml(const char* text, int64_t length, int16_t font = kFontCodeHtml)
    {
        if (length < 0)
            length = static_cast<int64_t>(std::strlen(text));
        output.AddTextWithColor(text, length, font, 1, nullptr);
    }
    // The pass's settings over another reader, for a piece of its entries read on another
    // thread: the display settings as the pass read them.
    RenderPass(const RenderPass& other, URecordReader& reader)
        : output(other.output)
        , settings(other.settings)
        , matcher(other.matcher)
        , records(reader)
        , searchMatched(other.searchMatched)
        , kanaSpelling(other.kanaSpelling)
        , showBLine(other.showBLine)
        , showMjrdExamples(other.showMjrdExamples)
        , appendsKanaReading(other.appendsKanaReading)
        , marksPartOfSpeech(other.marksPartOfSpeech)
    {
    }

    // The entry counts; its level is the search's.
    void CountWhole()
    {
        ++counted;
        level = searchMatched;
    }
};

// One entry read, cleaned up and matched ahead of its writing.
struct UDict::PreparedEntry {
    bool done = false; // reached before the search was cancelled
    bool read = false; // its record was read (the reader's cut flag then stands for it)
    bool cut = false;
    bool kept = false; // read whole and not filtered out: the match is written
    UMatcher::EntryMatch match;
};

int32_t UDict::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
    int16_t* fit, int64_t* total, const SearchSettings& settings, bool* wholeMatch)
{
    if (!query || query[0] == 0)
        return 0;
    const std::optional<QString> text = createCFStringFromBytes(
        reinterpret_cast<const char*>(query + 1), query[0], GetEncoding());
    if (!text)
        return 0;
    return SearchString(*text, output, progress, fit, total, settings, wholeMatch);
}

int32_t UDict::SearchString(const QString& query, CStyleTextHandler& output, CProgressT* progress,
    int16_t* matchedLength, int64_t* hitCount, const SearchSettings& settings, bool* wholeMatch)
{
    if (query.isEmpty())
        return 0;
    QString lowered = normaliseKey(query, kNormaliseLowerCase);
    if (lowered.isEmpty())
        lowered = query;
    const qsizetype units = std::min<qsizetype>(lowered.size(), kMaxQueryUnits);
    if (units == 0)
        return 0;

    char16_t queryUnits[kMaxQueryUnits + 1] = {};
    std::copy(lowered.utf16(), lowered.utf16() + units, queryUnits);
    QueryWords work;
    WordSearchState state = WordSearchState::startingWith(settings);
    auto searchMatched = static_cast<int16_t>(minimumFitLength(
        units, matchedLength ? std::optional<int64_t>(*matchedLength) : std::nullopt));
    std::vector<int32_t> offsets;
    FindQuery(queryUnits, units, work, progress, &searchMatched, offsets, state);
    if (wholeMatch)
        *wholeMatch = state.wholeWordFound;
    if (hitCount)
        *hitCount = static_cast<int64_t>(offsets.size());

    UEntryFile file(*this, entryReadBufferSize(mLongestEntry));
    if (!file.IsOpen())
        return 0;
    const size_t toRender
        = std::min(offsets.size(), static_cast<size_t>(std::max<int16_t>(settings.maxEntries, 0)));
    std::vector<char> buffer(static_cast<size_t>(kWorkBufferSize));
    char* entry = buffer.data();

    const float base = progress ? progress->GetValue() : 1;
    const double sizeKB = static_cast<double>(std::max<int64_t>(knownLength(), 0) / 1024);
    const double step = toRender > 0 ? sizeKB / static_cast<double>(toRender) / 2 : 0;

    UMatcher matcher(*this, work.wholeQuery ? &work.joined : work.words,
        work.wholeQuery ? 1 : work.wordCount, output);
    const bool japanese
        = mSourceLanguage == DictLanguage::Japanese || mTargetLanguage == DictLanguage::Japanese;
    matcher.SetNormalization(
        japanese ? UMatcher::kMatchLowerCaseAndKana : UMatcher::kMatchLowerCase);

    RenderPass pass(output, settings, matcher, file.Records());
    pass.query = query;
    pass.queryUtf8 = lowered.toStdString();
    int64_t byteCount = 0;
    cfStringToBytes(lowered, pass.queryBytes, kQueryBytesSize - 1, GetEncoding(), &byteCount);
    pass.queryBytes[std::clamp<int64_t>(byteCount, 0, kQueryBytesSize - 1)] = '\0';
    pass.searchMatched = searchMatched;
    pass.appendsKanaReading
        = NameContains("ygej") || mFileName.find("medical_e") != std::string::npos;
    pass.marksPartOfSpeech = NameContains("glosbe");

    const DictKindCode kind = GetKind();
    if (!offsets.empty() && kind == DictKind::Mjrd)
        pass.AddHtml(pass.showMjrdExamples ? kMjrdHideExamples : kMjrdShowExamples, -1);
    else if (!offsets.empty() && kind == DictKind::JMdict)
        pass.AddHtml(jmdictHeader().c_str(), static_cast<int64_t>(jmdictHeader().size()));
    const bool edictNamed = NameContains("valmon") || NameContains("edict-");

    const auto reportProgress = [&](size_t i) {
        if (progress && i % kHitsPerProgressStep == 0)
            progress->Update(0, static_cast<float>(base + step * static_cast<double>(i)));
    };
    const auto skipsOffset = [](int32_t offset, size_t i) {
        if (offset < 0)
            logPrintf("UDict: offsetArray < 0 off =%ld i=%d ", static_cast<long>(offset),
                static_cast<int>(i));
        return offset < 0;
    };
    const std::optional<int> matcherLanguage = edictNamed ? std::nullopt : MatcherOnlyLanguage();
    if (matcherLanguage && toRender >= kEntriesWorthPreparing) {
        // Read and matched ahead on several threads, written here in their order.
        std::vector<PreparedEntry> prepared = PrepareEntries(pass, offsets, toRender);
        bool lastCut = false;
        for (size_t i = 0; i < toRender; ++i) {
            if (checkUserCancel() || lastCut)
                break;
            if (skipsOffset(offsets[i], i))
                continue;
            PreparedEntry& entryAt = prepared[i];
            if (!entryAt.done)
                break;
            if (entryAt.read)
                lastCut = entryAt.cut;
            if (!entryAt.kept)
                continue;
            pass.matcher.WriteEntry(std::move(entryAt.match), kFontCodeUTF16, *matcherLanguage);
            pass.level = pass.matcher.MinimumTotal();
            reportProgress(i);
            if (output.HasOverflowed())
                break;
        }
    } else {
        for (size_t i = 0; i < toRender; ++i) {
            if (checkUserCancel() || pass.records.EntryWasCut())
                break;
            const int32_t offset = offsets[i];
            if (skipsOffset(offset, i))
                continue;
            if (!pass.records.SeekEntry(offset))
                continue;
            int64_t length = pass.records.ReadEntry(entry, kEntryCapacity, mRecordSeparator);
            if (length < 0)
                continue;
            entry[length] = '\0';
            if (edictNamed) {
                output.AddAttributedRecord(formattedTranslation(
                    QString::fromUtf8(entry, static_cast<qsizetype>(length)), pass.query));
                pass.CountWhole();
                continue;
            }
            if (length > 0 && entry[length - 1] == '\t')
                entry[--length] = '\0';
            if (!CleanUpEntry(pass, static_cast<int>(i), entry, length))
                continue;
            entry[length] = '\0';
            RenderEntry(pass, entry, length);
            reportProgress(i);
            if (output.HasOverflowed())
                break;
        }
    }
    if (kind == DictKind::Sdic)
        pass.AddHtml(kLineBreakHtml, -1);
    if (progress)
        progress->Update(0, static_cast<float>(base + sizeKB));
    if (matchedLength)
        *matchedLength = static_cast<int16_t>(std::max<int32_t>(pass.level, pass.searchMatched));
    return pass.counted + matcher.MatchedEntries();
}

std::optional<int> UDict::MatcherOnlyLanguage() const
{
    // The kinds that RenderEntry writes through the matcher alone, and their language.
    switch (GetKind()) {
    case DictKind::Eiji:
    case DictKind::Waei:
        return mSourceLanguage;
    case DictKind::Sdic:
        return -1;
    case DictKind::Amer:
    case DictKind::Bjrd:
    case DictKind::Dsl8:
    case DictKind::Examples:
    case DictKind::JMdict:
    case DictKind::Kanjd212:
    case DictKind::Mjrd:
    case DictKind::Multi:
    case DictKind::Waro:
    case DictKind::Xdxf:
        return std::nullopt;
    default:
        return mMarkup || mHtmlText ? std::nullopt : std::optional<int>(mSourceLanguage);
    }
}

std::vector<UDict::PreparedEntry> UDict::PrepareEntries(
    const RenderPass& pass, const std::vector<int32_t>& offsets, size_t count)
{
    std::vector<PreparedEntry> prepared(count);
    const int pieces = std::clamp(std::min(static_cast<int>(count / kEntriesPerPiece),
                                      QThreadPool::globalInstance()->maxThreadCount()),
        1, kMostEntryPieces);
    SplitRanges ranges(count, pieces, kLeastEntrySplit);
    const CancelToken token = currentJobToken();
    runClaimed(pieces, pieces - 1, [&](int piece, int) {
        const CancelScope scope(token);
        // A reader and buffers of the piece's own.
        UEntryFile file(*this, entryReadBufferSize(mLongestEntry));
        RenderPass own(pass, file.Records());
        std::vector<char> buffer(static_cast<size_t>(kWorkBufferSize));
        char* const entry = buffer.data();
        for (int range = piece; range >= 0 && !token.isCancelled(); range = ranges.split()) {
            for (auto [from, to] = ranges.take(range, kEntryBlock); from < to;
                 std::tie(from, to) = ranges.take(range, kEntryBlock)) {
                for (size_t i = from; i < to && !token.isCancelled(); ++i) {
                    PreparedEntry& at = prepared[i];
                    at.done = true;
                    if (!file.IsOpen() || offsets[i] < 0 || !own.records.SeekEntry(offsets[i]))
                        continue;
                    int64_t length = own.records.ReadEntry(entry, kEntryCapacity, mRecordSeparator);
                    at.read = true;
                    at.cut = own.records.EntryWasCut();
                    if (length < 0)
                        continue;
                    entry[length] = '\0';
                    if (length > 0 && entry[length - 1] == '\t')
                        entry[--length] = '\0';
                    if (!CleanUpEntry(own, static_cast<int>(i), entry, length))
                        continue;
                    entry[length] = '\0';
                    at.kept = true;
                    at.match = pass.matcher.MatchPlainEntry(entry, length);
                }
            }
        }
    });
    return prepared;
}

bool UDict::CleanUpEntry(RenderPass& pass, int hit, char* entry, int64_t& length)
{
    if (GetKind() == DictKind::Examples) {
        length = lengthWithoutEntryId(entry, length);
        entry[length] = '\0';
        if (hit < kExamplesWithReading && pass.kanaSpelling)
            length = insertExampleReading(entry, kWorkBufferSize, GetEncoding());
        if (pass.showBLine) {
            // The line after an example holds its words.
            std::vector<char> next(static_cast<size_t>(kNextLineBufferSize));
            const int64_t nextLength
                = pass.records.ReadEntry(next.data(), kNextLineBufferSize - 1, mRecordSeparator);
            if (nextLength > 0 && length + 1 + nextLength < kWorkBufferSize) {
                entry[length++] = '\r';
                std::memcpy(entry + length, next.data(), static_cast<size_t>(nextLength));
                length += nextLength;
                entry[length] = '\0';
            }
        }
    }
    if (mEdictLayout) {
        const bool common = hasCommonWordMark(entry, length);
        int partOfSpeech = 0;
        char* converted = pass.converted.data();
        const int64_t formatted = formatEdictGlosses(entry, length, converted, kEntryCapacity,
            !(pass.settings.format.speechPart > 2), &partOfSpeech, glossTextOf(EntryEncoding()));
        converted[std::clamp<int64_t>(formatted, 0, kEntryCapacity)] = '\0';
        if (!matchesPartOfSpeech(pass.settings.format.wordShown, converted,
                static_cast<uint16_t>(partOfSpeech), common))
            return false;
        length = std::clamp<int64_t>(formatted, 0, kEntryCapacity);
        std::memcpy(entry, converted, static_cast<size_t>(length) + 1);
    }
    if (mSdicLayout)
        length = htmlToPlainText(entry, length < kShortSdicEntry ? ", " : nullptr);
    if (pass.appendsKanaReading)
        length = appendKanaReading(entry, length, EntryEncoding(), kWorkBufferSize);
    if (pass.marksPartOfSpeech)
        length = markPartOfSpeech(entry, kWorkBufferSize);
    else
        length = tabsToSpaces(entry, length);
    return true;
}

void UDict::RenderEntry(RenderPass& pass, char* entry, int64_t length)
{
    char* converted = pass.converted.data();
    const auto matcher = [&](int language) {
        const int result = pass.matcher.AppendMatchedEntry(entry, length, kFontCodeUTF16, language);
        pass.level = pass.matcher.MinimumTotal();
        return result;
    };
    switch (GetKind()) {
    case DictKind::Amer:
        pass.AddHtml(entry, length, kFontCodeHtmlOwnBase);
        pass.CountWhole();
        return;
    case DictKind::Bjrd:
    case DictKind::Dsl8:
        pass.AddHtml(
            converted, dslToHtml(entry, length, converted, kWorkBufferSize, pass.queryBytes));
        pass.CountWhole();
        return;
    case DictKind::Eiji:
    case DictKind::Waei:
        matcher(mSourceLanguage);
        return;
    case DictKind::Examples:
        if (matcher(mSourceLanguage) == UMatcher::kWrittenWithoutMatch)
            pass.CountWhole();
        return;
    case DictKind::JMdict:
        pass.AddHtml(converted,
            convertJMDIC(entry, length, converted, kEntryCapacity, pass.queryUtf8.c_str()));
        pass.CountWhole();
        return;
    case DictKind::Kanjd212: {
        char values[kKanjiColumnRowSize] = {};
        char labels[kKanjiColumnRowSize] = {};
        formatKanjidicColumns(entry, length, values, labels);
        const int64_t readings = formatKanjidicReadings(entry, length, converted, kEntryCapacity);
        length = readings;
        entry = converted;
        if (matcher(-1) != UMatcher::kNotWritten) {
            const std::string rows = std::string(labels) + '\r' + values + "\r\r";
            pass.output.AddRecord(
                rows.c_str(), static_cast<int64_t>(rows.size()), kKanjidicRowStyle);
        }
        return;
    }
    case DictKind::Mjrd: {
        // An entry whose only match lies in the hidden examples is left out.
        const int64_t written = expandMjrdCodes(
            entry, length, converted, kWorkBufferSize, pass.queryBytes, pass.showMjrdExamples);
        if (written > 0) {
            pass.AddHtml(converted, written);
            pass.CountWhole();
        }
        return;
    }
    case DictKind::Multi: {
        int64_t written = styleCodesToHtml(entry, length, converted, kWorkBufferSize, false);
        if (written + 4 < kWorkBufferSize) {
            std::memcpy(converted + written, kLineBreakHtml, 5);
            written += 4;
        }
        pass.output.AddHighlighted(converted, pass.queryBytes);
        ++pass.counted;
        pass.level = pass.matcher.MinimumTotal();
        return;
    }
    case DictKind::Sdic:
        matcher(-1);
        return;
    case DictKind::Waro:
        pass.AddHtml(
            converted, waroToHtml(entry, length, converted, kWorkBufferSize), kFontCodeWarodai);
        pass.CountWhole();
        return;
    case DictKind::Xdxf:
        matcher(mSourceLanguage);
        // The pass's record text keeps its headword from now on when it matched on less than
        // the search did; no further entry is written for it.
        if (pass.matcher.ExtractsHeadword() && pass.matcher.MinimumTotal() < pass.searchMatched)
            pass.matcher.KeepHeadwords();
        return;
    default:
        break;
    }
    if (mMarkup) {
        RenderXmlArticle(pass, entry, length);
    } else if (mHtmlText) {
        pass.output.AddHighlighted(entry, pass.queryBytes);
        pass.CountWhole();
    } else {
        matcher(mSourceLanguage);
    }
}

void UDict::RenderXmlArticle(RenderPass& pass, const char* entry, int64_t length)
{
    const bool utf8 = GetEncoding() == Encoding::UTF8;
    TiXmlDocument document;
    document.Parse(std::string(entry, static_cast<size_t>(length)).c_str(), nullptr,
        utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    // Every top-level node: an article of several elements keeps all of them.
    std::string html;
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
        renderOxfordHtml(*node, html);
    const auto htmlLength = static_cast<int64_t>(html.size());
    if (utf8)
        pass.AddHtml(html.c_str(), htmlLength);
    else
        pass.output.AddEncodedText(html.c_str(), htmlLength, GetEncoding(), 1);
    pass.AddHtml(kLineBreakHtml, -1);
    pass.CountWhole();
}
