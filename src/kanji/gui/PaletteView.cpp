/*
 * Draws the list of stroke colours into an off-screen image that the widget copies to the screen
 * and callers can fetch by themselves, with one width rule behind both the image and the size
 * hint.
 */
#include "kanji/gui/PaletteView.h"

#include <algorithm>

#include <QPainter>

namespace {

constexpr int kPaletteWidth = 256;
constexpr int kPaletteHeight = 32;

int paletteWidth(const StrokeColorList& list)
{
    // 25 colours need 252 pixels and get the minimum of 256; 26 need 262 and widen the image.
    return std::max(kPaletteWidth, static_cast<int>(list.size()) * PaletteView::kSwatchStep + 2);
}

} // namespace

PaletteView::PaletteView(QWidget* parent)
    : QWidget(parent)
{
}

void PaletteView::attachColorList(StrokeColorList list)
{
    mColorList = std::move(list);
    updateGeometry();
    update();
}

QSize PaletteView::sizeHint() const
{
    return { paletteWidth(mColorList), kPaletteHeight };
}

QImage PaletteView::paletteImage(const StrokeColorList& list)
{
    QImage image(paletteWidth(list), kPaletteHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (size_t i = 0; i < list.size(); ++i) {
        const int x = static_cast<int>(i) * kSwatchStep + 1;
        // fromRgb ignores the alpha byte, so a colour kept as 0xRRGGBB with no alpha still paints
        // opaque.
        painter.fillRect(QRect(x, 0, 9, 14), QColor::fromRgb(list[i]));
        // Every other number: two-digit numbers do not fit under every swatch.
        if (i % 2 == 0)
            painter.drawText(
                QRect(x, 16, 25, 14), Qt::AlignLeft | Qt::AlignTop, QString::number(i + 1));
    }
    return image;
}

void PaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, paletteImage(mColorList));
}
