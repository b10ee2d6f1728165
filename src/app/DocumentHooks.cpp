#include "app/DocumentHooks.h"

#include <QAction>

#include "app/AppDelegate.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MainWindowDocument.h"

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
    MainMenu& menu = delegate.mainMenu();
    menu.setHook(QStringLiteral("newDocument"), [&documents, &hooks](QAction*) {
        // A new main window once there is one to open; a text window until then.
        if (documents.hasType(DocumentTypes::kYomira))
            documents.newDocument();
        else
            hooks.openUntitled();
    });
    menu.setHook(
        QStringLiteral("openDocument"), [&documents](QAction*) { documents.openDocument(); });
    const auto onCurrent = [&documents](void (*action)(Document&)) {
        return [&documents, action](QAction*) {
            if (Document* document = documents.currentDocument())
                action(*document);
        };
    };
    menu.setHook(QStringLiteral("saveDocument"), onCurrent([](Document& d) { d.save(); }));
    menu.setHook(QStringLiteral("saveDocumentAs"), onCurrent([](Document& d) { d.saveAs(); }));
    menu.setHook(QStringLiteral("printDocument"), onCurrent([](Document& d) { d.print(false); }));
}
