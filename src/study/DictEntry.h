#pragma once

// One row of the word-list editor: its cells in column order and the row number the last
// column refresh gave it. The table asks a row for a column's value by the column's key:
// "index" (the row number shown), "delete" (nothing), or "1", "2", ... (the cells).
//
//   DictEntry row(u"見る\tみる\tto see"_s, u"\t"_s);   // 3 cells
//   row.valueForKey(u"2"_s);                          // "みる"
//   row.valueForKey(u"index"_s);                      // 0 until numbered, shown from 1

#include <utility>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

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
    // Replaces cell k - 1 for the key "k" when the row has it; other keys change nothing. An
    // edited row is text from then on, saved as its cells.
    void setValue(const QString& value, const QString& key);

    // A file line that did not decode: its bytes, written back unchanged while the row is not
    // edited (its cells show what decodes, with U+FFFD for the rest). Empty for other rows.
    const QByteArray& undecodedLine() const { return mUndecodedLine; }
    void setUndecodedLine(QByteArray bytes) { mUndecodedLine = std::move(bytes); }

    bool operator==(const DictEntry& other) const = default;

private:
    QStringList mColumns;
    int mLineNum = -1;
    QByteArray mUndecodedLine;
};

// The default title of table column n: "" for 0, "A" .. "Y" for 1 .. 25, then two letters,
// the first from n / 26 - 1 and the second from n % 26 (26 "AA", 27 "AB", 52 "BA"); beyond
// "ZZ" the number itself.
QString columnTitle(int n);
