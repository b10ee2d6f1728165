#pragma once

// Reading and writing XML property lists (the version list of the update check, and the files
// of the download and bookmark lists). Dictionaries become QVariantMap, arrays QVariantList,
// strings QString, integers qint64, reals double, true and false bool, dates QDateTime in UTC and
// data QByteArray. The reader never loads a DTD and refuses entity declarations and
// references, so a list can make it read nothing but its own bytes; binary lists are refused.
//
//   QString error;
//   const std::optional<QVariant> list = readPropertyList(bytes, &error);
//   if (!list) qWarning() << error;
//   writePropertyListFile(path, QVariantMap { { "ActiveItems", QVariantList {} } }, &error);

#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariant>

// The list's top value; nullopt with the reason in error (when given) for anything that is
// not a well-formed XML property list.
std::optional<QVariant> readPropertyList(const QByteArray& data, QString* error = nullptr);

// The same for a file; an unreadable file is an error too.
std::optional<QVariant> readPropertyListFile(const QString& path, QString* error = nullptr);

// The value as an XML property list: maps (QVariantMap, QVariantHash) become dictionaries with
// their keys in order, lists (QVariantList, QStringList) arrays, and strings, integers of every
// width, reals, booleans, dates (written in UTC, to the second) and byte arrays the values of
// the same kind. Nothing, with the reason in error (when given), for any other type, an
// invalid or null value, or a real that is not finite: the reader could not give it back.
std::optional<QByteArray> writePropertyList(const QVariant& value, QString* error = nullptr);

// The same written to a file, which is replaced atomically: false, the file as it was, with
// the reason in error, when the value cannot be written or the file cannot be replaced.
bool writePropertyListFile(const QString& path, const QVariant& value, QString* error = nullptr);
