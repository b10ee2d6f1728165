/*
 * Holds one word list in memory as a flat Qt table: views read, edit, rename and sort through the
 * model, and saving writes the same rows back. A load replaces rows, first line, format and path
 * together, then updateList derives the number of data columns and their titles. Keys, flags,
 * headers, edits and sorting all test against that number, so a change in row width shows only
 * after updateList has run. Inserting, removing or editing a row sets the dirty flag, and a
 * successful saveDocument clears it.
 */
#include "study/WordListModel.h"

#include <algorithm>
#include <numeric>

#include "study/WordListLogging.h"

using namespace Qt::StringLiterals;

QString normalizedFirstColumnText(const QString& text)
{
    // Nothing follows the first character here, and front() below needs a text that is not empty.
    if (text.size() < 2)
        return text;
    QString rest = text.mid(1);
    // Pairs must shrink before the bullets go in, or "a  b" would get two bullets. The replacement
    // does not look again at its own result, so three spaces become two and end as two bullets.
    rest.replace(u"  "_s, u" "_s);
    rest.replace(u" "_s, u" \u2022 "_s);
    return text.front() + rest;
}

WordListModel::WordListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

WordListLoadStatus WordListModel::loadFile(const QString& path, CFStringEncoding encoding)
{
    WordListFileContents contents = readWordListFile(path, encoding);
    if (contents.status != WordListLoadStatus::Loaded) {
        qCInfo(lcWordList) << "not loaded:" << path << static_cast<int>(contents.status);
        return contents.status;
    }
    beginResetModel();
    mWordArray = std::move(contents.rows);
    mFirstLine = std::move(contents.firstLine);
    mFormat = std::move(contents.format);
    // The path comes from the contents, not from the argument: a numbered list is read from its
    // converted file, and saveDocument must write there.
    mFilePath = std::move(contents.path);
    mFirstLineHeader = false;
    endResetModel();
    // Until this runs, the column count and the titles are still those of the previous list.
    updateList();
    return WordListLoadStatus::Loaded;
}

bool WordListModel::saveDocument()
{
    if (mFilePath.isEmpty() || !saveWordListDocument(mFilePath, mWordArray, mFormat))
        return false;
    setDirty(false);
    return true;
}

bool WordListModel::saveDocumentAs(const QString& path)
{
    if (!saveWordListFile(path, mWordArray, mFormat))
        return false;
    // Taken only after the write succeeded, so a failed save leaves the list tied to its former
    // file.
    mFilePath = path;
    return true;
}

int WordListModel::undecodedRowCount() const
{
    return static_cast<int>(std::count_if(mWordArray.begin(), mWordArray.end(),
        [](const DictEntry& row) { return row.isUndecoded(); }));
}

void WordListModel::setDirty(bool dirty)
{
    // Listeners hear only real changes: a series of edits to a list already dirty emits nothing
    // more.
    if (mDirty == dirty)
        return;
    mDirty = dirty;
    emit dirtyChanged(dirty);
}

void WordListModel::toggleHasHeader()
{
    mFirstLineHeader = !mFirstLineHeader;
    // Every title is rebuilt from the first line or the default, which drops names given through
    // setHeaderData.
    for (int column = 1; column <= mDataColumns; ++column)
        mTitles[column - 1] = titleOfColumn(column);
    if (mDataColumns > 0)
        emit headerDataChanged(Qt::Horizontal, 1, mDataColumns);
}

QString WordListModel::titleOfColumn(int column) const
{
    // A first line shorter than the widest row titles only its own columns: with two cells and
    // three data columns, column 3 gets the default title.
    if (mFirstLineHeader && column - 1 < mFirstLine.size())
        return mFirstLine[column - 1];
    return columnTitle(column);
}

int WordListModel::updateList()
{
    beginResetModel();
    int widest = 0;
    for (qsizetype row = 0; row < mWordArray.size(); ++row) {
        mWordArray[row].setIndex(static_cast<int>(row));
        widest = std::max(widest, mWordArray[row].count());
    }
    // The widest row must be known before any row is padded, hence the second pass. Counts of 2, 3
    // and 1 give three cells in every row, and the method returns 4, the position of the delete
    // column.
    for (DictEntry& row : mWordArray)
        row.entryColumns().resize(widest);
    mDataColumns = widest;
    mTitles.clear();
    for (int column = 1; column <= mDataColumns; ++column)
        mTitles.append(titleOfColumn(column));
    endResetModel();
    return mDataColumns + 1;
}

void WordListModel::insertEntry(int row, const DictEntry& entry)
{
    // Clamping to rowCount() rather than the last row lets a large position append: with three
    // rows, 10 becomes 3. An entry wider than the table does not widen it until updateList.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    mWordArray.insert(row, entry);
    endInsertRows();
    qCDebug(lcWordList) << "insert" << entry.entryColumns() << "at row =" << row + 1;
    setDirty(true);
}

std::optional<DictEntry> WordListModel::removeEntry(int row)
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    beginRemoveRows({}, row, row);
    DictEntry removed = mWordArray.takeAt(row);
    endRemoveRows();
    setDirty(true);
    return removed;
}

void WordListModel::insertColumnAtIndex(int column)
{
    // With three data columns, column 1 gives position 0, and column 4, the delete column, gives
    // 3, behind the last cell.
    const int position = std::clamp(column - 1, 0, mDataColumns);
    for (DictEntry& row : mWordArray) {
        QStringList& cells = row.entryColumns();
        // A row inserted since the last refresh may be shorter than the table, and a list cannot
        // insert past its end, so such a row gets the cell at its own end.
        cells.insert(std::min<qsizetype>(position, cells.size()), QString());
    }
    if (position <= mFirstLine.size())
        mFirstLine.insert(position, columnTitle(column));
    updateList();
}

QString WordListModel::columnKey(int column) const
{
    if (column == 0)
        return kIndexKey;
    if (column >= 1 && column <= mDataColumns)
        return QString::number(column);
    // Without data columns this is column 1, which the test above does not claim because its upper
    // bound is then 0.
    if (column == deleteColumn())
        return kDeleteKey;
    return {};
}

int WordListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(mWordArray.size());
}

int WordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mDataColumns + 2;
}

QVariant WordListModel::data(const QModelIndex& index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid()
        || index.row() >= rowCount())
        return {};
    return mWordArray[index.row()].valueForKey(columnKey(index.column()));
}

bool WordListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() < 1
        || index.column() > mDataColumns)
        return false;
    QString text = value.toString();
    if (index.column() == 1 && !text.isEmpty())
        text = normalizedFirstColumnText(text);
    mWordArray[index.row()].setValue(text, columnKey(index.column()));
    setDirty(true);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags WordListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The same range that setData accepts, so the number and delete columns never open an editor.
    const bool dataColumn = index.column() >= 1 && index.column() <= mDataColumns;
    return dataColumn ? flags | Qt::ItemIsEditable : flags;
}

QVariant WordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (section >= 1 && section <= mDataColumns)
        return mTitles[section - 1];
    return QString();
}

bool WordListModel::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 1
        || section > mDataColumns)
        return false;
    mTitles[section - 1] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void WordListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 1 || column > mDataColumns)
        return;
    // Must precede reading the persistent indexes, since views may create some in answer to this
    // signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Positions are sorted instead of the rows, so that each row's old place stays known for the
    // index mapping below.
    QList<int> positions(mWordArray.size());
    std::iota(positions.begin(), positions.end(), 0);
    const int cell = column - 1;
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int compared = QString::compare(mWordArray[a].entryColumns().value(cell),
            mWordArray[b].entryColumns().value(cell), Qt::CaseInsensitive);
        // Both directions compare strictly, as stable_sort requires; rows with equal text keep
        // their relative order in descending sorts too.
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    QList<DictEntry> sorted;
    sorted.reserve(mWordArray.size());
    // The inverse of positions: rows "c", "a", "b" sort to positions 1, 2, 0, so newRowOf is 2, 0,
    // 1 and old row 0 is found at row 2.
    QList<int> newRowOf(mWordArray.size());
    for (qsizetype i = 0; i < positions.size(); ++i) {
        sorted.append(mWordArray[positions[i]]);
        newRowOf[positions[i]] = static_cast<int>(i);
    }
    mWordArray = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    // Entry by entry in the order of before, since changePersistentIndexList pairs the two lists
    // by place; this keeps selections on their rows.
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
