// The search side of the word index: loading and checking it, the read window over its
// records, and the lookups of a query, its words and one word.

#include "formats/udict/UDict.h"

#include "engine/dict/Results.h"
#include "engine/index/DictIndex.h"
#include "engine/index/GramIndex.h"
#include "engine/index/MatchMode.h"
#include "engine/prefs/EngineGlobals.h"
#include "formats/udict/EucKeyMatch.h"
#include "formats/udict/UDictLogging.h"
#include "formats/udict/WordIndexKeys.h"
#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"
#include "util/containers/Int32Set.h"
#include "util/files/FilePaths.h"
#include "util/process/CancelToken.h"
#include "util/process/ParallelWork.h"
#include "util/process/Progress.h"
#include "util/process/UserInput.h"
#include "util/text/CStrings.h"
#include "util/text/MatchRating.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QThreadPool>

namespace {

// Records between two progress reports (and event polls) of a scan.
constexpr int64_t kRecordsPerPoll = 100;
// A key shorter than this never names an entry for a single-word lookup.
constexpr int64_t kMinimumLookupMatch = 2;
constexpr int16_t kDefaultMinimumMatch = 2;
constexpr char16_t kLastLatinExtendedUnit = 0x127;
// Edit distance below which a fuzzy match counts.
constexpr int32_t kFuzzyDistanceLimit = 3;
constexpr int kCatalogByKeys = 0;
constexpr int kCatalogByScript = 1;
// Keys a scan reads at least before a one-character word is looked for in their bytes
// (learning the characters costs about as much as decoding 20,000 keys).
constexpr int64_t kKeysWorthWalking = 20000;
// About the average record of a names dictionary: the keys of a range of records.
constexpr int64_t kTypicalRecordBytes = 20;
// Candidates of the pair index scanned on one thread at least before the scan is cut into
// pieces on other threads (a piece reads about a millisecond's worth), at most so many pieces,
// each taken a block at a time and split no finer than kLeastCandidateSplit a side.
constexpr size_t kCandidatesPerPiece = 16384;
constexpr int kMostScanPieces = 4;
constexpr size_t kCandidateBlock = 1024;
constexpr size_t kLeastCandidateSplit = 4096;

bool isJapaneseLanguage(int16_t language)
{
    return language == DictLanguage::Japanese;
}

// A one-kana word brings up to kMaxWordHits hits: the sets have no node per hit.
Int32Set setOf(const std::vector<int32_t>& values, size_t room)
{
    Int32Set set;
    set.Reserve(static_cast<int64_t>(room));
    for (const int32_t value : values)
        set.Insert(value);
    return set;
}

// Appends the hits that the list does not hold yet, in order.
void appendNewHits(std::vector<int32_t>& list, const std::vector<int32_t>& hits)
{
    Int32Set held = setOf(list, list.size() + hits.size());
    for (const int32_t hit : hits) {
        if (held.Insert(hit))
            list.push_back(hit);
    }
}

// The hits that the list holds too, in the order of hits.
std::vector<int32_t> commonHits(const std::vector<int32_t>& list, const std::vector<int32_t>& hits)
{
    const Int32Set held = setOf(list, list.size());
    std::vector<int32_t> common;
    for (const int32_t hit : hits) {
        if (held.Contains(hit))
            common.push_back(hit);
    }
    return common;
}

// The word in the dictionary's encoding, NUL-terminated in 256 bytes; its length.
int64_t encodeWord(const char16_t* word, CFStringEncoding encoding, char* encoded)
{
    int64_t read = 0;
    const int64_t bytes
        = uniCharsToText(word, uniStrLen(word), encoded, kWordSlotUnits - 1, encoding, &read);
    const int64_t length = std::clamp<int64_t>(bytes, 0, kWordSlotUnits - 1);
    encoded[length] = '\0';
    return length;
}

} // namespace

WordSearchState WordSearchState::startingWith(const SearchSettings& settings)
{
    return { settings.mode, false, settings.nearKeys };
}

int UDict::MakeIndex(CProgressT* progress)
{
    bool ready = LoadIndex();
    if (!ready && progress) {
        BuildIndex(progress);
        ready = LoadIndex();
    }
    if (ready)
        LoadKeyGrams();
    SetIndexed(ready);
    return ready ? 1 : 0;
}

bool UDict::LoadKeyGrams()
{
    const std::string indexPath = IndexPath();
    const std::string path = gramIndexPath(indexPath);
    const IndexedFileStamp stamp = IndexedFileStamp::of(indexPath);
    auto grams = std::make_unique<GramIndex>();
    // A missing, stale or cut file is made again; a garbled one is found out by the check
    // begun here, before the first search that needs it.
    if (!grams->open(path, stamp)) {
        GramIndexBuilder builder;
        char16_t key[kWordSlotUnits];
        std::vector<uint64_t> codes;
        TextDecoder* const decoder = KeyDecoder();
        for (int64_t position = firstWordRecordOffset(mCatalogLength); position < mIndexLength;) {
            const auto record = IndexRecordAt(position);
            if (!record)
                break;
            const int64_t units = DecodeKey(*record, key, decoder);
            codes.assign(key, key + units);
            builder.add(static_cast<uint32_t>(position), codes);
            position += record->size;
        }
        if (!builder.write(path, stamp) || !grams->open(path, stamp)) {
            mKeyGrams.reset();
            return false;
        }
    }
    grams->checkSoon();
    mKeyGrams = std::move(grams);
    return true;
}

std::optional<int64_t> UDict::KeyGramLevels(
    int64_t wordLength, int64_t minimum, bool fuzzy, SearchMode mode) const
{
    if (fuzzy || (mode != SearchMode::Contains && mode != SearchMode::EndsWith) || wordLength < 1
        || !mKeyGrams || !mKeyGrams->intact())
        return std::nullopt;
    return std::max<int64_t>(minimum, 1);
}

bool UDict::LoadIndex()
{
    // Searches find nothing unless this load succeeds.
    mIndexImage.unmap();
    if (IndexPath().empty() || mIndexFile.OpenRead(0) < 0)
        return false;
    struct IndexCloser {
        CZFile& file;
        ~IndexCloser() { file.Close(); }
    } closer { mIndexFile };

    char headerBytes[WordIndex::kHeaderSize];
    if (mIndexFile.ReadBlock(headerBytes, sizeof headerBytes)
        < static_cast<int64_t>(sizeof headerBytes))
        return false;
    const ParsedWordIndexHeader parsed = parseWordIndexHeader(headerBytes, sizeof headerBytes);
    const WordIndexHeader& header = parsed.header;
    constexpr int kFieldsNeeded = 7;
    constexpr int kFieldsWithEncoding = 9;
    constexpr int kFieldsWithVersion = 10;
    constexpr int kFieldsWithCatalog = 12;
    if (parsed.fields < kFieldsNeeded || header.dictSize != fileSize(GetPath()))
        return false;
    const int64_t indexLength = fileSize(IndexPath().c_str());
    if (indexLength < WordIndex::kHeaderSize || indexLength > INT32_MAX)
        return false;

    if (parsed.fields >= kFieldsWithEncoding) {
        CFStringEncoding encoding = encodingOfIANAName(QString::fromStdString(header.encoding));
        if (encoding == Encoding::Undetermined)
            encoding = Encoding::UTF8;
        // The Shift-JIS families stay as the dictionary detected them.
        if (encoding != Encoding::MacJapanese && encoding != Encoding::ShiftJIS)
            SetTextEncoding(encoding);
    }
    // Built as UTF-8 before the text was checked: a file in another encoding lost the rows
    // that did not decode. Indexes in other encodings stay as they are.
    const int64_t builtWith = parsed.fields >= kFieldsWithVersion ? header.version : 0;
    if (builtWith < WordIndex::kFirstVersionCheckingUtf8 && GetEncoding() == Encoding::UTF8)
        return false;
    const auto bounded = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
    };
    SetCount(bounded(header.entries));
    mLongestEntry = bounded(header.maxEntryLen);
    mIndexWords = bounded(header.headwords);
    mIndexLength = static_cast<int32_t>(indexLength);

    // A catalog that does not fit in the file is left out; the records are then scanned from
    // the catalog record on, which reads as a record of ';' that no word matches. The length is
    // compared with the room left, since a damaged header's length plus the headers can
    // overflow.
    mCatalogLength = 0;
    mCatalog.Load(nullptr, 0, -1, 0);
    const bool catalogFits = header.catLen > 0
        && header.catLen
            <= indexLength - WordIndex::kHeaderSize - WordIndex::kCatalogRecordHeaderSize;
    if (parsed.fields >= kFieldsWithCatalog && catalogFits) {
        std::vector<char> catalog(static_cast<size_t>(header.catLen));
        char recordHeader[WordIndex::kCatalogRecordHeaderSize];
        mCatalogLength = static_cast<int32_t>(header.catLen);
        if (mIndexFile.ReadBlock(recordHeader, sizeof recordHeader)
                == static_cast<int64_t>(sizeof recordHeader)
            && mIndexFile.ReadBlock(catalog.data(), header.catLen) == header.catLen) {
            mCatalog.SetEncoding(GetEncoding(), mSourceLanguage, mTargetLanguage);
            mCatalog.Load(catalog.data(), header.catLen, header.catItems,
                indexLength - firstWordRecordOffset(mCatalogLength));
        }
    }
    // The file read above, as long as it was then.
    if (!mIndexImage.map(IndexPath().c_str()) || mIndexImage.size() != indexLength) {
        mIndexImage.unmap();
        return false;
    }
    return true;
}

std::optional<WordIndexRecord> UDict::IndexRecordAt(int64_t offset) const
{
    if (!mIndexImage.isMapped() || offset < 0 || offset >= mIndexImage.size())
        return std::nullopt;
    return readWordIndexRecord(mIndexImage.data() + offset, mIndexImage.size() - offset);
}

bool UDict::WordRecordRange(
    const char* encodedWord, int64_t length, int catalogMode, int64_t& from, int64_t& to) const
{
    const int64_t first = firstWordRecordOffset(mCatalogLength);
    const int64_t span = mIndexLength - first;
    from = first;
    to = mIndexLength;
    if (span <= 0)
        return false;
    if (mCatalog.Count() > 0) {
        int64_t low = 0;
        int64_t high = span;
        if (!mCatalog.FindRange(
                reinterpret_cast<const uint8_t*>(encodedWord), length, &low, &high, catalogMode))
            return false;
        // The catalog's points come from the file: kept inside the records before adding.
        from = first + std::clamp<int64_t>(low, 0, span);
        to = first + std::clamp<int64_t>(high, 0, span);
    }
    return from < to;
}

TextDecoder* UDict::KeyDecoder() const
{
    return TextDecoder::forThisThread(GetEncoding());
}

int64_t UDict::DecodeKey(const WordIndexRecord& record, char16_t* key, TextDecoder* decoder) const
{
    int64_t units = 0;
    if (record.keyLength > 0) {
        // Every key a search scans is decoded: straight into the buffer, and only a key that
        // does not decode whole into it takes the way through a string, with its fallback.
        const auto* bytes = reinterpret_cast<const char*>(record.key);
        const ConversionResult decoded = decoder
            ? decoder->decode(bytes, record.keyLength, key, kMaxWordUnits)
            : ConversionResult { kTextUnsupportedEncodingErr, 0, 0 };
        if (decoded.status == kConversionOK && decoded.consumed == record.keyLength)
            units = decoded.produced;
        else
            units = cStringToUniChars(bytes, record.keyLength, GetEncoding(), key, kMaxWordUnits);
    }
    units = std::clamp<int64_t>(units, 0, kMaxWordUnits);
    key[units] = 0;
    return units;
}

std::vector<int32_t>& UDict::FindQuery(const char16_t* query, int64_t length, QueryWords& work,
    CProgressT* progress, int16_t* matchedLength, std::vector<int32_t>& offsets,
    WordSearchState& state)
{
    work.wordCount = static_cast<int16_t>(splitWords(query, length, work.words, work.joined));
    int16_t matched = 0;
    FindWords(&work.joined, 1, progress, &matched, offsets, state);
    if (!offsets.empty() && matched == uniStrLen(work.joined)) {
        matched = static_cast<int16_t>(totalUniLength(work.words[0], work.wordCount));
        work.wholeQuery = 1;
    } else {
        FindWords(work.words, work.wordCount, progress, &matched, offsets, state);
        work.wholeQuery = 0;
    }
    work.matchedLength = matched;
    if (matchedLength)
        *matchedLength = matched;
    return offsets;
}

std::vector<int32_t>& UDict::FindWords(char16_t (*words)[kWordSlotUnits], int count,
    CProgressT* progress, int16_t* total, std::vector<int32_t>& offsets, WordSearchState& state)
{
    offsets.clear();
    int16_t sum = 0;
    std::vector<int32_t> hits;
    const bool japanese
        = isJapaneseLanguage(mSourceLanguage) || isJapaneseLanguage(mTargetLanguage);
    for (int w = 0; w < count; ++w) {
        char16_t* word = words[w];
        if (japanese)
            hiraganaToKatakana(word);
        char encoded[kWordSlotUnits];
        if (encodeWord(word, GetEncoding(), encoded) == 0)
            continue;
        hits.clear();
        char16_t bestKey[kWordSlotUnits] = {};
        int16_t matched = 0;
        int64_t found = SearchIndex(
            word, encoded, bestKey, hits, &matched, w == 0 ? progress : nullptr, nullptr, state);
        found = std::min<int64_t>(found, static_cast<int64_t>(hits.size()));
        if (found == 0)
            continue;
        hits.resize(static_cast<size_t>(found));
        std::vector<int32_t> common = offsets.empty() ? hits : commonHits(offsets, hits);
        if (!common.empty()) {
            offsets = std::move(common);
            sum = static_cast<int16_t>(sum + matched);
        } else if (matched > sum) {
            offsets = hits;
            sum = matched;
        }
    }
    if (total)
        *total = sum;
    return offsets;
}

// What a scan of index records for one word looks for, the same for every piece of it.
struct UDict::KeyScanSetup {
    const char16_t* word;
    int64_t wordLength;
    double bytesPerUnit;
    int64_t minimum;
    bool fuzzy;
    SearchMode mode;
    bool keepsBestKey;
    // The best key whole rather than its matched part.
    bool wholeBestKey;
    // Only whole words count from the start.
    bool wholeOnlyAtStart;
    // The word's character found from the keys' bytes, when it can be.
    const EucKeyMatch* byteMatch;
};

// A scan of index records in order: the longest part of the word found so far and the entries
// of the records that hold it. A scan of many records is cut into pieces, each scanned on its
// own from the same start and then joined in order: that finds what one scan of them all finds,
// because a record counts or not by its own key and the best so far only ever grows.
struct UDict::KeyScan {
    KeyScan(const UDict& owner, const KeyScanSetup& scanSetup)
        : dict(owner)
        , setup(scanSetup)
        , wholeOnly(scanSetup.wholeOnlyAtStart)
        , decoder(owner.KeyDecoder())
    {
    }

    // One record of the scan; true once no later record can change the outcome: the whole
    // word found, only whole words counting, and the hits full.
    bool Consider(const WordIndexRecord& record);
    // The findings of the scan of the records after this one's, taken into this one.
    void Join(const KeyScan& later);

    const UDict& dict;
    const KeyScanSetup& setup;
    int64_t best = 0;
    bool wholeOnly;
    // A record that is not whole in the index ended the scan.
    bool cut = false;
    // The search's cancel stopped it: it found nothing that counts.
    bool cancelled = false;
    std::vector<int32_t> found;
    char16_t bestKey[kWordSlotUnits] = {};
    int32_t bestDistance = kFuzzyDistanceLimit;
    // Made on the first fuzzy comparison: its first matrix is larger than a small search.
    std::optional<EditDistanceMatrix> distances;
    TextDecoder* decoder;
    char16_t key[kWordSlotUnits];
};

bool UDict::KeyScan::Consider(const WordIndexRecord& record)
{
    const char16_t* const word = setup.word;
    const int64_t wordLength = setup.wordLength;
    int64_t keyLength = -1;
    int64_t length = 0;
    int64_t at = 0;
    bool atStart = false;
    bool atEnd = false;
    const auto walked = setup.byteMatch
        ? setup.byteMatch->firstOccurrence(record.key, record.keyLength)
        : std::nullopt;
    if (walked) {
        length = walked->found ? 1 : 0;
        if (length == 0 || length < best || length < setup.minimum)
            return false;
        at = walked->at;
        atStart = walked->atStart;
        atEnd = walked->atEnd;
    } else {
        keyLength = dict.DecodeKey(record, key, decoder);
        int64_t bonus = 0;
        if (setup.fuzzy && bestDistance > 0) {
            if (!distances)
                distances.emplace();
            const int32_t distance = distances->Distance(word, key, bestDistance + 1);
            if (distance < bestDistance) {
                if (setup.keepsBestKey)
                    std::copy(key, key + keyLength + 1, bestKey);
                bestDistance = distance;
                bonus = static_cast<int64_t>(
                    static_cast<double>(wordLength - distance) * setup.bytesPerUnit);
            }
        }
        const char16_t* match = findLongestMatchUni(key, word, &length);
        length = std::max(length, bonus);
        if (length == 0 || !match || length < best || length < setup.minimum)
            return false;
        at = match - key;
        atStart = at == 0 || isUnicodeDelimiter(key[at - 1]);
        atEnd = at + length >= keyLength || isUnicodeDelimiter(key[at + length]);
    }
    const bool whole = length == wordLength && matchModeAccepts(atStart, atEnd, setup.mode);
    if (wholeOnly && !whole)
        return false;
    const bool better = length > best || (whole && !wholeOnly);
    if (setup.keepsBestKey && (better || bestKey[0] == 0)) {
        if (keyLength < 0)
            keyLength = dict.DecodeKey(record, key, decoder);
        const int64_t keyFrom = setup.wholeBestKey ? 0 : at;
        const int64_t count = setup.wholeBestKey ? keyLength : std::min(length, keyLength - at);
        std::copy(key + keyFrom, key + keyFrom + count, bestKey);
        bestKey[count] = 0;
    }
    if (better) {
        best = length;
        wholeOnly = whole;
        found.clear();
    }
    for (int i = 0; i < record.count && found.size() < static_cast<size_t>(kMaxWordHits); ++i)
        found.push_back(static_cast<int32_t>(record.OffsetAt(i)));
    return !setup.fuzzy && wholeOnly && best == wordLength
        && found.size() >= static_cast<size_t>(kMaxWordHits);
}

void UDict::KeyScan::Join(const KeyScan& later)
{
    // Records past one that ended the scan are never read by it.
    if (cut)
        return;
    cut = later.cut;
    // A whole word is found only with the word's whole length, the longest there is.
    const auto rank = [](const KeyScan& scan) { return std::pair(scan.best, scan.wholeOnly); };
    if (rank(later) > rank(*this)) {
        best = later.best;
        wholeOnly = later.wholeOnly;
        found = later.found;
        std::copy(std::begin(later.bestKey), std::end(later.bestKey), bestKey);
    } else if (rank(later) == rank(*this) && best > 0) {
        if (bestKey[0] == 0)
            std::copy(std::begin(later.bestKey), std::end(later.bestKey), bestKey);
        const size_t room = static_cast<size_t>(kMaxWordHits)
            - std::min(found.size(), static_cast<size_t>(kMaxWordHits));
        found.insert(found.end(), later.found.begin(),
            later.found.begin() + static_cast<std::ptrdiff_t>(std::min(room, later.found.size())));
    }
}

bool UDict::ScanCandidates(
    const std::vector<uint32_t>& candidates, int64_t from, int64_t to, KeyScan& scan) const
{
    const auto scanRange = [&](KeyScan& into, size_t first, size_t last, CancelPoll& cancelled) {
        for (size_t i = first; i < last; ++i) {
            const uint32_t position = candidates[i];
            if (position < from || position >= to)
                continue;
            const auto record = IndexRecordAt(position);
            if (!record) {
                into.cut = true;
                return false;
            }
            if (cancelled()) {
                into.cancelled = true;
                return false;
            }
            if (into.Consider(*record))
                return false;
        }
        return true;
    };
    const int pieces
        = std::clamp(std::min(static_cast<int>(candidates.size() / kCandidatesPerPiece),
                         QThreadPool::globalInstance()->maxThreadCount()),
            1, kMostScanPieces);
    if (pieces == 1) {
        CancelPoll cancelled;
        scanRange(scan, 0, candidates.size(), cancelled);
        return !scan.cancelled;
    }
    // Each range of the candidates is scanned a block at a time; a thread done with its own
    // splits the largest rest, so that the pieces end together.
    SplitRanges ranges(candidates.size(), pieces, kLeastCandidateSplit);
    std::vector<std::unique_ptr<KeyScan>> scans(ranges.mostRanges());
    std::atomic<bool> stopped = false;
    const CancelToken token = currentJobToken();
    runClaimed(pieces, pieces - 1, [&](int piece, int) {
        const CancelScope scope(token);
        CancelPoll cancelled;
        for (int range = piece; range >= 0 && !stopped; range = ranges.split()) {
            const auto at = static_cast<size_t>(range);
            scans[at] = std::make_unique<KeyScan>(*this, scan.setup);
            for (auto [first, last] = ranges.take(range, kCandidateBlock); first < last;
                 std::tie(first, last) = ranges.take(range, kCandidateBlock)) {
                if (!scanRange(*scans[at], first, last, cancelled))
                    break;
            }
            if (scans[at]->cancelled)
                stopped = true;
        }
    });
    if (stopped)
        return false;
    // In the candidates' order, as one scan would have read them.
    for (const int range : ranges.inOrder())
        scan.Join(*scans[static_cast<size_t>(range)]);
    return true;
}

int64_t UDict::SearchIndex(const char16_t* word, const char* encodedWord, char16_t* bestKey,
    std::vector<int32_t>& hits, int16_t* matchedLength, CProgressT* progress, int64_t* total,
    WordSearchState& state)
{
    if (!mIndexImage.isMapped() || !word || !encodedWord)
        return 0;
    const int64_t wordLength = uniStrLen(word);
    const auto encodedLength = static_cast<int64_t>(std::strlen(encodedWord));
    if (wordLength == 0 || encodedLength == 0)
        return 0;
    int64_t minimum = matchedLength ? *matchedLength : kDefaultMinimumMatch;
    if (word[0] > kLastLatinExtendedUnit)
        minimum /= 2;
    const bool fuzzy = state.nearKeys && encodedLength > minimum;
    if (minimum > 6)
        minimum /= 3;
    const bool wholeBestKey = bestKey && bestKey[0] == 1;
    if (bestKey)
        bestKey[0] = 0;

    int64_t from = 0;
    int64_t to = 0;
    const int catalogMode = state.mode == SearchMode::Contains || state.mode == SearchMode::EndsWith
        ? kCatalogByScript
        : kCatalogByKeys;
    if (!WordRecordRange(encodedWord, encodedLength, catalogMode, from, to))
        return 0;

    // A one-character word is found in EUC-JP keys from their bytes: the key is decoded only
    // when the walk cannot read it or the best key takes its text. The walk's characters are
    // learnt once per process, which a scan of a few keys would not repay.
    const bool walkable = !fuzzy && wordLength == 1 && GetEncoding() == Encoding::EUCJP;
    std::optional<EucKeyMatch> byteMatch;
    KeyScanSetup setup { word, wordLength,
        static_cast<double>(encodedLength) / static_cast<double>(wordLength), minimum, fuzzy,
        state.mode, bestKey != nullptr, wholeBestKey,
        isWholeTextMode(state.mode) && state.wholeWordFound, nullptr };
    const auto walkKeys = [&](int64_t keys) {
        if (walkable && keys >= kKeysWorthWalking)
            byteMatch = EucKeyMatch::forCharacter(encodedWord, encodedLength, word[0]);
        setup.byteMatch = byteMatch ? &*byteMatch : nullptr;
    };

    std::optional<KeyScan> scan;
    if (const auto levels = KeyGramLevels(wordLength, minimum, fuzzy, state.mode)) {
        // Only the keys with the longest part of the word found count, and every key holding
        // a part holds all its characters and pairs: the longest part is sought from the whole
        // word down, among the keys the index names for it, as the scan of every key finds it.
        for (int64_t level = wordLength; level >= *levels; --level) {
            const std::vector<uint64_t> codes(word, word + level);
            // Reused from search to search on this thread: a long list in fresh memory costs
            // more in page faults than its reading.
            thread_local std::vector<uint32_t> candidates;
            mKeyGrams->candidates(codes, candidates);
            walkKeys(std::ssize(candidates));
            scan.emplace(*this, setup);
            if (!ScanCandidates(candidates, from, to, *scan))
                return 0;
            if (scan->best >= level)
                break;
        }
    } else {
        const float progressStart = progress ? progress->GetValue() : 0;
        const double progressScale = static_cast<double>(std::max<int64_t>(knownLength(), 0) / 1024)
            / static_cast<double>(to) / 2;
        CancelPoll cancelled;
        walkKeys((to - from) / kTypicalRecordBytes);
        scan.emplace(*this, setup);
        int64_t visited = 0;
        for (int64_t position = from; position < to; ++visited) {
            if (progress && visited % kRecordsPerPoll == 0)
                progress->Update(0, progressStart + static_cast<float>(position * progressScale));
            const auto record = IndexRecordAt(position);
            if (!record)
                break;
            if (cancelled())
                return 0;
            position += record->size;
            if (scan->Consider(*record))
                break;
        }
    }
    if (!scan)
        return 0;
    if (isWholeTextMode(state.mode) && scan->wholeOnly)
        state.wholeWordFound = true;
    if (bestKey)
        std::copy(std::begin(scan->bestKey), std::end(scan->bestKey), bestKey);
    appendNewHits(hits, scan->found);
    const auto count = static_cast<int64_t>(hits.size());
    if (total)
        *total = count;
    if (matchedLength)
        *matchedLength = static_cast<int16_t>(scan->best);
    return count;
}

SearchResult UDict::FindEntries(
    const QString& query, CProgressT*, int16_t* matched, const SearchSettings& settings)
{
    if (query.isEmpty())
        return {};
    const QString lowered = normaliseKey(query, kNormaliseLowerCase);
    char bytes[kWordSlotUnits];
    int64_t byteCount = 0;
    cfStringToBytes(lowered, bytes, kWordSlotUnits - 1, GetEncoding(), &byteCount);
    if (byteCount < 1)
        return {};
    const qsizetype units = std::min<qsizetype>(lowered.size(), kMaxQueryUnits);
    char16_t queryUnits[kMaxQueryUnits + 1] = {};
    std::copy(lowered.utf16(), lowered.utf16() + units, queryUnits);

    QueryWords work;
    WordSearchState state = WordSearchState::startingWith(settings);
    int16_t length = 0;
    std::vector<int32_t> offsets;
    FindQuery(queryUnits, units, work, nullptr, &length, offsets, state);
    if (offsets.empty())
        return {};
    Result row;
    std::memset(&row, 0, sizeof row);
    row.dictID = GetStamp();
    row.fitLen = static_cast<int16_t>(length & 0xFF);
    row.items = static_cast<int16_t>(std::min<size_t>(offsets.size(), INT16_MAX));
    row.root = true;
    SearchResult found = SearchResult::emptyList();
    found.rows->SetLevel(length);
    found.rows->AddRow(row);
    found.fit = length;
    found.wholeMatch = state.wholeWordFound;
    if (matched)
        *matched = length;
    return found;
}

void UDict::AppendEntriesOfIndexWord(
    std::string_view indexWord, std::vector<int32_t>& entries) const
{
    int64_t from = 0;
    int64_t to = 0;
    if (indexWord.empty() || !mIndexImage.isMapped()
        || !WordRecordRange(indexWord.data(), std::ssize(indexWord), kCatalogByKeys, from, to))
        return;
    // Records stand in the order of their keys' bytes, one for each place the word takes in
    // the key texts: the word's records follow one another.
    for (int64_t position = from; position < to;) {
        const auto record = IndexRecordAt(position);
        if (!record)
            break;
        position += record->size;
        const std::string_view key(
            reinterpret_cast<const char*>(record->key), static_cast<size_t>(record->keyLength));
        if (key > indexWord)
            break;
        if (key == indexWord) {
            for (int i = 0; i < record->count; ++i)
                entries.push_back(static_cast<int32_t>(record->OffsetAt(i)));
        }
    }
}

int64_t UDict::LookupWordUTF16(const char16_t* word)
{
    if (!mIndexImage.isMapped() || !word)
        return -1;
    const int64_t wordLength = uniStrLen(word);
    char encoded[kWordSlotUnits];
    const int64_t encodedLength = encodeWord(word, GetEncoding(), encoded);
    int64_t from = 0;
    int64_t to = 0;
    if (encodedLength == 0 || !WordRecordRange(encoded, encodedLength, kCatalogByKeys, from, to))
        return -1;
    int64_t best = 0;
    int64_t candidate = -1;
    char16_t key[kWordSlotUnits];
    TextDecoder* const decoder = KeyDecoder();
    for (int64_t position = from, visited = 0; position < to && visited < mIndexWords; ++visited) {
        const auto record = IndexRecordAt(position);
        if (!record)
            break;
        DecodeKey(*record, key, decoder);
        position += record->size;
        int64_t length = 0;
        const char16_t* match = findLongestMatchUni(key, word, &length);
        if (length == 0 || !match || length < best || length < kMinimumLookupMatch)
            continue;
        if (length > best) {
            best = length;
            candidate = record->count > 0 ? record->OffsetAt(0) : -1;
        }
    }
    return best == wordLength ? candidate : -1;
}
