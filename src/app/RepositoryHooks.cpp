#include "app/RepositoryHooks.h"

#include <QUrl>

#include "app/AppDelegate.h"
#include "browser/BrowserPage.h"
#include "dictmanager/repos/DictDownloadController.h"
#include "dictmanager/repos/DictDownloadView.h"
#include "documents/DocumentController.h"
#include "mainwindow/YomiraDocument.h"

namespace {

const QString kMenuKey = QStringLiteral("stardict1");

YomiraDocument* mainWindow(DocumentController& documents, bool openWhenNone)
{
    if (!documents.yomira() && openWhenNone)
        documents.openNewYomira();
    return dynamic_cast<YomiraDocument*>(documents.yomira());
}

} // namespace

void connectRepositories(
    AppDelegate& delegate, DocumentController& documents, DictDownloadController& downloads)
{
    downloads.setPageShower([&documents](const QUrl& page) {
        if (YomiraDocument* main = mainWindow(documents, false))
            showListingPage(main->browserPane(), page);
    });
    BrowserPage::setOwnLinkHandler([&downloads](QWebEngineView*, const QString& key) {
        downloads.downloadDictionariesInWebview(key);
    });
    delegate.mainMenu().setHook(
        QStringLiteral("downloadDictionaries"), [&documents, &downloads](QAction*) {
            YomiraDocument* main = mainWindow(documents, true);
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
