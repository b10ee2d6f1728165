// Help > Download Dictionaries and our "yomira" links in the launched application: the menu
// opens a main window on its web page and shows the StarDict-form listing there; a link of that
// page shows another repository's listing in the same page.

#include "app/RepositoryHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineUrlScheme>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "browser/BrowserPage.h"
#include "browser/BrowserProfile.h"
#include "dictmanager/repos/DictDownloadController.h"
#include "dictmanager/repos/ListingFixtures.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/MainWindowTypes.h"
#include "mainwindow/YomiraDocument.h"
#include "support/LoopbackHttpServer.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

namespace {

// As the program does before its application object exists: the web engine then treats our
// links by the scheme's flags (a local scheme's were blocked from our own file pages).
[[maybe_unused]] const bool kSchemesRegistered = (registerBrowserSchemes(), true);

} // namespace

TEST(RepositoryHooks, DownloadDictionariesShowsTheListingInTheMainWindowsWebPage)
{
    useOffTheRecordBrowserProfile();
    TemporaryDataFolder data;
    PrivateSettings settings;
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    for (const char* page : { "002e/", "002d/", "002c/", "002b/", "002a/", "001/" })
        server.addResponse(
            QStringLiteral("/sf/") + QLatin1String(page), { 200, {}, "<html></html>" });
    server.addResponse(QStringLiteral("/sf/001/"), { 200, {}, listing_fixtures::kMirrorFolder });
    server.addResponse(
        QStringLiteral("/pub/Nihongo/00INDEX.html"), { 200, {}, listing_fixtures::kEdictIndex });
    for (const char* page : { "atla02/", "dictd04/", "dsl03/", "sdict05/", "stardict01/", "misc/" })
        server.addResponse(QStringLiteral("/xdxf/") + QLatin1String(page),
            { 200, {}, std::string_view(page) == "sdict05/" ? listing_fixtures::kXdxfFolder
                                                            : QByteArray("<html></html>") });
    // Another host name than the EDICT archive's below, whose rules would read these pages.
    QUrl xdxf = server.url(QStringLiteral("/xdxf/"));
    xdxf.setHost(QStringLiteral("localhost"));
    defaultsSetObjectForKey(xdxf.toString(), QStringLiteral("downloads:xdxfListingURL"));
    defaultsSetObjectForKey(server.url(QStringLiteral("/sf/")).toString(),
        QStringLiteral("downloads:stardictFormListingURL"));

    DictCenter center;
    AppDelegate delegate(center);
    DictDownloadController downloads(dataFolderPath());
    DocumentController& documents = DocumentController::shared();
    registerMainWindowTypes(documents);
    connectRepositories(delegate, documents, downloads);
    QAction* item = delegate.mainMenu().item(MenuCommand::DownloadDictionaries);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    ASSERT_EQ(documents.yomira(), nullptr);
    ASSERT_EQ(QWebEngineUrlScheme::schemeByName("yomira").name(), "yomira");

    item->trigger();
    auto* main = dynamic_cast<YomiraDocument*>(documents.yomira());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->page(), YomiraDocument::kWebPage);
    const QUrl listing = QUrl::fromLocalFile(
        QDir(downloads.wwwFolder()).filePath(QStringLiteral("DictionaryLinks.html")));
    const auto shows = [&](const QString& title) {
        QWebEngineView* view = main->browserPane().webEngineView();
        return view && view->url() == listing && !view->page()->isLoading()
            && main->browserPane().webTitle() == title;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("stardict1")); }, 30000));
    EXPECT_EQ(downloads.dictLinks().size(), 2);

    // A "yomira" link of our page: the EDICT archive's listing in the same page. (Its host is
    // the EDICT archive's from now on, so its rules read every page of the server.)
    defaultsSetObjectForKey(
        server.url(QStringLiteral("/pub/Nihongo/")).toString(), QStringLiteral("MonashURL"));
    QWidget* input = main->browserPane().webEngineView()->focusProxy();
    ASSERT_NE(input, nullptr);
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Tab); // "Edict", the page's first link
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("edict")); }, 30000));
    EXPECT_EQ(downloads.dictLinks().size(), 4);

    // "XDXF", the second link of the EDICT listing: the XDXF project's listing.
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Tab);
    QTest::keyClick(input, Qt::Key_Tab);
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("xdxf")); }, 30000));
    EXPECT_GT(downloads.dictLinks().size(), 0);

    BrowserPage::setOwnLinkHandler({});
    documents.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& type :
        { DocumentTypes::kYomira, DocumentTypes::kHtml, DocumentTypes::kWebArchive })
        documents.unregisterType(type);
}
