/*
 * Reads a hexadecimal number at the start of a text, as far as its digits go, and takes its low 24
 * bits as red, green and blue. Text without a leading number gives black.
 */
#include "gui/core/HexColors.h"

namespace HexColor {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

} // namespace

QColor colorWithHexColorString(const QString& string)
{
    qsizetype i = 0;
    while (i < string.size() && string[i].isSpace())
        ++i;
    // The prefix is skipped only when a hex digit follows: "0xFF" reads FF, while "0xg" reads just
    // the 0.
    if (string.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0
        && i + 2 < string.size() && hexDigitValue(string[i + 2]) >= 0)
        i += 2;
    uint64_t value = 0;
    qsizetype digits = 0;
    for (; i < string.size() && hexDigitValue(string[i]) >= 0; ++i, ++digits) {
        // A number past 32 bits saturates, as the scanner's does.
        value = std::min<uint64_t>(value * 16 + hexDigitValue(string[i]), 0xFFFFFFFFu);
    }
    if (digits == 0)
        return QColor::fromRgbF(0, 0, 0);
    // For FF8000 the shifts 16, 8 and 0 give 255, 128 and 0, each divided by 255; a saturated
    // number gives white.
    const auto component = [value](int shift) { return ((value >> shift) & 0xFF) / 255.0; };
    return QColor::fromRgbF(component(16), component(8), component(0));
}

} // namespace HexColor
