#pragma once

// Reading XML property lists (the version list of the update check, and the files of the
// download and bookmark lists). Dictionaries become QVariantMap, arrays QVariantList, strings
// QString, integers qint64, reals double, true and false bool, dates QDateTime in UTC and
// data QByteArray. The reader never loads a DTD and refuses entity declarations and
// references, so a list can make it read nothing but its own bytes; binary lists are refused.
//
//   QString error;
//   const std::optional<QVariant> list = readPropertyList(bytes, &error);
//   if (!list) qWarning() << error;

#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariant>

// The list's top value; nullopt with the reason in error (when given) for anything that is
// not a well-formed XML property list.
std::optional<QVariant> readPropertyList(const QByteArray& data, QString* error = nullptr);

// The same for a file; an unreadable file is an error too.
std::optional<QVariant> readPropertyListFile(const QString& path, QString* error = nullptr);
