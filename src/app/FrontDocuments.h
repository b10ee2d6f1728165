#pragma once

// The documents the application's commands act on, found by the interfaces they answer: a
// document, or a part it holds, is asked with documentAs for an interface declared with
// Q_DECLARE_INTERFACE (MainWindowDocument, MainWindowCommands, BrowserHost, BrowserDocument),
// never cast to a class. Main thread only.
//
//   if (auto* main = frontAs<MainWindowCommands>(documents))
//       main->toggleToolbarShown();

#include <QObject>

#include "documents/Document.h"
#include "documents/DocumentController.h"

class BrowserPane;

// The document in front as the interface; null when it does not answer it.
template <class Interface> Interface* frontAs(const DocumentController& documents)
{
    return documentAs<Interface>(documents.currentDocument());
}

// The first main window, in the controller's order; null when none is open.
Document* firstMainWindow(const DocumentController& documents);
// The same, opened when none is open; null when it cannot be made.
Document* mainWindowOpening(DocumentController& documents);
// The first main window as the interface; null without a main window.
template <class Interface> Interface* firstMainWindowAs(const DocumentController& documents)
{
    return documentAs<Interface>(firstMainWindow(documents));
}

// The browser in front whose page shows: a browser window, or the main window on its web page.
BrowserPane* frontBrowser(const DocumentController& documents);
