#pragma once

// The JLPT player's table: one row per list entry, columns word, reading and meaning.

#include <QAbstractTableModel>

#include "study/gui/JLPTPlayerList.h"

// The text of column 1 (word), 2 (reading) or 3 (meaning) of the line: the rest splits at
// TAB into reading and meaning; a rest of one part is the meaning. " " stands for an empty
// cell, a null string for any other column. A line without text has an empty word.
//   word "食べる", rest "たべる\tto eat" → "食べる", "たべる", "to eat"
QString jlptPlayerCell(JLPTPlayerList& list, int64_t line, int column);

class JLPTPlayerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit JLPTPlayerTableModel(JLPTPlayerList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The list changed (another list, other lines): every row is read again.
    void reload();

private:
    JLPTPlayerList& mList;
};
