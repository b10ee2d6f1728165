#pragma once

// The rows of one word-list window as a table: column 0 the row numbers ("index"), columns
// 1 .. n the cells ("1" .. "n"), and a last column ("delete") for the rows' delete buttons.
// Rows keep the number the last column refresh (updateList) gave them, so a sorted list
// shows where each row stood until the next refresh. Main thread only.
//
//   WordListModel list;
//   list.loadFile(u"/x/list/words.txt"_s, Encoding::DetectAutomatically);   // Loaded
//   list.setData(list.index(0, 1), u"a  b c"_s);   // stores "a • b • c"
//   list.saveDocument();                           // words.txt, the old text in words-sav.txt

#include <optional>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "japanese/EncodingTable.h"
#include "study/DictEntry.h"
#include "study/WordListFile.h"

// The first data column's text as the editor stores it: from the second character on, each
// pair of spaces becomes one space, then each space " • ". "a  b c" gives "a • b • c"; a
// leading space stays.
QString normalizedFirstColumnText(const QString& text);

class WordListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static inline const QString kIndexKey = QStringLiteral("index");
    static inline const QString kDeleteKey = QStringLiteral("delete");

    explicit WordListModel(QObject* parent = nullptr);

    // --- The file ---
    // Reads the file (readWordListFile) and, when it loaded, takes its rows, first line,
    // format and path, turns the header line off and refreshes the columns. Any
    // other outcome changes nothing, so a later save cannot write over the file that failed.
    WordListLoadStatus loadFile(const QString& path, CFStringEncoding encoding);
    // Writes the rows to the list's file, its previous text kept in the "-sav" backup: false,
    // and still dirty, when it cannot be written (also when the encoding cannot hold a row).
    bool saveDocument();
    // Writes the rows to the path and makes it the list's file; the dirty flag stays as it was.
    bool saveDocumentAs(const QString& path);
    const QString& fileName() const { return mFilePath; }
    const WordListFormat& format() const { return mFormat; }
    const QString& separator() const { return mFormat.separator; }
    // The encoding the rows are written in; the rows read keep their lines' bytes only in the
    // encoding read.
    CFStringEncoding encoding() const { return mFormat.encoding; }
    void setEncoding(CFStringEncoding encoding) { mFormat.encoding = encoding; }
    bool isDirty() const { return mDirty; }
    void setDirty(bool dirty);

    // --- The header line: the file's first line as the column titles ---
    bool hasHeader() const { return mFirstLineHeader; }
    void toggleHasHeader();
    const QStringList& firstLine() const { return mFirstLine; }

    // --- Rows and columns ---
    const QList<DictEntry>& wordArray() const { return mWordArray; }
    // The rows whose file line did not decode.
    int undecodedRowCount() const;
    // Numbers the rows in their order, pads short rows with empty cells to the widest one and
    // sets the column titles: the number of data columns plus one.
    int updateList();
    // Inserts the row at the position (clamped to the rows) and marks the list dirty; rows keep
    // their numbers.
    void insertEntry(int row, const DictEntry& entry);
    // Removes the row and marks the list dirty: the removed row, nothing for a row out of range.
    std::optional<DictEntry> removeEntry(int row);
    // Inserts an empty cell before cell position column - 1 (clamped to the cells) in every row
    // and the column's default title into the first line, then refreshes the columns.
    void insertColumnAtIndex(int column);
    // The key of a table column: "index", "1" .. "n" or "delete"; empty outside the columns.
    QString columnKey(int column) const;
    int dataColumnCount() const { return mDataColumns; }
    int deleteColumn() const { return mDataColumns + 1; }

    // --- The table ---
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The row's value for the column's key (DictEntry::valueForKey).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Stores an edited cell of a data column and marks the list dirty; the first data column's
    // text is normalised (normalizedFirstColumnText).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Renames a data column's title until the next column refresh; the rows stay as they are.
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    // Sorts the rows by a data column's text, ignoring case; the rows keep their numbers.
    void sort(int column, Qt::SortOrder order) override;

signals:
    void dirtyChanged(bool dirty);

private:
    QString titleOfColumn(int column) const;

    QList<DictEntry> mWordArray;
    QStringList mFirstLine;
    QStringList mTitles; // of the data columns
    bool mFirstLineHeader = false;
    int mDataColumns = 0;
    WordListFormat mFormat;
    QString mFilePath;
    bool mDirty = false;
};
