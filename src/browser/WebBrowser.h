#pragma once

// The document of a browser window: its window shows the browser pane (the page view with its
// URL field, buttons, find bar, status line and look-up drawer), which does the browsing. It
// reads and writes "HTML document" (the page as one HTML file) and "Web archive" (MHTML); a
// read asked for before the window exists waits until the window is made. Browser windows are
// placed by the placement rule and remember where the last one was. Main thread only.
//
//   auto browser = std::make_unique<WebBrowser>();
//   browser->readFromFile(path, DocumentTypes::kHtml, &error);   // waits
//   browser->makeWindowControllers();                           // now loads
//   browser->browserPane().makeBigger();

#include <memory>
#include <optional>

#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "documents/DocumentInterfaces.h"
#include "documents/TextDocument.h"

class WebBrowser : public TextDocument, public BrowserDocument, public BrowserHost {
    Q_OBJECT
    Q_INTERFACES(BrowserDocument BrowserHost)

public:
    // The frame autosave name of browser windows.
    static inline const QString kWindowAutosaveName = QStringLiteral("BrowserWindow");

    explicit WebBrowser(QString typeName = QStringLiteral("HTML document"));
    ~WebBrowser() override;

    BrowserPane& browserPane() override { return mPane; }
    const BrowserPane& browserPane() const { return mPane; }

    // --- BrowserDocument ---
    QWidget* webView() override;
    QWidget* openUrl(const QUrl& url) override;
    void openUrlString(const QString& address) override;
    bool reloadUrlIfExists(const QUrl& url) override;

    // --- Reading: the page's (BrowserPane::readFromURL) ---
    bool readFromFile(const QString& path, const QString& type, QString* error) override;

    // --- Writing: the page itself, saved by the web engine ---
    QStringList writableTypes() const override;
    void saveToFile(const QString& path, const QString& type, SaveOperation operation,
        const SaveCompletion& completion = {}) override;

    // --- Menus, printing ---
    std::optional<bool> validateUserInterfaceItem(QAction* item) override;
    void openLocation() override;
    bool print(bool modal) override;

    void close() override;

protected:
    std::unique_ptr<DocumentWindow> createWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The sound of a page that came with another status than 200.
    virtual void beep();

private:
    // The window title after the page's title or address changed.
    void updateTitle();

    BrowserPane mPane;
    bool mLoadingNib = false;
};
