/*
 * Helpers for text views, colours, images and line heights that share no state with one another.
 * The colour parser has the most rules: it skips blanks and a prefix, gathers hex digits into one
 * number and cuts the colour components out of its low 24 bits.
 */
#include "util/gui/TextViewCategories.h"

#include <algorithm>
#include <cstdint>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>

namespace Extensions {

void appendText(QTextEdit* textView, const QString& string)
{
    if (!textView)
        return;
    // textCursor returns a copy, so the move takes effect only through setTextCursor. Moving also
    // drops a selection, which insertPlainText would otherwise replace.
    QTextCursor cursor = textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    textView->setTextCursor(cursor);
    textView->insertPlainText(string);
}

} // namespace Extensions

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
    // The prefix counts only when a hex digit follows it; in "0xg" the scan reads the 0 alone and
    // stops at the x.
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
    // Bits above 23 are ignored: "80FF0000" gives pure red. Short numbers are not expanded: "F80"
    // is 0x000F80, so red 0, green 15, blue 128.
    const auto component = [value](int shift) { return ((value >> shift) & 0xFF) / 255.0; };
    return QColor::fromRgbF(component(16), component(8), component(0));
}

} // namespace HexColor

namespace PixelSize {

QSize pixelSize(const QPixmap& image)
{
    return image.size();
}

} // namespace PixelSize

const TextShadow& sharedTextShadow()
{
    static const TextShadow shadow;
    return shadow;
}

double defaultLineHeight(const std::optional<QFont>& font, bool compatibility)
{
    const QFont used = font ? *font : QGuiApplication::font();
    return compatibility ? QFontMetrics(used).lineSpacing() : QFontMetricsF(used).lineSpacing();
}
