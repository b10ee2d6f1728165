// The engine's window calls as the application joins them: every open main window hears each
// report of an index build, and installs report to the first main window's bar.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/DictionaryStartup.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "dictset/gui/MessageBoxBridge.h"
#include "documents/DocumentController.h"
#include "documents/DocumentWindow.h"
#include "gui/core/GuiTestSupport.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/YomiraDocument.h"
#include "support/DataSlice.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/process/Progress.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// One main window of the document controller, with what its dictionaries-table hooks and its
// progress bar were asked.
struct WatchedWindow final : IndexingHooks {
    YomiraDocument* main = nullptr;
    std::vector<bool> enabled;
    int sorts = 0;
    std::vector<int> values;

    void setDictListEnabled(bool on) override { enabled.push_back(on); }
    void reloadDictList() override { }
    void sortDictList() override { ++sorts; }
    void selectDictRow(int) override { }
    void updateSetInfo() override { }

    QProgressBar& bar() const { return *main->browserPane().progressView(); }
};

class MainWindowIndexingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useOffTheRecordBrowserProfile();
        connectMainWindows(*bridge, documents());
        for (WatchedWindow& window : windows) {
            auto made = std::make_unique<YomiraDocument>(
                YomiraDocument::Collaborators { .indexing = &window });
            made->makeWindowControllers();
            window.main = made.get();
            documents().addDocument(std::move(made));
            QObject::connect(&window.bar(), &QProgressBar::valueChanged, &window.bar(),
                [&window](int value) { window.values.push_back(value); });
        }
        // The indexer's success alert is answered as soon as it shows.
        QObject::connect(&answerAlerts, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->buttons().first()->click();
        });
        answerAlerts.start(20);
    }
    void TearDown() override
    {
        for (WatchedWindow& window : windows)
            closeWindow(window);
        settle();
    }

    static DocumentController& documents() { return DocumentController::shared(); }
    static DictCenter& center() { return DictCenter::sharedInstance(); }
    static void closeWindow(WatchedWindow& window)
    {
        if (!window.main)
            return;
        window.main->close();
        documents().removeDocument(window.main);
        window.main = nullptr;
    }
    bool runEnded()
    {
        return waitUntil([] { return center().canIndex(); });
    }

    PrivateSettings settings;
    std::shared_ptr<MessageBoxBridge> bridge = std::make_shared<MessageBoxBridge>();
    UiBridge::Installed installed { bridge };
    QTimer answerAlerts;
    WatchedWindow windows[2];
};

// On the Debian data.
class MainWindowIndexingRealData : public MainWindowIndexingTest { };

} // namespace

TEST_F(MainWindowIndexingTest, ARunWithNothingToIndexStillSortsEveryMainWindowsTable)
{
    center().indexer().run();
    ASSERT_TRUE(runEnded());
    ASSERT_TRUE(waitUntil([this] { return windows[1].enabled == std::vector<bool> { true }; }));
    for (const WatchedWindow& window : windows) {
        EXPECT_EQ(window.enabled, std::vector<bool> { true }) << "enabled at the end";
        EXPECT_EQ(window.sorts, 2) << "before the run and at its end";
        EXPECT_TRUE(window.bar().isHidden());
    }
}

TEST_F(MainWindowIndexingTest, InstallsReportToTheFirstMainWindowsBarAndOutliveIt)
{
    CProgressT* const progress = mainProgressBar();
    ASSERT_NE(progress, nullptr);
    // An install asks from its own thread.
    std::thread install([progress] {
        EXPECT_EQ(mainProgressBar(), progress);
        progress->Start(200, nullptr, nullptr);
    });
    install.join();
    ASSERT_TRUE(waitUntil([this] { return !windows[0].bar().isHidden(); }));
    EXPECT_EQ(windows[0].bar().maximum(), 200);
    progress->Update(0, 50);
    EXPECT_EQ(windows[0].bar().value(), 50);
    EXPECT_TRUE(windows[1].bar().isHidden());

    // The first window goes: the next use reaches the other window's bar, and never the one
    // that went.
    closeWindow(windows[0]);
    settle();
    EXPECT_EQ(mainProgressBar(), progress);
    progress->Start(100, nullptr, nullptr);
    progress->Update(0, 70);
    EXPECT_EQ(windows[1].bar().value(), 70);
    EXPECT_FALSE(windows[1].bar().isHidden());

    // With no main window a job shows a progress window of its own; one still holding the
    // reporter reaches no window.
    closeWindow(windows[1]);
    settle();
    EXPECT_EQ(mainProgressBar(), nullptr);
    progress->Update(0, 90);
    settle();
}

TEST_F(MainWindowIndexingRealData, TwoMainWindowsShowTheSameProgressOfAnEnamdictIndexBuild)
{
    YOMIRA_REQUIRE_REAL_DATA(enamdict, "enamdict");
    const TempDir folder;
    const fs::path slice = folder.path() / "enamdict";
    // A slice: the whole file takes seconds; this still moves the bar in many steps.
    writeSlice(enamdict, slice, {}, 30000);
    std::unique_ptr<CZDict> dict = center().owner().OpenDict(slice.c_str());
    ASSERT_TRUE(dict);
    ASSERT_FALSE(dict->IsIndexed());
    const CZDict* built = dict.get();
    center().owner().AddDict(std::move(dict));
    DocumentWindow* shown = windows[0].main->window();
    shown->resize(900, 500);
    shown->show();
    bool grabbed = false;
    QObject::connect(&windows[0].bar(), &QProgressBar::valueChanged, shown, [&](int value) {
        if (value >= 40 && !std::exchange(grabbed, true))
            keepGrab(shown->grab().toImage(), "indexing-progress.png");
    });

    center().runIndexerThread();
    ASSERT_TRUE(runEnded());
    ASSERT_TRUE(
        waitUntil([this] { return !windows[1].enabled.empty() && windows[1].enabled.back(); }));
    EXPECT_TRUE(built->IsIndexed());
    EXPECT_GE(center().owner().IndexOf(built), 0) << "listed again";
    EXPECT_EQ(windows[0].values, windows[1].values);
    // How many steps the bar shows depends on how busy the machine is; that it showed one
    // between the ends does not.
    EXPECT_TRUE(std::ranges::any_of(windows[0].values, [](int value) {
        return value > 0 && value < 100;
    })) << "the bar moved while the build ran: " << testing::PrintToString(windows[0].values);
    EXPECT_EQ(windows[0].values.back(), 100);
    for (const WatchedWindow& window : windows) {
        EXPECT_EQ(window.enabled, (std::vector<bool> { false, true }));
        EXPECT_EQ(window.sorts, 3) << "before the run, at its start and at its end";
        EXPECT_TRUE(window.bar().isHidden());
        // A background build says what it added in the status line instead of an alert.
        EXPECT_EQ(window.main->browserPane().statusField()->text(),
            QStringLiteral("Indexed and added: ") + QString::fromUtf8(built->GetName()));
    }
    center().deleteDictAtIndex(center().owner().IndexOf(built));
}
