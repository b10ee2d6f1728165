#include "kanji/KanjiIndexFile.h"

#include "kanji/KanjiTables.h"
#include "util/files/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

constexpr int64_t kHeaderSize = 28;
constexpr int64_t kKeyCodes = 0x10000;

// The 14 tables of 16-bit values in file order. (A signed and an unsigned 16-bit integer may
// name the same storage.)
template <typename Set>
using Element = std::conditional_t<std::is_const_v<Set>, const int16_t, int16_t>;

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
    explicit BigEndianWriter(int64_t capacity) { mBytes.reserve(capacity); }

    void put32(int32_t value)
    {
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
            if constexpr (sizeof(T) == 2)
                put16(value);
            else
                put32(value);
        }
    }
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
        std::memcpy(target, mBytes, static_cast<size_t>(mCount) * sizeof(T));
        for (int64_t i = 0; i < mCount; ++i) {
            if constexpr (sizeof(T) == 2)
                target[i] = static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(target[i])));
            else
                target[i] = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(target[i])));
        }
    }
    std::vector<T> decoded(size_t extra = 0) const
    {
        std::vector<T> values(static_cast<size_t>(mCount) + extra);
        decodeInto(values.data());
        return values;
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
    return kHeaderSize + 44 * int64_t { c.kanjiCount } + 4 * int64_t { c.maxStrokes }
    + 6 * int64_t { c.radicalCount } + 4 * int64_t { c.majorRadicals };
}

bool countsFitTheTables(const KanjiIndexCounts& c)
{
    return c.kanjiCount >= 0 && c.kanjiCount <= kMaxKanji && c.maxStrokes >= 0
        && c.maxStrokes <= kMaxStrokeCounts && c.radicalCount >= 0 && c.radicalCount <= kMaxRadicals
        && c.majorRadicals >= 0 && c.majorRadicals <= c.radicalCount && c.longestLine >= 0
        && c.longestLine <= kKanjiLineBufferSize;
}

// The checks below look at every value without stopping at the first bad one: a valid file,
// the usual case, is read whole anyway, and loops without an exit run as vector code.
template <typename T> bool allWithin(std::span<const T> values, int32_t low, int32_t high)
{
    bool within = true;
    for (const T value : values)
        within &= (int32_t { value } >= low) & (int32_t { value } <= high);
    return within;
}

bool ascendingWithin(std::span<const int32_t> values, int64_t size)
{
    if (values.empty())
        return true;
    bool ascending = values.front() >= 0 && values.back() < size;
    for (size_t i = 1; i < values.size(); ++i)
        ascending &= values[i] > values[i - 1];
    return ascending;
}

bool ascendingFromZero(std::span<const int32_t> values)
{
    if (values.empty())
        return true;
    bool ascending = values.front() >= 0;
    for (size_t i = 1; i < values.size(); ++i)
        ascending &= values[i] >= values[i - 1];
    return ascending;
}

} // namespace

QByteArray encodeKanjiIndex(const KanjiIndexCounts& counts, const KanjiTableSet& tables,
    std::span<const int32_t> lineOffsets, std::span<const int32_t> codeAddr,
    std::span<const int32_t> codeTable)
{
    const size_t n = static_cast<size_t>(counts.kanjiCount);
    const auto tableCount = static_cast<int32_t>(codeTable.size());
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
    if (countOffset + 4 + 4 * kKeyCodes > size)
        return std::nullopt;
    const int64_t tableCount = in.peek32(countOffset);
    if (tableCount < 0 || countOffset + 4 + 4 * (kKeyCodes + tableCount) != size)
        return std::nullopt;

    const int64_t n = c.kanjiCount;
    const auto lineOffsets = in.take<int32_t>(n);
    std::array<BigEndianArray<int16_t>, 14> shorts;
    for (auto& table : shorts)
        table = in.take<int16_t>(n);
    std::array<std::vector<int32_t>, 3> lists;
    for (auto& list : lists)
        list = in.take<int32_t>(n).decoded();
    const std::vector<int32_t> strokeFirsts = in.take<int32_t>(c.maxStrokes).decoded();
    const std::vector<int32_t> radicalFirsts = in.take<int32_t>(c.radicalCount).decoded();
    const std::vector<int16_t> members = in.take<int16_t>(c.radicalCount).decoded();
    const std::vector<int32_t> byMembers = in.take<int32_t>(c.majorRadicals).decoded();
    in.get32();
    const auto codeAddr = in.take<int32_t>(kKeyCodes);
    const auto codeTable = in.take<int32_t>(tableCount);

    KanjiIndexContent content;
    content.counts = c;
    content.lineOffsets = lineOffsets.decoded();
    content.codeAddr = codeAddr.decoded(1);
    content.codeAddr.back() = static_cast<int32_t>(tableCount);
    content.codeTable = codeTable.decoded();
    const auto last = static_cast<int32_t>(n - 1);
    const auto listed = [&](const std::vector<int32_t>& list) {
        return allWithin<int32_t>(list, -1, last);
    };
    // The address table ends with the key table's size: ascending through it, it stays inside.
    const bool valid = ascendingWithin(content.lineOffsets, kanjidicSize)
        && std::all_of(lists.begin(), lists.end(), listed) && listed(strokeFirsts)
        && listed(radicalFirsts) && allWithin<int16_t>(members, 0, static_cast<int32_t>(n))
        && listed(byMembers) && ascendingFromZero(content.codeAddr)
        && allWithin<int32_t>(content.codeTable, 0, last);
    if (!valid)
        return std::nullopt;

    tables.clear();
    const auto shortTarget = shortTables(tables);
    for (size_t i = 0; i < shortTarget.size(); ++i)
        shorts[i].decodeInto(shortTarget[i].data());
    const auto sorted = sortedLists(tables);
    for (size_t i = 0; i < sorted.size(); ++i)
        std::copy(lists[i].begin(), lists[i].end(), sorted[i].begin());
    std::copy(strokeFirsts.begin(), strokeFirsts.end(), tables.firstOfStrokes.begin());
    std::copy(radicalFirsts.begin(), radicalFirsts.end(), tables.firstOfRadical.begin());
    std::copy(members.begin(), members.end(), tables.radMembers.begin());
    std::copy(byMembers.begin(), byMembers.end(), tables.radByMembers.begin());
    return content;
}
