#include "app/DictionaryStartup.h"

#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "dictset/DictCenter.h"
#include "dictset/GatedLoadCenter.h"
#include "dictset/gui/MessageBoxBridge.h"
#include "kanji/KanjiHookInstall.h"
#include "support/EngineTestSupport.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"
#include "util/process/UserInput.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

bool lists(DictCenter& center, const char* fileName)
{
    for (int index = 0; index < center.countDicts(); ++index) {
        if (fs::path(center.getDict(index)->GetPath()).filename() == fileName)
            return true;
    }
    return false;
}

// The folders of a start: a fresh data folder with its Dicts folder, the shipped kanjidic to
// copy from, no system-wide dictionaries, private settings; the bridge and progress windows
// the start installs are put back at the end.
class StartFolders {
public:
    StartFolders()
    {
        fs::create_directories(dicts() / "stardict");
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(mSystem.path().string()));
    }
    ~StartFolders()
    {
        removeKanjiHooks();
        qunsetenv("XDG_DATA_DIRS");
    }
    static bool haveKanjidic() { return fs::is_regular_file(bundled() + "kanjidic"); }
    static std::string bundled() { return resourcesPath().toStdString() + "Dicts/"; }
    fs::path dicts() const { return mData.path() / "Dicts"; }

private:
    const TemporaryDataFolder mData;
    const TemporaryDataFolder mSystem; // no system-wide dictionaries
    const PrivateSettings mSettings;
    const ScopedGlobal<std::string> mDictsFolder { gDictsFolder, dicts().string() + "/" };
    const ScopedGlobal<std::string> mStarDictFolder { gStarDictFolder,
        dicts().string() + "/stardict/" };
    const ScopedGlobal<std::string> mResourceFolder { gResourceFolder,
        resourcesPath().toStdString() };
    const ScopedGlobal<std::string> mBundledFolder { gBundledDictsFolder, bundled() };
    const ScopedExtraDictsFolder mExtra { dicts().string() + "/" };
    const UiBridge::Installed mKeepBridge { UiBridge::current() };
    const ProgressFactory::Installed mKeepProgress { ProgressFactory::current() };
};

} // namespace

TEST(DictionaryStartupRealData, TheSetLoadsTheBridgeAnswersAndNewFilesAreIndexed)
{
    if (!StartFolders::haveKanjidic())
        GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
    const StartFolders folders;
    const fs::path dicts = folders.dicts();
    // The success alert of the indexer is answered as soon as it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->buttons().first()->click();
    });
    answer.start(20);

    {
        DictCenter center;
        const std::shared_ptr<MessageBoxBridge> bridge = startDictionaryService(center);
        EXPECT_EQ(UiBridge::current(), bridge);
        EXPECT_TRUE(lists(center, "kanjidic")) << "copied from the bundled dictionaries";
        EXPECT_TRUE(fs::exists(dicts / "kanjidic"));

        // The watcher runs: a file copied into the folder is opened and indexed.
        writeFile(dicts / "animals.txt", "cat\tkoshka\ndog\tsobaka\n");
        ASSERT_TRUE(waitUntil([&] { return lists(center, "animals.txt"); }));
        EXPECT_TRUE(waitUntil([&] { return center.canIndex(); }));

        // Quitting saves the list and leaves the folder alone.
        stopDictionaryService(center);
        EXPECT_NE(
            userSettings().value("CDictOwner:dictsStatusList").toByteArray().indexOf("animals"),
            -1);
        writeFile(dicts / "plants.txt", "rose\troza\n");
        settle();
        EXPECT_FALSE(lists(center, "plants.txt"));
    }
}

// The start returns while the set loads on its worker, so the window can come up; quitting
// then cancels the load, waits for it and saves what it listed, and starts no index build.
TEST(DictionaryStartup, TheStartLeavesTheLoadRunningAndQuittingEndsItCleanly)
{
    if (!StartFolders::haveKanjidic())
        GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
    const StartFolders folders;
    writeFile(folders.dicts() / "animals.txt", "cat\tkoshka\ndog\tsobaka\n");
    GatedLoadCenter center;
    const std::shared_ptr<MessageBoxBridge> bridge = startDictionaryService(center);
    ASSERT_TRUE(waitUntil([&] { return center.waiting.load(); }));
    EXPECT_TRUE(center.isLoading());
    EXPECT_TRUE(lists(center, "kanjidic"));
    EXPECT_FALSE(lists(center, "animals.txt")) << "the rest comes with the load";

    stopDictionaryService(center);
    EXPECT_FALSE(center.isLoading());
    EXPECT_TRUE(lists(center, "animals.txt"));
    EXPECT_TRUE(center.canIndex()) << "no index build after a cancelled load";
    EXPECT_NE(
        userSettings().value("CDictOwner:dictsStatusList").toByteArray().indexOf("animals"), -1);
}
