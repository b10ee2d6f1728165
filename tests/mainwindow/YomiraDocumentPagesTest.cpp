#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include "browser/BrowserProfile.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "japanese/EdictMarkings.h"
#include "mainwindow/YomiraDocument.h"
#include "support/QStringPrinters.h"
#include "gui/core/GuiTestSupport.h"

namespace {

// Grabs the window to <YOMIRA_GRAB_DIR>/<name>.png when that variable names a folder, for
// looking at the pages.
void grabWhenAsked(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
}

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
    EdictMarkings markings;
    markings.Load();
    ASSERT_GT(markings.lineCount(), 0) << "the markings resource is missing";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("markings.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(markings.HtmlTable().toUtf8());
    file.close();

    YomiraDocument main;
    main.makeWindowControllers();
    main.showWindows();
    ASSERT_TRUE(main.readFromURL(QUrl::fromLocalFile(path), DocumentTypes::kHtml));
    EXPECT_EQ(main.page(), YomiraDocument::kWebPage);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !main.webEngineView()->page()->isLoading() && main.hasPage(); }, 20000));
    const QString text = pageText(*main.webEngineView()->page());
    EXPECT_TRUE(text.contains(QStringLiteral("adj-na"))) << text.left(200).toStdString();
    EXPECT_EQ(main.window()->title(), main.pageName());
    grabWhenAsked(*main.window(), QStringLiteral("main-web-markings"));

    main.setPage(YomiraDocument::kWordPage);
    main.searchField()->setText(QStringLiteral("食べる"));
    EXPECT_EQ(main.window()->title(), QStringLiteral("Word Search"));
    grabWhenAsked(*main.window(), QStringLiteral("main-word-search"));

    main.setPage(YomiraDocument::kKanjiPage);
    EXPECT_EQ(main.window()->title(), QStringLiteral("Kanji Search"));
    grabWhenAsked(*main.window(), QStringLiteral("main-kanji"));
    main.close();
}

} // namespace
