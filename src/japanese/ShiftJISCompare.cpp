#include "japanese/ShiftJISCompare.h"

#include <algorithm>
#include <cstring>

#include <QByteArray>

#include "japanese/EncodingConversion.h"

namespace {

// The Shift-JIS bytes of the string as a C string would hold them in 255 bytes; empty when it
// does not convert whole or does not fit.
QByteArray shiftJisCString(const QString& text)
{
    constexpr int64_t kCapacity = 254; // 255 with the NUL
    char buffer[kCapacity];
    int64_t sourceRead = 0;
    const int64_t length = uniCharsToText(reinterpret_cast<const char16_t*>(text.utf16()),
        text.size(), buffer, kCapacity, Encoding::DOSJapanese, &sourceRead);
    if (sourceRead != text.size() * 2)
        return {};
    return QByteArray(buffer, static_cast<qsizetype>(length));
}

} // namespace

namespace ShiftJIS {

int ShiftJISCompare(const QString& text, const QString& other)
{
    if (other.isEmpty())
        return -1;
    return std::clamp(
        std::strcmp(shiftJisCString(text).constData(), shiftJisCString(other).constData()), -1, 1);
}

} // namespace ShiftJIS
