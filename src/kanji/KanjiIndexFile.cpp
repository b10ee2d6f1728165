#include "kanji/KanjiIndexFile.h"

#include "kanji/KanjiTables.h"
#include "util/files/ByteOrder.h"

#include <algorithm>
#include <array>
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

// Big-endian values of one type in place in the file's bytes, so that a file is checked
// without copying it and a refused one allocates nothing.
template <typename T> class BigEndianArray {
public:
    BigEndianArray() = default;
    BigEndianArray(const char* bytes, int64_t count)
        : mBytes(bytes)
        , mCount(count)
    {
    }
    T operator[](int64_t index) const
    {
        if constexpr (sizeof(T) == 2)
            return static_cast<T>(readBigEndian16(mBytes + 2 * index));
        else
            return static_cast<T>(readBigEndian32(mBytes + 4 * index));
    }
    int64_t size() const { return mCount; }
    // The values into the target, which has room for them.
    template <typename Target> void copyTo(Target& target) const
    {
        for (int64_t i = 0; i < mCount; ++i)
            target[static_cast<size_t>(i)] = (*this)[i];
    }
    // The values appended to the vector.
    void appendTo(std::vector<T>& values) const
    {
        for (int64_t i = 0; i < mCount; ++i)
            values.push_back((*this)[i]);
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
    int32_t get32() { return take<int32_t>(1)[0]; }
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

template <typename T> bool allWithin(const BigEndianArray<T>& values, int64_t low, int64_t high)
{
    for (int64_t i = 0; i < values.size(); ++i) {
        if (values[i] < low || values[i] > high)
            return false;
    }
    return true;
}

bool ascendingWithin(const BigEndianArray<int32_t>& values, int64_t size)
{
    int64_t previous = -1;
    for (int64_t i = 0; i < values.size(); ++i) {
        if (values[i] <= previous || values[i] >= size)
            return false;
        previous = values[i];
    }
    return true;
}

bool ascendingFromZero(const BigEndianArray<int32_t>& values)
{
    int32_t previous = 0;
    for (int64_t i = 0; i < values.size(); ++i) {
        if (values[i] < previous)
            return false;
        previous = values[i];
    }
    return true;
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
    std::array<BigEndianArray<int32_t>, 3> lists;
    for (auto& list : lists)
        list = in.take<int32_t>(n);
    const auto strokeFirsts = in.take<int32_t>(c.maxStrokes);
    const auto radicalFirsts = in.take<int32_t>(c.radicalCount);
    const auto members = in.take<int16_t>(c.radicalCount);
    const auto byMembers = in.take<int32_t>(c.majorRadicals);
    in.get32();
    const auto codeAddr = in.take<int32_t>(kKeyCodes);
    const auto codeTable = in.take<int32_t>(tableCount);

    const bool valid = ascendingWithin(lineOffsets, kanjidicSize)
        && std::all_of(lists.begin(), lists.end(),
            [&](const auto& list) { return allWithin(list, -1, n - 1); })
        && allWithin(strokeFirsts, -1, n - 1) && allWithin(radicalFirsts, -1, n - 1)
        && allWithin(members, 0, n) && allWithin(byMembers, -1, n - 1)
        && ascendingFromZero(codeAddr) && codeAddr[kKeyCodes - 1] <= tableCount
        && allWithin(codeTable, 0, n - 1);
    if (!valid)
        return std::nullopt;

    KanjiIndexContent content;
    content.counts = c;
    content.lineOffsets.reserve(static_cast<size_t>(n));
    lineOffsets.appendTo(content.lineOffsets);
    content.codeAddr.reserve(static_cast<size_t>(kKeyCodes) + 1);
    codeAddr.appendTo(content.codeAddr);
    content.codeAddr.push_back(static_cast<int32_t>(tableCount));
    content.codeTable.reserve(static_cast<size_t>(tableCount));
    codeTable.appendTo(content.codeTable);

    tables.clear();
    const auto shortTarget = shortTables(tables);
    for (size_t i = 0; i < shortTarget.size(); ++i)
        shorts[i].copyTo(shortTarget[i]);
    const auto sorted = sortedLists(tables);
    for (size_t i = 0; i < sorted.size(); ++i)
        lists[i].copyTo(sorted[i]);
    strokeFirsts.copyTo(tables.firstOfStrokes);
    radicalFirsts.copyTo(tables.firstOfRadical);
    members.copyTo(tables.radMembers);
    byMembers.copyTo(tables.radByMembers);
    return content;
}
