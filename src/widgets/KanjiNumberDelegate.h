#pragma once

// A table cell whose value is a kanji number (0 to 6354): the kanji itself, centred in the
// kanji font, blue on brown. Other numbers, and a cell without a value, show the brown alone.

#include <QPixmap>
#include <QStyledItemDelegate>

class KanjiNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The kanji of the number; empty outside 0..6354 or before the kanji tables are loaded.
    static QString kanjiForNumber(const QVariant& value);

    // An image shown at the left of the cell, vertically centred; the kanji keeps the cell.
    const QPixmap& image() const { return mImage; }
    void setImage(const QPixmap& image) { mImage = image; }
    // Where the image stands in a cell: 3 in from the left, centred in height; empty without
    // an image.
    QRect imageRect(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    // The plain cell's size, widened by the image's width and 2.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap mImage;
};
