/*
 * Exercises the web view through a real browser window: stepping between sibling HTML files with
 * the keypad, opening a dropped bookmark and searching with the find panel. Tests write their
 * pages into a temporary folder, open a window on one of them and reach the view through that
 * window's browser pane. Keys, drag events and find commands go in synchronously, but pages and
 * search results arrive later through the event loop, so the checks wait for an address or a
 * signal. The sibling lookup is a static function and needs no window.
 */
#include "browser/WebViewEx.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWebEngineFindTextResult>

#include "BrowserTestSupport.h"
#include "browser/URLComboBox.h"
#include "documents/DocumentController.h"
#include "documents/DocumentWindow.h"
#include "documents/DocumentsTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"

namespace {

// openBrowser() has to run before view(), waitForUrl() or waitForFind(), which use mBrowser
// without a null check.
class WebViewExTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }

    void SetUp() override { ASSERT_TRUE(mFolder.isValid()); }
    void TearDown() override
    {
        // The reader is static and outlives the test. The drop test sets one that captures its
        // locals by reference, so keeping it would leave dangling references for a later drop.
        WebViewEx::setBookmarkReader({});
        if (mBrowser)
            mBrowser->close();
    }

    QString write(const QString& name, const QByteArray& html = "<html><body>page</body></html>")
    {
        const QString path = mFolder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        return path;
    }

    // A browser window of the document controller (the view finds its browser through it)
    // showing the address.
    WebBrowser& openBrowser(const QUrl& url)
    {
        // The unique_ptr hands the browser to the controller; the fixture keeps a QPointer, which
        // turns null by itself once the document is deleted.
        mBrowser = static_cast<WebBrowser*>(
            DocumentController::shared().addDocument(std::make_unique<WebBrowser>()));
        mBrowser->makeWindowControllers();
        mBrowser->showWindows();
        mBrowser->window()->activateWindow();
        mBrowser->browserPane().loadURL(url);
        // ASSERT_TRUE works only in functions returning void, so a failed load is recorded here
        // and the test goes on.
        EXPECT_TRUE(waitForPage(*mBrowser));
        return *mBrowser;
    }

    WebViewEx& view() const { return *qobject_cast<WebViewEx*>(mBrowser->browserPane().webEngineView()); }

    // Tells that the address has changed, not that the page has finished loading; add
    // waitForPage() where that matters.
    bool waitForUrl(const QUrl& url) const
    {
        return QTest::qWaitFor([&] { return mBrowser->browserPane().webEngineView()->url() == url; }, 20000);
    }

    // The number of matches of a search the find bar started; nothing when none ends in time.
    std::optional<int> waitForFind(int timeout = 10000) const
    {
        // Call this straight after the find command: a result delivered before the connection is
        // made would be missed.
        std::optional<int> matches;
        const QMetaObject::Connection connection = QObject::connect(view().page(),
            &QWebEnginePage::findTextFinished,
            [&](const QWebEngineFindTextResult& result) { matches = result.numberOfMatches(); });
        (void)QTest::qWaitFor([&] { return matches.has_value(); }, timeout);
        // The lambda writes to a local, so after a timeout a late result must no longer reach it.
        QObject::disconnect(connection);
        return matches;
    }

    QTemporaryDir mFolder;
    PrivateSettings mSettings;
    QPointer<WebBrowser> mBrowser;
};

TEST_F(WebViewExTest, SiblingPagesFollowTheFolderInFileBrowserOrderAndWrap)
{
    const QString a = write(QStringLiteral("a.htm"));
    write(QStringLiteral("b.txt"));
    const QString c = write(QStringLiteral("c.html"));
    const QString single = write(QStringLiteral("alone/only.html"));
    const QString page2 = write(QStringLiteral("numbers/page2.HTML"));
    const QString page10 = write(QStringLiteral("numbers/page10.htm"));
    write(QStringLiteral("numbers/notes.txt"));
    struct Case {
        QString path;
        int direction;
        std::optional<QString> sibling;
    };
    // From a.htm forward comes c.html, as b.txt is no page, and from c.html forward wraps to
    // a.htm. A page alone in its folder is its own sibling, while a missing file or a folder
    // without pages gives nullopt.
    const Case cases[] = {
        { a, 1, c },
        { c, 1, a },
        { a, -1, c },
        { c, -1, a },
        { single, 1, single },
        { single, -1, single },
        // Numbers count as numbers; any case of "htm" will do.
        { page2, 1, page10 },
        { page10, 1, page2 },
        { mFolder.filePath(QStringLiteral("missing.html")), 1, std::nullopt },
        { write(QStringLiteral("plain/only.txt")), 1, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebViewEx::siblingPage(c.path, c.direction), c.sibling)
            << c.path.toStdString() << " " << c.direction;
}

TEST_F(WebViewExTest, KeypadPlusAndMinusPageThroughLocalFilesOnly)
{
    const QString a = write(QStringLiteral("a.htm"), "<html><body>A</body></html>");
    write(QStringLiteral("b.txt"));
    const QString c = write(QStringLiteral("c.html"), "<html><body>C</body></html>");
    openBrowser(QUrl::fromLocalFile(a));
    // The web engine takes keyboard input in an inner widget, the view's focus proxy, so keys are
    // sent there and not to the view.
    QWidget* input = view().focusProxy();
    ASSERT_NE(input, nullptr);

    QTest::keyClick(input, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(waitForUrl(QUrl::fromLocalFile(c)));
    QTest::keyClick(input, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(waitForUrl(QUrl::fromLocalFile(a)));
    QTest::keyClick(input, Qt::Key_Minus, Qt::KeypadModifier);
    ASSERT_TRUE(waitForUrl(QUrl::fromLocalFile(c)));
    // The plus key of the main keyboard is the page's.
    QTest::keyClick(input, Qt::Key_Plus);
    // A navigation that must not happen gives no signal to wait for; the pause lets a wrong one
    // show up.
    QTest::qWait(300);
    EXPECT_EQ(view().url(), QUrl::fromLocalFile(c));

    // The server offers the same folder, so a.htm has its sibling there too, and only the http
    // address can keep the key from paging.
    LoopbackHttpServer server(mFolder.path());
    ASSERT_TRUE(server.isListening());
    const QUrl web = server.url(QStringLiteral("/a.htm"));
    mBrowser->browserPane().loadURL(web);
    ASSERT_TRUE(waitForUrl(web));
    ASSERT_TRUE(waitForPage(*mBrowser));
    const auto pagesAsked = [&] { return server.requestedPaths().filter(QStringLiteral(".htm")); };
    const QStringList asked = pagesAsked();
    QTest::keyClick(view().focusProxy(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::qWait(300);
    EXPECT_EQ(view().url(), web);
    EXPECT_EQ(pagesAsked(), asked);
}

TEST_F(WebViewExTest, ADroppedBookmarkOpensItsFirstEntry)
{
    const QString start = write(QStringLiteral("start.html"), "<html><body>start</body></html>");
    const QString first = write(QStringLiteral("first.html"), "<html><body>1</body></html>");
    const QString second = write(QStringLiteral("second.html"), "<html><body>2</body></html>");
    openBrowser(QUrl::fromLocalFile(start));
    QMimeData folder;
    folder.setData(kBookmarkMimeType, "folder");
    QMimeData empty;
    empty.setData(kBookmarkMimeType, "empty");

    // The reader opens a folder into its children.
    WebViewEx::setBookmarkReader([&](const QMimeData& data) {
        BookmarkList bookmarks;
        // The payload is just a marker for this reader; other data, such as "empty", gives an
        // empty list.
        if (data.data(kBookmarkMimeType) == "folder") {
            for (const QString& path : { first, second })
                bookmarks.push_back(Bookmark::bookmarkWithTitle(
                    QFileInfo(path).fileName(), QUrl::fromLocalFile(path).toString(), 1));
        }
        return bookmarks;
    });
    // Entering is accepted although the reader finds no bookmark in the data; the refusal comes
    // with the drop.
    QDragEnterEvent enterEmpty(QPoint(10, 10), Qt::CopyAction, &empty, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view(), &enterEmpty);
    EXPECT_TRUE(enterEmpty.isAccepted());
    QDropEvent dropEmpty(QPointF(10, 10), Qt::CopyAction, &empty, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view(), &dropEmpty);
    EXPECT_FALSE(dropEmpty.isAccepted());

    // The source offers a move as well; the view has to settle on copying, since a move asks the
    // source to remove its original.
    QDragEnterEvent enter(
        QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &folder, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &folder, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(waitForUrl(QUrl::fromLocalFile(first)));
}

TEST_F(WebViewExTest, TheFindBarSearchesThePageAndKeepsTheFocus)
{
    const QString page = write(QStringLiteral("find.html"),
        "<html><head><title>Find</title></head><body><p>日本語の辞書と辞書の索引</p>"
        "<p id=s>索引</p></body></html>");
    openBrowser(QUrl::fromLocalFile(page));
    FindPanelController* panel = view().findPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());

    view().performFindPanelAction(WebViewEx::kShowFindPanelTag);
    ASSERT_TRUE(panel->isVisible());
    QWidget* window = mBrowser->window();
    EXPECT_EQ(window->focusWidget(), panel->findTextField());

    struct Case {
        const char* text;
        int tag;
        int matches;
    };
    // 辞書 stands twice in the first paragraph and 索引 once in each, so both count 2 in either
    // direction; the other two texts are not on the page.
    const Case cases[] = {
        { "辞書", WebViewEx::kFindNextTag, 2 },
        { "辞書", WebViewEx::kFindPreviousTag, 2 },
        { "INDEX", WebViewEx::kFindNextTag, 0 },
        { "索引", WebViewEx::kFindPreviousTag, 2 },
        { "見出し", WebViewEx::kFindNextTag, 0 },
    };
    for (const Case& c : cases) {
        panel->setStringValue(QString::fromUtf8(c.text));
        view().performFindPanelAction(c.tag);
        EXPECT_EQ(waitForFind(), c.matches) << c.text;
        EXPECT_EQ(panel->notFoundTextField()->isVisible(), c.matches == 0) << c.text;
        EXPECT_EQ(window->focusWidget(), panel->findTextField()) << c.text;
    }
    keepGrab(window->grab().toImage(), QStringLiteral("50-find.png"));

    // An empty text searches nothing; the selection becomes the text to find.
    panel->setStringValue(QString());
    view().performFindPanelAction(WebViewEx::kFindNextTag);
    EXPECT_EQ(waitForFind(1000), std::nullopt);
    bool selected = false;
    view().page()->runJavaScript(
        QStringLiteral("getSelection().selectAllChildren(document.getElementById('s'));"),
        [&](const QVariant&) { selected = true; });
    // The script's callback and the view's selection state arrive separately, so both are awaited
    // before the command reads the selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected && view().hasSelection(); }, 10000));
    view().performFindPanelAction(WebViewEx::kSelectionForFindTag);
    EXPECT_EQ(panel->stringValue(), "索引");
    // Commands without a bar do nothing.
    view().setFindPanel(nullptr);
    view().performFindPanelAction(WebViewEx::kShowFindPanelTag);
}

} // namespace
