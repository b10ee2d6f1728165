/*
 * Paints a table cell as a brown field with an optional image at its left and the kanji for the
 * cell's number in the middle. The display value goes through kanjiForNumber(), which takes a code
 * from kSjisCode and converts it to text; an empty result ends painting after the background and
 * image. sizeHint() reserves room for the same image and font that paint() uses.
 */
#include "widgets/KanjiNumberDelegate.h"

#include <cmath>

#include <QPainter>

#include "japanese/SjisConversions.h"
#include "kanji/KanjiTables.h"
#include "gui/core/TextFonts.h"
#include "util/text/UniChars.h"

namespace {

const QColor kCellBrown = QColor::fromRgbF(0.6f, 0.4f, 0.2f);

} // namespace

QString KanjiNumberDelegate::kanjiForNumber(const QVariant& value)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    // The range is tested before the table is read, so a number outside it never becomes an index.
    if (!isNumber || number < 0 || number >= kKanjiCount || kSjisCode[number] == 0)
        return {};
    return stringFromSJISCode(kSjisCode[number]);
}

QRect KanjiNumberDelegate::imageRect(const QRect& cell) const
{
    if (mImage.isNull())
        return {};
    const QSize size = mImage.deviceIndependentSize().toSize();
    // An odd remainder rounds down the screen: an image 15 high in a cell 20 high starts 3 below
    // the top, not 2.
    const int top = cell.y() + static_cast<int>(std::ceil((cell.height() - size.height()) / 2.0));
    return { QPoint(cell.x() + 3, top), size };
}

void KanjiNumberDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->fillRect(option.rect, kCellBrown);
    if (!mImage.isNull())
        painter->drawPixmap(imageRect(option.rect), mImage);
    const QString kanji = kanjiForNumber(index.data(Qt::DisplayRole));
    if (kanji.isEmpty())
        return;
    // The view shares one painter among its cells, so the font and pen are put back afterwards.
    painter->save();
    painter->setFont(kanjiFont());
    painter->setPen(Qt::blue);
    painter->drawText(option.rect, Qt::AlignCenter, kanji);
    painter->restore();
}

QSize KanjiNumberDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem withFont = option;
    // Measured in the kanji font, because the view's own font could give a row too low for what
    // paint() draws.
    withFont.font = kanjiFont();
    const QSize base = QStyledItemDelegate::sizeHint(withFont, index);
    const int imageWidth = mImage.isNull() ? 0 : mImage.deviceIndependentSize().toSize().width();
    return { base.width() + imageWidth + 2, base.height() };
}
