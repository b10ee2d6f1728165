/*
 * Draws an outline row in two layers. The style paints the item without its text, then paint adds
 * the flags, the title and the count itself, because title and count can differ in colour.
 * Everything specific to the row comes from the model's own roles, and an invalid count both drops
 * the count and dims the flags. sizeHint measures the same parts with the same helpers, so a
 * change to the layout in paint has to be matched there.
 */
#include "mainwindow/ResultOutlineDelegate.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include "mainwindow/ResultOutlineModel.h"
#include "widgets/FlagImages.h"
#include "widgets/ImageAdditions.h"

using namespace Qt::StringLiterals;

const QColor ResultOutlineDelegate::kCountColor = QColor::fromRgbF(0.12f, 0.0f, 0.55f);
const QColor ResultOutlineDelegate::kDisabledColor = QColor::fromRgbF(0.33f, 0.33f, 0.15f);

namespace {

// An invalid variant means the row has no count and gives an empty string, which measures 0 wide;
// a count of 12 gives " ☞ 12", its leading blank setting it off from the title.
QString countRun(const QVariant& count)
{
    return count.isValid() ? u" \u261E %1"_s.arg(count.toInt()) : QString();
}

// The two flags of the row, each of kFlagSize (dimmed when the row has no count); none when the
// row offers no languages or a flag is missing.
std::optional<std::pair<QPixmap, QPixmap>> rowFlags(const QModelIndex& index)
{
    const QList<int> languages
        = index.data(ResultOutlineModel::FlagLanguagesRole).value<QList<int>>();
    // A row without the role yields an empty list and so ends here too.
    if (languages.size() != 2)
        return std::nullopt;
    const bool dimmed = !index.data(ResultOutlineModel::CountRole).isValid();
    const auto flag = [&](int language) {
        const QPixmap image = flagImageForLang(language).image;
        if (image.isNull())
            return image;
        // Scaling comes first, so dimming has only 14 by 10 pixels to work on.
        const QImage scaled = image.toImage().scaled(
            ResultOutlineDelegate::kFlagSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(dimmed ? ImageAdditions::dimmedImage(scaled) : scaled);
    };
    QPixmap first = flag(languages[0]);
    QPixmap second = flag(languages[1]);
    // Both flags or neither, since flagsWidth reserves room for exactly two.
    if (first.isNull() || second.isNull())
        return std::nullopt;
    return std::pair(std::move(first), std::move(second));
}

// The room the flags take before the title: first flag, a blank, second flag, two blanks.
int flagsWidth(const QFontMetrics& metrics)
{
    // With a blank 4 pixels wide this is 2 * 14 + 3 * 4 = 40.
    return 2 * ResultOutlineDelegate::kFlagSize.width() + 3 * metrics.horizontalAdvance(u' ');
}

} // namespace

ResultOutlineDelegate::ResultOutlineDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void ResultOutlineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Has to follow initStyleOption, which fills in the display text; otherwise the style would
    // draw the text beneath the delegate's own.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const auto kind = static_cast<ResultOutlineModel::RowKind>(
        index.data(ResultOutlineModel::RowKindRole).toInt());
    const bool selected = option.state & QStyle::State_Selected;
    const QColor highlighted = option.palette.color(QPalette::HighlightedText);
    // Selection is tested first, so a selected disabled row also takes the highlighted text
    // colour.
    QColor titleColor = option.palette.color(QPalette::Text);
    if (selected)
        titleColor = highlighted;
    else if (kind == ResultOutlineModel::RowKind::Disabled)
        titleColor = kDisabledColor;

    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &background, widget)
                         .adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(option.font);
    const std::optional<std::pair<QPixmap, QPixmap>> flags = rowFlags(index);
    if (flags) {
        const int top = textRect.top() + (textRect.height() - kFlagSize.height()) / 2;
        const int blank = metrics.horizontalAdvance(u' ');
        painter->drawPixmap(textRect.left(), top, flags->first);
        painter->drawPixmap(textRect.left() + kFlagSize.width() + blank, top, flags->second);
        // Moved only after both flags are drawn, as they are placed from the old left edge. With a
        // blank of 4 the second flag starts at 18 and the title at 40.
        textRect.setLeft(textRect.left() + flagsWidth(metrics));
    }
    const QString title = index.data(ResultOutlineModel::TitleRole).toString();
    // The count's width is set aside first, so a narrow column shortens the title and not the
    // count: of 100 pixels with a count of 30, the title gets 70. The lower bound of 0 covers
    // columns narrower than the count.
    const QString count = countRun(index.data(ResultOutlineModel::CountRole));
    const QString shownTitle = metrics.elidedText(
        title, Qt::ElideRight, std::max(0, textRect.width() - metrics.horizontalAdvance(count)));

    painter->save();
    painter->setFont(option.font);
    painter->setPen(titleColor);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle);
    if (!count.isEmpty()) {
        QRect countRect = textRect;
        // Measured from the shortened title, so the count follows directly after what is shown.
        countRect.setLeft(textRect.left() + metrics.horizontalAdvance(shownTitle));
        painter->setPen(selected ? highlighted : kCountColor);
        painter->drawText(countRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
    }
    painter->restore();
}

QSize ResultOutlineDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class supplies the height; the width is replaced below.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics metrics(option.font);
    const QString text = index.data(ResultOutlineModel::TitleRole).toString()
        + countRun(index.data(ResultOutlineModel::CountRole));
    // Judged by the languages alone, without loading pictures, so room is kept even when paint
    // finds a flag missing.
    const bool flagged
        = index.data(ResultOutlineModel::FlagLanguagesRole).value<QList<int>>().size() == 2;
    size.setWidth(metrics.horizontalAdvance(text) + 8 + (flagged ? flagsWidth(metrics) : 0));
    return size;
}
