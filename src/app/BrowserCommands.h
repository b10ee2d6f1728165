#pragma once

// The menu commands that act on the browser in front: File > Open Location (the front browser's
// URL field; a new browser window when none is in front), Display > Make Text Bigger, Make Text
// Smaller and Reload Page and Bookmarks > Show Bookmarks Bar, which act on the page of the
// browser in front (a browser window, or the main window on its web page) and are enabled as
// that page allows; the pages of the History menu and the bookmarks of the Bookmarks menu, which
// open in the browser window in front, else in a new one. The menu owns it. Main thread only.
//
//   menu.own(std::make_unique<BrowserCommands>(menu, documents));

#include <QObject>

class BrowserPane;
class DocumentController;
class MainMenu;
class QAction;
class WebBrowser;

class BrowserCommands : public QObject {
    Q_OBJECT

public:
    BrowserCommands(MainMenu& menu, DocumentController& documents);

    void openLocation();
    void makeTextLarger();
    void makeTextSmaller();
    void reload();
    void toggleBookmarksBar(QAction* sender);
    // An item that carries nothing to open opens no window.
    void openHistoryItem(QAction* item);
    void openBookmark(QAction* item);

private:
    // The browser window in front, else a new one; null when none can be made.
    WebBrowser* browserWindow();

    DocumentController& mDocuments;
};
