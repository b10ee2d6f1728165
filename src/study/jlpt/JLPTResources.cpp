#include "study/jlpt/JLPTResources.h"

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
