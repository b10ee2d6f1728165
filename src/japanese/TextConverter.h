#pragma once

// Converters between the bytes of one encoding value and UTF-16 in host order, over iconv
// (ICU for HZ-GB-2312). Every call starts from a reset state and flushes at its end, so a
// call is one complete text: SHIFT_JISX0213 holds back a character that a following
// combining mark could join until it is flushed.
//
// Mac Japanese (1) reads and writes CP932; a character CP932 lacks is tried once more as
// Shift_JIS X0213, the engine's own text, which other code reads back as Mac Japanese.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

#include "japanese/EncodingTable.h"

// Conversion statuses, with the values callers and stored results already know.
inline constexpr int32_t kConversionOK = 0;
inline constexpr int32_t kTECPartialCharErr = -8753; // the input ends inside a character
inline constexpr int32_t kTextMalformedInputErr = -8739; // a sequence the encoding lacks
inline constexpr int32_t kTextUnsupportedEncodingErr = -8738; // no converter for the encoding
inline constexpr int32_t kTECOutputBufferFullStatus = -8785; // the output had no more room

struct ConversionResult {
    int32_t status = kConversionOK;
    int64_t consumed = 0; // decoding: source bytes; encoding: UTF-16 units
    int64_t produced = 0; // decoding: UTF-16 units; encoding: bytes
};

// One converter with the fallback it tries for a character it refuses; defined in the .cpp.
struct CodecChain;
class DoubleByteTable;

// Bytes in one encoding to UTF-16.
class TextDecoder {
public:
    // nullptr when the encoding has no converter.
    static std::unique_ptr<TextDecoder> create(CFStringEncoding encoding);
    // A decoder kept for the calling thread, for one-shot conversions: opening a converter
    // costs far more than a short conversion. nullptr when the encoding has no converter.
    static TextDecoder* forThisThread(CFStringEncoding encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // Converts until the input ends, the output is full or a sequence does not convert; the
    // output before the stop is kept. For plain Unicode (0x100) a byte-order mark at the start
    // of a text picks the byte order and is dropped; pass startOfText false for a text's
    // later pieces.
    ConversionResult decode(const char* bytes, int64_t length, char16_t* out, int64_t capacity,
        bool startOfText = true);

private:
    explicit TextDecoder(std::unique_ptr<CodecChain> chain, std::unique_ptr<CodecChain> swapped);
    std::unique_ptr<CodecChain> mChain;
    std::unique_ptr<CodecChain> mSwappedChain; // plain Unicode with a big-endian mark
    // The Japanese encodings' characters, learnt by one table for every thread's decoder; what
    // it lacks goes to this decoder's own converter.
    DoubleByteTable* mTable = nullptr;
    std::function<ConversionResult(const char*, int64_t, char16_t*, int64_t)> mTableRest;
};

// UTF-16 to bytes in one encoding.
class TextEncoder {
public:
    // nullptr when the encoding has no converter.
    static std::unique_ptr<TextEncoder> create(CFStringEncoding encoding);
    // An encoder kept for the calling thread, as TextDecoder::forThisThread.
    static TextEncoder* forThisThread(CFStringEncoding encoding);
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    // Converts until the input ends, the output is full or a character does not convert.
    // With a loss byte other than 0 a character the encoding lacks becomes that byte instead
    // of ending the conversion.
    ConversionResult encode(
        const char16_t* chars, int64_t count, char* out, int64_t capacity, char lossByte = 0);

private:
    explicit TextEncoder(std::unique_ptr<CodecChain> chain);
    std::unique_ptr<CodecChain> mChain;
};

// The whole of the bytes as a string, or nothing when any byte does not convert (also a
// character cut off at the end) or the encoding has no converter.
std::optional<QString> decodeCompletely(
    const char* bytes, int64_t length, CFStringEncoding encoding);

// The whole string in the encoding, or nothing when a character has no place in it or the
// encoding has no converter: "猫" gives 0x944C in Shift_JIS, "ʃ" nothing.
std::optional<QByteArray> encodeCompletely(const QString& text, CFStringEncoding encoding);
