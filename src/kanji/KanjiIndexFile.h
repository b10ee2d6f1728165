#pragma once

// The kanji index file (the kanjidic path followed by ".idxn"): the per-kanji tables, the sorted
// lists, the radical statistics and the key table, so that a start reads them instead of parsing
// the kanjidic. All integers big-endian, no padding; n kanji, S stroke counts, R radicals, M
// major radicals, T key-table entries:
//
//   0 stamp, 4 file length, 8 n, 12 longest line + 1, 16 R, 20 M, 24 S   (int32 each)
//   28          line offsets (4n)
//   28 + 4n     14 tables of int16 (2n each): kSjisCode kStrokes kAltStrokes kGakken kHalpern
//               kNelson kRadical kNelsonRadical kFrequency kHaig kHeisig kONeil kUnicode kGrade
//   28 + 32n    kByStrokes, kByRadical, kByGakken (4n each)
//   28 + 44n    firstOfStrokes (4S), firstOfRadical (4R), radMembers (2R), radByMembers (4M)
//   then        T (4), kCodeAddr (4 x 65536), kCodeTable (4T)
//
// The file is written by us but read as untrusted: any count beyond the tables, a length that
// differs from the file's, or a value outside its range makes it stale, to be rebuilt. A valid
// file's key table is read where it lies (the file stays mapped): a start copies only what
// the kanji tables hold.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>

#include "util/files/ByteOrder.h"

class MappedFile;

// Signed 32-bit big-endian values read where they lie, e.g. in a mapped file.
class BigEndianInt32s {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = int32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = int32_t;

        Iterator() = default;
        explicit Iterator(const unsigned char* at)
            : mAt(at)
        {
        }
        int32_t operator*() const { return static_cast<int32_t>(readBigEndian32(mAt)); }
        int32_t operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++() { return *this += 1; }
        Iterator operator++(int) { return std::exchange(*this, *this + 1); }
        Iterator& operator--() { return *this -= 1; }
        Iterator operator--(int) { return std::exchange(*this, *this - 1); }
        Iterator& operator+=(difference_type n)
        {
            mAt += 4 * n;
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(Iterator a, Iterator b) { return (a.mAt - b.mAt) / 4; }
        friend bool operator==(Iterator a, Iterator b) { return a.mAt == b.mAt; }
        friend auto operator<=>(Iterator a, Iterator b) { return a.mAt <=> b.mAt; }

    private:
        const unsigned char* mAt = nullptr;
    };

    BigEndianInt32s() = default;
    BigEndianInt32s(const unsigned char* bytes, size_t count)
        : mBytes(bytes)
        , mCount(count)
    {
    }
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    int32_t operator[](size_t i) const
    {
        return static_cast<int32_t>(readBigEndian32(mBytes + 4 * i));
    }
    int32_t back() const { return (*this)[mCount - 1]; }
    Iterator begin() const { return Iterator(mBytes); }
    Iterator end() const { return Iterator(mBytes + 4 * mCount); }
    BigEndianInt32s subspan(size_t from, size_t count) const
    {
        return BigEndianInt32s(mBytes + 4 * from, count);
    }

private:
    const unsigned char* mBytes = nullptr;
    size_t mCount = 0;
};

struct KanjiIndexCounts {
    int32_t stamp = 0;
    int32_t kanjiCount = 0;
    int32_t longestLine = 0;
    int32_t radicalCount = 0;
    int32_t majorRadicals = 0;
    int32_t maxStrokes = 0;
};

struct KanjiTableSet;

// The key table: per 16-bit key code c, the kanji codeTable[codeAddr[c]] up to the next code's
// start (for the last code, the table's end). Either views of a file that it keeps mapped, or
// empty.
class KanjiKeyTable {
public:
    KanjiKeyTable() = default;
    KanjiKeyTable(std::shared_ptr<const MappedFile> file, BigEndianInt32s codeAddr,
        BigEndianInt32s codeTable);

    BigEndianInt32s codeAddr() const { return mCodeAddr; }
    BigEndianInt32s codeTable() const { return mCodeTable; }
    // The kanji of the code; none in an empty table.
    BigEndianInt32s run(uint16_t code) const;

private:
    std::shared_ptr<const MappedFile> mFile;
    BigEndianInt32s mCodeAddr; // 0x10000 run starts
    BigEndianInt32s mCodeTable;
};

// The key table as a build makes it, in host order.
struct KanjiKeyLists {
    std::vector<int32_t> codeAddr; // 0x10000 run starts
    std::vector<int32_t> codeTable;
};

// What a valid index file holds beside the kanji tables, which decoding fills.
struct KanjiIndexContent {
    KanjiIndexCounts counts;
    std::vector<int32_t> lineOffsets; // kMaxKanji entries, 0 past the kanji
    BigEndianInt32s codeAddr; // views of the bytes decoded
    BigEndianInt32s codeTable;
};

// The file's bytes from the counts, the kanji tables, the line table and the key table given.
QByteArray encodeKanjiIndex(const KanjiIndexCounts& counts, const KanjiTableSet& tables,
    std::span<const int32_t> lineOffsets, const KanjiKeyLists& keys);

// The content of the bytes when they form a valid index of a kanjidic with that stamp and
// size; the tables are then cleared and filled from it. Nothing (tables untouched) for a stale
// or damaged file. The content's key table views the bytes: they must outlive it.
std::optional<KanjiIndexContent> decodeKanjiIndex(
    QByteArrayView bytes, int32_t stamp, int64_t kanjidicSize, KanjiTableSet& tables);
