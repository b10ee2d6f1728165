#pragma once

// Points the dictionary set's folders at a test's data folder while it lives: its Dicts/ (also
// the extra dictionaries folder) with stardict/ below it, the build's resources and their
// bundled Dicts/, and an empty system data folder ($XDG_DATA_DIRS). All are cleared afterwards.
//
//   const ScopedDictionaryFolders folders(data.path() / "Dicts", systemData.path());

#include <filesystem>
#include <string>

#include <QByteArray>

#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"

namespace yomira::test {

class ScopedDictionaryFolders {
public:
    ScopedDictionaryFolders(
        const std::filesystem::path& dicts, const std::filesystem::path& systemData)
    {
        gDictsFolder = dicts.string() + "/";
        setExtraDictsFolder(gDictsFolder);
        gStarDictFolder = gDictsFolder + "stardict/";
        gResourceFolder = resourcesPath().toStdString();
        gBundledDictsFolder = gResourceFolder + "Dicts/";
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(systemData.string()));
    }
    ~ScopedDictionaryFolders()
    {
        for (std::string* folder :
            { &gDictsFolder, &gStarDictFolder, &gResourceFolder, &gBundledDictsFolder })
            folder->clear();
        setExtraDictsFolder({});
        qunsetenv("XDG_DATA_DIRS");
    }
    ScopedDictionaryFolders(const ScopedDictionaryFolders&) = delete;
    ScopedDictionaryFolders& operator=(const ScopedDictionaryFolders&) = delete;
};

} // namespace yomira::test
