#pragma once

// A document whose window shows a browser pane: the browser window, and the main window for
// its web page. The application's menus reach the page through it and let it decide which
// items are enabled. Main thread only.
//
//   if (auto* host = documentAs<BrowserHost>(documents.currentDocument()))
//       host->browserPane().makeBigger();

#include <optional>

#include <QObject>

class BrowserPane;
class QAction;
class QMenu;

class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    virtual BrowserPane& browserPane() = 0;
    // Whether the item is enabled now; nothing for the items the document leaves alone.
    virtual std::optional<bool> validateUserInterfaceItem(QAction* item) = 0;
    // The URL field takes the keyboard with its text selected, for a new address.
    virtual void openLocation() = 0;

    // Enables or disables each item of the menu the document answers.
    void validateMenu(QMenu& menu);
};

Q_DECLARE_INTERFACE(BrowserHost, "com.yomirax.Yomira.BrowserHost")
