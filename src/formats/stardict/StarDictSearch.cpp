// The searches of a StarDict dictionary: every one narrows the index with the catalog, walks
// the records of the ranges and reads entries one at a time at their offsets.

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dict/ArticlePlainText.h"
#include "engine/index/DictIndex.h"
#include "engine/index/GramIndex.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/StyledText.h"
#include "formats/stardict/StarDict.h"
#include "formats/stardict/StarDictArticle.h"
#include "util/process/UserInput.h"
#include "util/text/UniChars.h"
#include "util/text/Utf8Search.h"

namespace {

constexpr int64_t kSearchArticleLimit = 90000;
constexpr int64_t kLinkArticleLimit = 32000;
constexpr int kMaxKeyBytes = 256;
// The most entry bytes a search holds before it writes them.
constexpr int64_t kBatchBytes = 1 << 20;

// A matched record whose entry is read later: its headword is kept, as the index bytes the
// record pointed into may be gone by then.
struct PendingEntry {
    std::string headword;
    uint32_t offset;
    uint32_t size;
    std::optional<std::string> html;

    IdxRecord record() const { return IdxRecord { headword.c_str(), offset, size }; }
};

// Contains and EndsWith look inside headwords; the other modes match from their start. The
// key is the query's UTF-8, made once for all the headwords of a search.
int headwordMatchClass(const char* headword, const char* key, SearchMode mode)
{
    int matchClass = kNoMatch;
    if (mode == SearchMode::Contains || mode == SearchMode::EndsWith)
        utf8FindIgnoringDelimiters(headword, key, true, nullptr, &matchClass);
    else
        matchClass = utf8PrefixIgnoringDelimiters(headword, key).matchClass;
    return matchClassAccepted(matchClass, mode) ? matchClass : 0;
}

bool stopsAfterWholeMatch(SearchMode mode)
{
    return mode == SearchMode::BeginsWith || static_cast<int16_t>(mode) > 3;
}

std::string keyOf(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() >= kMaxKeyBytes)
        bytes = text.left(kMaxKeyBytes / 4).toUtf8();
    return bytes.toStdString();
}

QString plainText(const std::string& html)
{
    std::string buffer = html;
    buffer.push_back('\0');
    const int64_t length = htmlToPlainText(buffer.data(), " ");
    return QString::fromUtf8(buffer.data(), static_cast<qsizetype>(length)).trimmed();
}

QString katakanaOf(const QString& text)
{
    std::u16string units = text.toStdU16String();
    hiraganaToKatakana(units.data());
    return QString::fromStdU16String(units);
}

} // namespace

void headwordCodes(const char* headword, std::vector<uint64_t>& codes)
{
    codes.clear();
    for (const char* p = headword; *p != '\0';) {
        int length = 1;
        const uint64_t code = utf8FoldedCharCode(p, &length);
        if (!isUTF8Delimiter(p))
            codes.push_back(code);
        p += length;
    }
}

bool StarDict::LoadHeadwordGrams()
{
    WholeIdx index(*this);
    return LoadHeadwordGrams(index);
}

bool StarDict::LoadHeadwordGrams(WholeIdx& wholeIdx)
{
    mHeadwordGrams.reset();
    // A compressed index is read whole by every search anyway.
    if (mIdxState != 0)
        return false;
    const std::string& indexPath = IdxPath();
    const std::string path = gramIndexPath(indexPath);
    const IndexedFileStamp stamp = IndexedFileStamp::of(indexPath);
    auto grams = std::make_unique<GramIndex>();
    // A missing, stale or cut file is made again; a garbled one is found out on first use.
    if (!grams->open(path, stamp)) {
        const std::string* index = wholeIdx.bytes();
        const std::optional<int32_t> records = wholeIdx.records();
        if (!index || !records)
            return false;
        GramIndexBuilder builder;
        // A record holds a headword, its NUL and 8 bytes of offset and size, and each
        // headword byte gives at most one code.
        const auto recordCount = static_cast<size_t>(*records);
        builder.reserve(recordCount, index->size() - std::min(index->size(), 9 * recordCount));
        std::vector<uint64_t> codes;
        IdxRecordWalker walker(index->data(), static_cast<int64_t>(index->size()));
        for (const char* at = walker.position(); const auto record = walker.next();
             at = walker.position()) {
            headwordCodes(record->headword, codes);
            builder.add(static_cast<uint32_t>(at - index->data()), codes);
        }
        if (!grams->build(builder, path, stamp))
            return false;
    }
    mHeadwordGrams = std::move(grams);
    mHeadwordGramsStamp = stamp;
    return true;
}

std::optional<std::string> StarDict::ReadSearchEntry(
    DZFile& data, const IdxRecord& record, std::optional<std::string_view> held)
{
    // An oversized record is passed over; an entry the data cannot give (the file cut or
    // damaged since it was opened) fails the search instead of showing as nothing found.
    if (record.size > kMaxEntrySize)
        return std::nullopt;
    auto text = held ? std::optional<std::string>(*held)
                     : readTextEntry(data, record.offset, record.size);
    if (!text)
        throw DictReadError(mDataPath.c_str());
    if (mCleansSpans) {
        removeMarkedSpans(*text, "<sup> (", "</sup>");
        removeMarkedSpans(*text, "<c c=\"brown\">", "</c>");
    }
    return text;
}

template <typename Visit>
void StarDict::WalkRanges(const std::vector<IdxRange>& ranges, Visit visit)
{
    CancelPoll cancelled;
    IdxReads reads;
    std::string bytes; // one buffer for every range
    for (size_t index = 0; index < ranges.size(); ++index) {
        // A range may be the whole index (megabytes read at once): not read once cancelled.
        if (cancelled())
            return;
        const IdxRange& range = ranges[index];
        if (!ReadIdxRange(range.start, range.end, bytes, &reads))
            continue;
        IdxRecordWalker walker(bytes.data(), static_cast<int64_t>(bytes.size()));
        while (const auto record = walker.next()) {
            if (cancelled())
                return;
            const WalkStep step = visit(*record, index);
            if (step == WalkStep::EndAll)
                return;
            if (step == WalkStep::EndRange)
                break;
        }
    }
}

template <typename Visit>
void StarDict::WalkPositions(const std::vector<uint32_t>& positions, Visit visit)
{
    // Candidates close together share a window; a record longer than one is read to the end.
    constexpr int64_t kWindow = 4096;
    std::string window;
    int64_t windowStart = -1;
    IdxReads reads;
    const auto recordAt = [&](uint32_t position) -> std::optional<IdxRecord> {
        const int64_t at = static_cast<int64_t>(position) - windowStart;
        if (windowStart < 0 || at < 0 || at >= static_cast<int64_t>(window.size()))
            return std::nullopt;
        IdxRecordWalker walker(window.data() + at, static_cast<int64_t>(window.size()) - at);
        return walker.next();
    };
    const auto readFrom = [&](uint32_t position, int64_t end) {
        if (!ReadIdxRange(position, end, window, &reads))
            window.clear();
        windowStart = position;
    };
    CancelPoll cancelled;
    for (const uint32_t position : positions) {
        if (cancelled())
            return;
        auto record = recordAt(position);
        if (!record) {
            readFrom(position, int64_t { position } + kWindow);
            record = recordAt(position);
        }
        if (!record) {
            readFrom(position, mIndexSize);
            record = recordAt(position);
        }
        if (record && visit(*record) == WalkStep::EndAll)
            return;
    }
}

std::optional<std::vector<uint32_t>> StarDict::HeadwordCandidates(const QString& query)
{
    if (!mHeadwordGrams || IndexedFileStamp::of(IdxPath()) != mHeadwordGramsStamp)
        return std::nullopt;
    std::vector<uint64_t> codes;
    headwordCodes(query.toUtf8().constData(), codes);
    return mHeadwordGrams->candidates(codes);
}

template <typename OnMatch>
bool StarDict::ScanMatches(const std::string& key, SearchMode mode, OnMatch onMatch)
{
    const QString query = QString::fromStdString(key);
    const QByteArray queryUtf8 = query.toUtf8();
    bool wholeSeen = false;
    bool wholeFound = false;
    size_t currentRange = 0;
    const auto visit = [&](const IdxRecord& record, size_t range) {
        if (range != currentRange) {
            currentRange = range;
            wholeSeen = false; // each range stops on its own
        }
        const int matchClass = headwordMatchClass(record.headword, queryUtf8.constData(), mode);
        if (matchClass <= 0) {
            return wholeSeen && stopsAfterWholeMatch(mode) ? WalkStep::EndRange : WalkStep::Next;
        }
        if (matchClass == kMatchWholeWord) {
            wholeFound = true;
            wholeSeen = true;
        }
        return onMatch(record) ? WalkStep::Next : WalkStep::EndAll;
    };
    // Inside headwords, the records that can hold the key's characters are the only ones
    // read; they are checked as every record would be, in index order, in the one range.
    if (mode == SearchMode::Contains || mode == SearchMode::EndsWith) {
        if (const auto candidates = HeadwordCandidates(query)) {
            WalkPositions(*candidates, [&](const IdxRecord& record) { return visit(record, 0); });
            return wholeFound;
        }
    }
    WalkRanges(RangesFor(key.c_str(), mode), visit);
    return wholeFound;
}

int32_t StarDict::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
    int16_t* fit, int64_t* total, const SearchSettings& settings, bool* wholeMatch)
{
    if (!query || !mValid)
        return 0;
    const std::string keyBytes(reinterpret_cast<const char*>(query + 1), query[0]);
    const QString key = QString::fromUtf8(keyBytes.data(), static_cast<qsizetype>(keyBytes.size()));
    if (key.isEmpty())
        return 0;
    const std::shared_ptr<DZFile> data = dataFile();
    if (!data)
        throw DictReadError(mDataPath.c_str());
    const bool promt
        = QString::fromUtf8(mName).contains(QLatin1String("promt"), Qt::CaseInsensitive);
    // The entry's HTML as the search shows it; nothing for an oversized one.
    const auto articleOf = [&](const PendingEntry& entry,
                               std::optional<std::string_view> held) -> std::optional<std::string> {
        auto text = ReadSearchEntry(*data, entry.record(), held);
        if (!text)
            return std::nullopt;
        dropRepeatedHeadword(*text, entry.headword);
        std::string html
            = formatStarDictArticle(*text, kSearchArticleLimit, mDataPath.c_str(), true);
        if (promt) {
            for (size_t at; (at = html.find(" ————————")) != std::string::npos;)
                html.replace(at, std::strlen(" ————————"), " • ");
        }
        if (static_cast<int64_t>(html.size()) < kSearchArticleLimit)
            html += "<br>";
        return html;
    };
    // The index order may jump about the data: the entries of a batch are read (and formatted,
    // so that a cancel is heard between any two) in the data's order, so that each compressed
    // chunk is inflated once for them all, and written in the index's order.
    std::vector<PendingEntry> batch;
    int64_t batchBytes = 0;
    CancelPoll cancelled;
    const auto writeBatch = [&] {
        std::vector<size_t> order(batch.size());
        std::iota(order.begin(), order.end(), size_t { 0 });
        std::stable_sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return batch[a].offset < batch[b].offset; });
        std::vector<DataRun::Span> spans;
        spans.reserve(order.size());
        for (const size_t index : order)
            spans.push_back({ batch[index].offset, batch[index].size });
        DataRun run;
        for (size_t at = 0; at < order.size(); ++at) {
            if (cancelled())
                break;
            PendingEntry& entry = batch[order[at]];
            entry.html = articleOf(entry, run.take(*data, spans, at));
        }
        for (const PendingEntry& entry : batch) {
            if (entry.html) {
                output.AddTextWithColor(entry.html->data(),
                    static_cast<int64_t>(entry.html->size()), kFontCodeHtml, 1, nullptr);
            }
        }
        batch.clear();
        batchBytes = 0;
    };
    int32_t count = 0;
    const bool whole = ScanMatches(keyBytes, settings.mode, [&](const IdxRecord& record) {
        // An oversized entry is passed over: it does not count.
        if (record.size > kMaxEntrySize)
            return true;
        batch.push_back(PendingEntry { record.headword, record.offset, record.size, std::nullopt });
        batchBytes += record.size;
        if (batchBytes >= kBatchBytes)
            writeBatch();
        return ++count < settings.maxEntries;
    });
    writeBatch();
    if (wholeMatch)
        *wholeMatch = whole;
    // The fit counts key bytes, as the ranking across dictionaries divides it by them.
    if (fit)
        *fit = query[0];
    if (total)
        *total = count;
    return count;
}

SearchResult StarDict::FindEntries(
    const QString& query, CProgressT*, int16_t* matched, const SearchSettings& settings)
{
    SearchResult result = SearchResult::emptyList();
    if (query.isEmpty() || !mValid)
        return result;
    int32_t hits = 0;
    uint32_t firstOffset = 0;
    const bool whole = ScanMatches(keyOf(query), settings.mode, [&](const IdxRecord& record) {
        if (hits++ == 0)
            firstOffset = record.offset;
        return true;
    });
    if (hits == 0)
        return result;
    const auto fitLength = static_cast<int16_t>(std::count_if(query.begin(), query.end(),
        [](QChar unit) { return !isUnicodeDelimiter(unit.unicode()); }));
    Result row;
    std::memset(&row, 0, sizeof row);
    row.dictID = GetStamp();
    row.offset = static_cast<int32_t>(firstOffset);
    row.fitLen = std::min<int16_t>(fitLength, 127);
    row.items = static_cast<int16_t>(std::min<int32_t>(hits, settings.maxEntries));
    row.root = true;
    result.rows->SetLevel(fitLength);
    result.rows->AddRow(row);
    result.fit = fitLength;
    result.wholeMatch = whole;
    if (matched)
        *matched = fitLength;
    return result;
}

bool StarDict::HasWord(const QString& word, const SearchSettings&)
{
    // A longer word would be cut to a key that other headwords may equal.
    if (word.isEmpty() || !mValid || word.toUtf8().size() >= kMaxKeyBytes)
        return false;
    // In the whole-text mode every match is a headword equal to the word: the first settles it.
    return ScanMatches(keyOf(word), SearchMode::WholeText, [](const IdxRecord&) { return false; });
}

std::optional<QString> StarDict::ArticleForLink(const QString& word)
{
    if (word.isEmpty() || !mValid || !EnsureCatalog())
        return std::nullopt;
    const std::string key = keyOf(word);
    const std::shared_ptr<DZFile> data = dataFile();
    if (!data)
        return std::nullopt;
    QString result;
    WalkRanges(
        findIdxRanges(mCatalog, key.c_str(), mIndexSize), [&](const IdxRecord& record, size_t) {
            int matchClass = 0;
            utf8RangeWithMatchClass(record.headword, word, &matchClass);
            if (matchClass != kMatchWholeWord)
                return WalkStep::Next;
            auto text = readTextEntry(*data, record.offset, record.size);
            if (!text)
                return WalkStep::Next;
            dropRepeatedHeadword(*text, record.headword);
            const QString html = QString::fromStdString(
                formatStarDictArticle(*text, kLinkArticleLimit, nullptr, true));
            if (html.left(word.size() + 8).contains(word, Qt::CaseInsensitive))
                result += word + u':';
            result += html + QLatin1String("<br>");
            return WalkStep::EndRange;
        });
    return result;
}

std::optional<QString> StarDict::GetArticleText(const QString& query, int)
{
    const auto html = ArticleForLink(query);
    if (!html || html->isEmpty())
        return std::nullopt;
    return plainText(html->toStdString());
}

std::optional<QString> StarDict::LookupWithReading(const QString& word, const QString& reading)
{
    if (word.isEmpty() || reading.isEmpty() || !mValid || !EnsureCatalog())
        return std::nullopt;
    const std::string key = keyOf(word);
    const std::shared_ptr<DZFile> data = dataFile();
    if (!data)
        return std::nullopt;
    std::optional<QString> line;
    WalkRanges(
        findIdxRanges(mCatalog, key.c_str(), mIndexSize), [&](const IdxRecord& record, size_t) {
            if (utf8CompareNoCase(record.headword, key.c_str()) != 0)
                return WalkStep::Next;
            auto text = readTextEntry(*data, record.offset, record.size);
            if (!text)
                return WalkStep::Next;
            dropRepeatedHeadword(*text, record.headword);
            const QString plain
                = plainText(formatStarDictArticle(*text, kLinkArticleLimit, nullptr, true));
            if (katakanaOf(plain).contains(katakanaOf(reading)))
                line = word + QStringLiteral(" [") + reading + QStringLiteral("]: ") + plain;
            else
                line = reading + QStringLiteral(": ") + plain;
            return WalkStep::EndRange;
        });
    return line;
}
