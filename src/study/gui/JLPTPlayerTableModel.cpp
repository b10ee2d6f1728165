/*
 * Serves the list's entries as a table of three text columns, fetched and decoded anew whenever a
 * cell is asked for. The model keeps no copy, so reload must follow a change of the list for the
 * views to ask again. data converts Qt's columns, counted from 0, to those of jlptPlayerCell,
 * counted from 1.
 */
#include "study/gui/JLPTPlayerTableModel.h"

#include <algorithm>
#include <limits>

#include <QStringList>

#include "japanese/EncodingConversion.h"

namespace {

constexpr int kColumnCount = 3;

// Bytes that cannot be decoded give an empty string, not an error.
QString decodeEntryBytes(const QByteArray& bytes, int encoding)
{
    return createCFStringWithFallback(
        bytes.constData(), bytes.size(), static_cast<CFStringEncoding>(encoding))
        .value_or(QString());
}

} // namespace

QString jlptPlayerCell(JLPTPlayerList& list, int64_t line, int column)
{
    QByteArray word;
    QByteArray rest;
    const int encoding = list.getWord(line, word, rest);
    const QString blank = QStringLiteral(" ");
    if (column < 1 || column > kColumnCount)
        return QString();
    // Without text for the line, the first column is empty and the others hold a space.
    if (encoding < 0)
        return column == 1 ? QStringLiteral("") : blank;
    // With a TAB, the part before it goes to column 2 and the part after it to column 3. Without
    // one, column 2 is blank and the whole text counts as the meaning.
    const QStringList parts = decodeEntryBytes(rest, encoding).split(u'\t');
    switch (column) {
    case 1:
        return decodeEntryBytes(word, encoding);
    case 2:
        return parts.size() >= 2 ? parts[0] : blank;
    default:
        return parts.size() >= 2 ? parts[1] : parts.value(0, blank);
    }
}

JLPTPlayerTableModel::JLPTPlayerTableModel(JLPTPlayerList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , mList(list)
{
}

int JLPTPlayerTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no rows below them.
    if (parent.isValid())
        return 0;
    // Qt counts rows in int, so the 64-bit count is limited, and a negative one becomes 0.
    return static_cast<int>(
        std::clamp<int64_t>(mList.lineCount(), 0, std::numeric_limits<int>::max()));
}

int JLPTPlayerTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant JLPTPlayerTableModel::data(const QModelIndex& index, int role) const
{
    // Long meanings are cut at the column's edge; the tip shows them whole.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return jlptPlayerCell(mList, index.row(), index.column() + 1);
}

void JLPTPlayerTableModel::reload()
{
    // An empty reset is enough, as no data is held here. It drops the views' selection, which
    // callers must restore.
    beginResetModel();
    endResetModel();
}
