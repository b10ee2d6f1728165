/*
 * Turns the kanji tables, line offsets and key table into one big-endian block of bytes and back.
 * Writer and reader take the tables in the same order through shortTables and sortedLists and
 * share the offset formula, so a change of layout has to reach both. Decoding goes from the header
 * to the exact length, then to the range of the index values, and fills the caller's tables only
 * after that. The key table is not copied: the decoded content views the bytes, and KanjiKeyTable
 * holds the mapped file while it hands out runs.
 */
#include "kanji/KanjiIndexFile.h"

#include "kanji/KanjiTables.h"
#include "util/files/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Seven int32 values: the stamp, the length and the five counts.
constexpr int64_t kHeaderSize = 28;
constexpr int64_t kKeyCodes = 0x10000;

// The 14 tables of 16-bit values in file order. (A signed and an unsigned 16-bit integer may
// name the same storage.)
template <typename Set>
using Element = std::conditional_t<std::is_const_v<Set>, const int16_t, int16_t>;

// Gives const spans for encoding and writable ones for decoding from a single list. The order is
// the file's layout: swapping two entries would load files already written into the wrong tables,
// as their lengths still match.
template <typename Set> std::array<std::span<Element<Set>>, 14> shortTables(Set& t)
{
    const auto asSigned = [](auto& table) {
        return std::span<Element<Set>>(
            reinterpret_cast<Element<Set>*>(table.data()), table.size());
    };
    return { asSigned(t.sjisCode), t.strokes, t.altStrokes, t.gakken, t.halpern, t.nelson,
        t.radical, t.nelsonRadical, t.frequency, t.haig, t.heisig, t.oNeil, asSigned(t.unicode),
        t.grade };
}

template <typename Set> auto sortedLists(Set& t)
{
    using List = std::conditional_t<std::is_const_v<Set>, const int32_t, int32_t>;
    return std::array<std::span<List>, 3> { t.byStrokes, t.byRadical, t.byGakken };
}

class BigEndianWriter {
public:
    // The capacity is only a reservation; the size grows with each put.
    explicit BigEndianWriter(int64_t capacity) { mBytes.reserve(capacity); }

    void put32(int32_t value)
    {
        // Shifts on the unsigned value give the same bytes on any host: 0x01020304 is written as
        // 01 02 03 04.
        const auto v = static_cast<uint32_t>(value);
        const char bytes[4] = { static_cast<char>(v >> 24), static_cast<char>(v >> 16),
            static_cast<char>(v >> 8), static_cast<char>(v) };
        mBytes.append(bytes, 4);
    }
    void put16(int16_t value)
    {
        const auto v = static_cast<uint16_t>(value);
        const char bytes[2] = { static_cast<char>(v >> 8), static_cast<char>(v) };
        mBytes.append(bytes, 2);
    }
    template <typename T> void putAll(std::span<const T> values)
    {
        for (const T value : values) {
            // The element type alone decides between two and four bytes, so the span's type must
            // match the field's width in the layout.
            if constexpr (sizeof(T) == 2)
                put16(value);
            else
                put32(value);
        }
    }
    // Overwrites four bytes already written, without growing the array; offset + 4 must not exceed
    // size().
    void set32(int64_t offset, int32_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            mBytes.data()[offset + i] = static_cast<char>(v >> (24 - 8 * i));
    }
    int64_t size() const { return mBytes.size(); }
    QByteArray take() { return std::move(mBytes); }

private:
    QByteArray mBytes;
};

// Big-endian values of one type in place in the file's bytes, so that a refused file allocates
// nothing beyond what its checks decode.
template <typename T> class BigEndianArray {
public:
    BigEndianArray() = default;
    BigEndianArray(const char* bytes, int64_t count)
        : mBytes(bytes)
        , mCount(count)
    {
    }
    int64_t size() const { return mCount; }
    // The values in host order into the target, which has room for them: a copy and a swap in
    // place, which the compiler turns into vector code (a start decodes some 200 000 values).
    void decodeInto(T* target) const
    {
        if (mCount == 0)
            return; // an empty table has no storage to copy to
        // A copy works at any address. With an odd radicalCount the 2-byte radMembers leave the
        // int32 arrays after them off a 4-byte boundary, where reading them as int32_t directly
        // would not be allowed.
        std::memcpy(target, mBytes, static_cast<size_t>(mCount) * sizeof(T));
        for (int64_t i = 0; i < mCount; ++i) {
            // The unconditional swap presumes a little-endian host, unlike the shifts of the
            // writer.
            if constexpr (sizeof(T) == 2)
                target[i] = static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(target[i])));
            else
                target[i] = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(target[i])));
        }
    }
    std::vector<T> decoded() const
    {
        std::vector<T> values(static_cast<size_t>(mCount));
        decodeInto(values.data());
        return values;
    }
    // A view for checking or keeping the values without a copy; it is valid only as long as the
    // bytes are.
    BigEndianInt32s values() const requires(sizeof(T) == 4)
    {
        return BigEndianInt32s(
            reinterpret_cast<const unsigned char*>(mBytes), static_cast<size_t>(mCount));
    }

private:
    const char* mBytes = nullptr;
    int64_t mCount = 0;
};

// Takes the arrays of a buffer in turn; its size was checked against the counts first.
class BigEndianCursor {
public:
    explicit BigEndianCursor(QByteArrayView bytes)
        : mBytes(bytes)
    {
    }
    // Does no bounds check and moves past the array, so the calls must follow the file's order
    // exactly.
    template <typename T> BigEndianArray<T> take(int64_t count)
    {
        const BigEndianArray<T> values(mBytes.data() + mOffset, count);
        mOffset += count * static_cast<int64_t>(sizeof(T));
        return values;
    }
    int32_t get32()
    {
        const auto value = static_cast<int32_t>(readBigEndian32(mBytes.data() + mOffset));
        mOffset += 4;
        return value;
    }
    // Reads at an absolute offset and leaves the cursor where it is, so the key table's count can
    // be checked before the arrays ahead of it are taken.
    int32_t peek32(int64_t offset) const
    {
        return static_cast<int32_t>(readBigEndian32(mBytes.data() + offset));
    }

private:
    QByteArrayView mBytes;
    int64_t mOffset = 0;
};

int64_t offsetOfKeyTableCount(const KanjiIndexCounts& c)
{
    // Per kanji 4 bytes of line offset, 14 x 2 of short tables and 3 x 4 of sorted lists make 44;
    // per radical 4 + 2 make 6. With 2 kanji, 3 stroke counts, 2 radicals and 1 major radical the
    // count lies at 28 + 88 + 12 + 12 + 4 = 144.
    return kHeaderSize + 44 * int64_t { c.kanjiCount } + 4 * int64_t { c.maxStrokes }
    + 6 * int64_t { c.radicalCount } + 4 * int64_t { c.majorRadicals };
}

bool countsFitTheTables(const KanjiIndexCounts& c)
{
    // These limits keep the later copies inside the fixed-size tables and the offsets computed
    // from the counts free of negative parts.
    return c.kanjiCount >= 0 && c.kanjiCount <= kMaxKanji && c.maxStrokes >= 0
        && c.maxStrokes <= kMaxStrokeCounts && c.radicalCount >= 0 && c.radicalCount <= kMaxRadicals
        && c.majorRadicals >= 0 && c.majorRadicals <= c.radicalCount && c.longestLine >= 0
        && c.longestLine <= kKanjiLineBufferSize;
}

// The checks below look at every value without stopping at the first bad one: a valid file,
// the usual case, is read whole anyway, and loops without an exit run as vector code.
template <typename Values> bool allWithin(const Values& values, int32_t low, int32_t high)
{
    // Stays true for an empty range. The single & evaluates both comparisons without a branch.
    bool within = true;
    for (const int32_t value : values)
        within &= (value >= low) & (value <= high);
    return within;
}

bool ascendingWithin(std::span<const int32_t> values, int64_t size)
{
    if (values.empty())
        return true;
    // With strict ascent, checking the two ends bounds everything between them. For a size of 100,
    // the values 0, 40, 90 pass and 0, 40, 40 fail.
    bool ascending = values.front() >= 0 && values.back() < size;
    for (size_t i = 1; i < values.size(); ++i)
        ascending &= values[i] > values[i - 1];
    return ascending;
}

// Ascending from 0 up to at most the highest value.
bool ascendingFromZero(const BigEndianInt32s& values, int64_t highest)
{
    // Starting from 0 also refuses a negative first value. Equal neighbours pass, since a code
    // without kanji has an empty run.
    bool ascending = true;
    int32_t previous = 0;
    for (const int32_t value : values) {
        ascending &= value >= previous;
        previous = value;
    }
    return ascending && previous <= highest;
}

} // namespace

KanjiKeyTable::KanjiKeyTable(
    std::shared_ptr<const MappedFile> file, BigEndianInt32s codeAddr, BigEndianInt32s codeTable)
    : mFile(std::move(file))
    , mCodeAddr(codeAddr)
    , mCodeTable(codeTable)
{
}

// For run starts 0, 2, 2, 5, code 0 has entries 0 and 1, code 1 has none and code 2 has entries 2
// to 4.
BigEndianInt32s KanjiKeyTable::run(uint16_t code) const
{
    if (mCodeAddr.size() <= code)
        return {};
    // Forces a start into the table, so that the subspan below cannot reach outside it.
    const auto clamped = [&](int32_t value) {
        return std::min(static_cast<size_t>(std::max(value, 0)), mCodeTable.size());
    };
    const size_t from = clamped(mCodeAddr[code]);
    // The sum is an unsigned int, so code 0xFFFF gives 0x10000 instead of wrapping to 0, and its
    // run ends with the table.
    const size_t to
        = code + 1u < mCodeAddr.size() ? clamped(mCodeAddr[code + 1u]) : mCodeTable.size();
    return from < to ? mCodeTable.subspan(from, to - from) : BigEndianInt32s();
}

// The counts must not exceed the tables, lineOffsets needs at least kanjiCount entries and
// codeAddr at least 65536, because each first() below relies on it.
QByteArray encodeKanjiIndex(const KanjiIndexCounts& counts, const KanjiTableSet& tables,
    std::span<const int32_t> lineOffsets, const KanjiKeyLists& keys)
{
    const std::span<const int32_t> codeAddr = keys.codeAddr;
    const std::span<const int32_t> codeTable = keys.codeTable;
    const size_t n = static_cast<size_t>(counts.kanjiCount);
    const auto tableCount = static_cast<int32_t>(codeTable.size());
    // This is the exact final size, so the appends need no reallocation.
    BigEndianWriter out(offsetOfKeyTableCount(counts) + 4 + 4 * (kKeyCodes + tableCount));
    out.put32(counts.stamp);
    out.put32(0); // the length, set at the end
    for (const int32_t value : { counts.kanjiCount, counts.longestLine, counts.radicalCount,
             counts.majorRadicals, counts.maxStrokes })
        out.put32(value);
    out.putAll(lineOffsets.first(n));
    for (const auto table : shortTables(tables))
        out.putAll(table.first(n));
    for (const auto list : sortedLists(tables))
        out.putAll(list.first(n));
    out.putAll(std::span<const int32_t>(tables.firstOfStrokes).first(counts.maxStrokes));
    out.putAll(std::span<const int32_t>(tables.firstOfRadical).first(counts.radicalCount));
    out.putAll(std::span<const int16_t>(tables.radMembers).first(counts.radicalCount));
    out.putAll(std::span<const int32_t>(tables.radByMembers).first(counts.majorRadicals));
    out.put32(tableCount);
    out.putAll(codeAddr.first(kKeyCodes));
    out.putAll(codeTable);
    // The length sits right after the 4-byte stamp; decoding compares it with the number of bytes
    // it is given.
    out.set32(4, static_cast<int32_t>(out.size()));
    return out.take();
}

std::optional<KanjiIndexContent> decodeKanjiIndex(
    QByteArrayView bytes, int32_t stamp, int64_t kanjidicSize, KanjiTableSet& tables)
{
    const int64_t size = bytes.size();
    if (size < kHeaderSize)
        return std::nullopt;
    BigEndianCursor in(bytes);
    KanjiIndexCounts c;
    c.stamp = in.get32();
    const int32_t length = in.get32();
    c.kanjiCount = in.get32();
    c.longestLine = in.get32();
    c.radicalCount = in.get32();
    c.majorRadicals = in.get32();
    c.maxStrokes = in.get32();
    if (c.stamp != stamp || length != size || !countsFitTheTables(c))
        return std::nullopt;
    const int64_t countOffset = offsetOfKeyTableCount(c);
    // Makes sure the count itself and the 65536 run starts are inside the bytes before peek32
    // reads there.
    if (countOffset + 4 + 4 * kKeyCodes > size)
        return std::nullopt;
    const int64_t tableCount = in.peek32(countOffset);
    // The sum is 64-bit, so even the largest count cannot overflow it. Equality, not just enough
    // room, is required, which covers every take below.
    if (tableCount < 0 || countOffset + 4 + 4 * (kKeyCodes + tableCount) != size)
        return std::nullopt;

    const int64_t n = c.kanjiCount;
    const auto lineOffsets = in.take<int32_t>(n);
    std::array<BigEndianArray<int16_t>, 14> shorts;
    for (auto& table : shorts)
        table = in.take<int16_t>(n);
    std::array<BigEndianArray<int32_t>, 3> lists;
    for (auto& list : lists)
        list = in.take<int32_t>(n);
    const auto strokeFirsts = in.take<int32_t>(c.maxStrokes);
    const auto radicalFirsts = in.take<int32_t>(c.radicalCount);
    // Copied out at once because values() exists for 4-byte types only; the copy serves both the
    // range check and the fill.
    const std::vector<int16_t> members = in.take<int16_t>(c.radicalCount).decoded();
    const auto byMembers = in.take<int32_t>(c.majorRadicals);
    // Steps over the key table's count, read earlier by peek32.
    in.get32();
    const BigEndianInt32s codeAddr = in.take<int32_t>(kKeyCodes).values();
    const BigEndianInt32s codeTable = in.take<int32_t>(tableCount).values();

    KanjiIndexContent content;
    content.counts = c;
    // Sized for the parse of a rebuild, which fills up to kMaxKanji lines.
    content.lineOffsets.resize(kMaxKanji);
    lineOffsets.decodeInto(content.lineOffsets.data());
    // Without kanji this is -1: the lists may then hold only -1, and the key table has to be empty
    // because no value lies within 0 to -1.
    const auto last = static_cast<int32_t>(n - 1);
    const auto listed
        = [&](const BigEndianArray<int32_t>& list) { return allWithin(list.values(), -1, last); };
    // The last run ends with the key table: ascending to at most its size, every run stays
    // inside.
    const bool valid = ascendingWithin(std::span(content.lineOffsets).first(n), kanjidicSize)
        && std::all_of(lists.begin(), lists.end(), listed) && listed(strokeFirsts)
        && listed(radicalFirsts) && allWithin(members, 0, static_cast<int32_t>(n))
        && listed(byMembers) && ascendingFromZero(codeAddr, tableCount)
        && allWithin(codeTable, 0, last);
    // Up to here nothing was written to the tables, so a refusal leaves the caller's data as it
    // was.
    if (!valid)
        return std::nullopt;

    // The copies below fill only as many entries as the counts say, so clearing first keeps values
    // of an earlier load from remaining behind them.
    tables.clear();
    const auto shortTarget = shortTables(tables);
    for (size_t i = 0; i < shortTarget.size(); ++i)
        shorts[i].decodeInto(shortTarget[i].data());
    const auto sorted = sortedLists(tables);
    for (size_t i = 0; i < sorted.size(); ++i)
        lists[i].decodeInto(sorted[i].data());
    tables.listsFilled = true;
    strokeFirsts.decodeInto(tables.firstOfStrokes.data());
    radicalFirsts.decodeInto(tables.firstOfRadical.data());
    std::copy(members.begin(), members.end(), tables.radMembers.begin());
    byMembers.decodeInto(tables.radByMembers.data());
    // Only the views are handed over; the caller has to keep the bytes alive for as long as the
    // key table is used.
    content.codeAddr = codeAddr;
    content.codeTable = codeTable;
    return content;
}
