/*
 * Finds the mp3 that belongs to a word and unpacks an archive's first member under the same base
 * folder. A word's text goes through FindWord to a level index and number, and AudioFileName turns
 * those into a word number, then a recording number, then a path. An empty base folder makes both
 * lookup and extraction fail.
 */
#include "study/jlpt/JLPT.h"

#include <QFileInfo>

#include "dictmanager/archive/ZipArchive.h"
#include "study/jlpt/JLPTLogging.h"
#include "study/jlpt/JLPTResources.h"

std::optional<QString> JLPT::AudioFileName(int level, int32_t number)
{
    const int32_t word = WordNumber(level, number);
    const std::string base = jlptAudioFolder();
    if (word < 0 || base.empty())
        return std::nullopt;
    const int shown = level + 1;
    const int32_t recording = RecordingNumber(word);
    const QString folder = QString::fromStdString(base) + QStringLiteral("/JLPT %1/").arg(shown);
    // The name carrying the level wins: index 3 with recording 12 tries "JLPT 4/JLPT 4JE
    // (12).mp3", then "JLPT 4/JE (12).mp3".
    for (const QString& name : { QStringLiteral("JLPT %1JE (%2).mp3").arg(shown).arg(recording),
             QStringLiteral("JE (%1).mp3").arg(recording) })
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    return std::nullopt;
}

std::optional<QString> JLPT::AudioFileForWord(const QString& word)
{
    int level = -1;
    const int32_t number = FindWord(word, &level);
    if (number < 0)
        return std::nullopt;
    return AudioFileName(level, number);
}

bool JLPT::ExtractToJLPTFolder(const char* archivePath)
{
    const std::string folder = jlptAudioFolder();
    const std::optional<std::string> entry
        = archivePath ? firstEntryName(archivePath) : std::nullopt;
    if (folder.empty() || !entry)
        return false;
    // The member lands in the folder under its own name, never in a path the archive names.
    const std::string name = entry->substr(entry->find_last_of("/\\") + 1);
    // A member that is a folder, such as "a/b/", leaves an empty name here.
    if (name.empty() || name == "." || name == "..") {
        qCWarning(lcJLPT, "The first member of %s has no file name", archivePath);
        return false;
    }
    if (makeDirectoryPath(folder.c_str()) != 1)
        return false;
    return unzipFirstEntryToFile(archivePath, (folder + '/' + name).c_str()) == 0;
}
