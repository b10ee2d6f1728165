/*
 * Turns strings into hex text and back, and copies UTF-8 into fixed buffers. The copy tries the
 * whole text first and only then estimates a shorter cut.
 */
#include "util/text/StringBytes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "util/text/StringUtils.h"

namespace Utils {

std::optional<QString> stringFromHex(const QString& hex)
{
    const QByteArray digits = hex.toLatin1();
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const char pair[3] = { digits[i], digits[i + 1], '\0' };
        const auto byte = static_cast<unsigned char>(std::strtol(pair, nullptr, 16));
        // One such byte rejects the whole input: "41FF" gives nothing, not "A".
        if (byte > 0x7F)
            return std::nullopt;
        bytes.append(static_cast<char>(byte));
    }
    return QString::fromLatin1(bytes);
}

QString stringToHex(const QString& text)
{
    QString hex;
    for (const QChar unit : text)
        hex += QStringLiteral("0x%1 ").arg(unit.unicode(), 0, 16);
    return hex;
}

int utf8String(const QString& text, char* buffer, int capacity)
{
    if (!buffer || capacity <= 0 || text.isEmpty() || !text.isValidUtf16())
        return 0;
    const QByteArray utf8 = text.toUtf8();
    // Strictly less, since the NUL needs a byte as well.
    if (utf8.size() < capacity) {
        std::memcpy(buffer, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
        return static_cast<int>(utf8.size());
    }
    // Rounded to the nearest whole number: 30 bytes for 10 characters give 3, so a capacity of 16
    // gives limit 5 and the search for a cut runs from index 4 down to 1.
    const int bytesPerCharacter = std::max(1,
        static_cast<int>(
            static_cast<double>(utf8.size()) / static_cast<double>(text.size()) + 0.5));
    const qsizetype limit = capacity / bytesPerCharacter;
    qsizetype cut = limit - 2;
    for (qsizetype at = std::min(limit - 1, text.size() - 1); at >= 1; --at) {
        if (isASCIINonLetter(text.at(at).unicode())) {
            cut = at;
            break;
        }
    }
    cut = std::clamp<qsizetype>(cut, 0, text.size());
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut; // never split a surrogate pair
    const QByteArray head = text.left(cut).toUtf8();
    // The average can be too low for the head when its characters are wider than the rest, so the
    // real size is checked again.
    if (head.size() >= capacity)
        return 0;
    std::memcpy(buffer, head.constData(), static_cast<size_t>(head.size()) + 1);
    return static_cast<int>(head.size());
}

} // namespace Utils
