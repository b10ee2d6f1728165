#include "app/DictionaryStartup.h"

#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "dictset/DictCenter.h"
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

} // namespace

TEST(DictionaryStartupRealData, TheSetLoadsTheBridgeAnswersAndNewFilesAreIndexed)
{
    const std::string bundled = resourcesPath().toStdString() + "Dicts/";
    if (!fs::is_regular_file(bundled + "kanjidic"))
        GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
    const TemporaryDataFolder data;
    const PrivateSettings settings;
    const fs::path dicts = data.path() / "Dicts";
    fs::create_directories(dicts / "stardict");
    const TemporaryDataFolder system; // no system-wide dictionaries
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(system.path().string()));
    const ScopedGlobal<std::string> dictsFolder { gDictsFolder, dicts.string() + "/" };
    const ScopedGlobal<std::string> starDictFolder { gStarDictFolder,
        dicts.string() + "/stardict/" };
    const ScopedGlobal<std::string> resourceFolder { gResourceFolder,
        resourcesPath().toStdString() };
    const ScopedGlobal<std::string> bundledFolder { gBundledDictsFolder, bundled };
    const ScopedExtraDictsFolder extra { dicts.string() + "/" };
    const UiBridge::Installed keepBridge(UiBridge::current());
    const ProgressFactory::Installed keepProgress(ProgressFactory::current());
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
    removeKanjiHooks();
    qunsetenv("XDG_DATA_DIRS");
}
