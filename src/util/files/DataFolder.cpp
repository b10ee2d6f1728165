#include "util/files/DataFolder.h"

#include "util/files/FileManagerUtils.h"
#include "util/files/FilePaths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDataFolders, "yomira.util.datafolders")

namespace {

// The folder of that name inside the parent, ending with "/"; empty while the parent is.
std::string subfolder(std::string_view parent, std::string_view name)
{
    return parent.empty() ? std::string() : joinedPath(parent, name) + '/';
}

std::mutex gExtraDictsFolderMutex;
std::string gExtraDictsFolder;

} // namespace

std::string libraryFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/')
        return joinedPath(dataHome, "");
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return subfolder(home, ".local/share");
}

std::string gDataFolder = subfolder(libraryFolder(), "Yomira");
std::string gDictsFolder;
std::string gStarDictFolder;
std::string gUserDictFolder;
std::string gResourceFolder;
std::string gBundledDictsFolder;

std::string extraDictsFolder()
{
    const std::lock_guard lock(gExtraDictsFolderMutex);
    return gExtraDictsFolder;
}

void setExtraDictsFolder(std::string folder)
{
    const std::lock_guard lock(gExtraDictsFolderMutex);
    gExtraDictsFolder = std::move(folder);
}

void setUpDataFolders(const std::string& library, const std::string& resources)
{
    gDataFolder = subfolder(library, "Yomira");
    gResourceFolder = resources.empty() ? std::string() : joinedPath(resources, "");
    gDictsFolder = subfolder(gDataFolder, "Dicts");
    if (!gDictsFolder.empty()) {
        // The bytes are the UTF-8 path as it stands: a Japanese user name stays as it is.
        const std::filesystem::path dicts(gDictsFolder);
        std::error_code error;
        if (!std::filesystem::exists(dicts, error)
            && !std::filesystem::create_directories(dicts, error))
            qCWarning(lcDataFolders)
                << "cannot create" << gDictsFolder.c_str() << ":" << error.message().c_str();
    }
    gStarDictFolder = subfolder(gDictsFolder, "stardict");
    gUserDictFolder = gDictsFolder;
    setExtraDictsFolder(gDictsFolder);
    gBundledDictsFolder = subfolder(gResourceFolder, "Dicts");
}

void setUpDataFolders()
{
    setUpDataFolders(libraryFolder(), resourcesPath().toStdString());
}

QString dataFolderPath()
{
    return QString::fromUtf8(gDataFolder);
}

std::string dataFolderPath(std::string_view name)
{
    return gDataFolder.empty() ? std::string() : joinedPath(gDataFolder, name);
}
