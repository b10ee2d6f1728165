#pragma once

// Paints a row of the result outline: the flags of the dictionary's languages when the row
// offers them (dimmed without a count), the title, and after a dictionary with results the run
// " ☞ n" in the count colour; disabled dictionaries in their own colour; a selected row in the
// palette's highlighted text colour. Main thread only.
//
//   view.setItemDelegate(new ResultOutlineDelegate(&view));

#include <QColor>
#include <QSize>
#include <QStyledItemDelegate>

class ResultOutlineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static const QColor kCountColor;
    static const QColor kDisabledColor;
    // The size of one flag.
    static constexpr QSize kFlagSize { 14, 10 };

    explicit ResultOutlineDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
