#pragma once

// A data folder of a test's own (tests that use it link the engine, which holds gDataFolder).

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/EngineGlobals.h"
#include "support/TestSupport.h"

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
    std::filesystem::path file(std::string_view name) const { return mFolder.file(name); }

private:
    yomira::test::TempDir mFolder;
    std::string mOld;
};
