#pragma once

// The language pair of a dictionary row as two flags: the cell's text "7 0" (source and
// target language numbers) shows the flags of languages 7 and 0, each scaled into a 16 x 10
// box with a grey frame. Without a text, the pair set with setLangs stays in force.

#include <QStyledItemDelegate>

class TwoImageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setLangs(int lang1, int lang2);

    // The flag of the language, kept for the life of the process under its number; "world.png"
    // for a language without a flag image. The pixmaps are kept as loaded: each user scales
    // them into its own rectangle.
    static QPixmap imageForLang(int language);

    // The languages a cell shows: its text read as two numbers, a number that does not read
    // keeping the pair's ("7" gives 7 and lang2).
    std::pair<int, int> langsForText(const QString& text) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int mLang1 = 0;
    int mLang2 = 0;
};
