/*
 * Keeps the folder paths that the program shares as plain globals, filling only the data folder
 * during static initialization.
 */
#include "util/files/DataFolder.h"

#include "util/files/FilePaths.h"

#include <cstdlib>

namespace {

std::string defaultDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // A relative XDG_DATA_HOME counts as unset: "data" falls through to HOME, while "/srv/data"
    // gives "/srv/data/Yomira/".
    if (dataHome && *dataHome == '/') {
        folder = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return {};
        folder = std::string(home) + "/.local/share";
    }
    // back() needs a non-empty string, which both branches above guarantee.
    if (folder.back() != '/')
        folder += '/';
    return folder + "Yomira/";
}

} // namespace

std::string gDataFolder = defaultDataFolder();
std::string gDictsFolder;
std::string gExtraDictsFolder;
std::string gStarDictFolder;
std::string gBundledDictsFolder;
std::string gResourceFolder;

QString dataFolderPath()
{
    return QString::fromUtf8(gDataFolder);
}

std::string dataFolderPath(std::string_view name)
{
    return gDataFolder.empty() ? std::string() : joinedPath(gDataFolder, name);
}
