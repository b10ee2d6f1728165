/*
 * Presents the shared rows to one table without keeping a copy: a read maps the display row to a
 * storage index and asks UserDictModel for the field. Edits and drops go back through the same
 * model, which also holds the sort order. A drag passes from mimeData through canDropMimeData to
 * dropMimeData, with the storage indexes as text in between.
 */
#include "study/gui/UserDictTableModel.h"

#include <algorithm>
#include <array>

#include <QMimeData>
#include <QStringList>

#include "study/UserDictModel.h"

namespace {

// Both arrays are indexed by column number, so their order must stay that of the columns.
const std::array<const char*, UserDictTableModel::kColumnCount> kIdentifiers
    = { "index", "word", "kana", "sp", "tran", "comm" };

// Only marked for translation here; headerData translates them when asked.
const std::array<const char*, UserDictTableModel::kColumnCount> kTitles = {
    QT_TRANSLATE_NOOP("UserDictTableModel", "#"),
    QT_TRANSLATE_NOOP("UserDictTableModel", "Word"),
    QT_TRANSLATE_NOOP("UserDictTableModel", "Reading"),
    QT_TRANSLATE_NOOP("UserDictTableModel", "Part of Speech"),
    QT_TRANSLATE_NOOP("UserDictTableModel", "Translation"),
    QT_TRANSLATE_NOOP("UserDictTableModel", "Comment"),
};

} // namespace

UserDictTableModel::UserDictTableModel(UserDictModel& rows, QObject* owner)
    : QAbstractTableModel(owner)
    , mRows(rows)
    , mOwner(owner)
{
}

int UserDictTableModel::columnOfIdentifier(const QString& identifier)
{
    // Starts at 1 because "index" gives 0 in any case, the same as an unknown identifier.
    for (int column = 1; column < kColumnCount; ++column) {
        if (identifier == QLatin1String(kIdentifiers[column]))
            return column;
    }
    return 0;
}

QString UserDictTableModel::identifierOfColumn(int column)
{
    return column >= 0 && column < kColumnCount ? QString::fromLatin1(kIdentifiers[column])
                                                : QString();
}

int UserDictTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a cell has no child rows.
    return parent.isValid() ? 0 : mRows.count();
}

int UserDictTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant UserDictTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int storage = mRows.sortedItemAtRow(index.row());
    // A table may paint once more before it hears that rows went away.
    if (storage < 0)
        return tr("unknown");
    if (index.column() == 0)
        return storage + 1;
    // Column 0 is not a field, so the fields lie one lower: column 1 reads field 0, column 5 field
    // 4.
    return mRows.getEntryComponentAtIndex(storage, index.column() - 1);
}

QVariant UserDictTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return tr(kTitles[static_cast<size_t>(section)]);
    if (role == Qt::UserRole)
        return identifierOfColumn(section);
    return {};
}

Qt::ItemFlags UserDictTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space outside the cells. It alone takes drops, which keeps
    // them from landing on a cell.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The position is the row's place in the file, not a field.
    if (index.column() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool UserDictTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == 0)
        return false;
    const int row = index.row();
    // The owner is passed as the sender so that the table which made the edit can tell its own
    // change from another's.
    if (!mRows.editEntryAtRow(row, index.column(), value.toString(), mOwner))
        return false;
    // A row just added is placed by its new text.
    if (mRows.sortedItemAtRow(row) == mRows.count() - 1 && mRows.sortColumn() != 0) {
        // The last storage index counts as the row just added, such as 9 of 10 rows. The reset is
        // needed because other display rows may shift too; an edit of another row is not re-sorted
        // here.
        mRows.resort();
        reload();
    } else {
        emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    }
    return true;
}

QStringList UserDictTableModel::mimeTypes() const
{
    return { kIndicesMimeType };
}

QMimeData* UserDictTableModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> storage;
    for (const QModelIndex& index : indexes) {
        const int row = mRows.sortedItemAtRow(index.row());
        // A selection may bring one index per cell, so a row is taken once.
        if (row >= 0 && !storage.contains(row))
            storage.append(row);
    }
    if (storage.isEmpty())
        return nullptr;
    // Storage order, whatever order the table shows or the rows were selected in: rows 7, 2 and 2
    // become "2,7".
    std::sort(storage.begin(), storage.end());
    QStringList numbers;
    for (const int row : storage)
        numbers.append(QString::number(row));
    auto* data = new QMimeData;
    data->setData(kIndicesMimeType, numbers.join(u',').toLatin1());
    return data;
}

QList<int> UserDictTableModel::draggedIndexes(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kIndicesMimeType))
        return {};
    // Any program may offer this type: anything but a list of the rows' indexes is refused.
    const int rowCount = mRows.count();
    const QList<QByteArray> numbers = data->data(kIndicesMimeType).split(',');
    // A drag names each row once, so a longer list cannot come from these rows and is refused
    // before it is parsed.
    if (numbers.size() > rowCount)
        return {};
    QList<int> storage;
    for (const QByteArray& number : numbers) {
        bool ok = false;
        const int row = number.toInt(&ok);
        // One bad number refuses the whole drag. Empty data fails here as well, since it splits
        // into one empty part.
        if (!ok || row < 0 || row >= rowCount)
            return {};
        storage.append(row);
    }
    return storage;
}

bool UserDictTableModel::showsStorageOrder() const
{
    return mRows.sortColumn() == 0 && mRows.sortDirection() == 1;
}

bool UserDictTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
    int column, const QModelIndex& parent) const
{
    Q_UNUSED(column);
    if (action != Qt::MoveAction || !showsStorageOrder())
        return false;
    // A drop on a row (the parent is that cell) is no place between rows.
    if (parent.isValid())
        return false;
    // Display rows can serve as storage positions here because showsStorageOrder has held. Row -1
    // means below the last row.
    const int target = row < 0 || row > mRows.count() ? mRows.count() : row;
    const QList<int> dragged = draggedIndexes(data);
    if (dragged.isEmpty())
        return false;
    // Each of these leaves the rows where they are.
    return !dragged.contains(target) && target != dragged.front() + 1;
}

bool UserDictTableModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int target = row < 0 ? mRows.count() : std::min(row, mRows.count());
    // The move shifts many rows at once, so it is wrapped in a reset. The signal waits until the
    // reset has ended, because its receiver selects the rows at their new places.
    beginResetModel();
    const QList<int> moved = mRows.moveRows(draggedIndexes(data), target);
    endResetModel();
    emit rowsDropped(moved);
    return true;
}

void UserDictTableModel::reload()
{
    // The rows live outside this model, so an empty reset is enough to have them read again. It
    // also drops the table's selection, which callers put back.
    beginResetModel();
    endResetModel();
}
