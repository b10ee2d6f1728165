/*
 * Checks how a bookmark button computes its size and how it tells a click from a press that opens
 * a menu. The fixture shows one button and sends it synthetic mouse events: a plain bookmark
 * answers with bookmarkClicked, a filled folder with a popup reached through openMenu(). Items
 * picked in that popup go to the opener callback, which records their texts. The size arithmetic
 * is static and tested without a widget, while the press tests depend on real time, since holding
 * the button beyond ClickHoldTracker's limit no longer counts as a click.
 */
#include "browser/bookmarks/BookmarkButton.h"

#include <gtest/gtest.h>

#include <optional>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "browser/bookmarks/BookmarkTestSupport.h"
#include "gui/core/ClickHoldTracker.h"
#include "gui/core/GuiTestSupport.h"
#include "support/QStringPrinters.h"
#include "util/process/Defaults.h"

namespace {

// A shown button of the bookmark, under private preferences and a storage of its own.
class BookmarkButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With favicons off a width is made of title and arrow alone, which the sums in the tests
        // count on.
        defaultsSetObjectForKey(false, QStringLiteral("web:faviconBookmarkBar"));
    }
    void TearDown() override
    {
        if (button.openMenu())
            button.openMenu()->close();
    }

    // May be called again within a test to give the same button another bookmark. The bookmark is
    // set before the resize because cellSize() depends on it.
    bool show(const BookmarkPtr& bookmark)
    {
        button.setBookmark(bookmark);
        button.setMenuOpener([this](QAction* item) { chosen << item->text(); });
        button.resize(button.cellSize());
        button.show();
        return QTest::qWaitForWindowExposed(&button);
    }

    static BookmarkPtr leaf(const QString& title)
    {
        return Bookmark::bookmarkWithTitle(title, QStringLiteral("http://127.0.0.1/") + title,
            Bookmark::kOwnBrowser);
    }

    static BookmarkPtr folderOf(const QString& title, const QStringList& leaves)
    {
        BookmarkPtr folder = Bookmark::folderWithTitle(title, Bookmark::kOwnBrowser);
        for (const QString& name : leaves)
            folder->addChild(leaf(name));
        return folder;
    }

    PrivateSettings settings;
    yomira::test::TestBookmarkStorage storage;
    BookmarkButton button;
    QStringList chosen;
};

QStringList titles(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts << item->text();
    return texts;
}

} // namespace

// Title and icon get 4 added each way, the result is rounded up and the width kept within 12 and
// 144: 50.2 by 14.5 gives 54.2 by 18.5, so 55 by 19. An arrow adds 3 and its own width, 50 + 4 + 3
// + 7 = 64; a favicon beside a title adds 16 and 3, 16 + 3 + 50 + 4 = 73. A clip button ignores
// its title and is as wide as the indicator.
TEST(BookmarkButtonSize, GrowsWithItsPartsWithin12And144)
{
    const QSize favicon(16, 16);
    const struct {
        const char* what;
        QSize icon;
        QSizeF title;
        int arrow;
        int clip;
        QSize size;
    } cases[] = {
        { "title", {}, { 50, 14 }, 0, 0, { 54, 18 } },
        { "title needing 300", {}, { 300, 14 }, 0, 0, { 144, 18 } },
        { "tiny title", {}, { 2, 14 }, 0, 0, { 12, 18 } },
        { "folder", {}, { 50, 14 }, 7, 0, { 64, 18 } },
        { "favicon and title", favicon, { 50, 18.2 }, 0, 0, { 73, 23 } },
        { "favicon alone", favicon, {}, 0, 0, { 20, 20 } },
        { "fractions round up", {}, { 50.2, 14.5 }, 0, 0, { 55, 19 } },
        { "clip button", {}, { 300, 14 }, 0, 14, { 14, 18 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookmarkButton::cellSizeFor(c.icon, c.title, c.arrow, c.clip), c.size) << c.what;
}

TEST_F(BookmarkButtonTest, ALongTitleMakesTheWidestButtonAndIsShortened)
{
    QString title = QStringLiteral("辞書");
    // Grown by measuring, so that the title is too wide in whatever font the machine has.
    while (QFontMetrics(button.font()).horizontalAdvance(title) < 300)
        title += QStringLiteral(" 辞書");
    ASSERT_TRUE(show(leaf(title)));
    EXPECT_EQ(button.cellSize().width(), BookmarkButton::kMaximumWidth);
    // The 4 is the padding that cellSize() adds around the title; U+2026 is the ellipsis.
    const QString shown = button.truncatedTitleForWidth(button.width() - 4);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), title.size());

    // Without favicons on the bar a button is its title and 4 wide; a folder adds its arrow.
    ASSERT_TRUE(show(leaf(QStringLiteral("Jisho"))));
    const int titleWidth
        = std::ceil(QFontMetricsF(button.font()).horizontalAdvance(QStringLiteral("Jisho")));
    EXPECT_EQ(button.cellSize().width(), titleWidth + 4);
    ASSERT_TRUE(show(folderOf(QStringLiteral("Jisho"), {})));
    EXPECT_EQ(button.cellSize().width(), titleWidth + 4 + 3 + BookmarkButton::arrowWidth());
    // The button still holds the folder, but as a clip button it drops title and arrow from its
    // width.
    button.setClipMenu(true);
    EXPECT_EQ(button.cellSize().width(), BookmarkButton::clipIndicatorWidth());
}

TEST_F(BookmarkButtonTest, ALeafOpensOnAQuickReleaseOnly)
{
    // A click needs a release within the hold time and less than 3 pixels of movement. The 150 ms
    // on top of the hold time take the release clearly past the limit.
    const struct {
        const char* what;
        int releaseAfter;
        std::optional<QPoint> moveBy;
        int opened;
    } cases[] = {
        { "released within 0.3 s", 60, std::nullopt, 1 },
        { "moved 2 and released", 60, QPoint(2, 0), 1 },
        { "held 0.3 s", ClickHoldTracker::kHoldMilliseconds + 150, std::nullopt, 0 },
        { "moved 3 within 0.3 s", 60, QPoint(3, 0), 0 },
    };
    ASSERT_TRUE(show(leaf(QStringLiteral("Jisho"))));
    const QPoint press(10, button.height() / 2);
    for (const auto& c : cases) {
        // A new spy per round starts the count at zero, while the button stays the same, so a
        // state left over from one press would show in the next.
        QSignalSpy clicked(&button, &BookmarkButton::bookmarkClicked);
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, press);
        EXPECT_TRUE(button.isDown()) << c.what;
        if (c.moveBy)
            QTest::mouseMove(&button, press + *c.moveBy);
        QTest::qWait(c.releaseAfter);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, press + c.moveBy.value_or(QPoint()));
        EXPECT_EQ(clicked.count(), c.opened) << c.what;
        if (c.opened) {
            EXPECT_EQ(clicked.first().first().value<BookmarkPtr>(), button.bookmark()) << c.what;
        }
        EXPECT_FALSE(button.isDown()) << c.what;
        EXPECT_EQ(button.openMenu(), nullptr) << c.what;
    }
}

TEST_F(BookmarkButtonTest, AFolderPopsUpItsMenuAtOnceOnTheArrowElseOnRelease)
{
    BookmarkPtr folder = folderOf(QStringLiteral("Dictionaries"),
        { QStringLiteral("Jisho"), QStringLiteral("Weblio") });
    folder->addChild(folderOf(QStringLiteral("Kanji"), { QStringLiteral("KanjiVG") }));
    ASSERT_TRUE(show(folder));
    QSignalSpy clicked(&button, &BookmarkButton::bookmarkClicked);

    // On the arrow: at once, while the button is still down.
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier,
        QPoint(button.width() - 5, button.height() / 2));
    ASSERT_NE(button.openMenu(), nullptr);
    EXPECT_TRUE(button.isDown());
    EXPECT_EQ(titles(button.openMenu()),
        (QStringList { QStringLiteral("Jisho"), QStringLiteral("Weblio"), QStringLiteral("Kanji") }));
    // Read without being shown first, so the nested menu has to be filled along with its parent.
    QMenu* nested = button.openMenu()->actions().back()->menu();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(titles(nested), QStringList { QStringLiteral("KanjiVG") });
    // trigger() runs the item without closing the popup, hence the explicit close() after it. That
    // close alone must raise the button, as no release was sent.
    button.openMenu()->actions().first()->trigger();
    EXPECT_EQ(chosen, QStringList { QStringLiteral("Jisho") });
    button.openMenu()->close();
    EXPECT_FALSE(button.isDown());

    // Elsewhere: on the release.
    const QPoint onTitle(6, button.height() / 2);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, onTitle);
    EXPECT_EQ(button.openMenu(), nullptr);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, onTitle, 50);
    ASSERT_NE(button.openMenu(), nullptr);
    EXPECT_TRUE(button.isDown()) << "shaded while its menu is open";
    button.openMenu()->close();

    // Or once held.
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, onTitle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.openMenu() != nullptr; }, 2000));
    // Counts over the three presses above: a folder that opens a menu reports no click.
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(BookmarkButtonTest, EmptyAndAutoTabFoldersClickLikeLeaves)
{
    for (const bool autoTab : { false, true }) {
        BookmarkPtr folder = folderOf(QStringLiteral("Folder"), autoTab ? QStringList { QStringLiteral("Jisho") } : QStringList {});
        folder->setAutoTab(autoTab);
        ASSERT_TRUE(show(folder));
        QSignalSpy clicked(&button, &BookmarkButton::bookmarkClicked);
        // On this spot a filled ordinary folder would open at once; an empty one, or one set to
        // auto tab, has to click instead.
        const QPoint onArrow(button.width() - 3, button.height() / 2);
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, onArrow);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, onArrow, 50);
        EXPECT_EQ(button.openMenu(), nullptr) << autoTab;
        EXPECT_EQ(clicked.count(), 1) << autoTab;
    }
}

TEST_F(BookmarkButtonTest, TheClipButtonListsWhatItStandsForAtOnce)
{
    ASSERT_TRUE(show(leaf(QStringLiteral("Third"))));
    button.setClipMenu(true);
    button.setClipedBookmarks({ button.bookmark(), leaf(QStringLiteral("Fourth")),
        folderOf(QStringLiteral("Fifth"), { QStringLiteral("Inside") }) });
    // show() sized the button for its title, so it is resized to the width of the clip indicator.
    button.resize(button.cellSize());
    QSignalSpy clicked(&button, &BookmarkButton::bookmarkClicked);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_NE(button.openMenu(), nullptr);
    EXPECT_EQ(titles(button.openMenu()),
        (QStringList { QStringLiteral("Third"), QStringLiteral("Fourth"), QStringLiteral("Fifth") }));
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3), 50);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(BookmarkButtonTest, RollOverShadingFollowsThePointerWhileTracked)
{
    ASSERT_TRUE(show(leaf(QStringLiteral("Jisho"))));
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), button.mapToGlobal(QPointF(3, 3)));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.mouseOver());
    // Turning tracking off has to clear the shading at once, not just ignore later enter events;
    // disabling the button does the same.
    button.setTracksMouseInside(false);
    EXPECT_FALSE(button.mouseOver());
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.mouseOver());
    button.setTracksMouseInside(true);
    QCoreApplication::sendEvent(&button, &enter);
    button.setEnabled(false);
    EXPECT_FALSE(button.mouseOver());
}
