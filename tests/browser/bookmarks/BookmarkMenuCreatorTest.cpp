/*
 * Checks the part of a Bookmarks menu that lists the bookmark folder behind the fixed items. The
 * creator rebuilds that part on the menu's aboutToShow, which the tests emit by hand or cause with
 * popup(), so a changed preference takes effect at the next opening. Submenus get the same signal
 * before their contents are read. Triggering a leaf calls back with its action, whose data map
 * holds the bookmark's address.
 */
#include "browser/bookmarks/BookmarkMenuCreator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "BookmarkMenuPictures.h"

#include "browser/bookmarks/BookmarkTestSupport.h"
#include "gui/core/GuiTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"

namespace {

using namespace Qt::StringLiterals;

// Separators become "-", so that expected lists show where they stand.
QStringList titles(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts << (item->isSeparator() ? u"-"_s : item->text());
    return texts;
}

// The Bookmarks menu with its two fixed items over a storage whose own bar holds two leaves
// and a folder of one.
class BookmarkMenuCreatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = storage->makeYomiraBookmarksBar();
        bar->addChild(leaf(u"Jisho"_s));
        bar->addChild(leaf(u"日本語の辞書"_s));
        BookmarkPtr folder = Bookmark::folderWithTitle(u"Kanji"_s, Bookmark::kOwnBrowser);
        folder->addChild(leaf(u"KanjiVG"_s));
        bar->addChild(folder);
        menu.addAction(u"Show Bookmarks Bar"_s);
        menu.addSeparator();
        // The 2 counts the fixed action and separator, which a rebuild must leave alone.
        new BookmarkMenuCreator(menu, 2, [this](QAction* item) { opened << item->data().toMap(); });
    }

    static BookmarkPtr leaf(const QString& title)
    {
        return Bookmark::bookmarkWithTitle(
            title, u"http://127.0.0.1/"_s + title, Bookmark::kOwnBrowser);
    }

    // Index 2 is the first place after the fixed items; value() gives null instead of failing when
    // the menu ends before it.
    QMenu* barMenu() const { return menu.actions().value(2) ? menu.actions()[2]->menu() : nullptr; }

    PrivateSettings settings;
    yomira::test::TestBookmarkStorage storage;
    BookmarkPtr bar;
    QMenu menu;
    QList<QVariantMap> opened;
};

} // namespace

TEST_F(BookmarkMenuCreatorTest, TheBarFolderIsListedWithItsContents)
{
    emit menu.aboutToShow();
    EXPECT_EQ(titles(menu), (QStringList { u"Show Bookmarks Bar"_s, u"-"_s, bar->title(), u"-"_s }));
    QMenu* submenu = barMenu();
    ASSERT_NE(submenu, nullptr);
    // Opened twice, it lists its children once.
    emit submenu->aboutToShow();
    emit submenu->aboutToShow();
    EXPECT_EQ(titles(*submenu), (QStringList { u"Jisho"_s, u"日本語の辞書"_s, u"Kanji"_s }));
    QMenu* nested = submenu->actions()[2]->menu();
    ASSERT_NE(nested, nullptr);
    emit nested->aboutToShow();
    EXPECT_EQ(titles(*nested), QStringList { u"KanjiVG"_s });

    submenu->actions()[1]->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().value(u"URLString"_s).toString(), u"http://127.0.0.1/日本語の辞書"_s);
    EXPECT_EQ(submenu->actions()[1]->objectName(), kOpenBookmarkItemName);

    // A rebuild replaces the items.
    emit menu.aboutToShow();
    // Two fixed items, the folder and a closing separator; a rebuild that only added would give 6.
    EXPECT_EQ(menu.actions().size(), 4);
}

TEST_F(BookmarkMenuCreatorTest, ThePreferenceChoosesTheBarOrNone)
{
    const struct {
        QVariant preference;
        int items;
    } cases[] = {
        { QVariant(), 4 }, // the own bar by default
        { 1, 4 },
        { 2, 2 }, // the bar shows the own folder; the menu lists none
        { 0, 2 }, // the other browser's bar, which has no source here
    };
    // One menu serves the cases in turn, so going from 4 to 2 items also shows that the earlier
    // folder and its separator are taken out.
    for (const auto& c : cases) {
        defaultsSetObjectForKey(c.preference, u"web:bookmarksBar"_s);
        emit menu.aboutToShow();
        EXPECT_EQ(menu.actions().size(), c.items) << c.preference.toString().toStdString();
    }
}

TEST_F(BookmarkMenuCreatorTest, TheMenuIsGrabbed)
{
    defaultsSetObjectForKey(true, u"web:useFavicon"_s);
    defaultsSetObjectForKey(true, u"web:faviconBookmarkMenu"_s);
    // popup() emits aboutToShow itself, so the folder is there before barMenu() is called.
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QMenu* submenu = barMenu();
    ASSERT_NE(submenu, nullptr);
    // Placed right of the menu and level with the folder's row.
    submenu->popup(QPoint(20 + menu.width(), 20 + menu.actionGeometry(menu.actions()[2]).y()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(submenu));
    grabMenusSideBySide({ &menu, submenu }, u"bookmarks-menu"_s);
    EXPECT_EQ(titles(*submenu), (QStringList { u"Jisho"_s, u"日本語の辞書"_s, u"Kanji"_s }));
    submenu->close();
    menu.close();
}
