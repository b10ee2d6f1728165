#include "app/AppDelegate.h"

#include <QAction>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "app/ClipboardController.h"
#include "app/DocumentHooks.h"
#include "browser/BrowserProfile.h"
#include "browser/WebBrowser.h"
#include "browser/WebViewEx.h"
#include "dictset/DictCenter.h"
#include "dictset/FakeUiBridge.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "support/PrivateSessionBus.h"
#include "gui/core/GuiTestSupport.h"

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started";
        delegate.hooks().windowsWillClose = [this] { ++closeWork; };
        delegate.hooks().pauseDownloads = [this] { paused = true; };
        delegate.hooks().runningDownloads = [this] { return downloads; };
        delegate.hooks().checkForUpdate = [this](bool userAsked) { checks.push_back(userAsked); };
        delegate.awakeFromNib();
        delegate.applicationDidFinishLaunching(bus.connect(QStringLiteral("app")));
    }
    void TearDown() override { ClipboardController::sharedInstance().stop(); }

    bool listening()
    {
        return observer.interface()->isServiceRegistered(QLatin1String(kYomiraBusService));
    }

    TemporaryDataFolder data;
    PrivateSettings settings;
    std::shared_ptr<FakeUiBridge> bridge = std::make_shared<FakeUiBridge>();
    UiBridge::Installed installed { bridge };
    PrivateSessionBus bus;
    QDBusConnection observer = bus.connect(QStringLiteral("observer"));
    DictCenter center;
    AppDelegate delegate { center };
    int closeWork = 0;
    int downloads = 0;
    bool paused = false;
    QList<bool> checks;
};

} // namespace

TEST_F(AppDelegateTest, ACancelledQuitKeepsEverythingRunning)
{
    EXPECT_TRUE(listening());
    delegate.hooks().documentsMayClose = [] { return false; };
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    delegate.hooks().documentsMayClose = {};

    downloads = 2;
    bridge->answers = { kAlertSecondButton };
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    ASSERT_EQ(bridge->alerts.size(), 1u);
    EXPECT_TRUE(bridge->alerts[0].message.contains("downloading 2 files"));
    EXPECT_FALSE(paused);
    // Nothing was closed and requests are still answered.
    EXPECT_EQ(closeWork, 0);
    EXPECT_TRUE(listening());
}

TEST_F(AppDelegateTest, ACertainQuitPausesDownloadsClosesOnceAndStopsRequests)
{
    downloads = 1;
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_TRUE(paused);
    EXPECT_EQ(closeWork, 1);
    EXPECT_FALSE(listening());
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_EQ(closeWork, 1);
}

TEST_F(AppDelegateTest, EmptyCacheAsksWithTheMendedTextAndTheEncodingsMenuHasNoDuplicates)
{
    QAction* empty = delegate.mainMenu().item(MenuCommand::EmptyCache);
    EXPECT_FALSE(empty->isEnabled());
    int emptied = 0;
    delegate.setCacheRemover([&emptied] { ++emptied; });
    bridge->answers = { kAlertSecondButton, kAlertFirstButton };
    empty->trigger();
    empty->trigger();
    EXPECT_EQ(emptied, 1);
    ASSERT_EQ(bridge->alerts.size(), 2u);
    EXPECT_TRUE(bridge->alerts[0].message.contains(u"so that it’s faster"));
    EXPECT_FALSE(bridge->alerts[0].message.contains(QChar(0x19)));
    // Escape answers Cancel, and so does Alt with its marked letter.
    EXPECT_EQ(bridge->alerts[0].escapeButton, 1);
    EXPECT_EQ(bridge->alerts[0].buttons.value(1), QStringLiteral("&Cancel"));

    QMenu* encodings = delegate.mainMenu().textEncodingMenu();
    const qsizetype filled = encodings->actions().size();
    EXPECT_GT(filled, 10);
    emit encodings->aboutToShow();
    emit encodings->aboutToShow();
    EXPECT_EQ(encodings->actions().size(), filled);
    for (const QAction* item : encodings->actions())
        EXPECT_NE(item->data().toLongLong(), 0xF000);
}

TEST_F(AppDelegateTest, TheLaunchChecksForUpdatesQuietlyAndTheMenuAsksLoudlyUnlessOneRuns)
{
    EXPECT_EQ(checks, QList<bool> { false });
    QAction* check = delegate.mainMenu().item(MenuCommand::CheckForUpdate);
    check->trigger();
    EXPECT_EQ(checks, (QList<bool> { false, true }));
    delegate.setChecking(true);
    EXPECT_FALSE(check->isEnabled());
    delegate.setChecking(false);
    EXPECT_TRUE(check->isEnabled());
}

TEST_F(AppDelegateTest, QuittingAsksAboutUnsavedTextAndACancelKeepsTheWindow)
{
    DocumentController& documents = DocumentController::shared();
    connectDocuments(delegate, documents);
    delegate.hooks().openUntitled();
    ASSERT_FALSE(documents.documents().isEmpty());
    Document* text = documents.documents().back();
    DocumentWindow* window = text->window();
    window->setWindowModified(true);

    bridge->answers = { kAlertSecondButton }; // Cancel
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(documents.documents().contains(text));
    EXPECT_TRUE(listening());

    bridge->answers = { kAlertThirdButton }; // Don't Save
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_FALSE(documents.documents().contains(text));
    settle();
}

TEST_F(AppDelegateTest, TheFindCommandsDriveTheFrontBrowsersFindBar)
{
    useOffTheRecordBrowserProfile();
    DocumentController& documents = DocumentController::shared();
    connectDocuments(delegate, documents);
    documents.registerType(DocumentTypes::kHtml, [] { return std::make_unique<WebBrowser>(); });
    auto* browser = dynamic_cast<WebBrowser*>(
        documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
    ASSERT_NE(browser, nullptr);
    browser->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser->window()));
    auto* view = qobject_cast<WebViewEx*>(browser->browserPane().webEngineView());
    ASSERT_NE(view, nullptr);
    FindPanelController* bar = view->findPanel();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    QAction* find = delegate.mainMenu().item(MenuCommand::Find);
    EXPECT_TRUE(find->isEnabled());
    find->trigger();
    EXPECT_TRUE(bar->isVisible());
    documents.unregisterType(DocumentTypes::kHtml);
    browser->close();
    settle();
}
