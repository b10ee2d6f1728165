#pragma once

// The user dictionary as the editor table shows it: one table model per table over the shared
// UserDictModel, display rows mapped through the model's display order. Columns keep their
// numbers: 0 "index" (the 1-based storage position, read-only), 1 "word", 2 "kana", 3 "sp",
// 4 "tran", 5 "comm"; the identifiers are the headers' Qt::UserRole data.
//
// Rows are dragged as their storage indexes under kIndicesMimeType. A drop moves them only
// while the table shows storage order (column 0, ascending): in any other order display rows
// are not storage positions, so the drop is refused.
//
//   UserDictTableModel rows(*UserDictModel::sharedInstance(), view);
//   view->setModel(&rows);
//   rows.reload();   // after the rows changed elsewhere

#include <QAbstractTableModel>
#include <QList>

class UserDictModel;

class UserDictTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static inline const QString kIndicesMimeType
        = QStringLiteral("application/x-yomira-IndicesPasteboardType");
    static constexpr int kColumnCount = 6;

    // The owner (the table) is named as the sender of the changes this model makes.
    UserDictTableModel(UserDictModel& rows, QObject* owner);

    UserDictModel& rows() const { return mRows; }
    // The column number of an identifier: "word" 1 ... "comm" 5, anything else 0.
    static int columnOfIdentifier(const QString& identifier);
    static QString identifierOfColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits field column - 1 of the row through the model; every other table reloads.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    // The storage indexes of the rows of the indexes, ascending.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // A move between rows, or below the last row (row -1, no parent), in storage order only;
    // not before a dragged row, nor right before or after the first dragged row.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    // Moves the dragged rows before the drop row (below the last row: to the end) and emits
    // rowsDropped with their new storage indexes.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

    // The storage indexes of the rows a drag of this data carries; empty when it carries none
    // or names a row the list does not have.
    QList<int> draggedIndexes(const QMimeData* data) const;

    // Shows the rows as they are now (they changed outside this model).
    void reload();

signals:
    // Rows were moved by a drop; their storage indexes now.
    void rowsDropped(const QList<int>& storageIndexes);

private:
    bool showsStorageOrder() const;

    UserDictModel& mRows;
    QObject* mOwner;
};
