// The main window's toolbar of pages in the launched menus: Settings opens what Preferences...
// opens, Display > Show Toolbar follows the toolbar in front, and the Find commands search
// with the toolbar's field off the web page.

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "app/MenuWiring.h"
#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "gui/core/GuiTestSupport.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/PagesToolbar.h"
#include "mainwindow/YomiraDocument.h"

using namespace Qt::StringLiterals;

namespace {

class PagesToolbarCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        useOffTheRecordBrowserProfile();
        connectMenus(delegate, documents);
        menu().bind(MenuCommand::ShowPreferences, nullptr, [this](QAction*) { ++preferences; });
    }
    void TearDown() override
    {
        // The hook names this test's menu.
        PagesToolbar::setPreferencesHook({});
        documents.closeAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MainMenu& menu() { return delegate.mainMenu(); }

    // A main window in front.
    YomiraDocument* openMainWindow()
    {
        auto* main = static_cast<YomiraDocument*>(
            documents.addDocument(std::make_unique<YomiraDocument>()));
        main->makeWindowControllers();
        main->window()->show();
        main->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main->window()));
        return main;
    }

    // The Display menu as it opens: whether Show Toolbar is enabled, and its title.
    std::pair<bool, QString> toggleItem()
    {
        emit menu().viewMenu()->aboutToShow();
        const QAction* item = menu().item(MenuCommand::ToggleToolbarShown);
        return { item->isEnabled(), item->text() };
    }

    TemporaryDataFolder data;
    PrivateSettings settings;
    DictCenter center;
    AppDelegate delegate { center };
    DocumentController& documents = DocumentController::shared();
    int preferences = 0;
};

TEST_F(PagesToolbarCommands, ShowToolbarAndSettingsActOnTheToolbarInFront)
{
    const yomira::test::ScopedDefault useTabView(u"common:useTabView "_s, 1);
    EXPECT_FALSE(menu().item(MenuCommand::ToggleToolbarShown)->isEnabled()) << "no window yet";
    YomiraDocument* main = openMainWindow();
    PagesToolbar* toolbar = main->pagesToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toggleItem(), std::pair(true, u"Hide Toolbar"_s));
    menu().item(MenuCommand::ToggleToolbarShown)->trigger();
    EXPECT_TRUE(toolbar->isHidden());
    EXPECT_EQ(toggleItem(), std::pair(true, u"Show Toolbar"_s));
    menu().item(MenuCommand::ToggleToolbarShown)->trigger();
    EXPECT_FALSE(toolbar->isHidden());

    main->setPage(YomiraDocument::kUserDictPage);
    QTest::mouseClick(toolbar->widgetForAction(toolbar->itemForPage(PagesToolbar::kSettingsIndex)),
        Qt::LeftButton);
    EXPECT_EQ(preferences, 1);
    EXPECT_EQ(main->page(), YomiraDocument::kUserDictPage);

    // Find... on the kanji page looks the toolbar field's text up.
    main->setPage(YomiraDocument::kKanjiPage);
    toolbar->searchField()->setText(u"neko"_s);
    menu().item(MenuCommand::Find)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([main] {
        return main->wordTextView()->document()->toPlainText().contains(u"Nothing found"_s);
    }));
    EXPECT_EQ(main->wordSearchPage().searchField()->text(), u"neko"_s);
}

TEST_F(PagesToolbarCommands, ShowToolbarIsOffWithoutAToolbarInFront)
{
    const yomira::test::ScopedDefault useTabView(u"common:useTabView "_s, 0);
    const YomiraDocument* main = openMainWindow();
    EXPECT_EQ(main->pagesToolbar(), nullptr);
    EXPECT_EQ(toggleItem(), std::pair(false, u"Show Toolbar"_s));
}

} // namespace
