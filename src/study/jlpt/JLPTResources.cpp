/*
 * Picks the folders for the JLPT files and words the note about missing recordings. The choice is
 * made on each call, so it follows changes on disk.
 */
#include "study/jlpt/JLPTResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"

std::string jlptFilesFolder()
{
    // The name is appended directly, so gDataFolder must end with '/'.
    if (!gDataFolder.empty()
        && QFileInfo(QString::fromStdString(gDataFolder + kJLPTDataFileName)).isFile())
        return gDataFolder;
    return resourcesPath().toStdString();
}

std::string jlptAudioFolder()
{
    return dataFolderPath("jlpt");
}

namespace {

// The path with the home folder written "~", as a shell shows it.
QString homeAbbreviated(const QString& path)
{
    const QString home = QDir::homePath();
    // The added slash keeps "/home/me2" from matching the home folder "/home/me".
    if (path == home || path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace

QString jlptRecordingsNote()
{
    return QCoreApplication::translate("Yomira",
        "No JLPT recordings: File > Install Dictionary... installs a \"jlptaudio\" zip.\n"
        "They go into %1JLPT n/ (n the level).")
        .arg(homeAbbreviated(QString::fromStdString(jlptAudioFolder())) + u'/');
}
