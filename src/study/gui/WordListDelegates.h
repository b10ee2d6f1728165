#pragma once

// How the word-list table draws its two special columns: the row numbers in a small label
// font, and a delete button in each row of the last column. A click on a button selects its
// row and asks for that row's removal.

#include <QStyledItemDelegate>

class RowNumberDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kPointSize = 9;

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class DeleteButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // The button of the row was clicked; its row is selected already.
    void deleteRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    static QRect buttonRect(const QStyleOptionViewItem& option);
};
