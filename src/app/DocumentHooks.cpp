#include "app/DocumentHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include "app/AppDelegate.h"
#include "app/BrowserCommands.h"
#include "app/DocumentCommands.h"
#include "app/FrontDocuments.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MainWindowDocument.h"

namespace {

// A browser already showing the address reloads it; else the last browser that never loaded
// a page takes it; else a new browser window.
void openUrlInBrowser(DocumentController& documents, const QUrl& url)
{
    Document* candidate = nullptr;
    for (Document* document : documents.documents()) {
        auto* browser = documentAs<BrowserDocument>(document);
        if (!browser)
            continue;
        if (browser->reloadUrlIfExists(url))
            return;
        candidate = document;
    }
    auto* host = documentAs<BrowserHost>(candidate);
    if (host && host->browserPane().webEngineView() && !host->browserPane().hasPage()) {
        documentAs<BrowserDocument>(candidate)->openUrl(url);
        candidate->showWindows();
        return;
    }
    if (auto* browser = documentAs<BrowserDocument>(
            documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true)))
        browser->openUrl(url);
}

} // namespace

void connectDocuments(AppDelegate& delegate, DocumentController& documents)
{
    AppHooks& hooks = delegate.hooks();
    hooks.documents = [&documents] {
        QList<QObject*> list;
        for (Document* document : documents.documents())
            list << document;
        return list;
    };
    // Unsaved text is not lost on quitting: each edited window asks, and nothing closes
    // before every question is answered, so that a Cancel keeps all.
    hooks.documentsMayClose = [&documents] {
        for (const QPointer<Document> document : documents.documents()) {
            DocumentWindow* window = document ? document->window() : nullptr;
            if (window && !window->askToSaveChanges())
                return false;
        }
        return true;
    };
    // The main window once its type has a class; a text window until then.
    hooks.openUntitled = [&documents] {
        documents.openUntitledDocumentOfTypeAndDisplay(documents.hasType(DocumentTypes::kYomira)
                ? DocumentController::defaultType()
                : DocumentTypes::kUtf8,
            true);
    };
    hooks.showMainWindow = [&documents] {
        if (Document* main = firstMainWindow(documents))
            main->showWindows();
        else if (documents.hasType(DocumentTypes::kYomira))
            documents.openNewYomira();
    };
    // Once quitting is certain every window closes without asking again (the changes were
    // asked about); each stores what it shows, the main window its page.
    hooks.windowsWillClose = [&documents] { documents.closeAllDocuments(); };
    hooks.openFile = [&documents](const QString& path, CFStringEncoding encoding) {
        documents.openFile(path, encoding);
    };
    hooks.openUrl = [&documents](const QUrl& url) { openUrlInBrowser(documents, url); };
    hooks.openPageInBrowser = [&documents](const QString& desktopFile) {
        if (auto* host = frontAs<BrowserHost>(documents))
            host->browserPane().openURLWithDesktopEntry(desktopFile);
    };
    delegate.pluginRequests().loadTempSet = [&documents](const QString& setName) {
        if (auto* main = qobject_cast<MainWindowDocument*>(mainWindowOpening(documents)))
            main->loadTempSet(setName);
    };
    delegate.pluginRequests().showInMainWindow = [&documents](const QString& word) {
        Document* main = mainWindowOpening(documents);
        if (!main)
            return;
        qobject_cast<MainWindowDocument*>(main)->searchWord(word);
        main->showWindows();
    };
    MainMenu& menu = delegate.mainMenu();
    menu.own(std::make_unique<DocumentCommands>(menu, documents, hooks.openUntitled));
    connectBrowserCommands(menu, documents);
}

void connectBrowserCommands(MainMenu& menu, DocumentController& documents)
{
    menu.own(std::make_unique<BrowserCommands>(menu, documents));
}

void connectBrowserMenus(AppDelegate& delegate, DocumentController& documents)
{
    // These menus list the browser's own items (encodings, other browsers), which it enables.
    const auto validateInFront = [&documents](QMenu& menu) {
        if (auto* browser = frontAs<BrowserHost>(documents))
            browser->validateMenu(menu);
    };
    if (QMenu* browsers = delegate.mainMenu().browserMenu()) {
        QObject::connect(browsers, &QMenu::aboutToShow, browsers,
            [browsers, validateInFront] { validateInFront(*browsers); });
    }
    QMenu* encodings = delegate.mainMenu().textEncodingMenu();
    if (!encodings)
        return;
    // Connected after the menu's refill, so the item stays first.
    QObject::connect(encodings, &QMenu::aboutToShow, encodings, [encodings, validateInFront] {
        auto* defaultItem
            = new QAction(QCoreApplication::translate("Yomira", "Default"), encodings);
        defaultItem->setObjectName(QStringLiteral("setEncoding"));
        defaultItem->setData(BrowserPane::kDefaultEncodingItemTag);
        const QList<QAction*> items = encodings->actions();
        encodings->insertAction(items.isEmpty() ? nullptr : items.first(), defaultItem);
        encodings->insertSeparator(items.isEmpty() ? nullptr : items.first());
        for (QAction* item : encodings->actions())
            item->setObjectName(QStringLiteral("setEncoding"));
        validateInFront(*encodings);
    });
    QObject::connect(encodings, &QMenu::triggered, encodings, [&documents](QAction* item) {
        if (auto* browser = frontAs<BrowserHost>(documents))
            browser->browserPane().setEncoding(item);
    });
}
