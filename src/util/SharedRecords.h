#pragma once

// Small pieces several subsystems share: the universal index comparator, the stamp that tells
// whether a dictionary file changed, the integer point of the handwriting and stroke code, a
// list that counts how often each object was added, the stroke-order record reader, and a few
// string makers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>

#include <QList>
#include <QString>

#include "japanese/EncodingConversion.h"
#include "util/containers/LComparator.h"

class CZDict;

// --- Comparator of the universal dictionary index ---

// Mode 1: the bytes after the first are compared over the shorter size less one; when they
//   agree, the first bytes decide ("\x02ab" before "\x01ac"; "\x01ab" before "\x02ab").
// Mode 2: length-prefixed strings: the text over the shorter length, then length1 - length2;
//   equal strings fall back to the default order of the whole items.
// Any other mode: compareBytesThenLength. An empty item always takes the default order.
class CUnivComparator : public LComparator {
public:
    explicit CUnivComparator(int16_t mode);
    ~CUnivComparator() override;

    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;

    int16_t mode() const { return mMode; }

private:
    int16_t mMode;
};

// --- Dictionary file stamp ---

// What the dictionary set remembers to tell that a dictionary's file changed.
struct DictFileStamp {
    // The known file length plus the low 8 bits of the file's modification time (seconds)
    // shifted left by 32.
    int64_t value = 0;
    bool active = false;
};

// The stamp of the dictionary: {0, false} for null; a file that cannot be stat'ed adds no time,
// leaving the known length alone.
DictFileStamp dictFileStamp(const CZDict* dictionary);

// --- Integer point of the handwriting and stroke code ---

struct CvPoint {
    constexpr CvPoint(int32_t xValue, int32_t yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    int32_t x;
    int32_t y;

    friend constexpr bool operator==(const CvPoint&, const CvPoint&) = default;
};

// Marks a missing point in point lists.
inline constexpr CvPoint kMissingPoint { -1, -1 };

// --- Objects counted by weight ---

// A list of distinct objects (compared with ==), each with an integer weight: adding an object
// already present raises its weight instead of adding it again.
//   add("dog"), add("cat"), add("dog")  ->  dog 2, cat 1
template <typename T> class WeightedArray {
public:
    // A new object gets the weight; one already present gets it added.
    void addObject(const T& object, int weight = 1)
    {
        const qsizetype index = mArray.indexOf(object);
        if (index >= 0) {
            mWeights[index] += weight;
            return;
        }
        mArray.append(object);
        mWeights.append(weight);
    }
    void addItemsFromArray(const QList<T>& items)
    {
        for (const T& item : items)
            addObject(item);
    }

    qsizetype count() const { return mArray.size(); }
    // -1 when absent.
    qsizetype indexOfObject(const T& object) const { return mArray.indexOf(object); }
    // Nothing for an index outside 0..count-1.
    std::optional<T> objectAtIndex(qsizetype index) const
    {
        if (index < 0 || index >= count())
            return std::nullopt;
        return mArray[index];
    }
    // 0 for an index outside 0..count-1.
    int weightAtIndex(qsizetype index) const
    {
        return index < 0 || index >= count() ? 0 : mWeights[index];
    }

    // Highest weight first; objects of equal weight keep their order.
    void sort()
    {
        QList<qsizetype> order(count());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [this](qsizetype a, qsizetype b) { return mWeights[a] > mWeights[b]; });
        QList<T> array;
        QList<int> weights;
        for (const qsizetype index : order) {
            array.append(mArray[index]);
            weights.append(mWeights[index]);
        }
        mArray = std::move(array);
        mWeights = std::move(weights);
    }

private:
    QList<T> mArray;
    QList<int> mWeights; // one per object, at the same index
};

// --- Stroke-order records ---

// A record is a two-byte kanji code, then one group per stroke (a capital 'A'-'D' or 'F'-'M'
// followed by any small 'a'-'d' or 'f'-'m'), then optionally '|' and variant notes up to the
// next byte of 0x80 or above (the next record's code) or the terminating NUL.
//
// Copies at most maxStrokes groups into buffer (at most capacity - 1 bytes, always
// NUL-terminated when capacity > 0; letters beyond the room are read but dropped) and returns
// the position reached: the next record once all strokes and notes are read, or the first
// stroke not copied. "\x88\x9fAbCdFf|x\x88\xa0" with 2 strokes copies "AbCd" and returns at 'F';
// with 3 it copies "AbCdFf" and returns at "\x88\xa0", the next record.
const char* parseStrokeRecord(
    const char* record, int maxStrokes, char* buffer, std::size_t capacity);

// The first byte of 0x80 or above, or the terminating NUL, at or after text.
const char* skipStrokeVariants(const char* text);

// --- Strings ---

// Percent-escapes what a URL cannot hold (space, controls, non-ASCII as UTF-8, '"', '<', '>',
// '\', '^', '`', '{', '|', '}'); the reserved and unreserved characters and '%' stay:
// "http://a.jp/b c?q=é#x" gives "http://a.jp/b%20c?q=%C3%A9#x".
// For whole URLs only: '&', '=' and '#' stay too, so never use it to escape a query value.
QString percentEscapeURL(const QString& text);

// True when the byte equals a, b or c (line ends: CR, LF and NUL).
inline bool isOneOfThreeChars(char byte, char a, char b, char c)
{
    return byte == a || byte == b || byte == c;
}

// The bytes as a string (createCFStringFromBytes): empty for length 0, nothing when they do not
// convert completely.
inline std::optional<QString> autoreleasedStringWithBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding)
{
    return createCFStringFromBytes(bytes, length, encoding);
}
