// A real web view in a tab: its loading shows on the tab and goes when the page is there.

#include <QSignalSpy>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"
#include "widgets/ProgressIndicator.h"
#include "widgets/tabs/LoadingSpinner.h"
#include "widgets/tabs/TabBarView.h"
#include "widgets/tabs/TabView.h"
#include "widgets/tabs/TabViewItem.h"

using namespace Qt::StringLiterals;

// The spinner is visible just for the time of the load, so the test samples it from the progress
// signal and checks afterwards that it is gone.
TEST(TabViewWebEngine, LoadingALocalPageShowsOnItsTab)
{
    // The web engine refuses to start as root with its sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const PrivateSettings settings;
    const yomira::test::TempDir folder;
    const QString page = QString::fromStdString(folder.file("page.html").string());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>\xE7\x8C\xAB</h1></body></html>");
    // Closing writes the buffered text out before the engine reads the file.
    file.close();

    TabView tabs;
    tabs.addItem(u"Search"_s, new QWidget);
    auto* web = new QWebEngineView;
    tabs.addItem(u"Web"_s, web);
    // The item exists once the view is added, and it has to follow the view before load() starts.
    tabs.itemAtIndex(1)->followLoadingOf(web);
    tabs.resize(600, 400);
    tabs.show();

    bool shownWhileLoading = false;
    QObject::connect(web, &QWebEngineView::loadProgress, &tabs, [&] {
        // Once true the flag stays true, so a later progress signal with the spinner already
        // hidden cannot undo it.
        shownWhileLoading = shownWhileLoading
            || (!tabs.tabBarView().spinnerAt(1)->isHidden()
                && tabs.tabBarView().cells()[1]->isLoading());
    });
    // Set up before load() so that the signal cannot be missed.
    QSignalSpy finished(web, &QWebEngineView::loadFinished);
    web->load(QUrl::fromLocalFile(page));
    ASSERT_TRUE(finished.wait(30000));
    // loadFinished also comes after a failed load; its argument tells which it was.
    ASSERT_TRUE(finished[0][0].toBool());
    EXPECT_TRUE(shownWhileLoading);
    EXPECT_FALSE(tabs.itemAtIndex(1)->isLoading());
    EXPECT_TRUE(tabs.tabBarView().spinnerAt(1)->isHidden());
    EXPECT_TRUE(tabs.tabBarView().progressIndicatorAt(1)->isHidden());
}
