/*
 * Paints two flags side by side in an item view's cell. paint takes the display text, langsForText
 * turns it into two language numbers with the members as fallback, and imageForLang finds each
 * pixmap in a cache shared by all delegates. paint and sizeHint use the same box and offsets, so
 * changing these constants moves both.
 */
#include "widgets/TwoImageDelegate.h"

#include <cstdio>

#include <QApplication>
#include <QHash>
#include <QPainter>

#include "widgets/FlagImages.h"

namespace {

constexpr QSize kFlagBox(16, 10);
constexpr int kFirstFlagX = 10;
constexpr int kSecondFlagX = 36;

} // namespace

void TwoImageDelegate::setLangs(int lang1, int lang2)
{
    mLang1 = lang1;
    mLang2 = lang2;
}

QPixmap TwoImageDelegate::imageForLang(int language)
{
    static QHash<int, QPixmap> cache;
    if (const auto found = cache.constFind(language); found != cache.constEnd())
        return found.value();
    const QPixmap image = flagImageForLang(language).image;
    // A null image is not cached, so the next paint asks for it again.
    if (!image.isNull())
        cache.insert(language, image);
    return image;
}

std::pair<int, int> TwoImageDelegate::langsForText(const QString& text) const
{
    std::pair<int, int> langs { mLang1, mLang2 };
    const QByteArray utf8 = text.toUtf8();
    // sscanf writes only the numbers it reads. With 3 and 4 set, "7" gives 7 and 4, while "x 5"
    // stops at once and gives 3 and 4.
    std::sscanf(utf8.constData(), "%d %d", &langs.first, &langs.second);
    return langs;
}

void TwoImageDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's own background (selection, alternating colour) under the flags.
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, view);

    const QVariant value = index.data(Qt::DisplayRole);
    const auto [lang1, lang2] = value.typeId() == QMetaType::QString
        ? langsForText(value.toString())
        : std::pair { mLang1, mLang2 };
    const QPixmap first = imageForLang(lang1);
    const QPixmap second = imageForLang(lang2);
    // One missing flag hides both and leaves just the background.
    if (first.isNull() || second.isNull())
        return;
    const QRect cell = option.rect;
    // Centred vertically: in a row 20 high the flags start 5 below its top.
    const int top = cell.y() + (cell.height() - kFlagBox.height()) / 2;
    const QRect boxes[] = { QRect(QPoint(cell.x() + kFirstFlagX, top), kFlagBox),
        QRect(QPoint(cell.x() + kSecondFlagX, top), kFlagBox) };
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(boxes[0], first);
    painter->drawPixmap(boxes[1], second);
    painter->setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter->setBrush(Qt::NoBrush);
    for (const QRect& box : boxes)
        painter->drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

QSize TwoImageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // 36 + 16 + 10 = 62 wide, the right margin equal to the left.
    return { kSecondFlagX + kFlagBox.width() + kFirstFlagX,
        std::max(base.height(), kFlagBox.height()) };
}
