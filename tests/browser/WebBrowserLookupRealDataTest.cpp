// Page text looked up into the drawer on real data: a slice of Debian's edict (its title line
// and the lines beginning 食べ or 勉強) as the one dictionary, a page from the loopback server.

#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEngineContextMenuRequest>

#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentWindow.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "support/DictionaryFolders.h"
#include "support/EngineTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/QStringPrinters.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Fixture for looking up page text. The dictionary is loaded and indexed once for the whole suite,
// while each test gets its own folder, server and browser window showing jp.html. The page runs
// outside the test's control and answers later, so the helpers turn each request into a wait with
// a time limit: select() and evaluate() run scripts, centreOf() finds where an element lies, and
// doubleClick() and moveMouse() give the browser the mouse events that set off a look-up.
class WebBrowserLookupRealData : public testing::Test {
protected:
    // Without the dictionary data only the reason is kept and the rest is left out; SetUp() then
    // skips each test with that reason.
    static void SetUpTestSuite()
    {
        useTestBrowserProfile();
        const auto edict = realDataFile("edict");
        if (!edict) {
            sSkipReason = "edict is missing: run scripts/setup.sh";
            return;
        }
        sSystem = std::make_unique<TempDir>();
        sData = std::make_unique<TemporaryDataFolder>();
        const fs::path dicts = sData->path() / "Dicts";
        fs::create_directories(dicts / "stardict");
        writeFile(dicts / "edict", edictSlice(*edict, 0, [](const QString& line) {
            return line.startsWith(u"食べ"_s) || line.startsWith(u"勉強"_s);
        }));
        sFolders = std::make_unique<ScopedDictionaryFolders>(dicts, sSystem->path());
        sSettings = std::make_unique<PrivateSettings>();
        DictCenter& center = DictCenter::sharedInstance();
        // The slice must be written and the folders set before this call, since the center finds
        // its dictionaries there. Indexing comes after loading, as it works on the loaded
        // dictionaries.
        center.loadDicts();
        RecordingProgress indexing;
        center.owner().IndexDicts(&indexing);
    }
    // Also runs when the suite was skipped; resetting the empty pointers then does nothing.
    static void TearDownTestSuite()
    {
        DictCenter& center = DictCenter::sharedInstance();
        // Index 0 is deleted again and again because the count shrinks with each deletion. This
        // happens while the folders still exist, and the objects below then go in the reverse
        // order of their making.
        while (center.countDicts() > 0)
            center.deleteDictAtIndex(0);
        sSettings.reset();
        sFolders.reset();
        sData.reset();
        sSystem.reset();
    }

    // Skipping or failing here leaves mBrowser empty, and GoogleTest still calls TearDown(), which
    // therefore asks for it first.
    void SetUp() override
    {
        if (!sSkipReason.empty())
            GTEST_SKIP() << sSkipReason;
        ASSERT_TRUE(mFolder.isValid());
        QFile page(mFolder.filePath(u"jp.html"_s));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        // The ids are the handles of the tests: "w" is a word on its own, "study" a word inside a
        // sentence without spaces, "long" a phrase too long to look up, and "link" a target for
        // the mouse.
        page.write(
            u"<html><head><title>日本語のページ</title></head><body style=\"font-size:24px\">"
            "<p><span id=w>食べる</span></p><p><a id=link href=\"/next.html\">次へ</a></p>"
            "<p>毎日<span id=study>勉強</span>します</p>"
            "<p "
            "id=long>ご飯を食べる前に手を洗いましょう。それから皆でいただきますと言いましょう</p>"
            "</body></html>"_s.toUtf8());
        // Closing writes out what is still buffered, so that the server finds the whole page.
        page.close();
        mServer = std::make_unique<LoopbackHttpServer>(mFolder.path());
        ASSERT_TRUE(mServer->isListening());
        mBrowser = std::make_unique<WebBrowser>();
        mBrowser->makeWindowControllers();
        mBrowser->window()->resize(1100, 640);
        mBrowser->showWindows();
        mBrowser->browserPane().loadRequest(mServer->url(u"/jp.html"_s));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return mBrowser->browserPane().webTitle() == u"日本語のページ"_s; }, 20000));
        ASSERT_TRUE(waitForPage(*mBrowser));
    }
    // A right click in a test may leave a menu open. It is closed before the window it belongs to.
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (mBrowser)
            mBrowser->close();
    }

    // Selects the element's text in the page and waits until the browser sees it.
    bool select(const QString& id)
    {
        // The script only starts here; the selection reaches the browser some time later, hence
        // the waits below.
        mBrowser->browserPane().webEngineView()->page()->runJavaScript(
            u"window.getSelection().selectAllChildren(document.getElementById('%1'))"_s.arg(id));
        // The second wait is the one that counts when something was selected before: going from
        // "w" to "long", the first one passes at once on the old word. pageText() runs a script of
        // its own, so it is asked only when there is a selection to compare.
        return QTest::qWaitFor([&] { return !mBrowser->browserPane().selectedString().isEmpty(); }, 10000)
            && QTest::qWaitFor([&] { return mBrowser->browserPane().selectedString() == pageText(id); }, 10000);
    }
    QString pageText(const QString& id)
    {
        return evaluate(u"document.getElementById('%1').textContent"_s.arg(id)).toString();
    }
    // The script's value in the page; nothing after 10 s without an answer.
    QVariant evaluate(const QString& script)
    {
        QVariant result;
        // A separate flag is needed because a script without a value, such as one that adds a
        // listener, answers with an invalid QVariant, which looks the same as no answer yet.
        bool answered = false;
        QWebEnginePage* page = mBrowser->browserPane().webEngineView()->page();
        page->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        return QTest::qWaitFor([&] { return answered; }, 10000) ? result : QVariant();
    }
    // The centre of the element in the view.
    QPointF centreOf(const QString& id)
    {
        // The rectangle is relative to the visible part of the page, so it serves as a position in
        // the view. An element at x 8, y 24, 72 wide and 28 high gives 8 + 36 = 44 and 24 + 14 =
        // 38.
        const QVariantList centre
            = evaluate(u"(function(r){return [r.x+r.width/2, r.y+r.height/2]})"
                       "(document.getElementById('%1').getBoundingClientRect())"_s.arg(id))
                  .toList();
        // If the script gave no answer the list is empty, and the point is then (0, 0).
        return centre.size() == 2 ? QPointF(centre[0].toDouble(), centre[1].toDouble()) : QPointF();
    }
    // A double click with the left button on the element's centre, given to the window as the
    // window system gives it. Qt makes of it a press, a release, a double-click event and a
    // release for the engine's input widget, which hands the page a press of its own for the
    // double-click event: a second press sent beside it would be a third click, selecting the
    // paragraph.
    void doubleClick(const QString& id)
    {
        // The view hands its input to the focus proxy, so the element's position is relative to
        // that widget. The click goes to the window, so the point is mapped to the window's
        // coordinates.
        QWidget* input = mBrowser->browserPane().webEngineView()->focusProxy();
        const QPoint at = input->mapTo(input->window(), centreOf(id).toPoint());
        QTest::mouseDClick(input->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The mouse moves over the page with no button held.
    void moveMouse(QPointF to = { 600, 500 })
    {
        // The event goes straight to the input widget, so the real pointer plays no part. The
        // default point lies away from the link, which the status line test relies on.
        QWidget* input = mBrowser->browserPane().webEngineView()->focusProxy();
        QMouseEvent move(QEvent::MouseMove, to, input->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(input, &move);
    }

    static inline std::string sSkipReason;
    static inline std::unique_ptr<TempDir> sSystem;
    static inline std::unique_ptr<TemporaryDataFolder> sData;
    static inline std::unique_ptr<ScopedDictionaryFolders> sFolders;
    static inline std::unique_ptr<PrivateSettings> sSettings;
    QTemporaryDir mFolder;
    std::unique_ptr<LoopbackHttpServer> mServer;
    std::unique_ptr<WebBrowser> mBrowser;
};

TEST_F(WebBrowserLookupRealData, ASelectedWordIsLookedUpOnceIntoTheDrawer)
{
    ASSERT_TRUE(select(u"w"_s));
    moveMouse();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().drawer()->isVisible(); }, 5000));
    const QString text = mBrowser->browserPane().drawerText()->toPlainText();
    EXPECT_TRUE(text.contains(u"食べる"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"to eat"_s)) << text.toStdString();
    const QString info = mBrowser->browserPane().infoField()->text();
    // Accepts for example "3 words 0.1 s <1 KB". The first digit must not be 0, so a look-up that
    // found nothing fails here.
    EXPECT_TRUE(
        QRegularExpression(u"^[1-9]\\d* words \\d+\\.\\d s <1 KB$"_s).match(info).hasMatch())
        << info.toStdString();
    // Looked at by hand: the window with its open drawer.
    QTest::qWait(300);
    mBrowser->window()->grab().save(QDir::temp().filePath(u"50-drawer.png"_s));
    if (const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR"); !folder.isEmpty())
        mBrowser->window()->grab().save(QDir(folder).filePath(u"browser-drawer-lookup.png"_s));

    // The same word again is not looked up again.
    mBrowser->browserPane().drawerText()->clear();
    // The drawer's text was emptied first, so a second look-up would show itself by filling it
    // again.
    moveMouse();
    // There is no event to wait for when nothing should happen, so a fixed pause gives an unwanted
    // look-up time to appear.
    QTest::qWait(200);
    EXPECT_TRUE(mBrowser->browserPane().drawerText()->toPlainText().isEmpty());

    // A long phrase is not looked up.
    ASSERT_TRUE(select(u"long"_s));
    moveMouse();
    QTest::qWait(200);
    EXPECT_TRUE(mBrowser->browserPane().drawerText()->toPlainText().isEmpty());
}

TEST_F(WebBrowserLookupRealData, ADoubleClickedWordIsLookedUpWithoutAMouseMove)
{
    // The assignment makes a property of the page's window. It is read further down as
    // window.doubleClicked, which is undefined, and so not true, until the event comes. evaluate()
    // waits for the answer, so the listener is in place before the click.
    evaluate(u"addEventListener('dblclick', () => { doubleClicked = true })"_s);
    doubleClick(u"study"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mBrowser->browserPane().drawer()->isVisible(); }, 10000));
    // The word stands in 毎日勉強します without spaces around it, so the double click has to pick out
    // just these two characters.
    EXPECT_EQ(mBrowser->browserPane().selectedString(), u"勉強"_s);
    // The page saw a double click and no third click, and the word stays selected.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return evaluate(u"window.doubleClicked === true"_s).toBool(); }, 10000));
    EXPECT_EQ(evaluate(u"String(getSelection())"_s).toString(), u"勉強"_s);
    const QString text = mBrowser->browserPane().drawerText()->toPlainText();
    EXPECT_TRUE(text.contains(u"勉強"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"study"_s)) << text.toStdString();

    // Asked for again, the same word is looked up again, unlike a hovered one.
    mBrowser->browserPane().drawer()->hide();
    // The drawer is hidden and emptied, or the checks below would pass on what the first look-up
    // left there.
    mBrowser->browserPane().drawerText()->clear();
    doubleClick(u"study"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mBrowser->browserPane().drawer()->isVisible(); }, 10000));
    EXPECT_TRUE(mBrowser->browserPane().drawerText()->toPlainText().contains(u"study"_s));
}

TEST_F(WebBrowserLookupRealData, ASelectionInsideAFrameIsFound)
{
    // The frame's text comes from srcdoc, which shares the origin of the page around it, so the
    // script below may reach into its document.
    mServer->addResponse(u"/framed.html"_s,
        { 200, {},
            u"<html><head><title>Framed</title></head><body><p>外</p>"
            "<iframe id=f srcdoc=\"<p id=w>食べる</p>\"></iframe></body></html>"_s.toUtf8() });
    mBrowser->browserPane().loadRequest(mServer->url(u"/framed.html"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().webTitle() == u"Framed"_s; }, 20000));
    ASSERT_TRUE(waitForPage(*mBrowser));
    mBrowser->browserPane().webEngineView()->setFocus();
    // select() cannot be used here: it looks for the id in the outer document, and "w" exists only
    // in the frame. The frame gets the focus before its text is selected.
    mBrowser->browserPane().webEngineView()->page()->runJavaScript(
        u"var f = document.getElementById('f'); f.contentWindow.focus();"
        "f.contentWindow.getSelection().selectAllChildren("
        "f.contentDocument.getElementById('w'))"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().selectedString() == u"食べる"_s; }, 10000))
        << mBrowser->browserPane().selectedString().toStdString();
    moveMouse();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().drawer()->isVisible(); }, 5000));
    EXPECT_TRUE(mBrowser->browserPane().drawerText()->toPlainText().contains(u"to eat"_s));
}

TEST_F(WebBrowserLookupRealData, WithTheSettingOffOnlyLinksShowInTheStatusLine)
{
    // Lives to the end of the test, so the mouse move, the double click and the link are all tried
    // with the setting off.
    const ScopedGlobal off(gSearchWebSelection, false);
    ASSERT_TRUE(select(u"w"_s));
    moveMouse();
    doubleClick(u"study"_s);
    // Waiting for the selection proves that the double click reached the page; without that, a
    // closed drawer would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mBrowser->browserPane().selectedString() == u"勉強"_s; }, 10000));
    QTest::qWait(200);
    EXPECT_FALSE(mBrowser->browserPane().drawer()->isVisible());
    EXPECT_TRUE(mBrowser->browserPane().drawerText()->toPlainText().isEmpty());

    const QString link = mServer->url(u"/next.html"_s).toString();
    // The page's link is relative, but the status line shows the full address it leads to.
    moveMouse(centreOf(u"link"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().statusField()->text() == link; }, 10000))
        << mBrowser->browserPane().statusField()->text().toStdString();
    moveMouse();
    // Once the mouse has left the link the field holds a single blank, not an empty string.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().statusField()->text() == u" "_s; }, 10000));
    EXPECT_FALSE(mBrowser->browserPane().drawer()->isVisible());
}

TEST_F(WebBrowserLookupRealData, TheContextMenuPutsOurItemsFirstThenOneSeparator)
{
    ASSERT_TRUE(select(u"w"_s));
    QWidget* input = mBrowser->browserPane().webEngineView()->focusProxy();
    QTest::mouseClick(input, Qt::RightButton, Qt::NoModifier, centreOf(u"w"_s).toPoint());
    // The menu is built from the view's last request, so the request must have arrived before
    // pageContextMenu() is called.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mBrowser->browserPane().webEngineView()->lastContextMenuRequest() != nullptr; }, 10000));
    const std::unique_ptr<QMenu> menu = mBrowser->browserPane().pageContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    // Separators are written as "-", so that the order of items and separators can be compared as
    // one list of strings.
    for (const QAction* item : menu->actions())
        titles.append(item->isSeparator() ? u"-"_s : item->text());
    const QStringList own = { u"View Source"_s, u"Make Text Larger"_s, u"Make Text Smaller"_s,
        u"Search '食べる' in Yomira"_s };
    // With four items of our own, index 4 must be the separator and index 5 an item of the engine.
    // At least six entries are therefore needed, and the assertion keeps at() within the list.
    ASSERT_GT(titles.size(), own.size() + 1) << titles.join(u"|"_s).toStdString();
    EXPECT_EQ(titles.mid(0, own.size()), own) << titles.join(u"|"_s).toStdString();
    EXPECT_EQ(titles.at(own.size()), u"-"_s);
    EXPECT_NE(titles.at(own.size() + 1), u"-"_s);

    // The look-up item fills the drawer.
    menu->actions().at(own.size() - 1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mBrowser->browserPane().drawer()->isVisible(); }, 10000));
    EXPECT_TRUE(mBrowser->browserPane().drawerText()->toPlainText().contains(u"to eat"_s));
}

} // namespace
