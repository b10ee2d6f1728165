/*
 * Drives a bookmarks bar inside a real browser window: clicks and drops reach it as Qt events, and
 * the outcome is read from the buttons, from the bookmark tree in the storage and from the title
 * of the page that loads. The setup has a fixed order: the pages, the server that serves them, a
 * bookmark file carrying the server's port, then the storage reopened on that file. A test opens
 * the window after that, so the bar starts with the fixture's four buttons. Bar and storage stand
 * for the same folder, so a change made through one is checked in the other.
 */
#include "browser/bookmarks/BookmarksBarView.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include "BookmarkMenuPictures.h"
#include "browser/BrowserTestSupport.h"
#include "browser/URLComboBox.h"
#include "browser/bookmarks/BookmarkButton.h"
#include "browser/bookmarks/BookmarkTestSupport.h"
#include "documents/DocumentWindow.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

namespace {

using namespace Qt::StringLiterals;

QStringList buttonTitles(const BookmarksBarView& bar)
{
    // Hidden buttons are listed too, since visibility is not asked: the clip menu's test counts on
    // finding the titles of buttons that did not fit.
    QStringList titles;
    for (const BookmarkButton* button : bar.buttons())
        titles << button->text();
    return titles;
}

// Drags the data over the bar to the point and drops it there: whether the drop was taken.
bool drop(BookmarksBarView& bar, const QMimeData& data, QPoint at)
{
    // As in a real drag, a refused enter event ends the matter and no drop is sent. No move event
    // comes between the two, so the bar has to find its target from these events alone. sendEvent
    // delivers at once, which lets the accepted flag be read on the next line.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &dropped);
    return dropped.isAccepted();
}

// A browser window over a storage read from a copy of the fixture, whose leaves point at a
// loopback server of small pages.
class BookmarksBarViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }

    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(mFolder.isValid());
        // The title "Page <name>" is how a test tells which address was loaded; waitForTitle
        // compares the whole title.
        for (const char* page : { "first", "second", "third", "inside1", "inside2", "dropped" })
            writeFile(QString::fromLatin1(page) + u".html"_s,
                "<html><head><title>Page " + QByteArray(page) + "</title></head><body>"
                + QByteArray(page) + "</body></html>");
        // The server has to exist before the fixture is copied, because its port goes into the
        // copied addresses.
        mServer = std::make_unique<LoopbackHttpServer>(mFolder.path());
        ASSERT_TRUE(mServer->isListening());

        QFile fixture(QString::fromStdString(
            yomira::test::testSourceFile("browser/bookmarks/Bookmarks.plist").string()));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QFile own(storage.ownPath());
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        // Replaces all occurrences of PORT in the bytes, in the copy alone, so the fixture itself
        // stays fit for the next run and its port.
        own.write(fixture.readAll().replace("PORT", QByteArray::number(mServer->port())));
        // Closing flushes the buffered bytes; reopening the storage earlier could read a file cut
        // short.
        own.close();
        storage.reopen();
        defaultsSetObjectForKey(true, u"bookmarksBarVisible"_s);
    }

    void TearDown() override
    {
        // Null when SetUp failed or the test opened no window.
        if (browser)
            browser->close();
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        // A failed ASSERT here leaves this helper and not its caller. The file is flushed and
        // closed when the QFile goes out of scope.
        QFile file(mFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    BookmarksBarView& openBrowser(int width = 900)
    {
        // The width decides whether a clip button is needed: at the default 900 the fixture's four
        // buttons fit, while the clip test passes 640 and adds more. EXPECT is used further down
        // because ASSERT cannot return from a function that returns a value.
        browser = std::make_unique<WebBrowser>();
        browser->makeWindowControllers();
        browser->window()->resize(width, 500);
        browser->showWindows();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(browser->window()));
        return *browser->browserPane().bookmarksBar();
    }

    bool waitForTitle(const QString& title) const
    {
        // Keeps the event loop running while it waits, so the page can load, and returns as soon
        // as the title matches or after 20 seconds.
        return QTest::qWaitFor(
            [&] { return browser->browserPane().webTitle() == title; }, 20000);
    }

    // Members are destroyed from the last to the first: the browser goes while the storage, the
    // server and the folder it draws on still exist, and the settings go last.
    PrivateSettings mSettings;
    QTemporaryDir mFolder;
    std::unique_ptr<LoopbackHttpServer> mServer;
    yomira::test::TestBookmarkStorage storage;
    std::unique_ptr<WebBrowser> browser;
};

} // namespace

TEST_F(BookmarksBarViewTest, TheWindowShowsTheBarAndItsButtonsOpenPagesAndMenus)
{
    BookmarksBarView& bar = openBrowser();
    ASSERT_TRUE(browser->browserPane().isBookmarksBarVisible());
    ASSERT_EQ(buttonTitles(bar),
        (QStringList { u"First"_s, u"日本語"_s, u"Third"_s, u"Dictionaries"_s }));
    EXPECT_EQ(bar.clipButton(), nullptr);
    for (const BookmarkButton* button : bar.buttons())
        EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
    // Without favicons on the bar the buttons stand 8 apart, with them 4.
    for (const bool favicons : { false, true }) {
        // The layout is redone by hand after both keys change. For a first button 60 wide, the
        // second stands at 8 + 60 + 8 = 76 without favicons and at 72 with them; the width is read
        // anew on each pass, so the check holds whatever an icon adds to it.
        defaultsSetObjectForKey(favicons, u"web:useFavicon"_s);
        defaultsSetObjectForKey(favicons, u"web:faviconBookmarkBar"_s);
        bar.updateButtons();
        const QRect first = bar.buttons()[0]->geometry();
        EXPECT_EQ(first.x(), 8);
        EXPECT_EQ(bar.buttons()[1]->x(), first.x() + first.width() + (favicons ? 4 : 8));
    }

    // A leaf loads its page.
    BookmarkButton* second = bar.buttons()[1];
    const QPoint press(5, second->height() / 2);
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_TRUE(waitForTitle(u"Page second"_s));

    // The folder pops up its menu, whose items load their pages too.
    BookmarkButton* folder = bar.buttons()[3];
    // A press without a release: the menu is open when the call returns, and no nested event loop
    // holds the test up until it closes.
    QTest::mousePress(folder, Qt::LeftButton, Qt::NoModifier,
        QPoint(folder->width() - 4, folder->height() / 2));
    QMenu* menu = folder->openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), u"Inside two"_s);
    menu->actions()[1]->trigger();
    menu->close();
    ASSERT_TRUE(waitForTitle(u"Page inside2"_s));
}

TEST_F(BookmarksBarViewTest, ADroppedLinkIsInsertedWhereItFellAndSaved)
{
    BookmarksBarView& bar = openBrowser();
    ASSERT_EQ(bar.buttons().size(), 4);
    QMimeData link;
    link.setUrls({ mServer->url(u"/dropped.html"_s) });

    // Between the first two buttons.
    const QRect first = bar.buttons()[0]->geometry();
    // QRect::right() is the last pixel inside, so the gap begins one further on. A button at 8 and
    // 60 wide has right() 67; the gap starts at 68, and with a gap of 8 the drop falls at 72.
    const QPoint between(first.right() + 1 + bar.gap() / 2, bar.height() / 2);
    ASSERT_TRUE(drop(bar, link, between));
    const BookmarkPtr folder = storage->yomiraBookmarksBar();
    ASSERT_EQ(folder->children().size(), 5u);
    // The new leaf takes index 1 and the later ones move up, which is why the folder button is
    // looked up at 4 below and no longer at 3.
    const BookmarkPtr dropped = folder->children()[1];
    EXPECT_EQ(dropped->urlString(), mServer->url(u"/dropped.html"_s).toString());
    EXPECT_TRUE(dropped->isYomiraBookmark());
    EXPECT_EQ(bar.buttons().size(), 5) << "the bar follows the folder";
    EXPECT_EQ(bar.buttons()[1]->bookmark(), dropped);
    EXPECT_EQ(bar.indicatorIndex(), -1);

    // On the folder button it goes into the folder.
    const BookmarkButton* folderButton = bar.buttons()[4];
    // The bar's folder keeps its five children, while the folder under the button grows from two
    // to three.
    ASSERT_TRUE(drop(bar, link, folderButton->geometry().center()));
    EXPECT_EQ(folder->children().size(), 5u);
    EXPECT_EQ(folder->children()[4]->children().size(), 3u);
    EXPECT_EQ(bar.dropAcceptFolderIndex(), -1);

    // A folder that may not change (another browser's) takes the drop and keeps as it was.
    folder->setMutable(false);
    // The first button has not changed, so the point still lies in the same gap. An accepted drop
    // does not prove an insertion here; the count does.
    EXPECT_TRUE(drop(bar, link, between));
    EXPECT_EQ(folder->children().size(), 5u);
    // Made mutable again so that the refusal below is due to the text and not to the folder.
    folder->setMutable(true);

    // Text that is no link is refused and changes nothing.
    QMimeData text;
    text.setText(u"辞書"_s);
    EXPECT_FALSE(drop(bar, text, between));
    EXPECT_EQ(folder->children().size(), 5u);

    // The pending save writes the tree, and a storage reading the file finds it again.
    ASSERT_TRUE(storage->isSavePending());
    // The timeout is the save delay, passed on as milliseconds, plus five seconds of slack.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !storage->isSavePending(); },
        BookmarkStorage::kPendingSaveDelay.count() + 5000));
    // Taken before the storage is reopened, so the expected outline comes from the tree in memory
    // and is compared with what the file gives back.
    const QStringList saved = yomira::test::outline(storage->yomiraBookmarks());
    EXPECT_EQ(yomira::test::outline(storage.reopen().yomiraBookmarks()), saved);
    EXPECT_TRUE(saved.contains(u"  %1 <%2> %3"_s.arg(
        dropped->title(), dropped->urlString(), dropped->uuid())));
}

TEST_F(BookmarksBarViewTest, TheURLFieldsFaviconDraggedOntoTheBarAddsALeaf)
{
    BookmarksBarView& bar = openBrowser();
    const QString address = mServer->url(u"/first.html"_s).toString();
    const std::unique_ptr<QMimeData> favicon
        = URLComboBox::faviconDragData({ address, u"Page first"_s });
    const BookmarkButton* last = bar.buttons().back();
    // 30 pixels past the last button, which is a folder: on the button itself the leaf would go
    // into that folder instead of to the end of the bar.
    ASSERT_TRUE(drop(bar, *favicon, QPoint(last->geometry().right() + 30, bar.height() / 2)));
    const BookmarkList& children = storage->yomiraBookmarksBar()->children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children.back()->urlString(), address);
    EXPECT_EQ(bar.buttons().size(), 5);
}

TEST_F(BookmarksBarViewTest, ButtonsThatDoNotFitGatherBehindTheClipButton)
{
    BookmarksBarView& bar = openBrowser(640);
    const BookmarkPtr folder = storage->yomiraBookmarksBar();
    // The children are added to the folder directly, and the bar follows without being told: 4 +
    // 10 makes 14 buttons.
    for (int i = 1; i <= 10; ++i) {
        folder->addChild(Bookmark::bookmarkWithTitle(u"辞書のページ %1"_s.arg(i),
            mServer->url(u"/first.html"_s).toString(), Bookmark::kOwnBrowser));
    }
    ASSERT_EQ(bar.buttons().size(), 14);
    BookmarkButton* clip = bar.clipButton();
    ASSERT_NE(clip, nullptr);
    // The menu starts at clipIndex, while the hidden buttons start one later. With a clipIndex of
    // 6, buttons 7 to 13 are hidden and the menu lists the eight titles from 6 to 13. A value
    // above 3 leaves the fixture's own four buttons in front of it.
    const int clipIndex = bar.buttonLayout().clipIndex;
    EXPECT_GT(clipIndex, 3);
    EXPECT_TRUE(clip->isClipMenu());
    EXPECT_EQ(clip->width(), BookmarkButton::clipIndicatorWidth());
    // The clip button keeps the margin of 8 that the first button has on the left: in a bar 640
    // wide it ends at 632.
    EXPECT_EQ(clip->geometry().right() + 1, bar.width() - 8);
    for (int i = clipIndex + 1; i < bar.buttons().size(); ++i)
        EXPECT_FALSE(bar.buttons()[i]->isVisible()) << i;

    QTest::mousePress(clip, Qt::LeftButton, Qt::NoModifier, QPoint(3, clip->height() / 2));
    QMenu* menu = clip->openMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (const QAction* item : menu->actions())
        titles << item->text();
    EXPECT_EQ(titles, buttonTitles(bar).mid(clipIndex));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    // The window with the open menu over it, as the user sees them.
    QWidget* window = browser->window();
    // The difference of the two global origins is the menu's offset inside the window's picture,
    // wherever the window was placed on the screen.
    grabLayered({ { QPoint(0, 0), window->grab() },
                    { menu->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                        menu->grab() } },
        u"bookmarks-bar-clip-menu"_s);
    menu->close();
    // Balances the press that opened the menu, so no button stays held down when the test ends.
    QTest::mouseRelease(clip, Qt::LeftButton, Qt::NoModifier, QPoint(3, clip->height() / 2));
}
