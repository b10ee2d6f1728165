#pragma once

// Fixtures of the view tests: a private preferences file, and a data folder in a temporary
// folder; both put back what they changed when they go.

#include <filesystem>
#include <string>

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include "engine/EngineGlobals.h"
#include "support/TestSupport.h"

#include "util/QStringPrinters.h"

class PrivateSettings {
public:
    PrivateSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
            QString::fromStdString(mFolder.path().string()));
    }
    ~PrivateSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

private:
    yomira::test::TempDir mFolder;
};

// gDataFolder points at a fresh folder (ending with "/") while this lives.
class TemporaryDataFolder {
public:
    TemporaryDataFolder()
        : mOld(gDataFolder)
    {
        gDataFolder = mFolder.path().string() + "/";
    }
    ~TemporaryDataFolder() { gDataFolder = mOld; }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    // Creates the folders and writes the bytes at the path below the data folder.
    std::filesystem::path write(const std::string& relativePath, std::string_view bytes) const
    {
        const std::filesystem::path path = mFolder.path() / std::filesystem::u8path(relativePath);
        std::filesystem::create_directories(path.parent_path());
        yomira::test::writeFile(path, bytes);
        return path;
    }
    const std::filesystem::path& path() const { return mFolder.path(); }

private:
    yomira::test::TempDir mFolder;
    std::string mOld;
};
