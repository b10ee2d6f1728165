#include "engine/styled/TextScrap.h"

#include "engine/dict/Ranges.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingConversion.h"
#include "japanese/TextBuffers.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kHighlightOpen = "<font color=\"#aa0000\">";
constexpr std::string_view kHighlightClose = "</font>";
constexpr char kRomajiMarker = 5;

template <typename T> T fieldOf(const void* item, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(item) + offset, sizeof value);
    return value;
}

int sign(int64_t difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int64_t textLengthOf(const char* text, int64_t length)
{
    return length < 0 ? static_cast<int64_t>(std::strlen(text)) : length;
}

// Bytes of an encoding as text; what converts of a piece cut inside a character is kept.
QString decode(const char* bytes, int64_t count, uint32_t encoding)
{
    if (count < 1)
        return {};
    std::vector<char16_t> units(static_cast<size_t>(count) + 1);
    const int64_t n = textToUnicode(bytes, count, units.data(), static_cast<int64_t>(units.size()),
        static_cast<CFStringEncoding>(encoding));
    return n > 0 ? QString(reinterpret_cast<const QChar*>(units.data()), n) : QString();
}

// The piece as HTML with from..to highlighted, without breaks around it.
void appendHighlighted(QString& html, const char* text, int64_t length, int64_t from, int64_t to,
    bool tabsAsBreaks, uint32_t encoding)
{
    if (length > 0 && text[length - 1] == '\r')
        --length;
    length = std::max<int64_t>(length, 0);
    from = std::clamp<int64_t>(from, 0, length);
    const int64_t end = std::clamp<int64_t>(to + 1, from, length);
    html += decode(text, from, encoding);
    html += QLatin1StringView(kHighlightOpen.data(), kHighlightOpen.size());
    html += decode(text + from, end - from, encoding);
    html += QLatin1StringView(kHighlightClose.data(), kHighlightClose.size());
    QString rest = decode(text + end, length - end, encoding);
    if (tabsAsBreaks)
        rest.replace(QLatin1Char('\t'), QLatin1StringView("<br>"));
    html += rest;
}

// The match ranges of a line cut it into pieces: piece k runs from the end of piece k - 1 (0
// for the first) up to the start of range k + 1 (the end of the text for the last), and holds
// range k. Calls piece(start, length, from, to, k) with from and to relative to the piece.
template <typename Piece>
void forEachRangePiece(
    const int64_t* starts, const int64_t* ends, int count, int64_t textLength, Piece&& piece)
{
    int64_t position = 0;
    for (int k = 0; k < count; ++k) {
        const int64_t end
            = k + 1 < count ? std::clamp<int64_t>(starts[k + 1], position, textLength) : textLength;
        piece(position, end - position, starts[k] - position, ends[k] - position, k);
        position = end;
    }
}

// Writes a line with match ranges; romaji behind the marker byte 5 become a blank (setting 1)
// or a range in the romaji style (setting 2). The result of the last piece counts.
bool writeRangedLine(CStyleTextHandler& handler, TextString& line, int16_t romaji)
{
    char* text = line.text;
    const int64_t length = line.textLength;
    std::array<int64_t, kMaxMatchRanges + 1> starts {};
    std::array<int64_t, kMaxMatchRanges + 1> ends {};
    int count = std::clamp(line.rangeCount, 0, kMaxMatchRanges);
    std::copy_n(line.rangeStarts, count, starts.begin());
    std::copy_n(line.rangeEnds, count, ends.begin());

    bool romajiClosed = false;
    if (romaji != 0 && count < kMaxMatchRanges && length > 0
        && hasHighBit(static_cast<uint8_t>(text[0]))) {
        auto* marker
            = static_cast<char*>(std::memchr(text, kRomajiMarker, static_cast<size_t>(length)));
        if (marker && romaji == 1) {
            *marker = ' ';
            marker = nullptr;
        }
        const char* bracket = marker ? static_cast<const char*>(std::memchr(
                                  marker, ']', static_cast<size_t>(text + length - marker)))
                                     : nullptr;
        romajiClosed = bracket != nullptr;
        if (marker && bracket && romaji > 1) {
            starts[static_cast<size_t>(count)] = marker - text;
            ends[static_cast<size_t>(count)] = bracket - text - 1;
            ++count;
            sortRanges(starts.data(), ends.data(), count);
            count = dropUnorderedRanges(starts.data(), ends.data(), count);
        }
    }

    bool ok = true;
    forEachRangePiece(starts.data(), ends.data(), count, length,
        [&](int64_t start, int64_t pieceLength, int64_t from, int64_t to, int k) {
            int kind = 1;
            const int64_t rangeStart = starts[static_cast<size_t>(k)];
            if (romajiClosed && rangeStart >= 0 && rangeStart < length
                && text[rangeStart] == kRomajiMarker) {
                kind = 5;
                text[rangeStart] = ' ';
            }
            ok = handler.AddPairByKind(text + start, pieceLength, from, to, kind);
        });
    return ok;
}

// The text a line keeps when stored: at most kMaxTextStringLength bytes.
int64_t storedTextLength(const TextString& line)
{
    return std::clamp<int64_t>(line.textLength, 0, kMaxTextStringLength);
}

size_t storedSize(const TextString& line)
{
    return kTextStringFixedSize + static_cast<size_t>(storedTextLength(line));
}

// The bytes a line is stored as: its fixed part and its text, the length cut to what is kept.
void storeLine(const TextString& line, std::vector<uint8_t>& item)
{
    const int64_t length = storedTextLength(line);
    item.resize(storedSize(line));
    std::memcpy(item.data(), &line, item.size());
    std::memcpy(item.data() + offsetof(TextString, textLength), &length, sizeof length);
}

} // namespace

// --- Comparator and line array ---

LineRankKey lineRankKey(const void* item)
{
    return rankKeyOf(fieldOf<MatchRating>(item, offsetof(TextString, rating)),
        fieldOf<int64_t>(item, offsetof(TextString, textLength)));
}

LineRankKey rankKeyOf(const MatchRating& r, int64_t textLength)
{
    const auto signedByte = [&](int i) { return int64_t { static_cast<int8_t>(r.quality[i]) }; };
    return { -int64_t { r.quality[0] }, r.quality[5], signedByte(1) + signedByte(2), signedByte(1),
        signedByte(2), r.quality[3], r.quality[4], -int64_t { static_cast<uint16_t>(r.okurigana) },
        static_cast<uint16_t>(r.keyLength), textLength };
}

int TextStringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    if (size1 < kTextStringFixedSize || size2 < kTextStringFixedSize)
        return compareBytesThenLength(item1, item2, size1, size2);
    return CompareRanked(lineRankKey(item1), item1, size1, lineRankKey(item2), item2, size2);
}

int TextStringComparator::CompareRanked(const LineRankKey& key1, const void* item1, uint32_t size1,
    const LineRankKey& key2, const void* item2, uint32_t size2)
{
    // One pass over the keys: most lines differ in their first parts.
    if (const auto [part1, part2] = std::mismatch(key1.begin(), key1.end(), key2.begin());
        part1 != key1.end())
        return *part1 < *part2 ? -1 : 1;
    const int64_t comparable = std::clamp<int64_t>(
        key1.back(), 0, std::min(size1, size2) - static_cast<int64_t>(kTextStringFixedSize));
    if (const int d = compareByteBlocks(static_cast<const uint8_t*>(item1) + kTextStringFixedSize,
            static_cast<const uint8_t*>(item2) + kTextStringFixedSize,
            static_cast<uint32_t>(comparable)))
        return d;
    return sign(static_cast<int64_t>(size1) - static_cast<int64_t>(size2));
}

std::unique_ptr<LComparator> TextStringComparator::Clone() const
{
    return std::make_unique<TextStringComparator>();
}

CTextStringArray::CTextStringArray()
    : LVariableArray(std::make_unique<TextStringComparator>(), true)
{
}

CTextStringArray::~CTextStringArray() = default;

int32_t CTextStringArray::AddLine(const TextString& line)
{
    if (storedTextLength(line) == line.textLength)
        return AddItem(&line, static_cast<uint32_t>(storedSize(line)));
    std::vector<uint8_t> item;
    storeLine(line, item);
    return AddItem(item.data(), static_cast<uint32_t>(item.size()));
}

bool CTextStringArray::GetLine(int32_t index, TextString& line) const
{
    if (!ValidIndex(index))
        return false;
    const uint32_t size = GetItemSize(index);
    if (size < kTextStringFixedSize)
        return false;
    const uint8_t* item = ItemPtr(index);
    std::memcpy(static_cast<void*>(&line), item, kTextStringFixedSize);
    const int64_t stored = size - static_cast<int64_t>(kTextStringFixedSize);
    const int64_t length
        = std::clamp<int64_t>(line.textLength, 0, std::min(stored, kMaxTextStringLength - 1));
    std::memcpy(line.text, item + kTextStringFixedSize, static_cast<size_t>(length));
    line.text[length] = '\0';
    line.textLength = length;
    line.rangeCount = std::clamp(line.rangeCount, 0, kMaxMatchRanges);
    return true;
}

bool CTextStringArray::GetLineHeader(int32_t index, TextString& line) const
{
    if (!ValidIndex(index) || GetItemSize(index) < kTextStringFixedSize)
        return false;
    std::memcpy(static_cast<void*>(&line), ItemPtr(index), kTextStringFixedSize);
    line.textLength = std::min(line.textLength, kMaxTextStringLength);
    return true;
}

// --- Ranking ---

// The ranked lines sit in slots that are never moved; an array of slot numbers, kept sorted by
// the lines they name, orders them exactly as the scrap's own sorted insertion would.
class CTextScrap::Ranking {
public:
    explicit Ranking(int32_t keep)
        : mKeep(keep)
        , mOrder(sizeof(int32_t), std::make_unique<SlotComparator>(mSlots), true)
    {
    }

    void Add(const TextString& line)
    {
        LineRankKey key = lineRankKey(&line);
        key.back() = storedTextLength(line);
        if (WorseThanAllHeld(line, key) || (mOutside && *mOutside < key)) {
            // It would go in last and be dropped at once: nothing to store.
            ++mDropped;
            return;
        }
        const int32_t slot = FreeSlot();
        Slot& stored = mSlots[static_cast<size_t>(slot)];
        storeLine(line, stored.line);
        stored.key = lineRankKey(stored.line.data());
        Hold(slot);
    }

    // Takes the lines another ranking of the same search holds, as if they had been added
    // here after this ranking's own (the other's drops counted here too).
    void Merge(Ranking&& other)
    {
        mDropped += other.mDropped;
        for (int32_t i = 1; i <= other.mOrder.GetCount(); ++i) {
            int32_t from;
            other.mOrder.GetItem(i, &from);
            Slot& taken = other.mSlots[static_cast<size_t>(from)];
            if (const Slot* held = WorstHeld(); held
                && TextStringComparator::CompareRanked(held->key, held->line.data(),
                       static_cast<uint32_t>(held->line.size()), taken.key, taken.line.data(),
                       static_cast<uint32_t>(taken.line.size()))
                    < 0) {
                // The other's lines come best first: the rest sort after this one.
                mDropped += other.mOrder.GetCount() - i + 1;
                return;
            }
            const int32_t slot = FreeSlot();
            mSlots[static_cast<size_t>(slot)] = std::move(taken);
            Hold(slot);
        }
    }

    // Calls take(bytes) for each line held, best first.
    template <typename Take> void ForEachInOrder(Take&& take) const
    {
        for (int32_t i = 1; i <= mOrder.GetCount(); ++i) {
            int32_t slot;
            mOrder.GetItem(i, &slot);
            take(mSlots[static_cast<size_t>(slot)].line);
        }
    }

    // The keys of every step-th line held and of the last, best first.
    void Sample(int32_t step, std::vector<HeldRankKey>& samples) const
    {
        const int32_t count = mOrder.GetCount();
        for (int32_t rank = std::min(step, count); rank > 0;
             rank = rank == count ? 0 : std::min(rank + step, count)) {
            int32_t slot;
            mOrder.GetItem(rank, &slot);
            samples.push_back({ rank, mSlots[static_cast<size_t>(slot)].key });
        }
    }

    int64_t Dropped() const { return mDropped; }
    int32_t Count() const { return mOrder.GetCount(); }

    // Whether all keep lines are held and every line whose key is at least this one's sorts
    // strictly after them.
    bool KeyBelowAllHeld(const LineRankKey& key) const
    {
        const Slot* worst = WorstHeld();
        return (worst && worst->key < key) || (mOutside && *mOutside < key);
    }
    // The key of the last line held when all keep lines are.
    std::optional<LineRankKey> WorstKey() const
    {
        const Slot* worst = WorstHeld();
        return worst ? std::optional(worst->key) : std::nullopt;
    }
    void SetOutside(const LineRankKey& key) { mOutside = key; }
    void CountDropped() { ++mDropped; }

private:
    // Whether all keep lines are held and the line sorts strictly after every one of them.
    bool WorseThanAllHeld(const TextString& line, const LineRankKey& key) const
    {
        const Slot* held = WorstHeld();
        if (!held)
            return false;
        return TextStringComparator::CompareRanked(held->key, held->line.data(),
                   static_cast<uint32_t>(held->line.size()), key, &line,
                   static_cast<uint32_t>(storedSize(line)))
            < 0;
    }

    // A ranked line with its rank key, worked out once.
    struct Slot {
        std::vector<uint8_t> line;
        LineRankKey key {};
    };

    // A slot to store a line in: one freed by a drop, else a new one.
    int32_t FreeSlot()
    {
        if (mFree.empty()) {
            mSlots.emplace_back();
            return static_cast<int32_t>(mSlots.size() - 1);
        }
        const int32_t slot = mFree.back();
        mFree.pop_back();
        return slot;
    }

    // Puts the stored line of the slot in its place; the last line goes when more than keep
    // are held.
    void Hold(int32_t slot)
    {
        mOrder.AddItem(&slot, sizeof slot);
        if (mOrder.GetCount() > mKeep) {
            int32_t dropped;
            mOrder.PopLastItem(&dropped);
            mFree.push_back(dropped);
            ++mDropped;
        }
    }

    // The last of the lines held when all keep lines are; null otherwise.
    const Slot* WorstHeld() const
    {
        const int32_t count = mOrder.GetCount();
        if (count == 0 || count < mKeep)
            return nullptr;
        int32_t last;
        mOrder.GetItem(count, &last);
        return &mSlots[static_cast<size_t>(last)];
    }

    // Orders slot numbers as TextStringComparator orders the lines in the slots.
    class SlotComparator : public LComparator {
    public:
        explicit SlotComparator(const std::vector<Slot>& stored)
            : mStored(stored)
        {
        }
        int Compare(const void* item1, const void* item2, uint32_t, uint32_t) const override
        {
            const Slot& slot1 = mStored[fieldOf<uint32_t>(item1, 0)];
            const Slot& slot2 = mStored[fieldOf<uint32_t>(item2, 0)];
            return TextStringComparator::CompareRanked(slot1.key, slot1.line.data(),
                static_cast<uint32_t>(slot1.line.size()), slot2.key, slot2.line.data(),
                static_cast<uint32_t>(slot2.line.size()));
        }
        std::unique_ptr<LComparator> Clone() const override
        {
            return std::make_unique<SlotComparator>(mStored);
        }

    private:
        const std::vector<Slot>& mStored;
    };

    int32_t mKeep;
    // A key that keep lines held elsewhere sort before: a line whose key is above it cannot
    // be among the best.
    std::optional<LineRankKey> mOutside;
    int64_t mDropped = 0;
    std::vector<Slot> mSlots;
    std::vector<int32_t> mFree; // slots of dropped lines, used again
    LArray mOrder;
};

// --- Scrap ---

// Lines are stored as their bytes, padding included, and compared byte for byte: the fixed part
// is zeroed so that they stay the same from run to run. The text is stored only up to its
// length, so its 65 KB are not zeroed on every search.
CTextScrap::CTextScrap()
    : mScratch(std::make_unique_for_overwrite<TextString>())
{
    std::memset(static_cast<void*>(mScratch.get()), 0, kTextStringFixedSize);
}

CTextScrap::~CTextScrap()
{
    CTextScrap::Clear();
}

TextString& CTextScrap::Scratch(const char* text, int64_t length, uint16_t style, int32_t encoding)
{
    TextString& line = *mScratch;
    line.rating = {};
    line.matchLength = 0;
    line.matchStart = 0;
    line.encoding = encoding;
    line.style = style;
    line.rangeCount = 0;
    line.textLength = std::clamp<int64_t>(length, 0, kMaxTextStringLength);
    if (text)
        std::memcpy(line.text, text, static_cast<size_t>(line.textLength));
    else
        line.textLength = 0;
    line.text[line.textLength] = '\0';
    return line;
}

int32_t CTextScrap::AddTextLine(const char* text, int64_t length, uint16_t style)
{
    return AddLine(Scratch(text, textLengthOf(text, length), style, Encoding::MacJapanese));
}

int CTextScrap::AddStyledLine(const char* text, int64_t length, int64_t matchStart, int16_t level,
    uint16_t style, const MatchRating& rating, int32_t encoding)
{
    if (level < mLevel)
        return -1;
    if (level > mLevel)
        Clear();
    mLevel = level;
    TextString& line = Scratch(text, textLengthOf(text, length), style, encoding);
    line.rating = rating;
    line.matchLength = static_cast<uint8_t>(level);
    line.matchStart = matchStart;
    return AddLine(line) != 0 ? 1 : 0;
}

bool CTextScrap::AddMatch(const char* text, int64_t length, int matchLength, int rangeCount,
    const int64_t* rangeStarts, const int64_t* rangeEnds, const MatchRating& rating, uint16_t style,
    int32_t encoding)
{
    if (matchLength > mLevel)
        mLevel = static_cast<int16_t>(matchLength);
    TextString& line = Scratch(text, textLengthOf(text, length), style, encoding);
    line.rating = rating;
    line.matchLength = static_cast<uint8_t>(matchLength);
    const int count = rangeStarts && rangeEnds ? std::clamp(rangeCount, 0, kMaxMatchRanges) : 0;
    std::copy_n(rangeStarts, count, line.rangeStarts);
    std::copy_n(rangeEnds, count, line.rangeEnds);
    sortRanges(line.rangeStarts, line.rangeEnds, count);
    line.rangeCount = dropUnorderedRanges(line.rangeStarts, line.rangeEnds, count);
    if (mRanking) {
        mRanking->Add(line);
        return true;
    }
    return AddLine(line) != 0;
}

void CTextScrap::StartRanking(int32_t keep)
{
    mRanking = std::make_unique<Ranking>(keep);
}

bool CTextScrap::RanksBelowAllHeld(const MatchRating& bound, int64_t textLength) const
{
    return mRanking
        && mRanking->KeyBelowAllHeld(
            rankKeyOf(bound, std::clamp<int64_t>(textLength, 0, kMaxTextStringLength)));
}

void CTextScrap::AddDroppedMatch(int matchLength)
{
    if (matchLength > mLevel)
        mLevel = static_cast<int16_t>(matchLength);
    if (mRanking)
        mRanking->CountDropped();
}

void CTextScrap::SampleRanking(int32_t step, std::vector<HeldRankKey>& samples) const
{
    samples.clear();
    if (mRanking)
        mRanking->Sample(std::max(step, 1), samples);
}

std::optional<LineRankKey> CTextScrap::WorstRankKey() const
{
    return mRanking ? mRanking->WorstKey() : std::nullopt;
}

void CTextScrap::BoundRanking(const LineRankKey& key)
{
    if (mRanking)
        mRanking->SetOutside(key);
}

void CTextScrap::MergeRanking(CTextScrap& other)
{
    mLevel = std::max(mLevel, other.mLevel);
    if (mRanking && other.mRanking)
        mRanking->Merge(std::move(*other.mRanking));
    other.mRanking.reset();
}

int64_t CTextScrap::FinishRanking()
{
    if (!mRanking)
        return 0;
    const std::unique_ptr<Ranking> ranking = std::move(mRanking);
    // Appended in the order ranked, which is the comparator's: into an empty scrap nothing
    // needs sorting again.
    const bool wasEmpty = GetCount() == 0;
    SetKeepSorted(false);
    int64_t bytes = 0;
    ranking->ForEachInOrder(
        [&](const std::vector<uint8_t>& line) { bytes += static_cast<int64_t>(line.size()); });
    Reserve(ranking->Count(), static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX)));
    ranking->ForEachInOrder([&](const std::vector<uint8_t>& line) {
        AddItem(line.data(), static_cast<uint32_t>(line.size()));
    });
    mIsSorted = mIsSorted || wasEmpty;
    SetKeepSorted(true);
    return ranking->Dropped();
}

int32_t CTextScrap::AddLineInStyle(const char* text, int64_t length, const TextStyle& style)
{
    int number = -1;
    for (int n = 0; n < GetStyleCount() && number < 0; ++n) {
        if (sameTextStyle(GetStyle(n), style))
            number = n;
    }
    if (number < 0)
        number
            = AddStyle(style.font, style.face, style.size, style.color) ? GetStyleCount() - 1 : 1;
    return AddTextLine(text, length, static_cast<uint16_t>(number));
}

void CTextScrap::Clear()
{
    RemoveItemsAfter(0);
    mRanking.reset();
    mLevel = 0;
}

template <typename Reset, typename Write>
void CTextScrap::WalkLines(
    const SearchSettings& settings, int lastLine, Reset&& reset, Write&& write)
{
    const int32_t count = std::min<int32_t>(GetCount(), settings.maxEntries);
    uint16_t previous = 65535;
    TextString& line = *mScratch;
    for (int32_t i = 1; i <= count; ++i) {
        if (lastLine != 0 && i > lastLine)
            break;
        if (!GetLine(i, line))
            continue;
        if (settings.mode == SearchMode::WholeWord) {
            const auto keyLength = static_cast<uint16_t>(line.rating.keyLength);
            if (keyLength > previous && keyLength > 4)
                continue;
            if (keyLength < previous && previous > 4)
                reset();
            previous = keyLength;
        }
        if (!write(line))
            break;
    }
}

int CTextScrap::WriteResults(
    CStyleTextHandler* handler, const SearchSettings& settings, int lastLine)
{
    if (!handler)
        return 0;
    int written = 0;
    // A fresh start takes back only this scrap's lines: other dictionaries' output before them
    // in the handler stays.
    const int64_t startLength = handler->GetLength();
    const int64_t startRuns = handler->GetRunCount();
    WalkLines(
        settings, lastLine,
        [&] {
            handler->CutBackTo(startLength, startRuns);
            written = 0; // what was written before is gone
        },
        [&](TextString& line) {
            if (line.textLength + handler->GetLength() + 10 > handler->GetCapacity())
                return false;
            if (line.rating.partOfSpeech != 0 && settings.format.partOfSpeechMarksWritten())
                handler->AddPartOfSpeechMark(static_cast<uint16_t>(line.rating.partOfSpeech));
            bool ok;
            if (line.rangeCount == 0) {
                const int64_t from = line.matchStart;
                ok = handler->AddPairByKind(
                    line.text, line.textLength, from, from + line.matchLength - 1, 1);
            } else {
                ok = writeRangedLine(*handler, line, settings.format.romaji);
            }
            if (!ok)
                return false;
            ++written;
            return true;
        });
    return written;
}

std::string CTextScrap::FormatResultsAsShiftJIS(const SearchSettings& settings)
{
    const QString formatted = FormatResults(settings);
    std::string bytes(static_cast<size_t>(formatted.size()) * 3 + 1, '\0');
    const int64_t written = fromUnicode(formatted, bytes.data(), static_cast<int64_t>(bytes.size()),
        Encoding::ShiftJISX0213, nullptr);
    bytes.resize(static_cast<size_t>(std::max<int64_t>(written, 0)));
    return bytes;
}

QString CTextScrap::FormatResults(const SearchSettings& settings)
{
    QString html;
    WalkLines(
        settings, 0, [&] { html.clear(); },
        [&](TextString& line) {
            const auto encoding = static_cast<uint32_t>(line.encoding);
            if (line.rangeCount == 0) {
                html += highlightTermsHtml(line.text, line.textLength, line.matchStart,
                    line.matchStart + line.matchLength - 1, false, false, encoding);
                return true;
            }
            // One line, one break: its pieces run on.
            forEachRangePiece(line.rangeStarts, line.rangeEnds, line.rangeCount, line.textLength,
                [&](int64_t start, int64_t length, int64_t from, int64_t to, int) {
                    appendHighlighted(html, line.text + start, length, from, to, false, encoding);
                });
            html += QLatin1StringView("<br>");
            return true;
        });
    return html;
}

int32_t CTextScrap::SetLine(const char* text, int64_t length, int64_t matchStart, int16_t level)
{
    if (level < mLevel)
        return -1;
    if (level > mLevel)
        Clear();
    mLevel = level;
    length = textLengthOf(text, length);
    TextString& line = Scratch(text, length, 0, Encoding::ShiftJISX0213);
    line.rating.quality[2] = static_cast<uint8_t>(length);
    line.rating.quality[3] = static_cast<uint8_t>(level);
    line.rating.quality[4] = 1;
    line.rating.quality[5] = 1;
    line.rating.keyLength = level;
    line.matchLength = static_cast<uint8_t>(level);
    line.matchStart = matchStart;
    return AddLine(line);
}

// --- HTML fragments ---

QString highlightTermsHtml(const char* text, int64_t length, int64_t from, int64_t to,
    bool breakFirst, bool tabsAsBreaks, uint32_t encoding)
{
    QString html;
    if (breakFirst)
        html += QLatin1StringView("<br>");
    if (text)
        appendHighlighted(html, text, length, from, to, tabsAsBreaks, encoding);
    if (!breakFirst)
        html += QLatin1StringView("<br>");
    return html;
}

int64_t formatHeaderLine(int64_t count, const char* name, char* output, int64_t capacity)
{
    if (!output || capacity < 1)
        return 0;
    std::string text = name ? name : "";
    int written;
    if (count < 1) {
        written = std::snprintf(output, static_cast<size_t>(capacity), "%s\r\r", text.c_str());
    } else {
        for (char& c : text) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        written = count == 1
            ? std::snprintf(output, static_cast<size_t>(capacity), "%s (1 entry)\r\r", text.c_str())
            : std::snprintf(output, static_cast<size_t>(capacity), "%s (%" PRId64 " entries)\r\r",
                text.c_str(), count);
    }
    return std::clamp<int64_t>(written, 0, capacity - 1);
}

QString resultHeaderHtml(
    const QString& dictionaryName, const QString& extra, bool rule, int64_t count)
{
    QString html;
    if (rule)
        html += QLatin1StringView("<hr>");
    html += QLatin1StringView("<h5>");
    html += QLatin1StringView("<b><font color=\"#000099\">");
    const QByteArray name = dictionaryName.section(QLatin1Char('.'), 0, 0).toUpper().toUtf8();
    std::vector<char> header(static_cast<size_t>(name.size()) + 64);
    const int64_t length = formatHeaderLine(
        count, name.constData(), header.data(), static_cast<int64_t>(header.size()));
    html += QString::fromUtf8(header.data(), length);
    html += QLatin1StringView("</font></b>");
    html += QLatin1StringView("</h5>");
    if (!extra.isNull())
        html += extra;
    return html;
}

int64_t htmlHeadWithTitle(CUniBuffer& buffer, const QString& title)
{
    buffer.AppendText(
        0, "<head><meta http-equiv=content-type content=text/html;charset=utf-16><title>", -1);
    buffer.AppendCFString(title);
    buffer.AppendText(0, "</title></head>", -1);
    return buffer.GetLength();
}

bool transcriptionHtml(const QString&, CUniBuffer&)
{
    return false;
}
