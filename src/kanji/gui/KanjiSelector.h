#pragma once

// A read-only table over a kanji list: row r, column c shows the item code of cell (r, c) of
// the list laid out in the model's column count. A partly filled last row is not shown.

#include <QAbstractTableModel>

#include "kanji/KanjiListModel.h"

class KanjiSelector : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int32_t kInitialCapacity = 555;

    explicit KanjiSelector(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's item code for the display and edit roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the list (LoadKanjiList) and resets the views: the list's length, 0 when the code
    // built nothing and the list stayed.
    int32_t loadKanjiList(int64_t code);
    const CTable& list() const { return mList; }

private:
    int mColumns;
    mutable CTable mList { kInitialCapacity, nullptr, 0 };
};
