#pragma once

// One row of the word-list editor: its cells in column order and the row number the last
// column refresh gave it. The table asks a row for a column's value by the column's key:
// "index" (the row number shown), "delete" (nothing), or "1", "2", ... (the cells).
//
//   DictEntry row(u"見る\tみる\tto see"_s, u"\t"_s);   // 3 cells
//   row.valueForKey(u"2"_s);                          // "みる"
//   row.valueForKey(u"index"_s);                      // 0 until numbered, shown from 1

#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The line of a file a row was read from, kept so that a save writes what was not edited as
// it was read.
struct WordListLine {
    QByteArray bytes; // without the line end
    QByteArray end; // the line-end bytes after it: CR, LF, NUL and the empty lines they make
    QStringList cells; // as read
    bool decoded = true; // false: the cells show U+FFFD for the bytes that did not decode

    bool operator==(const WordListLine& other) const = default;
};

class DictEntry {
public:
    // Most cells a line is split into; the last one keeps the rest of the line unsplit.
    static constexpr int kMaxSplitCells = 21;

    DictEntry() = default;
    // The line split at every separator (TAB when empty) into at most kMaxSplitCells cells:
    // a cell of nothing but spaces is empty, a separator ending the line adds no cell, and an
    // empty line gives no cells. "a,  ,b" at "," gives a, "", b.
    DictEntry(const QString& line, const QString& separator);
    explicit DictEntry(QStringList columns);
    // A row of count empty cells.
    static DictEntry withColumns(int count);

    // The cells themselves; the editor pads and widens rows through them.
    QStringList& entryColumns() { return mColumns; }
    const QStringList& entryColumns() const { return mColumns; }
    int count() const { return static_cast<int>(mColumns.size()); }

    // The row number of the last column refresh, from 0; -1 before the first one.
    void setIndex(int index) { mLineNum = index; }
    int index() const { return mLineNum; }

    // "index": the row number shown (index() + 1); "k": cell k - 1 when the row has it;
    // anything else (and "delete"): nothing.
    QVariant valueForKey(const QString& key) const;
    // Replaces cell k - 1 for the key "k" when the row has it; other keys change nothing.
    void setValue(const QString& value, const QString& key);

    // The file line the row was read from; null for a row the file did not hold.
    const WordListLine* fileLine() const { return mFileLine ? &*mFileLine : nullptr; }
    void setFileLine(WordListLine line) { mFileLine = std::move(line); }
    // Whether the row was read from a line that did not decode.
    bool isUndecoded() const { return mFileLine && !mFileLine->decoded; }
    // Whether the cells are the ones read from the file line, whatever empty cells were added
    // after them.
    bool isAsRead() const;
    // The cells a save writes: of a row read from a file, the empty cells after its last
    // filled one only as far as its line had them; of any other row, every cell.
    qsizetype cellCountToWrite() const;

    bool operator==(const DictEntry& other) const = default;

private:
    QStringList mColumns;
    int mLineNum = -1;
    std::optional<WordListLine> mFileLine;
};

// The line cut into cells as DictEntry's constructor cuts it: the bytes of a file line at the
// separator's bytes as well as its text.
QStringList cellsOfLine(const QString& line, const QString& separator);
QList<QByteArray> cellsOfLine(const QByteArray& line, const QByteArray& separator);

// The default title of table column n: "" for 0, "A" .. "Y" for 1 .. 25, then two letters,
// the first from n / 26 - 1 and the second from n % 26 (26 "AA", 27 "AB", 52 "BA"); beyond
// "ZZ" the number itself.
QString columnTitle(int n);
