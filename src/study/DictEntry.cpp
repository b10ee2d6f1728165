#include "study/DictEntry.h"

#include <algorithm>
#include <utility>

namespace {

// The cell number a key names, counted from 1; 0 for any key that is not a number.
int cellNumberOfKey(const QString& key)
{
    bool ok = false;
    const int number = key.toInt(&ok);
    return ok ? number : 0;
}

bool isOnlySpaces(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace

DictEntry::DictEntry(const QString& line, const QString& separator)
{
    const QString tab = separator.isEmpty() ? QStringLiteral("\t") : separator;
    qsizetype position = 0;
    while (mColumns.size() < kMaxSplitCells - 1) {
        const qsizetype found = line.indexOf(tab, position);
        if (found < 0)
            break;
        const QStringView cell = QStringView(line).mid(position, found - position);
        mColumns.append(isOnlySpaces(cell) ? QString() : cell.toString());
        position = found + tab.size();
    }
    if (position < line.size())
        mColumns.append(line.mid(position));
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
    if (number >= 1 && number <= count()) {
        mColumns[number - 1] = value;
        mUndecodedLine.clear();
    }
}

QString columnTitle(int n)
{
    constexpr int kLetters = 26;
    if (n <= 0)
        return {};
    if (n < kLetters)
        return QString(QChar(u'A' + n - 1));
    const int first = n / kLetters - 1;
    if (first >= kLetters)
        return QString::number(n);
    const QChar letters[] = { QChar(u'A' + first), QChar(u'A' + n % kLetters) };
    return QString(letters, 2);
}
