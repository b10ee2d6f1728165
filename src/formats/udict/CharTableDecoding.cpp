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

uint32_t learn(const char* bytes, int64_t length)
{
    TextDecoder* decoder = TextDecoder::forThisThread(Encoding::EUCJP);
    if (!decoder)
        return kRefused;
    char16_t units[2] = {};
    const ConversionResult result = decoder->decode(bytes, length, units, 2);
    if (result.status != kConversionOK || result.consumed != length || result.produced != 1)
        return kRefused;
    return static_cast<uint32_t>(units[0]) + 1;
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
            value = learn(bytes + at, size);
            gEucJpSlots[slot].store(value, std::memory_order_relaxed);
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
