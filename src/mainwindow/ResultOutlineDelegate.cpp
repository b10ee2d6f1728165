#include "mainwindow/ResultOutlineDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "mainwindow/ResultOutlineModel.h"

using namespace Qt::StringLiterals;

const QColor ResultOutlineDelegate::kCountColor = QColor::fromRgbF(0.12f, 0.0f, 0.55f);
const QColor ResultOutlineDelegate::kDisabledColor = QColor::fromRgbF(0.33f, 0.33f, 0.15f);

namespace {

QString countRun(const QVariant& count)
{
    return count.isValid() ? u" \u261E %1"_s.arg(count.toInt()) : QString();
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
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const auto kind = static_cast<ResultOutlineModel::RowKind>(
        index.data(ResultOutlineModel::RowKindRole).toInt());
    const bool selected = option.state & QStyle::State_Selected;
    const QColor highlighted = option.palette.color(QPalette::HighlightedText);
    QColor titleColor = option.palette.color(QPalette::Text);
    if (selected)
        titleColor = highlighted;
    else if (kind == ResultOutlineModel::RowKind::Disabled)
        titleColor = kDisabledColor;

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &background, widget)
                               .adjusted(2, 0, -2, 0);
    const QString title = index.data(ResultOutlineModel::TitleRole).toString();
    const QString count = countRun(index.data(ResultOutlineModel::CountRole));
    const QFontMetrics metrics(option.font);
    const QString shownTitle = metrics.elidedText(
        title, Qt::ElideRight, std::max(0, textRect.width() - metrics.horizontalAdvance(count)));

    painter->save();
    painter->setFont(option.font);
    painter->setPen(titleColor);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle);
    if (!count.isEmpty()) {
        QRect countRect = textRect;
        countRect.setLeft(textRect.left() + metrics.horizontalAdvance(shownTitle));
        painter->setPen(selected ? highlighted : kCountColor);
        painter->drawText(countRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
    }
    painter->restore();
}

QSize ResultOutlineDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics metrics(option.font);
    const QString text = index.data(ResultOutlineModel::TitleRole).toString()
        + countRun(index.data(ResultOutlineModel::CountRole));
    size.setWidth(metrics.horizontalAdvance(text) + 8);
    return size;
}
