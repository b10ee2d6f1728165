// A word copied in another program, on the same X display, reaches the main window through
// the application's clipboard monitor.

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "app/ClipboardController.h"
#include "browser/SearchField.h"
#include "documents/DocumentWindow.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/ClipboardTestWindow.h"
#include "support/WordSearchWait.h"

using namespace Qt::StringLiterals;

TEST(ClipboardCopy, AWordCopiedInAnotherProgramIsLookedUpOnTheWordSearchPage)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X display";
    ClipboardTestWindow window(2);
    // Any page but the word page would do: the change of page is part of what is checked.
    window.main->setPage(YomiraDocument::kDictionariesPage);
    ClipboardController monitor(QGuiApplication::clipboard());
    // Asked for when the monitor needs its receivers, not copied now. The lambda refers to the
    // test window, which is declared before the monitor and so outlives it.
    monitor.setDocuments([&window] { return QList<QObject*> { window.main.get() }; });
    monitor.start();

    QProcess owner;
    owner.start(QStringLiteral(YOMIRA_CLIPBOARD_OWNER), { u"食べる"_s });
    // Waits for the other program's first output; if none comes within 20 seconds, its error
    // output explains the failure.
    ASSERT_TRUE(owner.waitForReadyRead(20000)) << owner.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.searches->isEmpty(); }, 20000));

    const SearchField* field = window.main->wordSearchPage().searchField();
    EXPECT_EQ(field->text(), u"食べる"_s);
    EXPECT_EQ(window.main->page(), YomiraDocument::kWordPage);
    EXPECT_EQ(window.searches->first().at(1).toInt(), 1);
    // The looked-up word has to be the first entry of the recent searches. An empty list gives an
    // empty string here, which fails the comparison without a crash.
    EXPECT_EQ(window.main->wordSearchPage().wordSearch()->recents().value(0), u"食べる"_s);
    ASSERT_TRUE(yomira::test::articleSettled(*window.main->wordSearchPage().wordSearch()));
    yomira::test::keepGrab(window.main->window()->grab().toImage(), "clipboard-lookup.png");
    monitor.stop();
    // Killed only after the lookup, as it serves the copied text while it runs.
    owner.kill();
    owner.waitForFinished();
}
