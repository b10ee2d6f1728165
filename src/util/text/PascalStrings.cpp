/*
 * Converts between NUL-terminated and length-prefixed strings, and joins, compares and decodes the
 * latter. Capacities are not passed in, so the caller must provide the room; the moves use memmove
 * because source and destination may overlap.
 */
#include "util/text/PascalStrings.h"

#include <array>
#include <cstring>

#include <QStringDecoder>

char* pascalToCString(const unsigned char* src, char* dst)
{
    std::memmove(dst, src + 1, src[0]);
    dst[src[0]] = '\0';
    return dst;
}

unsigned char* cToPascalString(const char* src, unsigned char* dst)
{
    // The cap keeps the length within the single prefix byte.
    const size_t length = strnlen(src, kPascalMaxLength);
    std::memmove(dst + 1, src, length);
    dst[0] = static_cast<unsigned char>(length);
    return dst;
}

unsigned char* cToPascalInPlace(char* text)
{
    auto* pstring = reinterpret_cast<unsigned char*>(text);
    const size_t length = strnlen(text, kPascalMaxLength);
    // The last character lands on the old NUL, so "abc" needs its four bytes and no more.
    std::memmove(pstring + 1, pstring, length);
    pstring[0] = static_cast<unsigned char>(length);
    return pstring;
}

char* pascalToCInPlace(unsigned char* pstring)
{
    // Read before the move, which overwrites the length byte.
    const size_t length = pstring[0];
    std::memmove(pstring, pstring + 1, length);
    pstring[length] = '\0';
    return reinterpret_cast<char*>(pstring);
}

unsigned char* copyPascalString(unsigned char* dst, const unsigned char* src)
{
    std::memmove(dst, src, size_t { src[0] } + 1);
    return dst;
}

unsigned char* appendPascalString(unsigned char* dst, const unsigned char* src)
{
    const int total = dst[0] + src[0];
    // Checked before any write: 200 + 56 is refused, 200 + 55 fits.
    if (total > kPascalMaxLength)
        return nullptr;
    std::memmove(dst + 1 + dst[0], src + 1, src[0]);
    dst[0] = static_cast<unsigned char>(total);
    return dst;
}

int comparePascalStrings(const unsigned char* a, const unsigned char* b)
{
    // Different lengths already differ at index 0, so b is never read past its end.
    const int count = a[0] + 1;
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] - b[i];
    }
    return 0;
}

QString stringFromPascal(const unsigned char* pstring)
{
    if (!pstring)
        return {};
    std::array<char, kPascalBufferSize> text {};
    pascalToCString(pstring, text.data());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding stops at the first NUL among the characters.
    const QString decoded
        = decoder.decode(QByteArrayView(text.data(), strnlen(text.data(), text.size())));
    if (decoder.hasError())
        return {};
    return decoded.isNull() ? QStringLiteral("") : decoded; // empty, not null
}
