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

bool isRowByte(unsigned byte)
{
    return byte >= kRowFirst && byte <= kRowLast;
}

struct Slot {
    size_t index = 0;
    int64_t length = 0; // bytes of the character; 0 for a character without a slot
};

Slot slotOf(const unsigned char* bytes, int64_t available)
{
    const unsigned lead = bytes[0];
    if (lead < kSingleByteEnd)
        return { lead, 1 };
    if (available < 2 || !isRowByte(bytes[1]))
        return {};
    const size_t cell = bytes[1] - kRowFirst;
    if (lead == kHalfWidthLead)
        return { kHalfWidthSlots + cell, 2 };
    if (isRowByte(lead))
        return { kTwoByteSlots + (lead - kRowFirst) * kRowSize + cell, 2 };
    return {};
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
        const Slot slot = slotOf(text + at, length - at);
        if (slot.length == 0 || produced >= capacity)
            return std::nullopt;
        std::atomic<uint32_t>& known = gEucJpSlots[slot.index];
        uint32_t value = known.load(std::memory_order_relaxed);
        if (value == kUnknown) {
            value = learn(bytes + at, slot.length);
            known.store(value, std::memory_order_relaxed);
        }
        if (value == kRefused)
            return std::nullopt;
        out[produced++] = static_cast<char16_t>(value - 1);
        at += slot.length;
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
