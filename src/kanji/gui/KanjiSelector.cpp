/*
 * Presents the kanji list as table cells by passing row, column and column count to the list, and
 * resets attached views on each load.
 */
#include "kanji/gui/KanjiSelector.h"

#include <algorithm>

KanjiSelector::KanjiSelector(int columns, QObject* parent)
    : QAbstractTableModel(parent)
    , mColumns(std::max(columns, 0))
{
}

int KanjiSelector::rowCount(const QModelIndex& parent) const
{
    // The zero check also guards the division below: 20 items in 6 columns give 3 rows.
    if (parent.isValid() || mColumns == 0)
        return 0;
    return mList.Count() / mColumns;
}

int KanjiSelector::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mColumns;
}

QVariant KanjiSelector::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return mList.ItemAtCell(index.row(), index.column(), mColumns);
}

Qt::ItemFlags KanjiSelector::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) & ~Qt::ItemIsEditable;
}

int32_t KanjiSelector::loadKanjiList(int64_t code)
{
    // The reset calls must stay paired, even when the load keeps the old list.
    beginResetModel();
    const int32_t count = mList.LoadKanjiList(code);
    endResetModel();
    return count;
}
