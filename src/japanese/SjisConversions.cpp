/*
 * Converts between strings and Shift-JIS by calling the general encoding functions and adding the
 * limits of each use: exactly two bytes for a code, room for a NUL in a buffer. Failure shows as
 * 0, a null string or an empty C string.
 */
#include "japanese/SjisConversions.h"

#include "japanese/EncodingConversion.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char16_t kWaveDash = 0x301C;
constexpr char16_t kFullwidthTilde = 0xFF5E;

} // namespace

uint16_t sjisCodeOfString(const QString& string)
{
    if (string.isEmpty())
        return 0;
    // Two units are the most that can make two bytes; a character the encoding lacks ends
    // the conversion rather than turning into a stand-in byte.
    char bytes[2] = {};
    const int64_t length = uniCharsToText(reinterpret_cast<const char16_t*>(string.utf16()),
        std::min<qsizetype>(string.size(), 2), bytes, sizeof bytes, Encoding::MacJapanese, nullptr);
    if (length != 2)
        return 0;
    // The casts to uint8_t matter where char is signed: for 8A BF, a sign-extended BF would
    // overwrite the high byte with FF.
    return static_cast<uint16_t>(
        (static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1]));
}

QString stringFromSJISCode(uint16_t code)
{
    const char bytes[2] = { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
    const std::optional<QString> string
        = createCFStringFromBytes(bytes, sizeof bytes, Encoding::MacJapanese);
    if (!string)
        return {};
    if (*string == QChar(kFullwidthTilde))
        return QString(QChar(kWaveDash));
    return *string;
}

const char* stringToSjisBuffer(const QString& string, char* buffer, int64_t bufferSize)
{
    static const char kNothing[] = "";
    if (!buffer || bufferSize < 2 || string.isEmpty())
        return kNothing;
    int64_t bytes = 0;
    cfStringToBytes(string, buffer, bufferSize - 1, Encoding::ShiftJISX0213, &bytes);
    // The buffer need not hold a NUL at this point, so callers must read the returned pointer and
    // not their own buffer.
    if (bytes <= 0)
        return kNothing;
    buffer[bytes] = '\0';
    return buffer;
}
