// What a main window shows of the indexer's reports, and what it asks of the dictionaries
// table through its hooks.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "dictset/DictOwner.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "mainwindow/YomiraDocument.h"
#include "support/AddedDicts.h"
#include "support/QStringPrinters.h"
#include "util/process/CancelToken.h"
#include "util/process/Defaults.h"
#include "util/process/UiBridge.h"

using namespace Qt::StringLiterals;

namespace {

// What the hooks were asked.
struct TableCalls final : IndexingHooks {
    std::vector<bool> enabled;
    int reloads = 0;
    int sorts = 0;
    int setInfos = 0;
    std::vector<int> selected;

    void setDictListEnabled(bool on) override { enabled.push_back(on); }
    void reloadDictList() override { ++reloads; }
    void sortDictList() override { ++sorts; }
    void selectDictRow(int row) override { selected.push_back(row); }
    void updateSetInfo() override { ++setInfos; }
};

// A dictionary whose index build runs until its job is cancelled (ten seconds at most).
class EndlessIndexDict : public FakeDict {
public:
    EndlessIndexDict()
        : FakeDict(Description { "/nowhere/endless", "endless", DictLanguage::Japanese,
              DictLanguage::English, DictKind::Edict, true, false })
    {
    }
    int MakeIndex(CProgressT*) override
    {
        building = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isJobCancelled() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancelled = isJobCancelled();
        return 0;
    }
    std::atomic<bool> building = false;
    std::atomic<bool> cancelled = false;
};

class IndexingProgressTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    void SetUp() override { main.makeWindowControllers(); }
    void TearDown() override { main.close(); }

    DictCenter& center() { return DictCenter::sharedInstance(); }
    QProgressBar& bar() { return *main.browserPane().progressView(); }
    QLabel& status() { return *main.browserPane().statusField(); }
    QLabel& info() { return *main.browserPane().infoField(); }
    QToolButton& cancelButton() { return *main.browserPane().progressCancelButton(); }

    PrivateSettings settings;
    TableCalls calls;
    YomiraDocument main { YomiraDocument::Collaborators { .indexing = &calls } };
};

// One report and what the window shows after it, the reports before it included.
struct Step {
    WindowCall call;
    bool barShown;
    int barValue;
    QString status;
    bool infoCleared;
    int sorts;
    std::vector<bool> enabled;
};

} // namespace

TEST_F(IndexingProgressTest, TheBarAndStatusFollowTheReportsAndTheTableIsDisabledUntilTheEnd)
{
    center().owner().AddDict(std::make_unique<FakeDict>(FakeDict::Description { "/nowhere/indexed",
        "indexed", DictLanguage::Japanese, DictLanguage::English, DictKind::Edict, true, false }));
    const auto removed
        = qScopeGuard([&] { center().owner().RemoveAt(center().owner().Count() - 1); });
    ASSERT_FALSE(defaultsObjectForKey(u"CDictOwner:dictsStatusList"_s).isValid());
    const QString null;
    const std::vector<Step> steps {
        { { WindowMessage::StartProgress, u"Indexing enamdict"_s }, true, 0, u"Indexing enamdict"_s,
            true, 1, { false } },
        { { WindowMessage::UpdateProgress, {}, 42 }, true, 42, u"Indexing enamdict"_s, false, 1,
            { false } },
        { { WindowMessage::UpdateProgress, {}, 250 }, true, 100, u"Indexing enamdict"_s, false, 1,
            { false } },
        { { WindowMessage::SetStatus, u"enamdict: 3 of 7"_s }, true, 100, u"enamdict: 3 of 7"_s,
            false, 1, { false } },
        // A status that was not UTF-8 arrives null: the line stays.
        { { WindowMessage::StartProgress, null }, true, 0, u"enamdict: 3 of 7"_s, true, 2,
            { false, false } },
        { { WindowMessage::ClearInfo, {} }, true, 0, u"enamdict: 3 of 7"_s, true, 2,
            { false, false } },
        { { WindowMessage::UpdateDictList, {} }, true, 0, u"enamdict: 3 of 7"_s, false, 3,
            { false, false } },
        { { WindowMessage::FinishProgress, {} }, false, 0, u""_s, false, 4,
            { false, false, true } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.call.message));
        info().setText(u"3 words, 0.01 s "_s);
        deliverWindowCall(main, step.call);
        EXPECT_EQ(bar().isHidden(), !step.barShown);
        EXPECT_EQ(bar().maximum(), 100);
        EXPECT_EQ(bar().value(), step.barValue);
        EXPECT_EQ(status().text(), step.status);
        EXPECT_EQ(info().text().isEmpty(), step.infoCleared);
        EXPECT_EQ(calls.sorts, step.sorts);
        EXPECT_EQ(calls.enabled, step.enabled);
    }
    EXPECT_EQ(calls.reloads, 1);
    EXPECT_EQ(calls.setInfos, 1);
    // The list as it stands after the index build is in the settings, where the command-line
    // search reads the window's order.
    EXPECT_EQ(defaultsObjectForKey(u"CDictOwner:dictsStatusList"_s).toByteArray().toStdString(),
        center().owner().StatusList());

    deliverWindowCall(main, { WindowMessage::SelectDict, {}, 4 });
    EXPECT_EQ(calls.selected, std::vector<int> { 4 });
}

// The whole text can be read in the label: on the lines it is wrapped to, or on one line.
bool shownWhole(const QLabel& label)
{
    const QRect room = label.contentsRect();
    const QFontMetrics metrics(label.font());
    if (!label.wordWrap())
        return metrics.horizontalAdvance(label.text()) <= room.width();
    return metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label.text())
               .height()
        <= room.height();
}

// The line that names a file the set does not read holds the naming rule: far longer than the
// window is wide, it is shown whole, within the window; a short line takes one line again.
TEST_F(IndexingProgressTest, AStatusLongerThanTheWindowIsWideIsShownWhole)
{
    main.showWindows();
    QWidget& window = *main.window();
    window.resize(640, 480);
    const QString shortLine = u"Indexed and added: edict"_s;
    deliverWindowCall(main, { WindowMessage::SetStatus, shortLine });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int oneLine = status().height();
    const QString rule = u"'smalledict' in Dicts is not read: its name says no dictionary kind. An "
                         "EDICT file's name begins with \"edict\", a names file's with "
                         "\"enamdict\", a kanji file's with \"kanjidic\"; a tab-separated word "
                         "list ends in \".txt\", StarDict files in \".ifo\", \".idx\" and "
                         "\".dict\" (README: Adding dictionaries)."_s;
    deliverWindowCall(main, { WindowMessage::SetStatus, rule });
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWhole(status()); }, 2000))
        << status().size().width() << "x" << status().size().height();
    EXPECT_EQ(status().text(), rule);
    const QRect inWindow(status().mapTo(&window, QPoint()), status().size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << inWindow.x() << "," << inWindow.y() << " "
                                                  << inWindow.width() << "x" << inWindow.height();
    EXPECT_EQ(window.width(), 640);
    grabWhenAsked(window, u"status-long-message"_s);

    EXPECT_GT(status().height(), oneLine);

    deliverWindowCall(main, { WindowMessage::SetStatus, shortLine });
    EXPECT_TRUE(QTest::qWaitFor([&] { return status().height() == oneLine; }, 2000))
        << status().height() << " against " << oneLine;
    EXPECT_TRUE(shownWhole(status()));
}

TEST_F(IndexingProgressTest, TheCancelButtonBesideTheBarStopsTheIndexBuild)
{
    main.showWindows();
    EXPECT_FALSE(cancelButton().isVisible());
    auto dict = std::make_shared<EndlessIndexDict>();
    center().indexer().initDict(dict);
    deliverWindowCall(main, { WindowMessage::StartProgress, u"Indexing endless"_s });
    ASSERT_TRUE(cancelButton().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dict->building.load(); }));
    grabWhenAsked(*main.window(), u"indexing-cancel-beside-the-bar"_s);

    cancelButton().click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !center().indexer().isBusy(); }, 15000));
    EXPECT_TRUE(dict->cancelled);
    deliverWindowCall(main, { WindowMessage::FinishProgress, {} });
    EXPECT_FALSE(cancelButton().isVisible());

    // A later build is not stopped by the earlier click, and the button is back for it.
    deliverWindowCall(main, { WindowMessage::StartProgress, u"Indexing"_s });
    EXPECT_TRUE(cancelButton().isVisible());
    deliverWindowCall(main, { WindowMessage::FinishProgress, {} });
}

TEST_F(IndexingProgressTest, TheEndAppliesTheSavedStatusListToTheDictionariesIndexed)
{
    CDictOwner& owner = center().owner();
    yomira::test::AddedDicts added(center());
    added.add(makeFakeDict("/nowhere/alpha", "alpha"));
    added.add(makeFakeDict("/nowhere/beta", "beta"));
    const auto position = [&owner](const char* name) { return owner.IndexOfName(name); };
    owner.SetActive(position("alpha"), true);
    owner.SetActive(position("beta"), false);
    owner.SaveStatus();
    // As an index build hands them back: at the end of the list, active.
    for (const char* name : { "alpha", "beta" }) {
        std::shared_ptr<CZDict> taken = owner.RemoveAt(position(name));
        taken->SetActive(true);
        owner.AddTakenDict(std::move(taken));
    }
    owner.AddTakenDict(owner.RemoveAt(position("alpha")));
    ASSERT_LT(position("beta"), position("alpha"));

    deliverWindowCall(main, { WindowMessage::FinishProgress, {} });
    EXPECT_LT(position("alpha"), position("beta"));
    EXPECT_TRUE(owner.GetDict(position("alpha"))->IsActive());
    EXPECT_FALSE(owner.GetDict(position("beta"))->IsActive());
}

TEST_F(IndexingProgressTest, AWindowOfItsOwnBringsItsSetControlsUpToDateWhenABuildEnds)
{
    // Its own hooks, not the record: the end of a build announces the new active flags as the
    // window's set change, which the other windows' tables and outlines follow.
    YomiraDocument own;
    own.makeWindowControllers();
    QSignalSpy announced(&center(), &DictCenter::dictListIsModified);
    deliverWindowCall(own, { WindowMessage::FinishProgress, {} });
    const bool byTheWindow = std::any_of(announced.cbegin(), announced.cend(),
        [&own](const QList<QVariant>& emission) { return emission.at(0).value<QObject*>() == &own; });
    EXPECT_TRUE(byTheWindow);
    own.close();
}
