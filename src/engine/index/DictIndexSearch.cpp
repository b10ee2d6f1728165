// Searching with the key index: the query cut into words, their coded keys looked up section by
// section, the addresses common to all of them read and matched, the rated entries written.

#include "engine/index/DictIndex.h"

#include "engine/names/DictKinds.h"
#include "engine/styled/SharedRankBound.h"
#include "util/containers/Int32Set.h"
#include "util/files/FilePaths.h"
#include "util/process/CancelToken.h"
#include "util/process/ParallelWork.h"
#include "util/process/Progress.h"
#include "util/process/TaskTrace.h"
#include "util/process/Timing.h"
#include "util/process/UserInput.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include <QThreadPool>

thread_local std::array<float, 4> kSearchTimingMarks {};

namespace {

constexpr int64_t kEntryReadAhead = 8192;
// The buffer for entries spread wider than the largest buffer: read in file order, a window
// this size usually holds the next entries too.
constexpr int64_t kSpreadEntryBuffer = 65536;
constexpr int64_t kNameLookupBuffer = 16000;
// The bytes of an entry fetched ahead: most lines are shorter.
constexpr int64_t kEntryPrefetch = 256;

// Below this many entries per piece a search's entries are matched on its own thread: a
// thread costs more than it saves.
constexpr int32_t kEntriesPerPiece = 1024;
constexpr int kMostPieces = 4;

// What matching a piece of a search's entries found besides its lines.
struct EntryMatches {
    int32_t flags = 0; // the last nonzero word flags
    int best = 0; // most bytes matched in one entry
    int64_t dropped = 0; // entries dropped beyond the most kept (unranked searches)
};

// Entries a piece matches between two looks at the shared bound.
constexpr size_t kBoundShareInterval = 64;
// The fewest entries a split of a piece leaves on either side.
constexpr size_t kLeastSplit = 256;

// The pieces a search's entries are matched in, each on a thread: no more than the threads
// the process's shared pool may run.
int piecesFor(int32_t entries)
{
    return std::clamp(std::min(entries / kEntriesPerPiece,
                          QThreadPool::globalInstance()->maxThreadCount()),
        1, kMostPieces);
}

void markSearchTime(const CStopwatch& stopwatch, int mark)
{
    kSearchTimingMarks[static_cast<size_t>(mark)] = static_cast<float>(stopwatch.GetElapsed());
}

// The text of a length-prefixed string, NUL-terminated, with room for the two-byte reads of the
// character classes.
struct QueryText {
    explicit QueryText(const unsigned char* query)
        : length(query[0])
    {
        std::memcpy(bytes, query + 1, static_cast<size_t>(length));
    }
    int length;
    char bytes[kPascalBufferSize + 2] = {};
};

bool isFullWidthOpeningParenthesis(const char* text)
{
    return static_cast<uint8_t>(text[0]) == 0x81 && static_cast<uint8_t>(text[1]) == 0x69;
}

} // namespace

int32_t CDictIndex::LookUpWord(
    const unsigned char* word, unsigned char* bestKey, COffsetArray& found, SearchMode mode)
{
    const int script = mCoder.KeyScript(word);
    unsigned char coded[kPascalBufferSize];
    mCoder.NormalizeKey(word, coded, script != kScriptKanji);
    if (isKeyTooShort(coded, script))
        return 0;
    int64_t first = 0;
    int64_t last = 0;
    GetScriptRange(script, &first, &last);
    return mPart.FindWord(coded, first, last, bestKey, found, mode);
}

EntryLineReader::EntryLineReader(HeldText* held, const char* path, int64_t bufferSize)
    : mHeld(held)
{
    if (mHeld)
        return;
    auto file = std::make_unique<CZFile>(path);
    if (file->OpenRead(std::clamp<int64_t>(bufferSize, 0, CFileOpener::kMaxBufferSize)) >= 0)
        mFile = std::move(file);
}

int64_t EntryLineReader::ReadLineAt(char* text, int64_t capacity, int64_t offset)
{
    if (mHeld)
        return mHeld->readLineAt(text, capacity, offset);
    return mFile ? mFile->ReadLineAt(text, capacity, offset) : -1;
}

void EntryLineReader::Prefetch(int64_t offset, int64_t count) const
{
    if (mHeld)
        mHeld->prefetch(offset, count);
}

int64_t CDictIndex::DataFileSize() const
{
    return fileSize(GetDataPath());
}

bool CDictIndex::HoldText()
{
    const std::lock_guard holding(mHoldingText);
    if (mHeldText.isOpen())
        return true;
    if (DataFileSize() > kMaxHeldTextSize)
        return false;
    return mHeldText.open(GetPath());
}

EntryLineReader CDictIndex::OpenEntryLines(int64_t bufferSize)
{
    return EntryLineReader(HoldText() ? &mHeldText : nullptr, GetPath(), bufferSize);
}

int CDictIndex::NextQueryWord(const char* text, int count, unsigned char* word, SearchMode mode)
{
    word[0] = 0;
    count = std::clamp(count, 0, kPascalMaxLength);
    unsigned char whole[kPascalBufferSize];
    whole[0] = static_cast<unsigned char>(count);
    std::memcpy(whole + 1, text, static_cast<size_t>(count));
    const bool fold = mCoder.KeyScript(whole) != kScriptKanji;
    const bool breakAtScripts = !isWholeTextMode(mode);
    for (int j = 0; j < count;) {
        const char* p = text + j;
        int width;
        mCoder.NormalizeChar(p, fold, &width);
        width = std::min(width, count - j);
        const bool symbol = sjisCharClass(p) == kClassSymbol;
        if (!symbol && word[0] + width <= kPascalMaxLength) {
            std::memcpy(word + 1 + word[0], p, static_cast<size_t>(width));
            word[0] = static_cast<unsigned char>(word[0] + width);
        }
        const bool last = j + width >= count;
        if (symbol || (breakAtScripts && isBreakAfter(p)) || last) {
            int consumed = symbol ? j : j + width;
            const bool parenthesis
                = *p == '(' || (!last && p[width] == '(') || isFullWidthOpeningParenthesis(p);
            if (parenthesis)
                consumed = count;
            if (isIndexableWord(word))
                return consumed;
            if (parenthesis)
                return -1;
            word[0] = 0;
        }
        j += width;
    }
    return count;
}

int CDictIndex::SplitQuery(
    const unsigned char* query, QueryCandidates& candidates, int* separatorIndex, SearchMode mode)
{
    const QueryText text(query);
    if (separatorIndex)
        *separatorIndex = 0;
    int taken = 0;
    int position = 0;
    while (taken < kMaxQueryCandidates) {
        QueryCandidate& word = candidates[static_cast<size_t>(taken)];
        const int consumed
            = NextQueryWord(text.bytes + position, text.length - position, word.data(), mode);
        if (consumed < 2)
            break;
        position += consumed;
        if (word[0] > 0)
            ++taken;
        uint32_t skip = 0;
        if (position < text.length && findAndSeparator(text.bytes + position, &skip)) {
            position += static_cast<int>(skip);
            if (separatorIndex && *separatorIndex == 0)
                *separatorIndex = taken;
        }
        if (position >= text.length)
            break;
    }
    return taken;
}

int CDictIndex::BestCandidate(const unsigned char* query, QueryCandidates& candidates,
    unsigned char* longest, int* separatorIndex, SearchMode mode)
{
    const int count = SplitQuery(query, candidates, separatorIndex, mode);
    int best = -1;
    for (int i = 0; i < count; ++i) {
        QueryCandidate& candidate = candidates[static_cast<size_t>(i)];
        const bool fold = mCoder.KeyScript(candidate.data()) != kScriptKanji;
        mCoder.EncodeKey(candidate.data(), candidate.data(), fold);
        if (best < 0 || candidate[0] > candidates[static_cast<size_t>(best)][0])
            best = i;
    }
    if (longest)
        copyPascalString(longest,
            best >= 0 ? candidates[static_cast<size_t>(best)].data()
                      : reinterpret_cast<const unsigned char*>(""));
    return count;
}

int32_t CDictIndex::LookupCandidates(const QueryCandidates& candidates, int count,
    unsigned char* matched, int16_t* matchedLength, COffsetArray& result, SearchMode mode)
{
    result.RemoveItemsAfter(0);
    count = std::clamp(count, 0, kMaxQueryCandidates);
    std::array<int, kMaxQueryCandidates> order {};
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    const auto lengthOf = [&](int j) { return candidates[static_cast<size_t>(order[j])][0]; };
    for (int j = 0; j < count; ++j) {
        for (int k = j + 1; k < count; ++k) {
            if (lengthOf(k) > lengthOf(j))
                std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(k)]);
        }
    }

    if (matched)
        matched[0] = 0;
    int total = 0;
    for (int j = 0; j < count; ++j) {
        const QueryCandidate& candidate = candidates[static_cast<size_t>(order[j])];
        unsigned char bestKey[kPascalBufferSize] = {};
        COffsetArray found;
        if (LookUpWord(candidate.data(), bestKey, found, mode) <= 0)
            continue;
        // Only the addresses that every word found so far shares.
        if (result.GetCount() > 0) {
            Int32Set held;
            held.Reserve(result.GetCount());
            for (int32_t i = 1; i <= result.GetCount(); ++i)
                held.Insert(result.OffsetAt(i));
            COffsetArray common;
            for (int32_t i = 1; i <= found.GetCount(); ++i) {
                const int32_t address = found.OffsetAt(i);
                if (held.Contains(address))
                    common.AddOffset(address);
            }
            if (common.GetCount() == 0)
                continue;
            found.CopyFrom(common);
        }
        if (matched)
            appendPascalString(matched, bestKey);
        result.CopyFrom(found);
        total += bestKey[0];
    }
    if (matchedLength)
        *matchedLength = static_cast<int16_t>(total);
    return result.GetCount();
}

int32_t CDictIndex::Search(const unsigned char* query, CStyleTextHandler& output,
    CProgressT* progress, int16_t* fit, int64_t* total, const SearchSettings& settings,
    bool* wholeMatch)
{
    const CStopwatch stopwatch;
    markSearchTime(stopwatch, 0);
    CTextScrap scrap;

    QueryCandidates candidates {};
    unsigned char longest[kPascalBufferSize] = {};
    const int count = BestCandidate(query, candidates, longest, nullptr, settings.mode);
    if (count < 1)
        return 0;
    int queryWords = 0;
    for (int i = 0; i < count; ++i)
        queryWords += candidates[static_cast<size_t>(i)][0];

    const int script = mCoder.KeyScript(longest);
    const bool fold = script != kScriptKanji;
    unsigned char coded[kPascalBufferSize];
    mCoder.NormalizeKey(longest, coded, fold);
    if (isKeyTooShort(coded, script))
        return 0;
    unsigned char normalised[kPascalBufferSize];
    mCoder.EncodeKey(longest, normalised, fold);

    COffsetArray addresses;
    unsigned char matchedKey[kPascalBufferSize] = {};
    int32_t found = 0;
    {
        // Serial work before the pieces: shown apart in a keystroke's trace.
        const TraceSpan span("key look-up", -1);
        found = LookupCandidates(candidates, count, matchedKey, nullptr, addresses, settings.mode);
    }
    if (found <= 0)
        return 0;
    int best = matchedKey[0];
    mCoder.MapKeyClasses(matchedKey, matchedKey);

    const int32_t step = std::max(found / 100, 1);
    const bool rated = GetKind() != DictKind::Examples;
    // Rated entries are ranked as they come, so they are read in file order, where neighbours
    // share one read; examples keep the order of the index.
    scrap.SetKeepSorted(false);
    if (rated)
        scrap.StartRanking(settings.maxEntries);
    std::vector<int32_t> order(static_cast<size_t>(found));
    for (int32_t i = 1; i <= found; ++i)
        order[static_cast<size_t>(i - 1)] = addresses.OffsetAt(i);
    if (rated)
        std::sort(order.begin(), order.end());

    // Without the text in memory, one read-ahead covers the entries when they lie close
    // together; spread over the file, they are read in smaller windows rather than a megabyte
    // around each.
    const int64_t span = addresses.GetSpan() + kEntryReadAhead;
    const int64_t bufferSize = span <= CPart::kMaxSectionBuffer ? span : kSpreadEntryBuffer;
    markSearchTime(stopwatch, 1);
    const double sizeKB = static_cast<double>(DataFileSize()) / 1024;
    const float base = progress ? progress->GetValue() : 0;
    // Ranked entries matched one by one depend on nothing but the ranking, so long lists are
    // cut into pieces matched at once, each ranked apart and then merged in order. The
    // whole-text modes pass word flags from entry to entry when the query has several words.
    const int pieces
        = rated && (count == 1 || !isWholeTextMode(settings.mode)) ? piecesFor(found) : 1;
    // Each piece is a range of the entries, matched a block at a time; a thread done with its
    // own splits the largest rest, so the pieces end together however unequal their entries.
    SplitRanges ranges(order.size(), pieces, kLeastSplit);
    SharedRankBound shared(settings.maxEntries, ranges.mostRanges());
    // Matches the range's entries into the scrap.
    const auto matchPiece = [&](CTextScrap& into, int range, bool reports) {
        EntryMatches piece;
        EntryLineReader lines = OpenEntryLines(bufferSize);
        CancelPoll cancelled;
        bool stopped = false;
        for (auto [from, to] = ranges.take(range, kBoundShareInterval); from < to && !stopped;
             std::tie(from, to) = ranges.take(range, kBoundShareInterval)) {
            if (pieces > 1)
                shared.Share(static_cast<size_t>(range), into);
            for (size_t i = from; i < to; ++i) {
                const int32_t number = static_cast<int32_t>(i) + 1;
                if (reports && number % step == 1)
                    progress->Update(0, static_cast<float>(base + sizeKB * number / found));
                if (cancelled()) {
                    stopped = true;
                    break;
                }
                const int32_t address = order[i];
                // The entries lie far apart: the next one is fetched while this one is matched.
                if (i + 1 < to)
                    lines.Prefetch(order[i + 1], kEntryPrefetch);
                if (address < 0)
                    continue;
                int32_t flagWord = piece.flags;
                const int matched = count == 1
                    ? MatchSingleKey(
                        lines, into, address, normalised, &flagWord, fold, settings.format)
                    : MatchCandidatesAt(
                        lines, into, address, candidates, count, &flagWord, fold, settings);
                if (flagWord != 0)
                    piece.flags = flagWord;
                if (into.GetCount() > settings.maxEntries) {
                    into.RemoveItems(1, LArray::kLastIndex);
                    ++piece.dropped;
                }
                piece.best = std::max(piece.best, matched);
            }
        }
        return piece;
    };
    const size_t mostRanges = ranges.mostRanges();
    std::vector<EntryMatches> matches(mostRanges);
    std::vector<std::unique_ptr<CTextScrap>> pieceScraps(mostRanges);
    const CancelToken token = currentJobToken();
    // The pieces go to idle threads of the shared pool; one that none has taken when this
    // thread is free is matched here.
    runClaimed(pieces, pieces - 1, [&](int piece, int worker) {
        const bool reports = worker == 0 && progress != nullptr;
        const CancelScope scope(token);
        // A cancelled search splits nothing more: the rests stay unmatched.
        for (int range = piece; range >= 0;
             range = pieces > 1 && !token.isCancelled() ? ranges.split() : -1) {
            const auto at = static_cast<size_t>(range);
            if (range == 0) {
                matches[0] = matchPiece(scrap, 0, reports);
                continue;
            }
            pieceScraps[at] = std::make_unique<CTextScrap>();
            pieceScraps[at]->StartRanking(settings.maxEntries);
            matches[at] = matchPiece(*pieceScraps[at], range, reports);
        }
    });
    int32_t flags = 0;
    int64_t dropped = 0;
    {
        const TraceSpan merging("merged", -1);
        // In the entries' order, as one thread would have ranked them.
        for (const int range : ranges.inOrder()) {
            const auto at = static_cast<size_t>(range);
            if (range > 0)
                scrap.MergeRanking(*pieceScraps[at]);
            flags |= matches[at].flags;
            dropped += matches[at].dropped;
            best = std::max(best, matches[at].best);
        }
        if (rated)
            dropped += scrap.FinishRanking();
    }
    if (wholeMatch)
        *wholeMatch = flags != 0;
    if (progress)
        progress->Update(0, static_cast<float>(base + sizeKB));
    markSearchTime(stopwatch, 2);

    const int written = [&] {
        const TraceSpan writing("written", -1);
        return scrap.WriteResults(&output, settings, 0);
    }();
    if (total)
        *total = scrap.GetCount() + dropped;
    if (fit) {
        const int rest = std::max(queryWords - best, 0);
        *fit = static_cast<int16_t>(query[0] - rest);
    }
    markSearchTime(stopwatch, 3);
    return written;
}

int CDictIndex::LongestKnownPrefix(
    const unsigned char* query, unsigned char* longest, unsigned char* rest, SearchMode mode)
{
    const QueryText text(query);
    longest[0] = 0;
    if (rest)
        rest[0] = 0;
    int position = 0;
    while (position < text.length) {
        const char* remaining = text.bytes + position;
        if (longest[0] >= 2 && startsWithAmpersand(remaining)) {
            if (rest)
                cToPascalString(remaining, rest);
            break;
        }
        unsigned char word[kPascalBufferSize];
        const int consumed = NextQueryWord(remaining, text.length - position, word, mode);
        if (consumed < 1)
            break;
        if (consumed > longest[0] && word[0] > 0)
            copyPascalString(longest, word);
        position += consumed;
    }
    return longest[0];
}

int64_t CDictIndex::TryTranslateAsName(
    const char* query, int16_t* fit, char* output, int64_t capacity, SearchMode mode)
{
    if (!query || !output || capacity < 1)
        return 0;
    unsigned char pascalQuery[kPascalBufferSize];
    cToPascalString(query, pascalQuery);
    unsigned char prefix[kPascalBufferSize];
    if (LongestKnownPrefix(pascalQuery, prefix, nullptr, mode) <= 1)
        return 0;
    unsigned char bestKey[kPascalBufferSize] = {};
    COffsetArray found;
    LookUpWord(prefix, bestKey, found, mode);
    const int matchedLength = bestKey[0];
    if (matchedLength <= 1)
        return 0;
    EntryLineReader lines = OpenEntryLines(kNameLookupBuffer);
    if (!lines.IsReadable())
        return 0;
    for (int32_t i = 1; i <= found.GetCount(); ++i) {
        const int64_t length = lines.ReadLineAt(output, capacity, found.OffsetAt(i));
        if (length >= matchedLength
            && std::strncmp(output, query, static_cast<size_t>(matchedLength)) == 0) {
            if (fit)
                *fit = static_cast<int16_t>(matchedLength);
            return length;
        }
    }
    // No line begins with the matched part: nothing to show.
    output[0] = 0;
    return 0;
}
