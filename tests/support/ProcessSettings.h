#pragma once

// ctest runs every test in a process of its own, many at once: each process keeps its
// settings in a folder of its own, so tests never read values another test is writing.

#include <QSettings>
#include <QStandardPaths>
#include <QString>

// The folder this test process keeps its settings in; empty until the test main sets it.
inline QString& processSettingsFolder()
{
    static QString folder;
    return folder;
}

// Points the settings back at the process's own folder (after a test used a private one).
inline void restoreProcessSettingsFolder()
{
    const QString& folder = processSettingsFolder();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         : folder);
}
