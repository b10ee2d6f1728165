/*
 * Binds an encoding to an object and converts through the calling thread's shared TextDecoder and
 * TextEncoder. SetEncoding comes first; until it finds converters for both directions, conversions
 * return 0. They are looked up anew in each call and never stored, so no object holds on to
 * another thread's converter.
 */
#include "japanese/UConverter.h"

#include "japanese/TextConverter.h"

namespace yomira {

UConverter::UConverter() = default;

UConverter::~UConverter() = default;

int UConverter::SetEncoding(CFStringEncoding encoding)
{
    if (encoding == Encoding::BestForText) {
        // mEncoding is left alone, so GetEncoding still names the earlier encoding.
        mReady = false;
        return -1;
    }
    mEncoding = encoding;
    // The thread's own converters: opening one costs more than a dictionary's short reads,
    // and every conversion starts from a reset state, so a shared one gives the same text.
    mReady = TextDecoder::forThisThread(encoding) && TextEncoder::forThisThread(encoding);
    // 0 does not promise a converter; IsReady tells that.
    return 0;
}

char16_t UConverter::ToUnicode(const char* bytes, int64_t length, int64_t* sourceRead)
{
    if (sourceRead)
        *sourceRead = 0;
    TextDecoder* const decoder = mReady ? TextDecoder::forThisThread(mEncoding) : nullptr;
    if (!decoder)
        return 0;
    char16_t unit = 0;
    // Room for one unit makes the decoder stop early, so a full output is normal here and success
    // is judged by produced, not by status.
    const ConversionResult result = decoder->decode(bytes, length, &unit, 1);
    if (result.produced == 0)
        return 0;
    if (sourceRead)
        *sourceRead = result.consumed;
    return unit;
}

char16_t UConverter::ToUniChars(const char* bytes, int64_t length, int64_t* sourceRead)
{
    return ToUnicode(bytes, length, sourceRead);
}

int64_t UConverter::FromUnicodeToCString(
    const char16_t* chars, int64_t count, int64_t bufferSize, char* buffer, int64_t* charsRead)
{
    const int64_t written = FromUnicode(chars, count, bufferSize, buffer, charsRead);
    // With bufferSize 4, three bytes get a NUL at index 3, but four bytes get none, so callers
    // must go by the returned count.
    if (mReady && buffer && written < bufferSize)
        buffer[written] = '\0';
    return written;
}

int64_t UConverter::FromUnicode(
    const char16_t* chars, int64_t count, int64_t bufferSize, char* buffer, int64_t* charsRead)
{
    if (charsRead)
        *charsRead = 0;
    TextEncoder* const encoder = mReady && buffer ? TextEncoder::forThisThread(mEncoding) : nullptr;
    if (!encoder)
        return 0;
    // The status is dropped: a stop shows as charsRead below count.
    const ConversionResult result = encoder->encode(chars, count, buffer, bufferSize);
    if (charsRead)
        *charsRead = result.consumed;
    return result.produced;
}

} // namespace yomira
