// The toolbar of pages: its items and their selected state, and the main window with it in
// place of the tab bar (or with the tab bar when "common:useTabView " is 0).

#include <functional>
#include <optional>
#include <string>

#include <QAction>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "browser/SearchField.h"
#include "documents/DocumentWindow.h"
#include "documents/viewer/FileController.h"
#include "gui/core/GuiTestSupport.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/PagesToolbar.h"
#include "mainwindow/YomiraDocument.h"
#include "study/gui/UserDictPanel.h"
#include "study/gui/UserDictView.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"
#include "widgets/tabs/TabBarView.h"

using namespace Qt::StringLiterals;
using yomira::test::ScopedDefault;

namespace {

// Checks the toolbar of pages first by itself and then inside the main window. The tests without a
// window map identifiers to indexes, mark an item as selected and go through what a new toolbar
// holds. The window tests store their settings before the window is made, because these decide
// whether it gets the toolbar or the tab bar and which page it opens. They then click items or
// change the page and compare the items shown as selected with the page.
const QString kUseTabView = u"common:useTabView "_s;

// A separator is written as "|", so that its place among the items is compared as well.
QStringList identifiersOn(const QToolBar& toolbar)
{
    QStringList identifiers;
    for (const QAction* item : toolbar.actions())
        identifiers << (item->isSeparator() ? u"|"_s : item->objectName());
    return identifiers;
}

TEST(PagesToolbarItems, IdentifiersAreFoundIgnoringCaseAndIndexesGiveThemBack)
{
    const struct {
        const char* identifier;
        int index;
    } cases[] = {
        { "WORDSTAB", 1 },
        { "wordsTab", 1 },
        { "kanjitab", 0 },
        { "viewerTab", 7 },
        { "tutorButton", 8 },
        { "SETTINGSTAB", 9 },
        { "searchfield", 10 },
        { "wordsTab ", -1 },
        { "words", -1 },
        { "", -1 },
        { "flexibleSpace", -1 },
    };
    // The match ignores case but does not trim or accept a part: "WORDSTAB" gives 1, while
    // "wordsTab " and "words" give -1.
    for (const auto& c : cases)
        EXPECT_EQ(PagesToolbar::tabIndexForIdentifier(QString::fromLatin1(c.identifier)), c.index)
            << c.identifier;
    // Goes there and back for each index from 0 to 10, the tutor's included, though a new toolbar
    // has no item for that one. The two checks after the loop take the nearest indexes outside,
    // which give an empty identifier.
    for (int index = 0; index <= PagesToolbar::kSearchFieldIndex; ++index)
        EXPECT_EQ(
            PagesToolbar::tabIndexForIdentifier(PagesToolbar::tabIdentifierForIndex(index)), index);
    EXPECT_EQ(PagesToolbar::tabIdentifierForIndex(-1), QString());
    EXPECT_EQ(PagesToolbar::tabIdentifierForIndex(11), QString());
}

TEST(PagesToolbarItems, TheSelectedStateIsKeptInTheTag)
{
    QAction item;
    // An action that is not checkable never reports itself as checked, so the isChecked test below
    // needs this.
    item.setCheckable(true);
    item.setData(3);
    PagesToolbar::setSelected(item, true);
    // Selecting adds 100 to the page index in the tag, so 3 becomes 103, and deselecting takes it
    // off again.
    EXPECT_EQ(item.data().toInt(), 103);
    EXPECT_TRUE(PagesToolbar::isSelected(item));
    EXPECT_TRUE(item.isChecked());
    // Selecting again keeps the tag.
    PagesToolbar::setSelected(item, true);
    // Adding 100 a second time would give 203, and deselecting would then no longer lead back to
    // 3.
    EXPECT_EQ(item.data().toInt(), 103);
    PagesToolbar::setSelected(item, false);
    EXPECT_EQ(item.data().toInt(), 3);
    EXPECT_FALSE(PagesToolbar::isSelected(item));
    EXPECT_FALSE(item.isChecked());
}

TEST(PagesToolbarItems, TheToolbarHoldsThePagesSettingsAndTheSearchField)
{
    PagesToolbar toolbar;
    EXPECT_EQ(identifiersOn(toolbar),
        QStringList({ u"kanjiTab"_s, u"wordsTab"_s, u"docTab"_s, u"userDictTab"_s, u"jlptTab"_s,
            u"webTab"_s, u"dictsTab"_s, u"viewerTab"_s, u"|"_s, u"settingsTab"_s,
            u"flexibleSpace"_s, u"SearchField"_s }));
    for (int index = 0; index <= PagesToolbar::kSettingsIndex; ++index) {
        // The tutor has an index and an identifier but no item on a new toolbar, so itemForPage
        // has nothing to give for it.
        if (index == PagesToolbar::kTutorIndex)
            continue;
        const QAction* item = toolbar.itemForPage(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_EQ(item->data().toInt(), index);
        EXPECT_FALSE(item->icon().isNull()) << "a picture for " << item->objectName().toStdString();
        // Settings opens the preferences instead of a page, so it can never stay selected.
        EXPECT_EQ(item->isCheckable(), index != PagesToolbar::kSettingsIndex);
    }
    EXPECT_EQ(toolbar.itemForPage(1)->text(), u"Word search"_s);
    EXPECT_EQ(toolbar.itemForPage(1)->toolTip(), u"words lookup page"_s);
    EXPECT_EQ(toolbar.itemForPage(3)->text(), u"UserDict"_s);

    const QAction* field = toolbar.toolbarItemWithIdentifier(u"SearchField"_s);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->data().toInt(), PagesToolbar::kSearchFieldTag);
    ASSERT_NE(toolbar.searchField(), nullptr);
    EXPECT_EQ(toolbar.searchField()->objectName(), u"SearchField"_s);
    // Found by exact identifier only.
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier(u"searchfield"_s), nullptr);

    // An identifier the toolbar does not know makes an empty item, not none.
    const QAction* bare = toolbar.itemForIdentifier(u"customize"_s);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->objectName(), u"customize"_s);
    EXPECT_TRUE(bare->text().isEmpty());
    EXPECT_FALSE(bare->data().isValid());
}

// Counts the Settings item's calls while it lives.
class PreferencesHookSpy {
public:
    // The hook is static and captures this object, so the destructor has to take it away;
    // otherwise a later click on Settings would call into an object that is gone.
    PreferencesHookSpy()
    {
        PagesToolbar::setPreferencesHook([this] { ++calls; });
    }
    ~PreferencesHookSpy() { PagesToolbar::setPreferencesHook({}); }
    // A copy would take the hook away when destroyed, while the hook still pointed at the first
    // object.
    PreferencesHookSpy(const PreferencesHookSpy&) = delete;
    PreferencesHookSpy& operator=(const PreferencesHookSpy&) = delete;
    int calls = 0;
};

// The browser profile is set once for the suite, but each test gets its own mSettings, so a
// toolbar choice stored by one test is not meant to reach the next.
class MainWindowToolbar : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }

    static std::unique_ptr<YomiraDocument> makeWindow()
    {
        auto document = std::make_unique<YomiraDocument>();
        document->makeWindowControllers();
        return document;
    }

    // Clicks the item's button on the toolbar.
    static void click(PagesToolbar& toolbar, int index)
    {
        // widgetForAction gives null for an action that is not on the toolbar. A failed assertion
        // leaves only this helper, and the calling test goes on.
        QWidget* button = toolbar.widgetForAction(toolbar.itemForPage(index));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The identifiers of the items shown as selected.
    static QStringList selected(const PagesToolbar& toolbar)
    {
        QStringList names;
        for (const QAction* item : toolbar.actions()) {
            // Either sign of selection is enough, so an item whose tag and check mark disagree
            // still appears and spoils the comparison. Settings is not checkable and is never
            // listed.
            if (item->isCheckable() && (PagesToolbar::isSelected(*item) || item->isChecked()))
                names << item->objectName();
        }
        return names;
    }

    PrivateSettings mSettings;
};

TEST_F(MainWindowToolbar, TheToolbarTakesTheTabBarsPlaceUnlessTheSettingIsZero)
{
    using Y = YomiraDocument;
    const struct {
        std::optional<int> useTabView; // none: never stored
        int startPage;
        int page; // opened
        bool toolbar;
    } cases[] = {
        { std::nullopt, 1, Y::kWordPage, false },
        { 0, 1, Y::kWordPage, false },
        { 1, 1, Y::kWordPage, true },
        // The page saved at close, shown on the toolbar too.
        { 2, 2, Y::kDictionariesPage, true },
    };
    for (const auto& c : cases) {
        const std::string where = c.useTabView ? std::to_string(*c.useTabView) : "absent";
        // An invalid QVariant stands for a setting that was never stored, which is expected to act
        // like 0. The key ends with a space, and without it a different setting would be meant.
        const ScopedDefault useTabView(
            kUseTabView, c.useTabView ? QVariant(*c.useTabView) : QVariant());
        const ScopedDefault startPage(u"common:startPage"_s, c.startPage);
        // Stored for each case, so the cases with start page 1 also show that the last page is
        // then ignored; only start page 2 opens it.
        const ScopedDefault lastPage(u"common:lastPage"_s, Y::kDictionariesPage);
        // Declared after the settings and therefore destroyed before them, so they hold for the
        // window's whole life.
        const std::unique_ptr<YomiraDocument> main = makeWindow();
        main->window()->resize(1000, 600);
        main->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window())) << where;
        EXPECT_EQ(main->page(), c.page) << where;
        const auto* toolbar = main->window()->findChild<PagesToolbar*>();
        EXPECT_EQ(toolbar != nullptr, c.toolbar) << where;
        // Without a toolbar both sides are null, so this also checks that pagesToolbar gives null
        // then.
        EXPECT_EQ(main->pagesToolbar(), toolbar) << where;
        EXPECT_EQ(main->tabView()->tabBarView().isVisible(), !c.toolbar) << where;
        UserDictView& userDict
            = main->pageWidget(YomiraDocument::kUserDictPage)->findChild<UserDictPanel*>()->view();
        if (!toolbar) {
            // With the tab bar, the outlet is the word page's field, and the viewer and the user
            // dictionary search with fields of their own.
            EXPECT_EQ(main->searchFieldOutlet(), main->wordSearchPage().searchField()) << where;
            EXPECT_EQ(main->dictViewerPage().dictViewer()->searchField(),
                main->dictViewerPage().dictViewer()->searchLineEdit());
            EXPECT_NE(userDict.searchField(), nullptr);
            EXPECT_NE(userDict.searchField()->objectName(), u"SearchField"_s);
            yomira::test::keepGrab(main->window()->grab().toImage(), "main-window-tab-bar.png");
            main->close();
            continue;
        }
        EXPECT_TRUE(toolbar->isVisible()) << where;
        EXPECT_EQ(selected(*toolbar), QStringList { PagesToolbar::tabIdentifierForIndex(c.page) })
            << where;
        EXPECT_EQ(toolbar->lastToolbarItem(), toolbar->itemForPage(c.page)) << where;
        // The toolbar's field is the one the viewer and the user dictionary search.
        SearchField* field = toolbar->searchField();
        EXPECT_EQ(main->searchFieldOutlet(), field) << where;
        EXPECT_EQ(main->dictViewerPage().dictViewer()->searchField(), field) << where;
        // The viewer's own line edit still exists but is hidden, since the toolbar's field has
        // taken its part.
        EXPECT_TRUE(main->dictViewerPage().dictViewer()->searchLineEdit()->isHidden()) << where;
        EXPECT_EQ(userDict.searchField(), field) << where;
        EXPECT_NE(main->wordSearchPage().searchField(), field) << "the word page keeps its own field";
        if (c.page == Y::kWordPage)
            yomira::test::keepGrab(main->window()->grab().toImage(), "main-window-toolbar.png");
        main->close();
    }
}

TEST_F(MainWindowToolbar, ItemsSelectTheirPageAndSettingsOpensThePreferences)
{
    const ScopedDefault useTabView(kUseTabView, 2);
    const PreferencesHookSpy preferences;
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    main->window()->show();
    PagesToolbar& toolbar = *main->pagesToolbar();
    // No start page is stored here, and the window opens on the kanji page.
    EXPECT_EQ(main->page(), YomiraDocument::kKanjiPage);
    EXPECT_EQ(selected(toolbar), QStringList { u"kanjiTab"_s });

    click(toolbar, YomiraDocument::kUserDictPage);
    EXPECT_EQ(main->page(), YomiraDocument::kUserDictPage);
    EXPECT_EQ(main->window()->title(), u"User Dictionary"_s);
    EXPECT_EQ(selected(toolbar), QStringList { u"userDictTab"_s });
    // The page left behind gets its plain tag back, 0 for the kanji page, while the new one
    // carries 3 + 100.
    EXPECT_EQ(toolbar.itemForPage(YomiraDocument::kKanjiPage)->data().toInt(), 0);
    EXPECT_EQ(toolbar.itemForPage(YomiraDocument::kUserDictPage)->data().toInt(), 103);

    click(toolbar, PagesToolbar::kSettingsIndex);
    EXPECT_EQ(preferences.calls, 1);
    // A click on Settings must leave the page and the selected item as they were.
    EXPECT_EQ(main->page(), YomiraDocument::kUserDictPage);
    EXPECT_EQ(selected(toolbar), QStringList { u"userDictTab"_s });

    // Pages chosen in code or by the tab keys show on the toolbar too.
    main->setPage(YomiraDocument::kDictionariesPage);
    EXPECT_EQ(selected(toolbar), QStringList { u"dictsTab"_s });
    main->tabView()->selectItemAtIndex(YomiraDocument::kViewerPage);
    EXPECT_EQ(selected(toolbar), QStringList { u"viewerTab"_s });
    // A null tab is ignored, and the page stays.
    main->tabSelected(nullptr);
    EXPECT_EQ(main->page(), YomiraDocument::kViewerPage);
    main->close();
}

TEST_F(MainWindowToolbar, APageWhoseItemWasRemovedIsSelectedWithoutTheToolbarChanging)
{
    const ScopedDefault useTabView(kUseTabView, 1);
    const ScopedDefault startPage(u"common:startPage"_s, 1);
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    PagesToolbar& toolbar = *main->pagesToolbar();
    QAction* docTab = toolbar.itemForPage(YomiraDocument::kTextPage);
    toolbar.removeAction(docTab);
    // itemForPage looks at what the toolbar holds now, so a removed item is no longer found.
    EXPECT_EQ(toolbar.itemForPage(YomiraDocument::kTextPage), nullptr);

    main->setPage(YomiraDocument::kTextPage);
    EXPECT_EQ(main->page(), YomiraDocument::kTextPage);
    // The page changes, but with no item to select the toolbar goes on showing the word page. The
    // page and the selected item may therefore differ, and the page is the one to go by.
    EXPECT_EQ(selected(toolbar), QStringList { u"wordsTab"_s });
    EXPECT_EQ(toolbar.lastToolbarItem(), toolbar.itemForPage(YomiraDocument::kWordPage));

    // The item shown as selected taken off: nothing shows as selected until the next page.
    toolbar.removeAction(toolbar.itemForPage(YomiraDocument::kWordPage));
    // Removing an action from a toolbar does not destroy it, so lastToolbarItem must be cleared by
    // the removal itself rather than go on naming an item no longer there.
    EXPECT_EQ(toolbar.lastToolbarItem(), nullptr);
    main->setPage(YomiraDocument::kKanjiPage);
    EXPECT_EQ(toolbar.lastToolbarItem(), toolbar.itemForPage(YomiraDocument::kKanjiPage));
    main->close();
}

TEST_F(MainWindowToolbar, ShowToolbarIsRememberedForTheNextWindow)
{
    const ScopedDefault useTabView(kUseTabView, 1);
    // An entry under this key has to be gone once a window with the toolbar is made, which the
    // check for an invalid value below shows.
    const ScopedDefault stale(u"NSToolbar Configuration YomiraToolbar"_s, u"old"_s);
    {
        const std::unique_ptr<YomiraDocument> main = makeWindow();
        main->window()->show();
        EXPECT_FALSE(defaultsObjectForKey(u"NSToolbar Configuration YomiraToolbar"_s).isValid());
        ASSERT_TRUE(main->pagesToolbar()->isVisible());
        main->toggleToolbarShown();
        EXPECT_FALSE(main->pagesToolbar()->isVisible());
        main->close();
    }
    // Made after the first window is destroyed, so the hidden state can only come from the
    // settings.
    const std::unique_ptr<YomiraDocument> next = makeWindow();
    next->window()->show();
    EXPECT_FALSE(next->pagesToolbar()->isVisible());
    EXPECT_TRUE(next->tabView()->tabBarView().isVisible()) << "the tabs reach the pages meanwhile";
    next->toggleToolbarShown();
    EXPECT_TRUE(next->pagesToolbar()->isVisible());
    EXPECT_FALSE(next->tabView()->tabBarView().isVisible()) << "the toolbar takes their place again";
    EXPECT_EQ(defaultsObjectForKey(u"Yomira:toolbar"_s).toBool(), true);
    next->close();

    // Without a toolbar there is nothing to show.
    const ScopedDefault tabs(kUseTabView, 0);
    // Made while the setting is 0, so this window has no toolbar at all, which is different from a
    // hidden one.
    const std::unique_ptr<YomiraDocument> classic = makeWindow();
    classic->toggleToolbarShown();
    EXPECT_EQ(classic->pagesToolbar(), nullptr);
    // Still the value stored by the second window; had the call above toggled it, it would be
    // false.
    EXPECT_EQ(defaultsObjectForKey(u"Yomira:toolbar"_s).toBool(), true);
    classic->close();
}

} // namespace
