/*
 * Exercises a browser document and its pane with pages written to a temporary folder: reading,
 * saving, viewing the source, placing windows, the bookmarks bar, the encoding menu and the search
 * menu. Most tests create the document, make its window controllers and then show it, in that
 * order, because a read made earlier is held back until the window is there. Loading and saving
 * finish asynchronously, so helpers wait with a time limit. Window placement and the profile's
 * settings outlive a single browser and are put back after use.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "BrowserTestSupport.h"
#include "browser/BrowserPlacement.h"
#include "browser/SearchField.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "japanese/gui/EncodingMenus.h"
#include "support/QStringPrinters.h"

using namespace DocumentTypes;

namespace {

// Placement depends on the windows opened before, so it is reset on both sides of a test: a
// leftover position can neither shift this test's windows nor those of the next.
class WebBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useTestBrowserProfile(); }

    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid());
        BrowserPlacement::reset();
    }
    void TearDown() override { BrowserPlacement::reset(); }

    // An existing file of that name is truncated and replaced. The file is closed on return, so
    // the path can be loaded at once.
    QString writePage(const QString& name, const QByteArray& html) const
    {
        const QString path = mFolder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        return path;
    }

    // A browser shown with the page loaded.
    std::unique_ptr<WebBrowser> openPage(const QString& path, const QString& type = kHtml)
    {
        // The read comes before the window exists and is only stored; showing the window starts
        // the load, and the wait covers the rest.
        auto browser = std::make_unique<WebBrowser>(type);
        QString error;
        EXPECT_TRUE(browser->readFromFile(path, type, &error)) << error.toStdString();
        browser->makeWindowControllers();
        browser->showWindows();
        EXPECT_TRUE(waitForPage(*browser));
        return browser;
    }

    // Saves the page and answers whether the save said it wrote the file.
    static bool save(WebBrowser& browser, const QString& path, const QString& type)
    {
        // Stays empty until the callback runs, which tells an unanswered save from one that
        // reported failure.
        std::optional<bool> result;
        browser.saveToFile(path, type, Document::SaveOperation::SaveTo,
            [&](Document&, bool saved) { result = saved; });
        // The value is read only after the wait succeeded. The result is false both when the save
        // reports failure and when no answer comes within 20 seconds.
        return QTest::qWaitFor([&] { return result.has_value(); }, 20000) && *result;
    }

    PrivateSettings mSettings;
    QTemporaryDir mFolder;
};

// Follows one read through both stages: the address is kept in pendingRead while there is no
// window, then taken out and loaded when the window is shown.
TEST_F(WebBrowserTest, AReadBeforeTheWindowExistsWaitsAndLoadsOnceShown)
{
    const QString path = writePage(QStringLiteral("page.html"),
        "<html><head><title>Saved page</title></head><body>日本語の辞書</body></html>");
    WebBrowser browser;
    QString error;
    ASSERT_TRUE(browser.readFromFile(path, kHtml, &error));
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(browser.browserPane().pendingRead().has_value());
    EXPECT_EQ(browser.browserPane().pendingRead()->first, QUrl::fromLocalFile(path));

    browser.makeWindowControllers();
    browser.showWindows();
    EXPECT_FALSE(browser.browserPane().pendingRead().has_value());
    ASSERT_TRUE(waitForPage(browser));
    EXPECT_EQ(browser.browserPane().webEngineView()->url(), QUrl::fromLocalFile(path));
    EXPECT_EQ(pagePlainText(browser), QStringLiteral("日本語の辞書"));
    // The window title may follow the finished load with a delay, so it is polled and not compared
    // directly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.window()->title() == "Saved page"; }));
    browser.close();
}

TEST_F(WebBrowserTest, TheSourceOpensInATextWindowAndItsForumTagsConvert)
{
    const QString path = writePage(QStringLiteral("forum.html"),
        "<html><body>[url=http://example.org/]Example[/url] [b]new[/b]</body></html>");
    const std::unique_ptr<WebBrowser> browser = openPage(path);
    ASSERT_TRUE(browser->browserPane().canViewSource());

    // The outer optional tells whether the callback has run, the inner one whether it delivered
    // any HTML. With a single optional, a callback without HTML would look like one still awaited.
    std::optional<std::optional<QString>> parsed;
    browser->browserPane().parsedDataSource([&](std::optional<QString> html) { parsed = std::move(html); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return parsed.has_value(); }, 10000));
    ASSERT_TRUE(parsed->has_value());
    // The comparison is exact and case-sensitive, so the space before Example, the added line
    // break and the capital in the closing tag all belong to the expected output.
    EXPECT_TRUE((*parsed)->contains(
        QStringLiteral("<a href=\"http://example.org/\"> Example</a><br> <b>new</B>")))
        << (*parsed)->toStdString();

    DocumentController& controller = DocumentController::shared();
    // The source window is recognised by the growing number of documents, and the newest one is
    // taken from the end of the list.
    const qsizetype before = controller.documents().size();
    browser->browserPane().showSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.documents().size() > before; }, 10000));
    auto* source = dynamic_cast<TextDocument*>(controller.documents().constLast());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->typeName(), kUtf8);
    EXPECT_EQ(source->displayName(),
        QStringLiteral("Source for ") + QUrl::fromLocalFile(path).toString());
    // The source window shows the text as it was read, with its forum tags unconverted, unlike the
    // parsed result above.
    EXPECT_TRUE(source->textView()->toPlainText().contains(QStringLiteral("[b]new[/b]")));
    source->close();
    browser->close();
}

// Covers four refusals: an empty address, an empty type, a plain text type, and a .webloc file
// even when the type claims HTML. The first two are tried before the window controllers exist, the
// last two after.
TEST_F(WebBrowserTest, ReadsOnlyPagesAndArchives)
{
    WebBrowser browser;
    EXPECT_FALSE(browser.browserPane().readFromURL(QUrl(), kHtml));
    EXPECT_FALSE(
        browser.browserPane().readFromURL(QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")), QString()));
    browser.makeWindowControllers();
    EXPECT_FALSE(browser.browserPane().readFromURL(QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), kUtf8));
    EXPECT_FALSE(browser.browserPane().readFromURL(QUrl::fromLocalFile(QStringLiteral("/tmp/a.webloc")), kHtml));
    browser.close();
}

TEST_F(WebBrowserTest, SavesAWebArchiveThatLoadsBackAndAnHtmlFile)
{
    const QString path = writePage(QStringLiteral("source.html"),
        "<html><head><title>Archive</title></head><body><p>漢字と仮名</p></body></html>");
    const std::unique_ptr<WebBrowser> browser = openPage(path);

    const QString archive = mFolder.filePath(QStringLiteral("saved.mhtml"));
    // Puts a file in the way, so the save has to replace it. The folder then holds source.html and
    // the archive both before and after, and the count of two below, which includes hidden files,
    // would reveal a leftover temporary file.
    writePage(QStringLiteral("saved.mhtml"), "old contents");
    ASSERT_TRUE(save(*browser, archive, kWebArchive));
    QFile written(archive);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // This content type marks an MHTML archive, so it shows that the old contents are gone and the
    // format is right.
    EXPECT_TRUE(written.readAll().contains("multipart/related"));
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const std::unique_ptr<WebBrowser> reloaded = openPage(archive, kWebArchive);
    EXPECT_EQ(pagePlainText(*reloaded), QStringLiteral("漢字と仮名"));
    // An archive under another name loads as well.
    const QString renamed = mFolder.filePath(QStringLiteral("saved.webarchive"));
    ASSERT_TRUE(QFile::copy(archive, renamed));
    const std::unique_ptr<WebBrowser> renamedPage = openPage(renamed, kWebArchive);
    EXPECT_EQ(pagePlainText(*renamedPage), QStringLiteral("漢字と仮名"));
    renamedPage->close();

    const QString html = mFolder.filePath(QStringLiteral("saved.html"));
    // Saved from the first browser, which still shows the original page, and not from the reloaded
    // archive.
    ASSERT_TRUE(save(*browser, html, kHtml));
    QFile htmlFile(html);
    ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(htmlFile.readAll()).contains(QStringLiteral("漢字と仮名")));
    browser->close();
    reloaded->close();
}

// The window exists but no page was loaded. The save must report failure without having truncated
// the file already there.
TEST_F(WebBrowserTest, ASaveWithoutAPageFailsAndLeavesTheFile)
{
    WebBrowser browser;
    browser.makeWindowControllers();
    const QString path = writePage(QStringLiteral("kept.html"), "kept");
    EXPECT_FALSE(save(browser, path, kHtml));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
    browser.close();
}

TEST_F(WebBrowserTest, PlainWindowsArePlacedByTheRuleAndTheMainWindowIsNot)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    WebBrowser first;
    first.makeWindowControllers();
    const QRect firstFrame = first.window()->geometry();
    // The first window after a reset sits 32 pixels right of and 60 below the screen's corner: on
    // a screen starting at (0, 0), that is (32, 60).
    EXPECT_EQ(firstFrame.topLeft(), screen.topLeft() + QPoint(32, 60));
    // Asked before the second window is made, since the answer depends on the windows placed so
    // far. Asking must not use up the position, or the second window would land elsewhere.
    const QRect expected = BrowserPlacement::nextFrame();
    EXPECT_EQ(expected.size(), firstFrame.size());
    WebBrowser second;
    second.makeWindowControllers();
    EXPECT_EQ(second.window()->geometry(), expected);
    first.close();
    second.close();
}

TEST_F(WebBrowserTest, TheBookmarksBarStartsHiddenAndTheToggleIsStored)
{
    WebBrowser browser;
    browser.makeWindowControllers();
    EXPECT_FALSE(browser.browserPane().isBookmarksBarVisible());
    QAction item;
    // Despite its name this switches the bar either way. It also rewrites the item's text to name
    // what the next use will do, so a visible bar goes with "Hide Bookmarks Bar".
    browser.browserPane().hideBookmarksBar(&item);
    EXPECT_TRUE(browser.browserPane().isBookmarksBarVisible());
    EXPECT_TRUE(defaultsBoolForKey(QStringLiteral("bookmarksBarVisible")));
    EXPECT_EQ(item.text(), QStringLiteral("Hide Bookmarks Bar"));
    browser.browserPane().hideBookmarksBar(&item);
    EXPECT_FALSE(browser.browserPane().isBookmarksBarVisible());
    EXPECT_EQ(item.text(), QStringLiteral("Show Bookmarks Bar"));
    browser.close();
}

TEST_F(WebBrowserTest, TheDefaultEncodingLeavesTheMarksAndTheNextValidationMovesThem)
{
    QWebEngineSettings* preferences = browserProfile().settings();
    // These settings belong to the profile and not to this browser, so the old value is kept and
    // restored at the end.
    const QString previous = preferences->defaultTextEncoding();
    preferences->setDefaultTextEncoding(QStringLiteral("Shift_JIS"));
    WebBrowser browser;
    browser.makeWindowControllers();
    browser.showWindows();

    QMenu menu;
    QAction* defaultItem = menu.addAction(QStringLiteral("Default"));
    // The tag sets Default apart from the other items, whose data holds an encoding number.
    defaultItem->setData(BrowserPane::kDefaultEncodingItemTag);
    for (QAction* item : Encodings::createTextEncodingMenuItems(&menu))
        menu.addAction(item);
    // No encoding has been chosen yet, so validation ticks Default and not the Shift_JIS item.
    browser.validateMenu(menu);
    EXPECT_TRUE(defaultItem->isChecked());

    QAction* utf8 = nullptr;
    // Finds the item by its encoding number, so the test does not depend on the menu's wording.
    for (QAction* item : menu.actions()) {
        if (item->data().toLongLong() == qlonglong(Encoding::UTF8))
            utf8 = item;
    }
    ASSERT_NE(utf8, nullptr);
    // Choosing a real encoding moves the tick at once, without another validation.
    browser.browserPane().setEncoding(utf8);
    EXPECT_EQ(browser.browserPane().customTextEncodingName(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(utf8->isChecked());
    EXPECT_FALSE(defaultItem->isChecked());

    // Default stores the name of the current default, Shift_JIS, as the custom encoding, but
    // leaves the ticks alone. The next validation then finds a custom encoding set, so it ticks
    // the Shift_JIS item and neither UTF-8 nor Default.
    browser.browserPane().setEncoding(defaultItem);
    EXPECT_EQ(browser.browserPane().customTextEncodingName(), QStringLiteral("Shift_JIS"));
    EXPECT_TRUE(utf8->isChecked()) << "Default leaves the marks as they are";
    browser.validateMenu(menu);
    EXPECT_FALSE(utf8->isChecked());
    EXPECT_FALSE(defaultItem->isChecked());
    // The items carry numbers, so the name has to be converted before it can be compared with
    // them.
    const std::optional<CFStringEncoding> shiftJis
        = encodingFromIANAName(QStringLiteral("Shift_JIS"));
    ASSERT_TRUE(shiftJis.has_value());
    for (QAction* item : menu.actions()) {
        if (item->data().toLongLong() == qlonglong(*shiftJis)) {
            EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
        }
    }
    preferences->setDefaultTextEncoding(previous);
    browser.close();
}

TEST_F(WebBrowserTest, TheSearchMenuListsRecentsOnlyWhenThereAreAny)
{
    WebBrowser browser;
    browser.makeWindowControllers();
    SearchField* field = browser.browserPane().webSearchField();
    ASSERT_NE(field->searchMenuTemplate(), nullptr);
    EXPECT_EQ(field->searchMenuTemplate()->title(), QStringLiteral("Search Menu"));
    // The menu is built anew on each call from the current recent searches; with none, it has no
    // entries at all, not even the heading.
    EXPECT_TRUE(field->makeSearchMenu()->actions().isEmpty());

    field->setText(QStringLiteral("kana"));
    // Return is what records a search; setting the text alone does not go through the key
    // handling.
    QTest::keyClick(field, Qt::Key_Return);
    field->setText(QStringLiteral("kanji"));
    QTest::keyClick(field, Qt::Key_Return);
    const std::unique_ptr<QMenu> menu = field->makeSearchMenu();
    QStringList shown;
    for (const QAction* item : menu->actions())
        shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // The latest search comes first, so kanji precedes kana although it was typed second.
    EXPECT_EQ(shown, QStringList({ "Recent Searches:", "kanji", "kana", "-", "Clear" }));
    // Clear is the last entry, and triggering it empties the list held by the field, not just this
    // menu.
    menu->actions().last()->trigger();
    EXPECT_TRUE(field->recentSearches().isEmpty());
    browser.close();
}

} // namespace
