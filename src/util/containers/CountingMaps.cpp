/*
 * Keeps counts per key in a QVariantMap and writes such a map to a new text file.
 * addItemsFromDictionary raises counts through setKeyCount, while saveAtPath has dumpEntry format
 * each entry by the type of its value.
 */
#include "util/containers/CountingMaps.h"

#include <filesystem>
#include <system_error>

#include <QFile>

namespace {

bool isListValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// One entry of the dictionary dump; empty for a value of another kind.
QByteArray dumpEntry(const QString& key, const QVariant& value)
{
    if (Utils::isNumberValue(value)) {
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

} // namespace

namespace Utils {

// Goes by the stored type, not the content: a string of digits is no number, while a bool is.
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

void setKeyCount(QVariantMap& counts, const QString& key)
{
    // An absent key starts from 0, so its first count is 1.
    counts.insert(key, counts.value(key, 0).toInt() + 1);
}

void addItemsFromDictionary(QVariantMap& counts, const QVariantMap& other)
{
    // Only the keys of other matter, not its counts: {a: 2} with {a: 5, b: 9} added becomes {a: 3,
    // b: 1}.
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
    // symlink_status does not follow links, so even a dangling link counts as existing. NewOnly
    // below makes the open fail if a file appears in between.
    if (std::filesystem::exists(std::filesystem::symlink_status(path.toStdString(), error)))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return -1;
    qsizetype index = 0;
    // The index advances for a skipped empty key too. That key sorts first in the map, so the
    // separators still fall only between written entries.
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it, ++index) {
        if (it.key().isEmpty())
            continue;
        file.write(dumpEntry(it.key(), it.value()));
        if (index + 1 < dictionary.size())
            file.write("\r");
    }
    return static_cast<int>(dictionary.size());
}

} // namespace Utils
