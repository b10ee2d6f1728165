#include "engine/index/IndexPart.h"

#include "engine/index/GramIndex.h"
#include "util/files/ByteOrder.h"
#include "util/files/ReplacementFile.h"
#include "util/process/LogFile.h"
#include "util/process/Progress.h"
#include "util/process/TaskTrace.h"
#include "util/process/ThreadHandOff.h"
#include "util/process/UserInput.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"
#include "util/text/Utf8Search.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include <QRunnable>
#include <QThreadPool>

namespace {

// The pool priority of a section's filing: below the default of a search's own tasks.
constexpr int kFilingPriority = -1;

std::atomic<bool> gFilingAhead { false };

// The bytes of the shortest record that lists an address: count, key length, a one-byte key
// and one address.
constexpr int64_t kShortRecordSize = IndexItem::kFixedSize + 1 + 4;

// "dogs" after "dog", "walked" after "walk".
bool isInflectedForm(const unsigned char* key, const unsigned char* previous)
{
    const int length = key[0];
    const int previousLength = previous[0];
    if (length == previousLength + 1)
        return key[length] == 's';
    if (length == previousLength + 2)
        return key[length - 1] == 'e' && key[length] == 'd';
    return false;
}

// Where a key's match of that many bytes lies in the mode (matchesSearchMode), when the mode
// fixes it: at the key's start or at its end. The whole-key modes match from the start; so does
// a one-byte match of Contains, and none other (a length of 0: any length).
std::optional<SectionKeys::KeyEnd> keyEndOfMatch(SearchMode mode, int64_t length)
{
    switch (mode) {
    case SearchMode::BeginsWith:
    case SearchMode::WholeText:
    case SearchMode::WholeWord:
    case SearchMode::WholeString:
        return SectionKeys::KeyEnd::First;
    case SearchMode::EndsWith:
        return SectionKeys::KeyEnd::Last;
    case SearchMode::Contains:
        if (length == 1)
            return SectionKeys::KeyEnd::First;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

int entryMarkerWidth(const unsigned char* key)
{
    constexpr int kLongestMarker = 4;
    const int length = key[0];
    if (length > 0 && key[1] > 0x80)
        return 2;
    if (length <= 2)
        return length;
    return std::min(length - 1, kLongestMarker);
}

// --- COffsetArray ---

COffsetArray::COffsetArray()
    : LArray(sizeof(int32_t), nullptr, false)
{
}

COffsetArray::~COffsetArray() = default;

int32_t COffsetArray::AddItem(const void* item, uint32_t size)
{
    int32_t address;
    std::memcpy(&address, item, sizeof address);
    mMinimum = std::min(mMinimum, address);
    mMaximum = std::max(mMaximum, address);
    return LArray::AddItem(item, size);
}

int32_t COffsetArray::OffsetAt(int32_t index) const
{
    int32_t address = -1;
    if (index >= 1 && index <= GetCount())
        GetItem(index, &address);
    return address;
}

int32_t COffsetArray::AddItems(const void* items, int32_t count)
{
    const int32_t added = LArray::AddItems(items, count);
    for (int32_t i = 0; i < added; ++i) {
        int32_t address;
        std::memcpy(
            &address, static_cast<const uint8_t*>(items) + sizeof address * i, sizeof address);
        mMinimum = std::min(mMinimum, address);
        mMaximum = std::max(mMaximum, address);
    }
    return added;
}

void COffsetArray::CopyFrom(const COffsetArray& other)
{
    LArray::operator=(other);
    mMinimum = other.mMinimum;
    mMaximum = other.mMaximum;
}

// --- OffsetMerger ---

OffsetMerger::OffsetMerger(COffsetArray& offsets)
    : mOffsets(offsets)
{
    mHeld.Reserve(offsets.GetCount());
    for (int32_t i = 1; i <= offsets.GetCount(); ++i)
        mHeld.Insert(offsets.OffsetAt(i));
}

void OffsetMerger::Reset()
{
    mOffsets.RemoveItemsAfter(0);
    mHeld.Clear();
}

void OffsetMerger::Reserve(int64_t count)
{
    mHeld.Reserve(mHeld.Size() + count);
}

int32_t OffsetMerger::Merge(const int32_t* addresses, int64_t count)
{
    mAdded.clear();
    for (int64_t i = 0; i < count; ++i) {
        if (mHeld.Insert(addresses[i]))
            mAdded.push_back(addresses[i]);
    }
    mOffsets.AddItems(mAdded.data(), static_cast<int32_t>(mAdded.size()));
    return mOffsets.GetCount();
}

// --- CPart ---

// One record of the index: the bytes of its count, key and addresses.
struct CPart::Record {
    const unsigned char* bytes;
    int16_t count;
    int64_t offset;

    // The key as a length-prefixed string.
    const unsigned char* key() const { return bytes + 2; }
};

// The verdict on one record's key against the query.
struct CPart::Matcher {
    Matcher(const unsigned char* query, SearchMode mode, bool wholeWordRules)
        : query(query)
        , minimum(entryMarkerWidth(query))
        , mode(mode)
        , wholeWordRules(wholeWordRules)
    {
    }

    // +1 a longer match than before, 0 an equally long one, -1 none that counts; match and
    // length receive the matched part of the key.
    int Verdict(const unsigned char* key, const unsigned char*& match, int64_t& length) const
    {
        const int64_t queryLength = query[0];
        const bool wholeText = wholeWordRules && isWholeTextMode(mode);
        // A match that counts begins with this much of the query: most keys fail here.
        const int64_t needed = wholeText ? queryLength : std::max<int64_t>({ best, minimum, 1 });
        if (needed > queryLength || !containsBytes(key + 1, key[0], query + 1, needed))
            return -1;
        length = 0;
        match = findLongestMatchPascal(key, query, &length);
        if (!match)
            return -1;
        if (wholeText && length < queryLength)
            length = 0;
        length = std::min(length, queryLength);
        if (length < minimum || length < best)
            return -1;
        if (!matchesSearchMode(match, key, length, mode))
            return -1;
        if (wholeWordRules && mode == SearchMode::WholeWord && match != key + 1
            && !isSeparatorChar(match[-1]))
            return -1;
        return length > best ? 1 : 0;
    }

    // The shortest match that can count at all; above the query's length nothing counts.
    int64_t Threshold() const
    {
        return wholeWordRules && isWholeTextMode(mode) ? query[0] : std::max(minimum, 1);
    }

    const unsigned char* query;
    int minimum;
    SearchMode mode;
    bool wholeWordRules;
    int64_t best = 0;
};

CPart::CPart() = default;

CPart::CPart(const char* indexPath, int64_t first, int64_t last)
    : CZFile(indexPath)
    , mFirst(first)
    , mLast(last)
{
}

CPart::~CPart()
{
    StopFilings();
}

void CPart::SetFilingAhead(bool ahead)
{
    gFilingAhead.store(ahead, std::memory_order_relaxed);
}

void CPart::FileInBackground(IndexedSection& section)
{
    section.filing = std::make_shared<Filing>();
    QRunnable* const task = QRunnable::create(handedOver([filing = section.filing,
                                                             keys = &section.keys] {
        {
            const std::lock_guard holding(filing->lock);
            if (filing->state != Filing::State::Queued)
                return; // taken back: the section may be gone
            filing->state = Filing::State::Running;
        }
        {
            const TraceSpan span("key filing", -1);
            const CancelScope scope(filing->token);
            CancelPoll cancelled;
            keys->Finish(std::ref(cancelled));
        }
        const std::lock_guard holding(filing->lock);
        filing->state = Filing::State::Done;
        filing->ended.notify_all();
    }));
    // Behind the search's own pieces when both wait for a thread.
    QThreadPool::globalInstance()->start(task, kFilingPriority);
}

void CPart::StopFilings()
{
    for (const auto& section : mSections) {
        if (!section->filing)
            continue;
        Filing& filing = *section->filing;
        std::unique_lock holding(filing.lock);
        if (filing.state == Filing::State::Queued)
            filing.state = Filing::State::Done;
        filing.token.cancel();
        filing.ended.wait(holding, [&] { return filing.state == Filing::State::Done; });
    }
}

bool CPart::OpenIndex(const char* path, int mode)
{
    CZFile::Close();
    SetPath(path);
    mFirst = mLast = 0;
    mSectionOpen = false;
    mWholeFile = false;
    StopFilings();
    mSections.clear();
    mFiledKeys.close();
    mImage.unmap();
    const int64_t size = GetSize();
    const bool load = mode == kLoadAlways || (mode == kLoadWhenSmall && size < kSmallIndexSize);
    if (!load || size <= 0)
        return false;
    // The index is the program's own and is only ever replaced whole, so it can be mapped.
    mWholeFile = mImage.map(path);
    return mWholeFile;
}

int CPart::OpenSection()
{
    return OpenRange(mFirst, mLast);
}

int CPart::OpenRange(int64_t first, int64_t last)
{
    if (mSectionOpen)
        return 0;
    const int descriptor = OpenRead(0);
    if (descriptor < 0)
        return -1;
    // The section's end comes from the file's header: no buffer beyond what the file holds.
    const int64_t sectionEnd = std::min(last, Size());
    SetBufferSize(std::clamp<int64_t>(sectionEnd - first, 0, kMaxSectionBuffer));
    Seek(first);
    mSectionOpen = true;
    return descriptor;
}

void CPart::CloseSection()
{
    CZFile::Close();
    mSectionOpen = false;
}

void CPart::SetSection(int64_t first, int64_t last)
{
    mFirst = first;
    mLast = last;
}

bool CPart::OpenForScan(int64_t first, int64_t last)
{
    if (mSectionOpen || mWholeFile)
        return false;
    OpenRange(first, last);
    return true;
}

const unsigned char* CPart::ReadBytes(int64_t offset, int64_t count)
{
    if (offset < 0 || count < 0)
        return nullptr;
    if (static_cast<int64_t>(mScratch.size()) < count)
        mScratch.resize(static_cast<size_t>(count));
    int64_t got = count;
    if (count > 0 && (GetChars(mScratch.data(), got, offset) != 0 || got != count))
        return nullptr;
    return mScratch.data();
}

const int32_t* CPart::AddressesOf(const Record& record, std::vector<int32_t>& addresses)
{
    addresses.resize(static_cast<size_t>(record.count));
    const unsigned char* bytes = record.bytes + IndexItem::kFixedSize + record.bytes[2];
    for (int32_t i = 0; i < record.count; ++i)
        addresses[i] = static_cast<int32_t>(readBigEndian32(bytes + 4 * i));
    return addresses.data();
}

template <typename Bytes, typename Visit>
CPart::ScanEnd CPart::ScanRecordsOf(
    int64_t first, int64_t last, Bytes&& bytesAt, Visit&& visit, int64_t& recordSize)
{
    for (int64_t position = first; position < last - 3;) {
        const unsigned char* head = bytesAt(position, IndexItem::kFixedSize);
        if (!head)
            return ScanEnd::Unreadable;
        const auto count = static_cast<int16_t>((head[0] << 8) | head[1]);
        const int64_t body = head[2] + 4 * int64_t(count);
        recordSize = IndexItem::kFixedSize + body;
        if (body < 0 || body > IndexItem::kMaxBodySize
            || body > last - position - IndexItem::kFixedSize)
            return ScanEnd::BadBodySize;
        if (count < 0)
            return ScanEnd::NegativeCount;
        const unsigned char* bytes = bytesAt(position, IndexItem::kFixedSize + body);
        if (!bytes)
            return ScanEnd::Unreadable;
        if (!visit(Record { bytes, count, position }))
            break;
        position += IndexItem::kFixedSize + body;
    }
    return ScanEnd::Finished;
}

template <typename Visit>
CPart::ScanEnd CPart::ScanRecords(int64_t first, int64_t last, Visit&& visit, int64_t& recordSize)
{
    if (mWholeFile) {
        const auto imageBytes = [this](int64_t offset, int64_t count) -> const unsigned char* {
            const int64_t size = mImage.size();
            if (offset < 0 || count < 0 || offset > size || count > size - offset)
                return nullptr;
            return mImage.data() + offset;
        };
        return ScanRecordsOf(first, last, imageBytes, std::forward<Visit>(visit), recordSize);
    }
    const std::lock_guard reading(mLock);
    const bool closeAfter = OpenForScan(first, last);
    const ScanEnd end = ScanRecordsOf(
        first, last, [this](int64_t offset, int64_t count) { return ReadBytes(offset, count); },
        std::forward<Visit>(visit), recordSize);
    if (closeAfter)
        CloseSection();
    return end;
}

CPart::IndexedSection::IndexedSection(int64_t first, int64_t last, std::vector<unsigned char> copy,
    const unsigned char* block, int64_t size)
    : first(first)
    , last(last)
    , copy(std::move(copy))
    , block(this->copy.empty() ? block : this->copy.data())
    , size(size)
    , keys(this->block)
{
}

CPart::Record CPart::IndexedSection::RecordOf(int32_t k) const
{
    // The key follows the record's two count bytes.
    const uint32_t offset = keys.KeyOffset(k) - 2;
    const unsigned char* bytes = block + offset;
    const int64_t room = (size - offset - IndexItem::kFixedSize - bytes[2]) / 4;
    const auto count = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
    return Record { bytes,
        static_cast<int16_t>(std::clamp<int64_t>(count, 0, std::max<int64_t>(room, 0))),
        first + offset };
}

const CPart::IndexedSection* CPart::SectionOf(int64_t first, int64_t last, bool& finished)
{
    // A section is scanned key by key the first time it is searched and gets its pair lists
    // the second time: a one-off look-up does not pay for filing every key. Filing ahead, they
    // are filed on a pool thread from the first search on: a search that finds that filing not
    // begun yet files them itself, one that finds it running scans the keys again rather than
    // wait. Gathering and filing can take long, so both stop at the job's cancel. A section
    // whose lists were filed in the file beside the index has them from its first search.
    CancelPoll cancelled;
    const std::lock_guard filing(mLock);
    for (const auto& section : mSections) {
        if (section->first != first || section->last != last)
            continue;
        if (section->filing) {
            const std::lock_guard holding(section->filing->lock);
            if (section->filing->state == Filing::State::Running) {
                finished = false;
                return section.get();
            }
            section->filing->state = Filing::State::Done;
        }
        if (!section->keys.IsFinished() && !section->keys.Finish(std::ref(cancelled)))
            return nullptr;
        finished = true;
        return section.get();
    }
    std::unique_ptr<IndexedSection> section = FiledSection(first, last);
    finished = section != nullptr;
    if (!section) {
        section = GatherSection(first, last, cancelled);
        if (!section)
            return nullptr;
        if (gFilingAhead.load(std::memory_order_relaxed))
            FileInBackground(*section);
    }
    mSections.push_back(std::move(section));
    return mSections.back().get();
}

int64_t CPart::HeldBytes(int64_t first, int64_t last)
{
    const int64_t fileSize = mWholeFile ? mImage.size() : GetSize();
    return first < 0 ? 0
                     : std::clamp<int64_t>(
                         std::min(last, fileSize) - first, 0, std::numeric_limits<uint32_t>::max());
}

std::unique_ptr<CPart::IndexedSection> CPart::GatherSection(
    int64_t first, int64_t last, CancelPoll& cancelled)
{
    // The section's bytes as far as the file holds them; offsets within them fit 32 bits.
    const int64_t blockSize = HeldBytes(first, last);
    std::vector<unsigned char> copy;
    const unsigned char* block = nullptr;
    int64_t held = blockSize;
    if (mWholeFile) {
        block = mImage.data() + (blockSize > 0 ? first : 0);
    } else if (blockSize > 0) {
        const bool closeAfter = OpenForScan(first, last);
        copy.resize(static_cast<size_t>(blockSize));
        if (GetChars(copy.data(), held, first) != 0)
            held = 0;
        copy.resize(static_cast<size_t>(held));
        if (closeAfter)
            CloseSection();
    }
    auto section = std::make_unique<IndexedSection>(first, last, std::move(copy), block, held);
    // Room for as many keys as the shortest records would make: the offsets are not copied as
    // they grow, and the pages of the room left over are never touched.
    section->keys.Reserve(held / kShortRecordSize);
    const auto inBlock = [&](int64_t offset, int64_t count) -> const unsigned char* {
        const int64_t start = offset - first;
        return start >= 0 && count >= 0 && start <= held && count <= held - start
            ? section->block + start
            : nullptr;
    };
    bool stopped = false;
    int64_t recordSize = 0;
    section->end = ScanRecordsOf(
        first, last, inBlock,
        [&](const Record& record) {
            stopped = cancelled();
            if (!stopped)
                section->keys.Add(static_cast<uint32_t>(record.offset - first + 2));
            return !stopped;
        },
        recordSize);
    if (stopped)
        return nullptr;
    return section;
}

std::unique_ptr<CPart::IndexedSection> CPart::FiledSection(int64_t first, int64_t last)
{
    const SectionKeysFile::Section* filed = mWholeFile ? mFiledKeys.find(first, last) : nullptr;
    if (!filed || filed->scanEnd > static_cast<uint32_t>(ScanEnd::Unreadable))
        return nullptr;
    const int64_t size = HeldBytes(first, last);
    auto section = std::make_unique<IndexedSection>(
        first, last, std::vector<unsigned char>(), mImage.data() + (size > 0 ? first : 0), size);
    if (!section->keys.Adopt(filed->lists, size))
        return nullptr;
    section->end = static_cast<ScanEnd>(filed->scanEnd);
    return section;
}

bool CPart::OpenFiledKeys(std::span<const SectionBounds> sections)
{
    mFiledKeys.close();
    if (!mWholeFile)
        return false;
    const std::string path = sectionKeysPath(GetPath());
    const IndexedFileStamp stamp = IndexedFileStamp::of(GetPath());
    const auto servesAll = [&] {
        return std::all_of(sections.begin(), sections.end(), [&](const SectionBounds& bounds) {
            return mFiledKeys.find(bounds.first, bounds.last);
        });
    };
    if (mFiledKeys.open(path, stamp) && servesAll())
        return true;
    mFiledKeys.close();
    ReplacementFile replacement(path);
    if (!replacement.IsValid())
        return false;
    const TraceSpan span("key lists filed", -1);
    CancelPoll cancelled;
    std::vector<std::unique_ptr<IndexedSection>> gathered;
    std::vector<SectionKeysFile::Section> filed;
    for (const SectionBounds& bounds : sections) {
        std::unique_ptr<IndexedSection> section
            = GatherSection(bounds.first, bounds.last, cancelled);
        if (!section || !section->keys.Finish(std::ref(cancelled)))
            return false;
        section->keys.FileKeyEnds();
        filed.push_back({ bounds.first, bounds.last, static_cast<uint32_t>(section->end),
            section->keys.Filed() });
        gathered.push_back(std::move(section));
    }
    if (SectionKeysFile::write(replacement, stamp, filed) && mFiledKeys.open(path, stamp)
        && servesAll())
        return true;
    // Filed all the same: the searches of this index use them from memory.
    mFiledKeys.close();
    const std::lock_guard filing(mLock);
    std::move(gathered.begin(), gathered.end(), std::back_inserter(mSections));
    return false;
}

int32_t CPart::FindWord(const unsigned char* query, int64_t first, int64_t last,
    unsigned char* bestKey, COffsetArray& result, SearchMode mode)
{
    bool finished = false;
    const IndexedSection* const sectionKeys = SectionOf(first, last, finished);
    if (!sectionKeys)
        return result.GetCount();
    const IndexedSection& section = *sectionKeys;
    std::vector<int32_t> addresses;
    const SectionKeys& keys = section.keys;
    Matcher matcher(query, mode, true);
    OffsetMerger merger(result);
    // The verdict on one key against the best match so far, applied as the scan goes; false
    // once a match as long as the best would add nothing more.
    const auto take = [&](int32_t k, int verdict, const unsigned char* match, int64_t length) {
        if (verdict == 0 && result.GetCount() > kMaxMergedAddresses)
            return false;
        if (verdict > 0) {
            if (bestKey) {
                bestKey[0] = static_cast<unsigned char>(length);
                std::memcpy(bestKey + 1, match, static_cast<size_t>(length));
            }
            matcher.best = length;
            merger.Reset();
        }
        const Record record = section.RecordOf(k);
        merger.Merge(AddressesOf(record, addresses), record.count);
        return true;
    };

    // Only the keys of the longest match survive a scan. So first find the longest start of
    // the query that any key holds at all; of the keys that hold it (those with it at the
    // key's start or end alone when the mode puts the match there), the ones matching that
    // long are taken in section order, as a scan takes them. When none does (two-byte
    // characters cut, the search mode), or the keys are not filed by pairs yet, every key is
    // taken in order.
    CancelPoll cancelled;
    bool everyKey = !finished;
    if (!everyKey) {
        const unsigned char* queryBytes = query + 1;
        const int64_t top = keys.LongestHeldPrefix(queryBytes, query[0], matcher.Threshold());
        // Judged as the scan's first look judges them, with the best still 0.
        std::vector<int32_t> longest;
        const unsigned char* bestMatch = nullptr;
        const auto keepLongest = [&](int32_t k) {
            if (cancelled())
                return false;
            const unsigned char* match = nullptr;
            int64_t length = 0;
            if (matcher.Verdict(keys.Key(k), match, length) > 0 && length == top) {
                if (longest.empty())
                    bestMatch = match;
                longest.push_back(k);
            }
            return true;
        };
        if (const std::optional<SectionKeys::KeyEnd> end = keyEndOfMatch(mode, top))
            keys.ForEachHoldingAt(queryBytes, top, *end, keepLongest);
        else
            keys.ForEachHolding(queryBytes, top, keepLongest);
        // Some key holds the longest start whenever there is one.
        everyKey = longest.empty() && top > 0;
        int64_t addressCount = 0;
        for (const int32_t k : longest)
            addressCount += section.RecordOf(k).count;
        merger.Reserve(
            std::min<int64_t>(addressCount, kMaxMergedAddresses + IndexItem::kMaxAddresses));
        // The first is longer than nothing, the others as long as it.
        for (size_t i = 0; i < longest.size() && !cancelled(); ++i) {
            if (!take(longest[i], i == 0 ? 1 : 0, bestMatch, top))
                break;
        }
    }
    if (everyKey) {
        // A match that starts its key starts with the query's first byte: the other keys
        // cannot count.
        const bool atStart = query[0] > 0 && keyEndOfMatch(mode, 0) == SectionKeys::KeyEnd::First;
        for (int32_t k = 0; k < keys.Count() && !cancelled(); ++k) {
            const unsigned char* key = keys.Key(k);
            if (atStart && (key[0] == 0 || key[1] != query[1]))
                continue;
            const unsigned char* match = nullptr;
            int64_t length = 0;
            const int verdict = matcher.Verdict(key, match, length);
            if (verdict >= 0)
                take(k, verdict, match, length);
        }
    }
    if (section.end == ScanEnd::BadBodySize)
        logPrintf("CPart::FindWord bufItem.GetAddrBlockSize() < 0\n");
    else if (section.end == ScanEnd::NegativeCount)
        logPrintf("CPart::FindWord integrity check fails\n");
    return result.GetCount();
}

std::unique_ptr<COffsetArray> CPart::FindString(
    const unsigned char* query, int16_t* bestLength, CProgressT* progress, SearchMode mode)
{
    return FindString(query, mFirst, mLast, bestLength, progress, mode);
}

std::unique_ptr<COffsetArray> CPart::FindString(const unsigned char* query, int64_t first,
    int64_t last, int16_t* bestLength, CProgressT* progress, SearchMode mode)
{
    auto result = std::make_unique<COffsetArray>();
    Matcher matcher(query, mode, false);
    OffsetMerger merger(*result);
    const int64_t span = std::max<int64_t>(last - first, 1);
    int64_t records = 0;
    int64_t recordSize = 0;
    std::vector<int32_t> addresses;
    CancelPoll cancelled;
    const auto visit = [&](const Record& record) {
        if (cancelled())
            return false;
        if (++records % 100 == 0 && progress)
            progress->Update(0, static_cast<float>(record.offset - first) / span);
        const unsigned char* match = nullptr;
        int64_t length = 0;
        const int verdict = matcher.Verdict(record.key(), match, length);
        if (verdict > 0) {
            matcher.best = length;
            merger.Reset();
        }
        if (verdict >= 0)
            merger.Merge(AddressesOf(record, addresses), record.count);
        return true;
    };
    const ScanEnd end = ScanRecords(first, last, visit, recordSize);
    if (end == ScanEnd::BadBodySize || end == ScanEnd::NegativeCount) {
        char shown[5];
        for (int i = 0; i < 5; ++i)
            shown[i] = i < query[0] ? static_cast<char>(query[1 + i]) : ' ';
        logPrintf("CPart::FindString: %c%c%c%c%c itemSize=%ld, entries = %ld ", shown[0], shown[1],
            shown[2], shown[3], shown[4], static_cast<long>(recordSize),
            static_cast<long>(records));
    }
    if (bestLength)
        *bestLength = static_cast<int16_t>(matcher.best);
    return result;
}

int32_t CPart::DumpKeys(CZFile& output, const CDictCoder& coder)
{
    if (output.Create(32000) < 0)
        return 0;
    unsigned char previous[kPascalBufferSize] = {};
    int32_t written = 0;
    int64_t recordSize = 0;
    const auto visit = [&](const Record& record) {
        unsigned char decoded[kPascalBufferSize];
        coder.MapKeyClasses(record.key(), decoded);
        if (written > 0 && isInflectedForm(decoded, previous))
            return true;
        output.WriteRaw(decoded + 1, decoded[0]);
        output.WriteRaw("\r", 1);
        std::memcpy(previous, decoded, sizeof decoded);
        ++written;
        return true;
    };
    ScanRecords(mFirst, mLast, visit, recordSize);
    output.FlushAndClose();
    return written;
}
