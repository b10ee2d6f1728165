#pragma once

// A file of the user's that could not be read is moved aside as "<file>.bad" before the program
// writes a new one in its place, so nothing of the user's is lost; the log names both files.
//
//   if (!history.loadFromFile(path)) keepUnreadableFileAside(path, lcHistory());

#include <QLoggingCategory>
#include <QString>

// False when it could not be moved: the caller must not write over it then.
bool keepUnreadableFileAside(const QString& path, const QLoggingCategory& category);
