#pragma once

// What the document controller and the application shell ask of documents whose classes
// live elsewhere: the web browser, the large-file viewer and the PDF viewer implement these
// beside Document.

#include <QObject>
#include <QString>
#include <QUrl>

#include "japanese/EncodingTable.h"

class QWidget;

// A document that shows web pages: the web browser window, and the main window through its web
// page.
class BrowserDocument {
public:
    virtual ~BrowserDocument() = default;
    // The page view; null before the window is made.
    virtual QWidget* webView() = 0;
    // Loads the address into the page view and answers that view.
    virtual QWidget* openUrl(const QUrl& url) = 0;
    // Shows the window and loads the address.
    virtual void openUrlString(const QString& address) = 0;
    // True, after reloading and showing the window, when the page view already shows the
    // address.
    virtual bool reloadUrlIfExists(const QUrl& url) = 0;
};

Q_DECLARE_INTERFACE(BrowserDocument, "com.yomirax.Yomira.BrowserDocument")

// The viewer of large text files.
class FileViewerDocument {
public:
    virtual ~FileViewerDocument() = default;
    virtual void loadFile(const QString& path, CFStringEncoding encoding) = 0;
};

// The Edit menu's find commands.
enum class FindCommand { ShowFindPanel, FindNext, FindPrevious, UseSelectionForFind };

// A document that answers the Edit menu's find commands itself: the large-file viewer window,
// with its search field. A command it cannot do now (Find Previous where it cannot search
// backwards, Find Next with nothing to find) it does not take.
//   if (target->takesFindCommand(FindCommand::FindNext))
//       target->performFindCommand(FindCommand::FindNext);   // the next line holding the text
class FindCommandTarget {
public:
    virtual ~FindCommandTarget() = default;
    virtual bool takesFindCommand(FindCommand command) const = 0;
    // Called only for a command it takes.
    virtual void performFindCommand(FindCommand command) = 0;
};

Q_DECLARE_INTERFACE(FindCommandTarget, "com.yomirax.Yomira.FindCommandTarget")

// The PDF viewer window.
class PdfViewerDocument {
public:
    virtual ~PdfViewerDocument() = default;
    // False when the file cannot be read as a PDF.
    virtual bool loadUrl(const QUrl& url) = 0;
};
