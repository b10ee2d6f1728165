/*
 * Cuts lines into cells and keeps a row's cells beside the file line they came from. One template
 * cuts both text and raw bytes, so the same rules hold for the two. Keys count cells from 1, the
 * list from 0. Empty cells at the end of a row do not count as edits.
 */
#include "study/DictEntry.h"

#include <algorithm>
#include <utility>

namespace {

// The cell number a key names, counted from 1; 0 for any key that is not a number.
int cellNumberOfKey(const QString& key)
{
    bool ok = false;
    const int number = key.toInt(&ok);
    // 0 lies outside the range of cells, so the callers' range check turns away "delete" and other
    // words as well.
    return ok ? number : 0;
}

template <typename Text> bool isOnlySpaces(const Text& text)
{
    return std::all_of(text.begin(), text.end(), [](auto c) { return c == u' '; });
}

template <typename Text> QList<Text> cellsOf(const Text& line, const Text& tab)
{
    QList<Text> cells;
    qsizetype position = 0;
    // Stops after 20 cells, so that the rest becomes the 21st with its separators still in it.
    while (cells.size() < DictEntry::kMaxSplitCells - 1) {
        const qsizetype found = line.indexOf(tab, position);
        if (found < 0)
            break;
        const Text cell = line.mid(position, found - position);
        cells.append(isOnlySpaces(cell) ? Text() : cell);
        position = found + tab.size();
    }
    // Nothing is left after a separator that ends the line: "a,," at "," gives "a" and one empty
    // cell.
    if (position < line.size())
        cells.append(line.mid(position));
    return cells;
}

// The cells without the empty ones at their end, which a column refresh adds.
qsizetype filledCellCount(const QStringList& cells)
{
    qsizetype count = cells.size();
    while (count > 0 && cells[count - 1].isEmpty())
        --count;
    return count;
}

} // namespace

QStringList cellsOfLine(const QString& line, const QString& separator)
{
    // An empty separator would match without moving the position on, giving empty cells up to the
    // limit.
    return cellsOf(line, separator.isEmpty() ? QStringLiteral("\t") : separator);
}

QList<QByteArray> cellsOfLine(const QByteArray& line, const QByteArray& separator)
{
    return cellsOf(line, separator.isEmpty() ? QByteArrayLiteral("\t") : separator);
}

DictEntry::DictEntry(const QString& line, const QString& separator)
    : mColumns(cellsOfLine(line, separator))
{
}

DictEntry::DictEntry(QStringList columns)
    : mColumns(std::move(columns))
{
}

DictEntry DictEntry::withColumns(int count)
{
    QStringList cells;
    cells.resize(std::max(count, 0));
    return DictEntry(std::move(cells));
}

QVariant DictEntry::valueForKey(const QString& key) const
{
    if (key == u"index")
        return mLineNum + 1;
    const int number = cellNumberOfKey(key);
    if (number < 1 || number > count())
        return {};
    return mColumns[number - 1];
}

void DictEntry::setValue(const QString& value, const QString& key)
{
    const int number = cellNumberOfKey(key);
    if (number >= 1 && number <= count())
        mColumns[number - 1] = value;
}

qsizetype DictEntry::cellCountToWrite() const
{
    if (!mFileLine)
        return mColumns.size();
    // A line read as "a", "", "" and widened to five cells has one filled cell, so three are
    // written; filling the fifth makes it five.
    return std::max(filledCellCount(mColumns), mFileLine->cells.size());
}

bool DictEntry::isAsRead() const
{
    if (!mFileLine)
        return false;
    const qsizetype filled = filledCellCount(mColumns);
    // The counts are compared first because std::equal reads as many cells from the file line as
    // the row has filled.
    return filled == filledCellCount(mFileLine->cells)
        && std::equal(mColumns.begin(), mColumns.begin() + filled, mFileLine->cells.begin());
}

QString columnTitle(int n)
{
    constexpr int kLetters = 26;
    if (n <= 0)
        return {};
    if (n < kLetters)
        return QString(QChar(u'A' + n - 1));
    const int first = n / kLetters - 1;
    // 701 is the last pair, "ZZ": 701 / 26 - 1 and 701 % 26 are both 25. 702 gives 26, which has
    // no letter.
    if (first >= kLetters)
        return QString::number(n);
    const QChar letters[] = { QChar(u'A' + first), QChar(u'A' + n % kLetters) };
    return QString(letters, 2);
}
