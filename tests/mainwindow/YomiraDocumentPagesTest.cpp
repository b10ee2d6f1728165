/*
 * Opens real main windows and checks that the title, the visible page widget and the web page's
 * text follow the page selected. One test writes an HTML table to a temporary file, has the window
 * read it and waits for the web view before asking for its text; the other walks through the pages
 * by number. Both build the window in the same order, constructor, makeWindowControllers,
 * showWindows, and only then read a file or switch pages. The fixture picks the browser profile
 * once for the suite and holds separate settings for each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include "browser/BrowserProfile.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/WindowGrab.h"
#include "japanese/EdictMarkings.h"
#include "mainwindow/YomiraDocument.h"
#include "support/QStringPrinters.h"

namespace {

// The web engine hands over the text through a callback, so this runs the event loop until the
// callback has answered. After 10 seconds without an answer the result is a null string, which
// fails the caller's contains check.
QString pageText(QWebEnginePage& page)
{
    QString text;
    bool answered = false;
    page.toPlainText([&](const QString& plain) {
        text = plain;
        answered = true;
    });
    return QTest::qWaitFor([&] { return answered; }, 10000) ? text : QString();
}

class YomiraDocumentPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useOffTheRecordBrowserProfile(); }
    PrivateSettings mSettings;
};

TEST_F(YomiraDocumentPagesTest, AnHtmlFileReadIntoTheMainWindowShowsOnItsWebPage)
{
    // The markings table supplies the HTML. An empty table stops the test here with its reason,
    // instead of failing later on a missing "adj-na".
    EdictMarkings markings;
    markings.Load();
    ASSERT_GT(markings.lineCount(), 0) << "the markings resource is missing";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("markings.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(markings.HtmlTable().toUtf8());
    // Closing flushes the buffered bytes, so the window reads a complete file.
    file.close();

    YomiraDocument main;
    main.makeWindowControllers();
    main.showWindows();
    ASSERT_TRUE(main.readFromURL(QUrl::fromLocalFile(path), DocumentTypes::kHtml));
    EXPECT_EQ(main.page(), YomiraDocument::kWebPage);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Not loading is also true before a load has begun, so the wait asks for a page as
            // well.
            return !main.browserPane().webEngineView()->page()->isLoading()
                && main.browserPane().hasPage();
        },
        20000));
    const QString text = pageText(*main.browserPane().webEngineView()->page());
    EXPECT_TRUE(text.contains(QStringLiteral("adj-na"))) << text.left(200).toStdString();
    EXPECT_EQ(main.window()->title(), main.pageName());
    grabWhenAsked(*main.window(), QStringLiteral("main-web-markings"));

    main.setPage(YomiraDocument::kWordPage);
    main.wordSearchPage().searchField()->setText(QStringLiteral("食べる"));
    EXPECT_EQ(main.window()->title(), QStringLiteral("Word Search"));
    grabWhenAsked(*main.window(), QStringLiteral("main-word-search"));

    main.setPage(YomiraDocument::kKanjiPage);
    EXPECT_EQ(main.window()->title(), QStringLiteral("Kanji Search"));
    grabWhenAsked(*main.window(), QStringLiteral("main-kanji"));
    main.close();
}

// Each page shows its own views under its own title, and only its own: the window's title, its
// tab and what the page holds follow the page selected.
TEST_F(YomiraDocumentPagesTest, EachPageShowsItsViewsUnderItsTitle)
{
    YomiraDocument main;
    main.makeWindowControllers();
    main.showWindows();
    struct PageLook {
        int page;
        const char* title;
        // Object name of a child that must be visible on the page; null where only the title and
        // the page widget are checked.
        const char* view;
    };
    const PageLook pages[] = {
        { YomiraDocument::kKanjiPage, "Kanji Search", "handwritingCandidates" },
        { YomiraDocument::kWordPage, "Word Search", "wordSearchField" },
        { YomiraDocument::kTextPage, "Untitled", nullptr },
        { YomiraDocument::kUserDictPage, "User Dictionary", nullptr },
        { YomiraDocument::kWordListPage, "Word List", "jlptWord" },
        { YomiraDocument::kWebPage, "Yomira", "browserToolbar" },
        { YomiraDocument::kDictionariesPage, "Dictionaries", "fDictList" },
        { YomiraDocument::kViewerPage, "Viewer", nullptr },
    };
    for (const PageLook& look : pages) {
        SCOPED_TRACE(look.title);
        main.setPage(look.page);
        QWidget* shown = main.pageWidget(look.page);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(main.page(), look.page);
        EXPECT_EQ(main.window()->title(), QString::fromUtf8(look.title));
        EXPECT_TRUE(shown->isVisible());
        if (look.view) {
            const QWidget* view = shown->findChild<QWidget*>(QString::fromLatin1(look.view));
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->isVisible());
        }
        // Showing the right page is not enough: a page left visible from an earlier turn of the
        // loop fails here, with its number in the message.
        for (int other = 0; other < YomiraDocument::kPageCount; ++other) {
            if (other != look.page) {
                EXPECT_FALSE(main.pageWidget(other)->isVisible()) << other;
            }
        }
        // Lets pending layout and paint events run before the picture is taken; the checks above
        // do not depend on it.
        QTest::qWait(50);
        grabWhenAsked(*main.window(), QStringLiteral("main-page-%1").arg(look.page));
    }
    main.close();
}

} // namespace
