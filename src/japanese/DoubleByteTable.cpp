#include "japanese/DoubleByteTable.h"

#include <vector>

namespace {

constexpr char16_t kLineFeed = u'\n';

// Bytes of the characters each first byte begins.
std::array<uint8_t, 256> widthsOf(DoubleByteTable::Layout layout)
{
    std::array<uint8_t, 256> widths {};
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = layout == DoubleByteTable::Layout::ShiftJis
            ? (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)
            : byte == 0x8E || (byte >= 0xA0 && byte <= 0xFE); // the C library waits after 0xA0 too
        widths[static_cast<size_t>(byte)] = lead ? 2 : 1;
    }
    if (layout == DoubleByteTable::Layout::EucJp)
        widths[0x8F] = 3; // JIS X 0212
    return widths;
}

} // namespace

DoubleByteTable::DoubleByteTable(Layout layout, Convert convert)
    : mConvert(std::move(convert))
    , mWidths(widthsOf(layout))
    , mLastBytesFrom(layout == Layout::ShiftJis ? 0x40 : 0xA1)
{
    // The line feed parts the characters learnt in one call, so it must read as itself; and
    // the first byte of a three-byte character must wait for the rest.
    const char lineFeed = '\n';
    char16_t unit = 0;
    const ConversionResult read = mConvert(&lineFeed, 1, &unit, 1);
    mOff = read.status != kConversionOK || read.produced != 1 || unit != kLineFeed;
    for (int byte = 0; byte < 256 && !mOff; ++byte) {
        const char start[] = { static_cast<char>(byte), '\xB0' }; // a row with characters
        if (mWidths[static_cast<size_t>(byte)] == 3)
            mOff = !IsCutOff(start, 1) || !IsCutOff(start, 2);
    }
    if (mOff)
        return;
    mSingles[static_cast<uint8_t>(lineFeed)] = kLineFeed;
    std::vector<std::array<uint8_t, 2>> singles;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != lineFeed && mWidths[static_cast<size_t>(byte)] == 1)
            singles.push_back({ static_cast<uint8_t>(byte), 0 });
    }
    Learn(singles.data(), static_cast<int>(singles.size()), 1, mSingles);
}

DoubleByteTable::~DoubleByteTable() = default;

bool DoubleByteTable::IsCutOff(const char* bytes, int64_t length)
{
    char16_t units[4];
    const ConversionResult read = mConvert(bytes, length, units, 4);
    return read.status == kTECPartialCharErr && read.produced == 0;
}

void DoubleByteTable::Learn(
    const std::array<uint8_t, 2>* characters, int count, int width, Row& row)
{
    // Every character followed by a line feed, once: after a character the converter
    // refuses, it goes on at the next one.
    const int64_t stride = width + 1;
    std::vector<char> bytes;
    bytes.reserve(static_cast<size_t>(count * stride));
    for (int k = 0; k < count; ++k) {
        bytes.insert(bytes.end(), characters[k].begin(), characters[k].begin() + width);
        bytes.push_back('\n');
    }
    // A character gives at most two code points of two units each, then the line feed.
    std::vector<char16_t> units(static_cast<size_t>(count) * 5 + 1);
    for (int from = 0; from < count && !mOff;) {
        const int64_t start = from * stride;
        const ConversionResult result
            = mConvert(bytes.data() + start, static_cast<int64_t>(bytes.size()) - start,
                units.data(), static_cast<int64_t>(units.size()));
        int k = from;
        int64_t pieceStart = 0;
        for (int64_t u = 0; u < result.produced && k < count; ++u) {
            if (units[static_cast<size_t>(u)] != kLineFeed)
                continue;
            const char16_t first = units[static_cast<size_t>(pieceStart)];
            if (u - pieceStart == 1 && first != 0)
                row[characters[k][static_cast<size_t>(width - 1)]] = first;
            ++k;
            pieceStart = u + 1;
        }
        if (result.status == kConversionOK) {
            // Each character read alone, each line feed as itself: else the pieces do not
            // belong to the characters they were taken for.
            if (k != count || pieceStart != result.produced)
                mOff = true;
            return;
        }
        if (result.status == kTECOutputBufferFullStatus || k >= count) {
            mOff = true;
            return;
        }
        // The converter stopped at character k: the table leaves it to the converter. A
        // single byte it takes for the start of a longer character would be cut off in a run
        // of its own.
        if (width == 1) {
            const char alone = static_cast<char>(characters[k][0]);
            mOff = IsCutOff(&alone, 1);
        }
        from = k + 1;
    }
}

const DoubleByteTable::Row* DoubleByteTable::Learnt(uint8_t lead)
{
    const std::lock_guard hold(mLock);
    if (const Row* learnt = mRows[lead].load(std::memory_order_acquire))
        return learnt;
    if (mOff)
        return nullptr;
    // A lead byte alone is a character cut off; one the converter reads alone would make the
    // runs sent to it end where it does not expect.
    const char alone = static_cast<char>(lead);
    if (!IsCutOff(&alone, 1)) {
        mOff = true;
        return nullptr;
    }
    auto row = std::make_unique<Row>();
    std::vector<std::array<uint8_t, 2>> pairs;
    for (int last = mLastBytesFrom; last <= 0xFE; ++last) {
        if (last != 0x7F)
            pairs.push_back({ lead, static_cast<uint8_t>(last) });
    }
    Learn(pairs.data(), static_cast<int>(pairs.size()), 2, *row);
    if (mOff)
        return nullptr;
    mOwnedRows[lead] = std::move(row);
    mRows[lead].store(mOwnedRows[lead].get(), std::memory_order_release);
    return mOwnedRows[lead].get();
}

ConversionResult DoubleByteTable::Converted(
    const char* bytes, int64_t length, char16_t* out, int64_t capacity)
{
    const std::lock_guard hold(mLock);
    return mConvert(bytes, length, out, capacity);
}

ConversionResult DoubleByteTable::decode(
    const char* bytes, int64_t length, char16_t* out, int64_t capacity, const Convert* rest)
{
    const auto convert = [this, rest](const char* from, int64_t count, char16_t* to, int64_t room) {
        return rest ? (*rest)(from, count, to, room) : Converted(from, count, to, room);
    };
    int64_t i = 0;
    int64_t o = 0;
    while (i < length && !mOff) {
        // The characters of rows learnt, at once: most of a text.
        while (i < length && o < capacity) {
            const auto first = static_cast<uint8_t>(bytes[i]);
            const uint8_t known = mWidths[first];
            char16_t unit = 0;
            if (known == 1) {
                unit = mSingles[first];
            } else if (known == 2 && i + 1 < length) {
                if (const Row* row = mRows[first].load(std::memory_order_acquire))
                    unit = (*row)[static_cast<uint8_t>(bytes[i + 1])];
            }
            if (unit == 0)
                break;
            out[o++] = unit;
            i += known;
        }
        if (i >= length)
            break;
        int64_t width = 1;
        const char16_t unit = UnitAt(bytes, length, i, width);
        if (unit != 0 && o < capacity) {
            out[o++] = unit;
            i += width;
            continue;
        }
        // The characters the table lacks go to the converter as one run (a known one too when
        // the output is full: the converter says so).
        int64_t end = i + width;
        while (unit == 0 && end < length && !mOff) {
            int64_t next = 1;
            if (UnitAt(bytes, length, end, next) != 0)
                break;
            end += next;
        }
        if (mOff)
            break;
        const ConversionResult run
            = convert(bytes + i, end - i, out + o, std::max<int64_t>(capacity - o, 0));
        const bool whole = run.consumed == end - i;
        i += run.consumed;
        o += run.produced;
        if (run.status != kConversionOK || !whole)
            return { run.status, i, o };
    }
    if (i < length) {
        // Learning found the converter reading otherwise: it takes the rest.
        ConversionResult rest
            = convert(bytes + i, length - i, out + o, std::max<int64_t>(capacity - o, 0));
        rest.consumed += i;
        rest.produced += o;
        return rest;
    }
    return { kConversionOK, i, o };
}
