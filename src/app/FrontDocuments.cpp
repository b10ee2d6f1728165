/*
 * Finds main windows by walking the controller's list, and the browser by asking the document in
 * front.
 */
#include "app/FrontDocuments.h"

#include <QWidget>

#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "documents/Document.h"
#include "documents/MainWindowDocument.h"

Document* firstMainWindow(const DocumentController& documents)
{
    for (Document* document : documents.documents()) {
        if (qobject_cast<MainWindowDocument*>(document))
            return document;
    }
    return nullptr;
}

Document* mainWindowOpening(DocumentController& documents)
{
    if (Document* main = firstMainWindow(documents))
        return main;
    documents.openNewYomira();
    // Searched again after opening, so a window that could not be made gives null.
    return firstMainWindow(documents);
}

BrowserPane* frontBrowser(const DocumentController& documents)
{
    auto* host = frontAs<BrowserHost>(documents);
    QWidget* view = host ? host->browserPane().webEngineView() : nullptr;
    // A view on a page that is not shown fails this test.
    return view && view->isVisibleTo(view->window()) ? &host->browserPane() : nullptr;
}
