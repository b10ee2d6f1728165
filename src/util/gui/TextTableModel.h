#pragma once

// A table model over a delimited text file (tab, comma or space separated, in any encoding
// the detector recognises): one row per line, field i of a row in column i. Main thread only.

#include <cstdint>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// The line separator of the bytes, and their field separator through fieldSeparator when it is
// given. Counts tabs, LFs, CR LF pairs, lone CRs, spaces and commas up to the length or the
// first NUL: "\r\n" when CR LF pairs outnumber both lone CRs and LFs, else "\r" when lone CRs
// outnumber LFs, else "\n". With the chosen separator's count as the line count, the field
// separator is tab when the tabs reach it, else comma when the commas do, else space when the
// spaces do, else tab.
QString detectTextSeparators(const char* bytes, int64_t length, uint32_t* fieldSeparator);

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
