/*
 * Draws a list of characters into a fixed grid of small pictures and encodes the sheet as PNG. The
 * index in the list alone decides the cell, so entries without a picture must stay in the list as
 * 0.
 */
#include "GraphemeSheet.h"

#include <algorithm>

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kColumns = 20;
// Tied to the sheet size in the header: 20 columns of 22 pixels make 440, and 440 pictures fill 22
// rows, which make 484.
constexpr int kPitch = 22;
constexpr int kPictureSize = 20;
constexpr int kPictures = 440;
// A glyph a little smaller than the picture, so strokes at its edges are not cut.
constexpr int kGlyphPixels = 18;

} // namespace

QImage drawGraphemeSheet(
    const std::vector<char32_t>& characters, const std::vector<char32_t>& fallbacks)
{
    QImage sheet(kGraphemeSheetWidth, kGraphemeSheetHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so cells that are skipped would otherwise show garbage.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(kGlyphPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const size_t count = std::min<size_t>(characters.size(), kPictures);
    for (size_t i = 0; i < count; ++i) {
        if (characters[i] == 0)
            continue;
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        // Picture 43 is in column 3 of row 2, so its corner is at x = 67, y = 45.
        const QRect picture(column * kPitch + 1, row * kPitch + 1, kPictureSize, kPictureSize);
        const char32_t shown = !metrics.inFontUcs4(characters[i]) && i < fallbacks.size()
            ? fallbacks[i]
            : characters[i];
        painter.drawText(picture, Qt::AlignCenter, QString::fromUcs4(&shown, 1));
    }
    return sheet;
}

std::string graphemeSheetPng(const QImage& sheet)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return bytes.toStdString();
}
