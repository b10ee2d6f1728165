// The main window's pages in the tab bar: fixed pages without close buttons, the two menu
// items, and the web page's tab showing and reloading the page.

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "browser/BrowserProfile.h"
#include "documents/DocumentWindow.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/YomiraDocument.h"
#include "gui/core/GuiTestSupport.h"
#include "widgets/ContextMenu.h"
#include "widgets/tabs/LoadingSpinner.h"
#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabStyles.h"
#include "widgets/tabs/TabViewItem.h"

using namespace Qt::StringLiterals;

namespace {

class MainWindowTabs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The web engine refuses to start as root with its sandbox.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        useOffTheRecordBrowserProfile();
    }

    std::unique_ptr<YomiraDocument> makeWindow()
    {
        auto document = std::make_unique<YomiraDocument>();
        document->makeWindowControllers();
        return document;
    }

    QPoint inTab(TabBarView& bar, int index)
    {
        return bar.cells().at(index)->frame().center().toPoint();
    }

    const PrivateSettings settings;
};

TEST_F(MainWindowTabs, PagesCanNeitherBeClosedNorMoved)
{
    const std::unique_ptr<YomiraDocument> main = makeWindow();
    main->window()->show();
    TabBarView& bar = main->tabView()->tabBarView();
    ASSERT_EQ(bar.cells().size(), size_t(YomiraDocument::kPageCount));
    for (const auto& cell : bar.cells())
        EXPECT_FALSE(cell->hasCloseButton()) << cell->stringValue().toStdString();
    EXPECT_FALSE(bar.isHidden());

    for (QPoint at : { inTab(bar, 3), QPoint(bar.width() - 5, 5) }) {
        const std::unique_ptr<QMenu> menu = bar.menuForEvent(at);
        ASSERT_NE(menu, nullptr);
        QList<int> tags;
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator())
                tags.append(ContextMenu::tagOf(*item));
        }
        EXPECT_EQ(tags, QList<int>({ 4221, 4230 }));
    }

    // A click on a tab shows its page and titles the window.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, inTab(bar, YomiraDocument::kUserDictPage));
    EXPECT_EQ(main->page(), YomiraDocument::kUserDictPage);
    EXPECT_EQ(main->window()->title(), u"User Dictionary"_s);
    main->close();
}

// Loads a local page in each style; while it loads, the web page's tab shows the indicators
// (the window is kept as a picture when $YOMIRA_GRAB_DIR is set); a double click on that tab
// loads the page again.
TEST_F(MainWindowTabs, TheWebTabShowsAndReloadsItsPage)
{
    const yomira::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("page.html").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>\xE7\x8C\xAB</title></head><body><h1>\xE7\x8C\xAB"
               "</h1><p>neko, cat</p></body></html>");
    file.close();

    for (const TabStyle& style : TabStyles::all()) {
        yomira::test::ScopedDefault stored(u"tab:styleClassName"_s, style.name);
        const std::unique_ptr<YomiraDocument> main = makeWindow();
        main->window()->resize(900, 500);
        main->window()->show();
        TabBarView& bar = main->tabView()->tabBarView();
        ASSERT_EQ(bar.cellClass().name, style.name);

        // The view made before the load, so that its first signals are seen.
        main->browserPane().ensureWebView();
        bool shownWhileLoading = false;
        QObject::connect(main->browserPane().webEngineView(), &QWebEngineView::loadProgress, &bar, [&] {
            if (shownWhileLoading || bar.spinnerAt(YomiraDocument::kWebPage)->isHidden())
                return;
            shownWhileLoading = true;
            yomira::test::keepGrab(main->window()->grab().toImage(),
                qPrintable(u"main-window-"_s + style.name + u".png"_s));
        });
        QSignalSpy finished(main->browserPane().webEngineView(), &QWebEngineView::loadFinished);
        main->webBrowserPage().loadURL(QUrl::fromLocalFile(path));
        ASSERT_TRUE(finished.wait(30000)) << style.name.toStdString();
        EXPECT_TRUE(shownWhileLoading) << style.name.toStdString();
        EXPECT_TRUE(bar.spinnerAt(YomiraDocument::kWebPage)->isHidden());
        EXPECT_FALSE(bar.cells()[YomiraDocument::kWebPage]->isLoading());
        // The loaded page is drawn (with GL or composited in software): its heading's dark
        // pixels show in the window.
        const auto pageDrawn = [&] {
            const QImage shot = main->window()->grab().toImage();
            const QPoint heading = main->browserPane().webEngineView()->mapTo(
                main->window(), QPoint(20, 30));
            for (int y = heading.y() - 20; y < heading.y() + 20; ++y) {
                for (int x = heading.x() - 10; x < heading.x() + 40; ++x) {
                    if (shot.valid(x, y) && qGray(shot.pixel(x, y)) < 80) {
                        yomira::test::keepGrab(shot, "main-window-web-page.png");
                        return true;
                    }
                }
            }
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(pageDrawn, 10000)) << style.name.toStdString();

        QSignalSpy started(main->browserPane().webEngineView(), &QWebEngineView::loadStarted);
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, inTab(bar, YomiraDocument::kWebPage));
        EXPECT_TRUE(started.count() > 0 || started.wait(10000)) << style.name.toStdString();
        ASSERT_TRUE(finished.wait(30000));
        main->close();
    }
}

} // namespace
