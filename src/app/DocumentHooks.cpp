#include "app/DocumentHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTextDocument>

#include "app/AppDelegate.h"
#include "app/StarDictExportCommand.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "browser/WebBrowser.h"
#include "browser/WebViewEx.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "engine/dict/ZDict.h"
#include "japanese/EdictMarkings.h"
#include "mainwindow/YomiraDocument.h"

namespace {

// The main window, opened when there is none; null when it cannot be made.
MainWindowDocument* mainWindow(DocumentController& documents)
{
    if (!documents.yomira())
        documents.openNewYomira();
    return documents.yomira();
}

// A browser already showing the address reloads it; else the last browser that never loaded
// a page takes it; else a new browser window.
// The browser in front whose page shows: a browser window, or the main window on its web page.
BrowserPane* frontBrowser(DocumentController& documents)
{
    auto* host = dynamic_cast<BrowserHost*>(documents.currentDocument());
    QWidget* view = host ? host->browserPane().webEngineView() : nullptr;
    return view && view->isVisibleTo(view->window()) ? &host->browserPane() : nullptr;
}

void openUrlInBrowser(DocumentController& documents, const QUrl& url)
{
    Document* candidate = nullptr;
    for (Document* document : documents.documents()) {
        auto* browser = dynamic_cast<BrowserDocument*>(document);
        if (!browser)
            continue;
        if (browser->reloadUrlIfExists(url))
            return;
        candidate = document;
    }
    auto* host = dynamic_cast<BrowserHost*>(candidate);
    if (host && host->browserPane().webEngineView() && !host->browserPane().hasPage()) {
        dynamic_cast<BrowserDocument*>(candidate)->openUrl(url);
        candidate->showWindows();
        return;
    }
    if (auto* browser = dynamic_cast<BrowserDocument*>(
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
    // Unsaved text is not lost on quitting: each edited window asks, and a Cancel keeps it.
    hooks.documentsMayClose = [&documents] {
        for (Document* document : documents.documents()) {
            DocumentWindow* window = document->window();
            if (window && window->isWindowModified() && !window->close())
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
        if (Document* main = dynamic_cast<Document*>(documents.yomira()))
            main->showWindows();
        else if (documents.hasType(DocumentTypes::kYomira))
            documents.openNewYomira();
    };
    // Each window stores what it shows (the main window its page) once quitting is certain.
    hooks.windowsWillClose = [&documents] {
        for (Document* document : documents.documents()) {
            if (dynamic_cast<MainWindowDocument*>(document))
                document->close();
        }
    };
    hooks.openFile = [&documents](const QString& path, CFStringEncoding encoding) {
        documents.openFile(path, encoding);
    };
    hooks.openUrl = [&documents](const QUrl& url) { openUrlInBrowser(documents, url); };
    hooks.openPageInBrowser = [&documents](const QString& desktopFile) {
        if (auto* host = dynamic_cast<BrowserHost*>(documents.currentDocument()))
            host->browserPane().openURLWithDesktopEntry(desktopFile);
    };
    delegate.pluginRequests().loadTempSet = [&documents](const QString& setName) {
        if (MainWindowDocument* main = mainWindow(documents))
            main->loadTempSet(setName);
    };
    delegate.pluginRequests().showInMainWindow = [&documents](const QString& word) {
        MainWindowDocument* main = mainWindow(documents);
        if (!main)
            return;
        main->searchWord(word);
        dynamic_cast<Document*>(main)->showWindows();
    };
    MainMenu& menu = delegate.mainMenu();
    // The markings table in the open main window's article.
    menu.setHook(QStringLiteral("showMarkup"), [&documents](QAction*) {
        MainWindowDocument* main = documents.yomira();
        auto* article = main ? dynamic_cast<MyTextView*>(main->wordTextView()) : nullptr;
        if (!article)
            return;
        QTextDocument table;
        table.setHtml(gEdictMarkings.HtmlTable());
        article->setAttributedString(table);
        main->setPage(1);
    });
    // The StarDict dictionary the menu item names (the word page's selection when the main
    // window validated it), else the main window's selected one.
    menu.setHook(QStringLiteral("convertStarDict"), [&documents](QAction* item) {
        QString shortName = item->property("representedObject").toString();
        if (const MainWindowDocument* main = documents.yomira(); shortName.isEmpty() && main)
            if (const CZDict* dict = main->selectedDict())
                shortName = QString::fromUtf8(dict->GetName());
        exportStarDictAsText(shortName);
    });
    // File > Get Info: the StarDict information file the main window's page named when it
    // validated the item.
    menu.setHook(QStringLiteral("getInfo"), [&documents](QAction* item) {
        const QString ifoPath = item->property("representedObject").toString();
        if (auto* main = dynamic_cast<YomiraDocument*>(documents.yomira()); main && !ifoPath.isEmpty())
            main->getInfo(ifoPath);
    });
    menu.setHook(QStringLiteral("newDocument"), [&documents, &hooks](QAction*) {
        // A new main window once there is one to open; a text window until then.
        if (documents.hasType(DocumentTypes::kYomira))
            documents.newDocument();
        else
            hooks.openUntitled();
    });
    menu.setHook(
        QStringLiteral("openDocument"), [&documents](QAction*) { documents.openDocument(); });
    menu.setHook(QStringLiteral("newDict"), [&documents](QAction*) {
        if (auto* main = dynamic_cast<YomiraDocument*>(mainWindow(documents)))
            main->newDict();
    });
    const auto onCurrent = [&documents](void (*action)(Document&)) {
        return [&documents, action](QAction*) {
            if (Document* document = documents.currentDocument())
                action(*document);
        };
    };
    menu.setHook(QStringLiteral("saveDocument"), onCurrent([](Document& d) { d.save(); }));
    menu.setHook(QStringLiteral("saveDocumentAs"), onCurrent([](Document& d) { d.saveAs(); }));
    menu.setHook(QStringLiteral("printDocument"), onCurrent([](Document& d) { d.print(false); }));
    // The find commands search the front browser's page with its find bar; the main window off
    // its web page finds with its toolbar's field, where its page searches.
    const auto findInPage = [&documents](int tag) {
        return [&documents, tag](QAction*) {
            if (auto* main = dynamic_cast<MainWindowDocument*>(documents.currentDocument());
                main && main->performFindPanelAction())
                return;
            if (auto* view = qobject_cast<WebViewEx*>(documents.topWebView()))
                view->performFindPanelAction(tag);
        };
    };
    menu.setHook(QStringLiteral("findAction"), findInPage(WebViewEx::kShowFindPanelTag));
    menu.setHook(QStringLiteral("findNextAction"), findInPage(WebViewEx::kFindNextTag));
    menu.setHook(QStringLiteral("findPreviousAction"), findInPage(WebViewEx::kFindPreviousTag));
    menu.setHook(
        QStringLiteral("useSelectionForFindAction"), findInPage(WebViewEx::kSelectionForFindTag));
    connectBrowserCommands(menu, documents);
}

void connectBrowserCommands(MainMenu& menu, DocumentController& documents)
{
    // The front browser window, or the main window while its web page shows.
    const auto onBrowser = [&documents](void (*action)(BrowserPane&)) {
        return [&documents, action](QAction*) {
            if (auto* browser = frontBrowser(documents))
                action(*browser);
        };
    };
    menu.setHook(
        QStringLiteral("makeTextLarger"), onBrowser([](BrowserPane& b) { b.makeBigger(); }));
    menu.setHook(
        QStringLiteral("makeTextSmaller"), onBrowser([](BrowserPane& b) { b.makeSmaller(); }));
    menu.setHook(QStringLiteral("reload"), onBrowser([](BrowserPane& b) { b.reloadPage(); }));
    menu.setHook(QStringLiteral("hideBookmarksBar"), [&documents](QAction* sender) {
        if (auto* browser = frontBrowser(documents))
            browser->hideBookmarksBar(sender);
    });
    // Pages and bookmarks chosen in the menus open in the browser window in front, else in a
    // new one; an item that carries nothing to open opens no window.
    const auto inBrowserWindow
        = [&documents](bool (*carries)(const QVariant&), void (*open)(BrowserPane&, QAction*)) {
              return [&documents, carries, open](QAction* item) {
                  if (!item || !carries(item->data()))
                      return;
                  auto* browser = dynamic_cast<WebBrowser*>(documents.currentDocument());
                  if (!browser)
                      browser = dynamic_cast<WebBrowser*>(
                          documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
                  if (browser)
                      open(browser->browserPane(), item);
              };
          };
    menu.setHook(QStringLiteral("openHistoryItemAction"),
        inBrowserWindow([](const QVariant& data) { return !data.toUrl().isEmpty(); },
            [](BrowserPane& pane, QAction* item) { pane.openHistoryItemAction(item); }));
    menu.setHook(QStringLiteral("openBookmarkAction"),
        inBrowserWindow([](const QVariant& data) { return data.typeId() == QMetaType::QVariantMap; },
            [](BrowserPane& pane, QAction* item) { pane.openBookmarkAction(item); }));
    // A new browser window takes the address when no window can show a page.
    menu.setHook(QStringLiteral("openLocation"), [&documents](QAction*) {
        auto* browser = dynamic_cast<BrowserHost*>(documents.currentDocument());
        if (!browser)
            browser = dynamic_cast<BrowserHost*>(
                documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
        if (browser)
            browser->openLocation();
    });
}

void connectTransliteration(MainMenu& menu, DocumentController& documents)
{
    const auto mainWindow
        = [&documents] { return dynamic_cast<YomiraDocument*>(documents.yomira()); };
    const QString name = QStringLiteral("transliterateRomaji");
    menu.setHook(name, [mainWindow](QAction*) {
        if (YomiraDocument* main = mainWindow())
            main->transliterate();
    });
    QAction* item = menu.command(name);
    auto* edit = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    if (!edit)
        return;
    QObject::connect(edit, &QMenu::aboutToShow, item, [item, mainWindow] {
        const YomiraDocument* main = mainWindow();
        item->setEnabled(main && main->validateTransliteration(*item));
    });
    // The shortcut works on whatever is selected when it is pressed (without one it does
    // nothing), not on what was selected when the menu last showed.
    QObject::connect(edit, &QMenu::aboutToHide, item, [item] { item->setEnabled(true); });
}

namespace {

// Every menu below the menu, itself first.
void forEachMenu(QMenu* menu, const std::function<void(QMenu*)>& action)
{
    action(menu);
    for (QAction* item : menu->actions()) {
        if (item->menu())
            forEachMenu(item->menu(), action);
    }
}

} // namespace

void connectBrowserMenus(AppDelegate& delegate, DocumentController& documents)
{
    const auto currentBrowser
        = [&documents] { return dynamic_cast<BrowserHost*>(documents.currentDocument()); };
    for (const std::unique_ptr<QMenu>& top : delegate.mainMenu().menus()) {
        forEachMenu(top.get(), [currentBrowser](QMenu* menu) {
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, currentBrowser] {
                if (BrowserHost* browser = currentBrowser()) {
                    browser->validateMenu(*menu);
                    return;
                }
                // No page in front to act on.
                for (QAction* item : menu->actions()) {
                    if (BrowserPane::actsOnPage(item->objectName()))
                        item->setEnabled(false);
                }
            });
        });
    }
    QMenu* encodings = delegate.mainMenu().textEncodingMenu();
    if (!encodings)
        return;
    // Connected after the menu's refill, so the item stays first.
    QObject::connect(encodings, &QMenu::aboutToShow, encodings, [encodings, currentBrowser] {
        auto* defaultItem
            = new QAction(QCoreApplication::translate("Yomira", "Default"), encodings);
        defaultItem->setObjectName(QStringLiteral("setEncoding"));
        defaultItem->setData(BrowserPane::kDefaultEncodingItemTag);
        const QList<QAction*> items = encodings->actions();
        encodings->insertAction(items.isEmpty() ? nullptr : items.first(), defaultItem);
        encodings->insertSeparator(items.isEmpty() ? nullptr : items.first());
        for (QAction* item : encodings->actions())
            item->setObjectName(QStringLiteral("setEncoding"));
        if (BrowserHost* browser = currentBrowser())
            browser->validateMenu(*encodings);
    });
    QObject::connect(encodings, &QMenu::triggered, encodings, [currentBrowser](QAction* item) {
        if (BrowserHost* browser = currentBrowser())
            browser->browserPane().setEncoding(item);
    });
}
