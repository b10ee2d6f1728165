#include "japanese/UConverter.h"

#include "japanese/TextConverter.h"

namespace yomira {

UConverter::UConverter() = default;

UConverter::~UConverter() = default;

int UConverter::SetEncoding(CFStringEncoding encoding)
{
    if (encoding == Encoding::BestForText) {
        mReady = false;
        return -1;
    }
    mEncoding = encoding;
    mToUnicode = TextDecoder::create(encoding);
    mFromUnicode = mToUnicode ? TextEncoder::create(encoding) : nullptr;
    mReady = mToUnicode && mFromUnicode;
    return 0;
}

char16_t UConverter::ToUnicode(const char* bytes, int64_t length, int64_t* sourceRead)
{
    if (sourceRead)
        *sourceRead = 0;
    if (!mReady)
        return 0;
    char16_t unit = 0;
    const ConversionResult result = mToUnicode->decode(bytes, length, &unit, 1);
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
    if (mReady && buffer && written < bufferSize)
        buffer[written] = '\0';
    return written;
}

int64_t UConverter::FromUnicode(
    const char16_t* chars, int64_t count, int64_t bufferSize, char* buffer, int64_t* charsRead)
{
    if (charsRead)
        *charsRead = 0;
    if (!mReady || !buffer)
        return 0;
    const ConversionResult result = mFromUnicode->encode(chars, count, buffer, bufferSize);
    if (charsRead)
        *charsRead = result.consumed;
    return result.produced;
}

} // namespace yomira
