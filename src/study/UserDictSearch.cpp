// The user dictionary's formatted lines and the searches over them.

#include "study/UserDictModel.h"

#include <algorithm>

#include "engine/styled/StyleTextHandler.h"
#include "japanese/EncodingTable.h"
#include "japanese/ReadingCompare.h"
#include "japanese/ScriptClasses.h"
#include "util/text/Utf8Search.h"

namespace {

// Words are padded past this many characters, so that short words line up.
constexpr qsizetype kPaddedWordLength = 5;

// The text searched for: its delimiters trimmed, as UTF-8.
QByteArray searchedBytes(const QString& text)
{
    return trimDelimiters(text).toUtf8();
}

} // namespace

// findWord, findHeadword and findOneWord search this text rather than the raw fields, so its
// padding, brackets and TABs are part of what they match. An index outside the rows gives no
// bytes, a placeholder row just a line feed.
QByteArray UserDictModel::getLineAtIndex(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const UserDictRow& row = mRows[index];
    if (row[0] == kPlaceholderWord)
        return QByteArrayLiteral("\n");
    QString word = row[0];
    // Two spaces at a time: a word of 2 units grows to 4 and then 6, one of 5 ends at 7.
    while (word.size() <= kPaddedWordLength)
        word += u"  ";
    QString reading = row[1];
    if (!row[0].isEmpty() && !reading.isEmpty() && isJapaneseChar(row[0][0].unicode())
        && isJapaneseChar(reading[0].unicode()))
        reading = u'[' + reading + u']';
    QString line;
    for (const QString& field : { word, reading, row[2], row[3], row[4] })
        line += field + u'\t';
    return (line + u'\n').toUtf8();
}

int32_t UserDictModel::findWord(
    const QString& word, CStyleTextHandler* output, SearchMode mode) const
{
    const QString key = trimDelimiters(word);
    if (key.toUtf8().isEmpty())
        return 0;
    const auto hold = holdRowsForReading();
    int32_t found = 0;
    for (int index = 0; index < count(); ++index) {
        QByteArray line = getLineAtIndex(index);
        int matchClass = kNoMatch;
        const TextRange match = utf8FindWithClass(line.constData(), key, true, mode, &matchClass);
        if (matchClass == kNoMatch)
            continue;
        ++found;
        if (output) {
            // The match was made before this change; one byte replaces one byte, so its offsets
            // still fit the line.
            line.replace('\t', ' ');
            // The span's end is the last matched byte: location 10 and length 3 give 10 to 12.
            output->AddEncodedWithSpan(line.constData(), line.size(), match.location,
                match.location + match.length - 1, Encoding::UTF8);
        }
    }
    return found;
}

// Compares whole trimmed words and readings without regard to case, not the formatted lines, so
// part of a word is not enough.
bool UserDictModel::hasWord(const QString& word) const
{
    const QString key = trimDelimiters(word);
    if (key.isEmpty())
        return false;
    const auto hold = holdRowsForReading();
    return std::ranges::any_of(mRows, [&key](const UserDictRow& row) {
        return row[0] != kPlaceholderWord
            && (trimDelimiters(row[0]).compare(key, Qt::CaseInsensitive) == 0
                || trimDelimiters(row[1]).compare(key, Qt::CaseInsensitive) == 0);
    });
}

// A prefix search in which case counts: the word opens the formatted line, so "食" also finds a row
// for "食べる". The first such row wins.
int UserDictModel::findHeadword(const QString& text) const
{
    const QByteArray key = searchedBytes(text);
    if (key.isEmpty())
        return -1;
    for (int index = 0; index < count(); ++index) {
        if (getLineAtIndex(index).startsWith(key))
            return index;
    }
    return -1;
}

// The row at from is itself searched, so going on after a hit needs the hit plus one; a negative
// from starts at the first row.
int UserDictModel::findOneWord(const QString& text, int from) const
{
    const QByteArray key = searchedBytes(text);
    if (key.isEmpty())
        return -1;
    for (int index = std::max(from, 0); index < count(); ++index) {
        if (getLineAtIndex(index).contains(key))
            return index;
    }
    return -1;
}
