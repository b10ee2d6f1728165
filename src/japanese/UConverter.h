#pragma once

// A converter bound to a universal dictionary's encoding, one character or one string at a
// time. In namespace yomira because ICU already declares a global struct UConverter.

#include <cstdint>

#include "japanese/EncodingTable.h"


namespace yomira {

class UConverter {
public:
    UConverter();
    virtual ~UConverter();
    UConverter(const UConverter&) = delete;
    UConverter& operator=(const UConverter&) = delete;

    // Binds the converter to the encoding: 0, or -1 (not ready) for the encoding -1. An
    // encoding without a converter leaves it not ready too, and every conversion gives 0.
    virtual int SetEncoding(CFStringEncoding encoding);
    // The first UTF-16 unit the bytes convert to, and the source bytes it took; 0 when not
    // ready or nothing converted. The two bytes of a Shift-JIS kanji give one unit and 2.
    virtual char16_t ToUnicode(const char* bytes, int64_t length, int64_t* sourceRead);
    // The same.
    virtual char16_t ToUniChars(const char* bytes, int64_t length, int64_t* sourceRead);
    // Converts count units until one does not convert or the buffer is full; reports the
    // units consumed; a NUL follows when the bytes leave room. The bytes written, 0 when not
    // ready.
    virtual int64_t FromUnicodeToCString(
        const char16_t* chars, int64_t count, int64_t bufferSize, char* buffer, int64_t* charsRead);
    // The same without the NUL.
    virtual int64_t FromUnicode(
        const char16_t* chars, int64_t count, int64_t bufferSize, char* buffer, int64_t* charsRead);

    bool IsReady() const { return mReady; }
    CFStringEncoding GetEncoding() const { return mEncoding; }

private:
    CFStringEncoding mEncoding = 0;
    bool mReady = false;
};

} // namespace yomira
