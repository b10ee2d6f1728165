#pragma once

// The program's own dictionary set, as the main window searches it, loaded from a test's fresh
// data folder and indexed: the fill puts the dictionaries into its Dicts folder first. It
// starts as a new user's set, without the dictionaries and status list earlier tests left in
// the process. While it lives the settings are private and web pages use an off-the-record
// profile; when it goes the set is emptied and the folders are released.
//
//   const LoadedDictionarySet set([](const fs::path& dicts) { writeFile(dicts / "edict", ...); });
//   set.center().getDictByShortName("edict");

#include <filesystem>
#include <functional>
#include <optional>

#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "support/DictionaryFolders.h"
#include "support/EngineTestSupport.h"
#include "gui/core/GuiTestSupport.h"

namespace yomira::test {

class LoadedDictionarySet {
public:
    using Fill = std::function<void(const std::filesystem::path& dicts)>;

    explicit LoadedDictionarySet(const Fill& fill)
    {
        std::filesystem::create_directories(dicts());
        fill(dicts());
        mFolders.emplace(dicts(), mSystem.path());
        mSettings.emplace();
        useOffTheRecordBrowserProfile();
        DictCenter& set = center();
        empty(set);
        set.owner().ForgetStatus();
        set.loadDicts();
        RecordingProgress indexing;
        set.owner().IndexDicts(&indexing);
    }
    ~LoadedDictionarySet() { empty(center()); }
    LoadedDictionarySet(const LoadedDictionarySet&) = delete;
    LoadedDictionarySet& operator=(const LoadedDictionarySet&) = delete;

    DictCenter& center() const { return DictCenter::sharedInstance(); }
    std::filesystem::path dicts() const { return mData.path() / "Dicts"; }

private:
    static void empty(DictCenter& set)
    {
        while (set.countDicts() > 0)
            set.deleteDictAtIndex(0);
    }

    // Released in the reverse order: the settings and folders before the files they name.
    TempDir mSystem;
    TemporaryDataFolder mData;
    std::optional<ScopedDictionaryFolders> mFolders;
    std::optional<PrivateSettings> mSettings;
};

} // namespace yomira::test
