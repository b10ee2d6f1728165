#pragma once

// Decoding of the Japanese double-byte encodings by table: the UTF-16 unit of every single
// byte and of every two-byte character that the converter reads as one unit, learnt from the
// converter itself (a lead byte's row of second bytes the first time the lead shows). Searches
// decode thousands of short runs, and each converter call costs more than the run. What the
// table lacks (bytes the converter refuses, characters of two units or three bytes, a
// character cut off by the end) goes to the converter: these encodings keep no state between
// characters, so it answers for such a run as it would in the whole text.
//
//   DoubleByteTable table(DoubleByteTable::Layout::ShiftJis, convert);
//   const ConversionResult result = table.decode(bytes, length, out, capacity);

#include "japanese/TextConverter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class DoubleByteTable {
public:
    // Which first bytes begin characters of two (or three) bytes.
    enum class Layout { ShiftJis, EucJp };
    // Decodes one complete text into host UTF-16 (capacity in units), as TextDecoder::decode.
    using Convert
        = std::function<ConversionResult(const char*, int64_t, char16_t*, int64_t capacity)>;

    DoubleByteTable(Layout layout, Convert convert);
    ~DoubleByteTable();
    DoubleByteTable(const DoubleByteTable&) = delete;
    DoubleByteTable& operator=(const DoubleByteTable&) = delete;

    // The same result as the converter's for the text. Safe on several threads at once: what
    // the table lacks goes to rest when given (a converter of the calling thread's own, read
    // without waiting for the others), else to the table's converter under its lock.
    ConversionResult decode(const char* bytes, int64_t length, char16_t* out, int64_t capacity,
        const Convert* rest = nullptr);

private:
    // Units by last byte; 0 where the table does not know the character.
    using Row = std::array<char16_t, 256>;

    // The unit of the character at bytes[i] (0 when the table lacks it) and its width.
    char16_t UnitAt(const char* bytes, int64_t length, int64_t i, int64_t& width)
    {
        const auto first = static_cast<uint8_t>(bytes[i]);
        width = std::min<int64_t>(mWidths[first], length - i);
        if (width == 1)
            return mWidths[first] == 1 ? mSingles[first] : 0;
        if (mWidths[first] != 2)
            return 0;
        const Row* row = mRows[first].load(std::memory_order_acquire);
        if (!row)
            row = Learnt(first);
        return row ? (*row)[static_cast<uint8_t>(bytes[i + 1])] : 0;
    }
    // The lead byte's row, learnt now unless another thread just did; null when the converter
    // reads otherwise.
    const Row* Learnt(uint8_t lead);
    // The converter's reading of the bytes, under the lock.
    ConversionResult Converted(const char* bytes, int64_t length, char16_t* out, int64_t capacity);
    // Decodes each character (width bytes) alone, in one converter call, and writes the unit
    // of those that give one unit into the row at their last byte.
    void Learn(const std::array<uint8_t, 2>* characters, int count, int width, Row& row);
    // Whether the converter takes the bytes for the start of a longer character.
    bool IsCutOff(const char* bytes, int64_t length);

    std::mutex mLock; // held while the converter runs and while a row is learnt
    Convert mConvert;
    std::array<uint8_t, 256> mWidths {};
    int mLastBytesFrom; // the lowest last byte of a two-byte character (those below go to the
                        // converter)
    Row mSingles {}; // learnt before the table is shared, then only read
    std::array<std::atomic<const Row*>, 256> mRows {};
    std::array<std::unique_ptr<Row>, 256> mOwnedRows; // under the lock
    // Set when the converter reads the bytes otherwise than the layout says: every text then
    // goes to it.
    std::atomic<bool> mOff = false;
};
