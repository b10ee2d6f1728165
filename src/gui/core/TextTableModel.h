#pragma once

// A table model over a delimited text file (tab, comma or space separated, in any encoding
// the detector recognises): one row per line, field i of a row in column i. Main thread only.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TextTable(QObject* parent = nullptr);

    // Replaces the rows by the file's lines split into fields; every line is a row, an empty
    // one too (one empty field), so a file ending with a line separator ends with such a row.
    // False, and nothing changed, when the file cannot be read or decoded.
    bool loadFile(const QString& path);

    const QList<QStringList>& rows() const { return mRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // As many columns as the longest row has fields.
    int columnCount(const QModelIndex& parent = {}) const override;
    // The field for the display role; nothing where the row has fewer fields.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Columns are numbered from 0, as the fields are.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QStringList> mRows;
    int mColumnCount = 0;
};
