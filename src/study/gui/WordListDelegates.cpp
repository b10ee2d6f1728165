/*
 * Paints the two special columns of the word-list table and turns a click on a row's icon into a
 * removal request. Both paint and editorEvent take the icon's square from buttonRect, so the area
 * that reacts is the area drawn. No row is removed here: whoever receives deleteRequested does
 * that.
 */
#include "study/gui/WordListDelegates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kButtonSide = 16;

QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

void RowNumberDelegate::initStyleOption(
    QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills the option from the model's data, so the font size and alignment are
    // set after it or they could be overwritten.
    QStyledItemDelegate::initStyleOption(option, index);
    option->font.setPointSize(kPointSize);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

QRect DeleteButtonDelegate::buttonRect(const QStyleOptionViewItem& option)
{
    QRect button(0, 0, kButtonSide, kButtonSide);
    button.moveCenter(option.rect.center());
    return button;
}

void DeleteButtonDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option arrives const, so a copy is filled in for the cell's background, selection
    // included; the icon goes on top of it.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    styleOf(option)->drawPrimitive(
        QStyle::PE_PanelItemViewItem, &background, painter, option.widget);
    const QIcon icon
        = styleOf(option)->standardIcon(QStyle::SP_BrowserStop, nullptr, option.widget);
    icon.paint(painter, buttonRect(option));
}

QSize DeleteButtonDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return { kButtonSide + 4, kButtonSide + 2 };
}

bool DeleteButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a release counts; returning false leaves presses and clicks beside the icon to the
    // view's ordinary handling.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton
        || !buttonRect(option).contains(mouse->position().toPoint()))
        return false;
    // The removal works on the selected row, so the clicked one is selected first.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        view->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit deleteRequested(index.row());
    return true;
}
