/*
 * Reads a delimited text file into rows of fields and serves them to Qt views as a table model.
 * loadFile parses into local variables and swaps the result in only at the end, so a failed load
 * leaves the old table in place. The remaining methods just read mRows and mColumnCount, which
 * change together inside one model reset.
 */
#include "gui/core/TextTableModel.h"

#include <algorithm>

#include <QFile>

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingDetection.h"
#include "util/text/TextSeparators.h"

TextTable::TextTable(QObject* parent)
    : QAbstractTableModel(parent)
{
}

bool TextTable::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const CFStringEncoding encoding = detectBytesEncoding(bytes.constData(), bytes.size());
    const std::optional<QString> text
        = createCFStringFromBytes(bytes.constData(), bytes.size(), encoding);
    if (!text)
        return false;
    uint32_t fieldSeparator = '\t';
    const QString lineSeparator
        = detectTextSeparators(bytes.constData(), bytes.size(), &fieldSeparator);

    QList<QStringList> rows;
    int columns = 0;
    for (const QString& line : text->split(lineSeparator)) {
        rows.append(line.split(QChar(fieldSeparator)));
        // Rows may differ in length and the longest sets the width: rows of 2, 5 and 3 fields give
        // 5 columns.
        columns = std::max(columns, static_cast<int>(rows.last().size()));
    }
    beginResetModel();
    mRows = std::move(rows);
    mColumnCount = columns;
    endResetModel();
    return true;
}

int TextTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no child rows.
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int TextTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mColumnCount;
}

QVariant TextTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= mRows.size())
        return {};
    const QStringList& row = mRows[index.row()];
    // The width is that of the longest row, so a shorter row is asked for columns it lacks.
    if (index.column() < 0 || index.column() >= row.size())
        return {};
    return row[index.column()];
}

QVariant TextTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(QString::number(section))
                                         : QVariant(section + 1);
}
