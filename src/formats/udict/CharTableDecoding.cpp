#include "formats/udict/CharTableDecoding.h"

#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace {

constexpr unsigned kSingleByteEnd = 0x80;
constexpr unsigned kHalfWidthLead = 0x8E;
constexpr unsigned kRowFirst = 0xA1;
constexpr unsigned kRowLast = 0xFE;
constexpr size_t kRowSize = kRowLast - kRowFirst + 1;
// Slots: the single bytes, the half-width kana after 0x8E, then the two-byte rows.
constexpr size_t kHalfWidthSlots = kSingleByteEnd;
constexpr size_t kTwoByteSlots = kHalfWidthSlots + kRowSize;
constexpr size_t kSlotCount = kTwoByteSlots + kRowSize * kRowSize;

// A slot holds 0 until its character is learned, then the unit plus one, or kRefused.
constexpr uint32_t kUnknown = 0;
constexpr uint32_t kRefused = 0x20000;

// Shared by all threads: a slot only ever goes from unknown to the one value any thread would
// learn for it.
std::array<std::atomic<uint32_t>, kSlotCount> gEucJpSlots {};

// A cell of a two-byte row: 0 to kRowSize - 1, or more for a byte outside the rows.
unsigned cellOf(unsigned byte)
{
    return byte - kRowFirst;
}

// The slot of the character at bytes, and its length in bytes (0 for one without a slot).
int64_t slotOf(const unsigned char* bytes, int64_t available, size_t& slot)
{
    const unsigned lead = bytes[0];
    if (lead < kSingleByteEnd) {
        slot = lead;
        return 1;
    }
    const unsigned cell = available >= 2 ? cellOf(bytes[1]) : kRowSize;
    if (cell >= kRowSize)
        return 0;
    if (lead == kHalfWidthLead) {
        slot = kHalfWidthSlots + cell;
        return 2;
    }
    const unsigned row = cellOf(lead);
    if (row >= kRowSize)
        return 0;
    slot = kTwoByteSlots + row * kRowSize + cell;
    return 2;
}

uint32_t learnOne(TextDecoder& decoder, const char* bytes, int64_t length)
{
    char16_t units[2] = {};
    const ConversionResult result = decoder.decode(bytes, length, units, 2);
    if (result.status != kConversionOK || result.consumed != length || result.produced != 1)
        return kRefused;
    return static_cast<uint32_t>(units[0]) + 1;
}

// The characters of the row that holds a slot, one after the other.
struct Row {
    std::array<char, 2 * kRowSize> bytes {};
    int64_t charBytes = 1;
    int64_t cells = 0;
    size_t firstSlot = 0;

    const char* cellBytes(int64_t cell) const { return bytes.data() + cell * charBytes; }
};

Row rowOf(size_t slot)
{
    Row row;
    if (slot < kHalfWidthSlots) {
        row.cells = kSingleByteEnd;
        for (int64_t cell = 0; cell < row.cells; ++cell)
            row.bytes[static_cast<size_t>(cell)] = static_cast<char>(cell);
        return row;
    }
    const size_t rowIndex = slot < kTwoByteSlots ? 0 : (slot - kTwoByteSlots) / kRowSize;
    const size_t lead = slot < kTwoByteSlots ? kHalfWidthLead : kRowFirst + rowIndex;
    row.charBytes = 2;
    row.cells = kRowSize;
    row.firstSlot = slot < kTwoByteSlots ? kHalfWidthSlots : kTwoByteSlots + rowIndex * kRowSize;
    for (size_t cell = 0; cell < kRowSize; ++cell) {
        row.bytes[2 * cell] = static_cast<char>(lead);
        row.bytes[2 * cell + 1] = static_cast<char>(kRowFirst + cell);
    }
    return row;
}

// Learns the row of a slot in as few decoder calls as it allows, a call costing far more than
// the characters it converts: a character that stops a call is learned on its own.
void learnRow(size_t slot)
{
    const Row row = rowOf(slot);
    const auto store = [&](int64_t cell, uint32_t value) {
        gEucJpSlots[row.firstSlot + static_cast<size_t>(cell)].store(
            value, std::memory_order_relaxed);
    };
    TextDecoder* decoder = TextDecoder::forThisThread(Encoding::EUCJP);
    if (!decoder) {
        store(static_cast<int64_t>(slot - row.firstSlot), kRefused);
        return;
    }
    std::array<char16_t, kSingleByteEnd> units {};
    for (int64_t cell = 0; cell < row.cells;) {
        const int64_t left = row.cells - cell;
        const ConversionResult result
            = decoder->decode(row.cellBytes(cell), left * row.charBytes, units.data(), left);
        const int64_t decoded = result.consumed / row.charBytes;
        if (result.consumed % row.charBytes != 0 || result.produced != decoded) {
            // Not one unit per character: each on its own.
            for (; cell < row.cells; ++cell)
                store(cell, learnOne(*decoder, row.cellBytes(cell), row.charBytes));
            return;
        }
        for (int64_t i = 0; i < decoded; ++i)
            store(cell + i, static_cast<uint32_t>(units[static_cast<size_t>(i)]) + 1);
        cell += decoded;
        if (cell < row.cells) {
            store(cell, learnOne(*decoder, row.cellBytes(cell), row.charBytes));
            ++cell;
        }
    }
}

} // namespace

std::optional<int64_t> decodeByCharTable(
    const char* bytes, int64_t length, char16_t* out, int64_t capacity, CFStringEncoding encoding)
{
    if (encoding != Encoding::EUCJP || !bytes || !out || length < 0)
        return std::nullopt;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    int64_t produced = 0;
    for (int64_t at = 0; at < length;) {
        size_t slot = 0;
        const int64_t size = slotOf(text + at, length - at, slot);
        if (size == 0 || produced >= capacity)
            return std::nullopt;
        uint32_t value = gEucJpSlots[slot].load(std::memory_order_relaxed);
        if (value == kUnknown) {
            learnRow(slot);
            value = gEucJpSlots[slot].load(std::memory_order_relaxed);
        }
        if (value == kRefused)
            return std::nullopt;
        out[produced++] = static_cast<char16_t>(value - 1);
        at += size;
    }
    return produced;
}

std::optional<QString> decodeEntryText(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (bytes && length > 0) {
        // EUC-JP never gives more units than bytes.
        QString text(length, Qt::Uninitialized);
        if (const auto units = decodeByCharTable(
                bytes, length, reinterpret_cast<char16_t*>(text.data()), length, encoding)) {
            text.truncate(*units);
            return text;
        }
    }
    return createCFStringFromBytes(bytes, length, encoding);
}
