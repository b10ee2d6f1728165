#include "study/jlpt/JLPTResources.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"

std::string jlptFilesFolder()
{
    if (!gDataFolder.empty()
        && QFileInfo(QString::fromStdString(gDataFolder + kJLPTDataFileName)).isFile())
        return gDataFolder;
    return resourcesPath().toStdString();
}

std::string jlptAudioFolder()
{
    return dataFolderPath("jlpt");
}

QString jlptRecordingsNote()
{
    return QCoreApplication::translate("Yomira",
        "No JLPT recordings: they go into %1JLPT n/ (n the level). A zip whose name holds "
        "\"jlptaudio\" is installed with File > Install Dictionary...")
        .arg(QString::fromStdString(jlptAudioFolder()) + u'/');
}
