/*
 * Works on QVariant containers and on strings through free functions. The file-local helpers do
 * the shared work of replacing, walking nested lists, converting to Shift-JIS and measuring edit
 * distance, and the functions in the named namespaces build on them. What a variant is treated as
 * depends in the dump, the list walk and the string collecting on its exact type id, so a string
 * of digits is text there and not a number. The stack functions at the end work in sequence: one
 * picks the frame, the other turns its text into a name.
 */
#include "util/Categories.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <cxxabi.h>
#include <execinfo.h>

#include <QDebug>
#include <QFile>

#include "japanese/EncodingConversion.h"

namespace {

// A bool counts as a number, so true is dumped as 1. A type that neither this nor the other tests
// in dumpEntry() accept gives an empty entry.
bool isNumberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isListValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// One entry of the dictionary dump; empty for a value of another kind.
QByteArray dumpEntry(const QString& key, const QVariant& value)
{
    // QVariant::toInt() rounds a floating value, so 2.7 would be written as 3; the cast gives 2.
    if (isNumberValue(value)) {
        // Truncated towards zero, as an integer value of a number is.
        const int number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
            ? static_cast<int>(value.toDouble())
            : value.toInt();
        return key.toUtf8() + ": " + QByteArray::number(number);
    }
    if (value.typeId() == QMetaType::QString)
        return key.toUtf8() + ": " + value.toString().toUtf8();
    if (isListValue(value))
        return key.toUtf8() + ' ' + value.toStringList().join(u'\t').toUtf8();
    return {};
}

qsizetype replaceAll(
    QString& text, const QString& target, const QString& replacement, Qt::CaseSensitivity cs)
{
    // An empty target would match at every position without moving `from` forward, and the loop
    // below would not end.
    if (target.isEmpty())
        return 0;
    QString result;
    qsizetype count = 0;
    qsizetype from = 0;
    // The search runs over the unchanged text while the result grows separately, so replacements
    // are not searched again: "a" to "aa" ends normally. Matches do not overlap, so "aa" occurs
    // once in "aaa".
    for (qsizetype at = text.indexOf(target, 0, cs); at >= 0; at = text.indexOf(target, from, cs)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + target.size();
        ++count;
    }
    if (count > 0) {
        result += QStringView(text).mid(from);
        text = std::move(result);
    }
    return count;
}

bool isMapValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

// Unlike isListValue(), this does not accept a QStringList, so the recursive search and removal do
// not look inside one.
bool isNestedList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList;
}

// Calls visit on every nested list of the element until it answers true; a changed list is
// stored back into the element. Returns whether visit answered true.
template <typename Visit> bool visitNestedLists(QVariant& element, Visit visit)
{
    if (isNestedList(element)) {
        // toList() and toMap() give copies, so a change made by visit reaches the element only
        // through the assignment that follows a true answer.
        QVariantList nested = element.toList();
        if (!visit(nested))
            return false;
        element = nested;
        return true;
    }
    if (isMapValue(element)) {
        QVariantMap map = element.toMap();
        for (QVariant& value : map) {
            // Only the map's list values are followed; a map held directly by another map is not
            // entered. The recursive call takes the list branch above, and storing the map back
            // then carries the change one level up.
            if (isNestedList(value) && visitNestedLists(value, visit)) {
                element = map;
                return true;
            }
        }
    }
    return false;
}

qsizetype indexRecursively(const QVariantList& list, const QVariant& object)
{
    const qsizetype own = list.indexOf(object);
    if (own >= 0)
        return own;
    // Each element is copied because visitNestedLists() takes a mutable reference and stores the
    // list back on success; the caller's list stays as it was. The index travels out through
    // `found`, as visit can only answer true or false.
    for (QVariant element : list) {
        qsizetype found = -1;
        visitNestedLists(element, [&](const QVariantList& nested) {
            found = indexRecursively(nested, object);
            return found >= 0;
        });
        if (found >= 0)
            return found;
    }
    return -1;
}

bool removeRecursively(QVariantList& list, const QVariant& object)
{
    // A match at this level ends the walk, so removing 1 from [[1], [1]] leaves [[], [1]].
    if (list.removeAll(object) > 0)
        return true;
    for (QVariant& element : list) {
        if (visitNestedLists(
                element, [&](QVariantList& nested) { return removeRecursively(nested, object); }))
            return true;
    }
    return false;
}

QString describe(const QVariant& value)
{
    if (value.canConvert<QString>())
        return value.toString();
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, which completes its output
    // before the text is returned.
    QDebug(&text).nospace() << value;
    return text;
}

// Cuts results such as those of QString::compare() and strcmp(), which may be any integer, to a
// plain sign: -7 gives 0 - 1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The Shift-JIS bytes of the string as a C string would hold them in 255 bytes; empty when it
// does not convert whole or does not fit.
QByteArray shiftJisCString(const QString& text)
{
    constexpr int64_t kCapacity = 254; // 255 with the NUL
    char buffer[kCapacity];
    int64_t sourceRead = 0;
    const int64_t length = uniCharsToText(reinterpret_cast<const char16_t*>(text.utf16()),
        text.size(), buffer, kCapacity, Encoding::DOSJapanese, &sourceRead);
    // The count of source read is in bytes, two for each UTF-16 unit, so a text of 5 units must
    // show 10. A partial conversion is dropped whole instead of being compared by its beginning.
    if (sourceRead != text.size() * 2)
        return {};
    return QByteArray(buffer, static_cast<qsizetype>(length));
}

// Keeps two rows of the distance table: `previous` holds the distances from the first i - 1 units
// of a to every prefix of b, and `current` is filled for i units. For "ab" and "ac" the rows are 0
// 1 2, then 1 0 1, then 2 1 1, so the answer is 1. Units are compared, so a character outside the
// BMP counts as two.
int editDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(static_cast<size_t>(b.size()) + 1);
    std::vector<int> current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, substitution });
        }
        std::swap(previous, current);
    }
    // The swap has put the last finished row here. With an empty a it is still the first row,
    // whose end is b's length.
    return previous.back();
}

// addString() looks for this anywhere in a text and ignores case, so a longer address that
// contains it is refused too.
constexpr QStringView kBlockedHost = u"news.example.com";

// Frames enough to reach the caller's caller below any added by instrumentation.
constexpr int kStackDepth = 16;

} // namespace

namespace Utils {

void setKeyCount(QVariantMap& counts, const QString& key)
{
    counts.insert(key, counts.value(key, 0).toInt() + 1);
}

void addItemsFromDictionary(QVariantMap& counts, const QVariantMap& other)
{
    for (auto it = other.keyBegin(); it != other.keyEnd(); ++it) {
        if (!it->isEmpty())
            setKeyCount(counts, *it);
    }
}

int saveAtPath(const QVariantMap& dictionary, const QString& path)
{
    if (path.isNull())
        return 0;
    std::error_code error;
    // symlink_status() looks at the link itself, so a dangling link also counts as something at
    // the path.
    if (std::filesystem::exists(std::filesystem::symlink_status(path.toStdString(), error)))
        return 0;
    QFile file(path);
    // NewOnly makes the open fail if a file has appeared since the check above, so that file is
    // not overwritten and the result is -1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return -1;
    qsizetype index = 0;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it, ++index) {
        // QVariantMap iterates in key order, so an empty key can only come first and skipping it
        // leaves no stray separator.
        if (it.key().isEmpty())
            continue;
        file.write(dumpEntry(it.key(), it.value()));
        if (index + 1 < dictionary.size())
            file.write("\r");
    }
    return static_cast<int>(dictionary.size());
}

bool replaceString(QString& text, const QString& target, const QString& replacement)
{
    // An empty but non-null replacement passes this test and deletes the target.
    if (replacement.isNull())
        return false;
    const TextRange found = rangeOfString(text, target);
    if (!found.found())
        return false;
    text.replace(found.location, found.length, replacement);
    return true;
}

qsizetype replaceOccurrencesOfString(
    QString& text, const QString& target, const QString& replacement)
{
    return replaceAll(text, target, replacement, Qt::CaseSensitive);
}

// Ignores case, unlike the function above: the target "cat" also replaces "Cat" and "CAT".
qsizetype replaceOccurrencesOfStringL(
    QString& text, const QString& target, const QString& replacement)
{
    return replaceAll(text, target, replacement, Qt::CaseInsensitive);
}

TextRange rangeAroundString(
    const QString& text, const QString& string, const QString& openTag, const QString& closeTag)
{
    const TextRange found = rangeOfString(text, string);
    if (!found.found())
        return {};
    qsizetype start = found.location;
    if (!openTag.isNull()) {
        // Searching backwards through the text before the string finds the nearest tag: for "x" in
        // "<i>a<i>x" it is the one at 4, not the one at 0.
        const TextRange open = rangeOfString(text, openTag, BackwardsSearch, { 0, found.location });
        if (open.found())
            start = open.location;
    }
    // Starts at the string's beginning, so without a close tag the string itself stays outside:
    // "x" in "a<i>bxc" with the open tag "<i>" gives {1, 4}.
    qsizetype end = found.location;
    if (!closeTag.isNull()) {
        const TextRange close
            = rangeOfString(text, closeTag, 0, { found.end(), text.size() - found.end() });
        if (close.found())
            end = close.end();
    }
    return { start, end - start };
}

} // namespace Utils

namespace Recursively {

qsizetype indexOfObjectRecursively(const QVariantList& list, const QVariant& object)
{
    return indexRecursively(list, object);
}

void removeObjectRecursively(QVariantList& list, const QVariant& object)
{
    removeRecursively(list, object);
}

void removeObjectsFromArrayRecursively(QVariantList& list, const QVariantList& objects)
{
    // Each object is looked for from the outermost list again, so different objects may go from
    // different levels. Listing 1 twice turns [[1], [1]] into [[], []].
    for (const QVariant& object : objects)
        removeRecursively(list, object);
}

} // namespace Recursively

namespace NewLine {

const QString& newLineCharacterSet()
{
    static const QString set = QStringLiteral("\n\r\u0085");
    return set;
}

} // namespace NewLine

namespace ReverseComparison {

int reverseCompare(const QDateTime& date, const QDateTime& other)
{
    // An earlier date sorts first in spite of the name: it gives 0 - 1 = -1.
    return (date > other) - (date < other);
}

} // namespace ReverseComparison

namespace objectCompare {

int objectCompare(const QVariant& object, const QVariant& other)
{
    // Numbers are compared as text too, so 10 sorts before 9.
    return sign(describe(object).compare(describe(other)));
}

} // namespace objectCompare

namespace ShiftJIS {

int ShiftJISCompare(const QString& text, const QString& other)
{
    if (other.isEmpty())
        return -1;
    // strcmp() compares bytes as unsigned values, so a text that starts with an ASCII letter sorts
    // before one that starts with a kanji, whose first byte is above 0x80.
    return sign(std::strcmp(shiftJisCString(text).constData(), shiftJisCString(other).constData()));
}

} // namespace ShiftJIS

namespace Levenshtein {

float compareWithWord(const QString& word, const QString& other)
{
    const QString a = word.trimmed().toLower();
    const QString b = other.trimmed().toLower();
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return static_cast<float>(editDistance(a, b));
}

float compareWithString(const QString& text, const QString& other)
{
    const QStringList words = QString(text).replace(u'\n', u' ').split(u' ');
    const QStringList otherWords = QString(other).replace(u'\n', u' ').split(u' ');
    float sum = 0;
    for (const QString& word : words) {
        // Only a starting value for the minimum; split() gives at least one part even for an empty
        // text, so the inner loop runs at least once.
        float best = 1e8f;
        for (const QString& otherWord : otherWords)
            best = std::min(best, compareWithWord(word, otherWord));
        sum += best;
    }
    // For the same reason the divisor is at least 1. "cat dog" against "cut dog" gives (1 + 0) / 2
    // = 0.5.
    return sum / static_cast<float>(words.size());
}

} // namespace Levenshtein

namespace literalString {

bool isLiteralString(const QString& text)
{
    // The test is on the UTF-16 unit's value alone: "2024?" has nothing above '?', while the 'A'
    // in "A4" is enough.
    return std::any_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() > u'?'; });
}

} // namespace literalString

namespace addStrings {

int addString(QStringList& list, const QVariant& object)
{
    if (object.typeId() != QMetaType::QString)
        return 0;
    const QString text = object.toString();
    // list.contains() compares exactly, so a text that differs only in case is added as a further
    // entry.
    if (text.isEmpty() || !literalString::isLiteralString(text)
        || text.contains(kBlockedHost, Qt::CaseInsensitive) || list.contains(text))
        return 0;
    list.append(text);
    return 1;
}

int addStrings(QStringList& list, const QVariant& object)
{
    if (object.typeId() == QMetaType::QString)
        return addString(list, object);
    if (!isListValue(object))
        return 0;
    int added = 0;
    // Lists inside the list are not opened, as addString() takes nothing but strings.
    for (const QVariant& element : object.toList())
        added += addString(list, element);
    return added;
}

} // namespace addStrings

namespace Extensions {

// Not inlined: its return address must lie in the function that asks.
__attribute__((noinline)) QString findCallerMethod()
{
    // Found by that return address, as tools such as sanitizers add frames of their own.
    void* const asker = __builtin_return_address(0);
    void* frames[kStackDepth];
    const int count = backtrace(frames, kStackDepth);
    const auto found = std::find(frames, frames + count, asker);
    // Covers both a return address that is not among the frames and one in the last frame, which
    // has no caller behind it. Otherwise found + 1 is the frame that called the asking function.
    if (found + 1 >= frames + count)
        return QStringLiteral("Caller not found! :(");
    // backtrace_symbols() returns one allocated block that holds the pointers and their texts, so
    // a single free releases it all; the entry is copied into a QString before that happens.
    const std::unique_ptr<char*, decltype(&std::free)> symbols(
        backtrace_symbols(found + 1, 1), &std::free);
    if (!symbols)
        return QStringLiteral("Caller not found! :(");
    return methodOfStackEntry(QString::fromLocal8Bit(symbols.get()[0]));
}

QString methodOfStackEntry(const QString& entry)
{
    // glibc writes "module(symbol+offset) [address]"; the module path may hold parentheses.
    const qsizetype close = entry.lastIndexOf(u')');
    const qsizetype open = close < 0 ? -1 : entry.lastIndexOf(u'(', close);
    const qsizetype plus = open < 0 ? -1 : entry.lastIndexOf(u'+', close);
    // One test covers a missing bracket, a missing plus and an empty name. In
    // "prog(_ZN1A3fooEv+0x1a)" open is 4 and plus is 16, which leaves 11 characters; in
    // "prog(+0x1a)" plus is 5, and the entry is returned as it is.
    if (plus <= open + 1)
        return entry;
    const QByteArray symbol = entry.mid(open + 1, plus - open - 1).toLatin1();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(symbol.constData(), nullptr, nullptr, &status), &std::free);
    // The name of a C function such as main is not a mangled one, so demangling fails and the
    // symbol itself is the answer.
    if (status != 0 || !demangled)
        return QString::fromLatin1(symbol);
    return QString::fromLatin1(demangled.get());
}

} // namespace Extensions
