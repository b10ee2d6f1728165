/*
 * Joins folder and file names by plain concatenation, so a folder name must bring its own final
 * slash, as "kanji_info/" does.
 */
#include "kanji/KanjiResources.h"

#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"

std::string kanjiResourcePath(const char* name)
{
    return resourcesPath().toStdString() + name;
}

std::string kanjiInfoFolder()
{
    return kanjiResourcePath("kanji_info/");
}

std::string compoundsResPath()
{
    return dataFolderPath("kanji_info/compounds.res");
}

std::string kanjiSamplesFilePath()
{
    return kanjiResourcePath("kanjiSamples.txt");
}
