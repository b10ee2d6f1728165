/*
 * Checks how desktop entry files become a list of browsers and then menu items. The test fills a
 * user folder and a system folder with entries, passes both to installedBrowsers and then to
 * updateBrowserMenu, and compares titles, order and the path handed to the callback.
 */
#include "app/BrowserMenu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "support/TestSupport.h"

using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

// The Japanese name and the closing action group carry other names, so reading the wrong key or
// group would change the title. The extra lines go before that group, so they still belong to the
// main one.
std::string entry(const char* name, const char* mimeTypes, const char* extra = "")
{
    return std::string("[Desktop Entry]\nType=Application\nName=") + name + "\nName[ja]=訳\n"
        + "MimeType=" + mimeTypes + "\n" + extra + "[Desktop Action new]\nName=Other\n";
}

constexpr const char* kWeb = "text/html;x-scheme-handler/http;x-scheme-handler/https;";

} // namespace

TEST(BrowserMenuTest, WebBrowsersAreListedOnceOursLeftOutAndEqualNamesToldApart)
{
    TempDir user;
    TempDir system;
    writeFile(user.file("firefox-nightly.desktop"), entry("Firefox", kWeb));
    writeFile(user.file("chromium.desktop"), entry("Chromium", kWeb, "NoDisplay=true\n"));
    writeFile(system.file("chromium.desktop"), entry("Chromium", kWeb));
    writeFile(system.file("firefox-esr.desktop"), entry("Firefox", kWeb));
    writeFile(system.file("com.yomirax.Yomira.desktop"), entry("Yomira", kWeb));
    writeFile(system.file("lynx.desktop"), entry("Lynx", "x-scheme-handler/http;"));
    // No group header and bytes that are not UTF-8: this file must add no title and must not stop
    // the others from being listed.
    writeFile(system.file("broken.desktop"), "MimeType=x-scheme-handler/http;\n\xff\xfe");
    const QStringList folders { QString::fromStdString(user.path().string()),
        QString::fromStdString(system.path().string()) };

    const QList<InstalledBrowser> browsers = installedBrowsers(false, folders);
    QStringList titles;
    for (const InstalledBrowser& browser : browsers)
        titles << browser.title;
    // The user's hidden chromium entry hides the system's one.
    EXPECT_EQ(titles, (QStringList { "Firefox - " + folders[1], "Firefox - " + folders[0] }));
    EXPECT_EQ(installedBrowsers(true, folders).size(), 3);

    QMenu menu;
    // Must be gone after the update, which leaves two items, not three.
    menu.addAction("stale");
    QString opened;
    updateBrowserMenu(
        &menu, [&opened](const QString& file) { opened = file; }, folders);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->data().toInt(), kBrowserItemTag);
    // The second item is the user folder's Firefox, in the same order as the titles above.
    menu.actions()[1]->trigger();
    EXPECT_EQ(opened, folders[0] + "/firefox-nightly.desktop");
    EXPECT_EQ(menu.actions()[1]->property("representedObject").toString(), opened);
}
