/*
 * Joins the dictionary downloads to the menu, to links in browser pages and to the main window's
 * browser. The menu command and a link both hand a key to the DictDownloadController, which gets a
 * callback for showing a listing page in the first main window. The handlers keep references to
 * the documents and the downloads, so both must outlive them.
 */
#include "app/RepositoryHooks.h"

#include <QUrl>

#include "app/AppDelegate.h"
#include "app/FrontDocuments.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPage.h"
#include "dictmanager/repos/DictDownloadController.h"
#include "dictmanager/repos/DictDownloadView.h"
#include "documents/DocumentController.h"
#include "documents/MainWindowDocument.h"
#include "mainwindow/YomiraDocument.h"

namespace {

const QString kMenuKey = QStringLiteral("stardict1");

// The first main window's browser; opened when none is and openWhenNone says so.
BrowserHost* mainWindow(DocumentController& documents, bool openWhenNone)
{
    return documentAs<BrowserHost>(
        openWhenNone ? mainWindowOpening(documents) : firstMainWindow(documents));
}

} // namespace

void connectRepositories(
    AppDelegate& delegate, DocumentController& documents, DictDownloadController& downloads)
{
    downloads.setPageShower([&documents](const QUrl& page) {
        if (BrowserHost* main = mainWindow(documents, false))
            showListingPage(main->browserPane(), page);
    });
    BrowserPage::setOwnLinkHandler([&downloads](QWebEngineView*, const QString& key) {
        downloads.downloadDictionariesInWebview(key);
    });
    delegate.mainMenu().bind(
        MenuCommand::DownloadDictionaries, &downloads, [&documents, &downloads](QAction*) {
            // The window is opened and turned to its web page before the download is asked for,
            // because the page shower passes false to mainWindow and drops the page when no window
            // is open.
            auto* main = qobject_cast<MainWindowDocument*>(mainWindowOpening(documents));
            if (!main)
                return;
            main->setPage(YomiraDocument::kWebPage);
            downloads.downloadDictionariesInWebview(kMenuKey);
        });
}

void connectRepositories(AppDelegate& delegate, DocumentController& documents)
{
    connectRepositories(delegate, documents, DictDownloadController::sharedInstance());
}
