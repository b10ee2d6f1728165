#pragma once

// The main window's web page: the browser's pane, whose menus, saving and printing act while
// the page shows. The pane itself is the window's, which also shows its status line and
// drawer. Main thread only.
//
//   window.webBrowserPage().loadURL(QUrl(u"https://example.org/"_s));   // the page shows

#include "mainwindow/MainWindowPage.h"

class BrowserPane;
class QUrl;
class QWidget;
class YomiraDocument;

// The browser's menus, saving and printing act while this page shows.
class WebBrowserPage final : public MainWindowPage {
public:
    WebBrowserPage(YomiraDocument& document, BrowserPane& browser);
    // The page's title, else the last part of its address (query cut off), else "Yomira".
    QString name() const override;
    Finding finding() const override { return Finding::OwnFindBar; }
    // The web view takes the focus and with it the key, except the arrows in the web search
    // field, which move through its suggestions.
    ScrollTarget scrollTarget(const QWidget& focused, int key) const override;
    std::optional<bool> validateUserInterfaceItem(QAction& item) const override;
    std::optional<bool> validateUnclaimedItem(QAction& item) const override;
    // The page is saved as a new file only, when the browser can.
    Saving saving() const override;
    // While its view shows and the reload button with it.
    std::optional<bool> printable() const override;
    QStringList writableTypes() const override;
    bool save(const QString& path, const QString& type, const SaveDone& done) override;
    bool print(bool modal) override;
    // Dropped text goes into the web search field.
    bool takeDroppedText(const QString& text) override;

    // Fills the page's widget with the browser's pane.
    void setUp(QWidget& page);
    // The page shows whatever loads.
    void loadURL(const QUrl& url);
    // The same; the web view, null until the browser made it.
    QWidget* openUrl(const QUrl& url);
    // The page first, then its URL field.
    void openLocation();
    // After a read of a page (its answer): the page shows once it loaded, unless the read waits
    // for the window, which shows the page then.
    bool showAfterRead(bool read);

private:
    YomiraDocument& mDocument;
    BrowserPane& mBrowser;
};
