#pragma once

// The parts through which the main window answers the application: its web page as a browser,
// the commands its menus run, the keys and sizes its frame offers it, and its sets as the
// search-scope selector applies them. The window owns them
// and hands them out with Document::addPart; callers find them with documentAs, never by the
// window's class. Each acts on the window it was made with. Main thread only.
//
//   if (auto* host = documentAs<BrowserHost>(controller.currentDocument()))
//       host->openLocation();   // the main window shows its web page and selects the address

#include <QObject>

#include "browser/BrowserHost.h"
#include "documents/DocumentInterfaces.h"
#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/YomiraWindow.h"

class YomiraDocument;

// The web page, as browser windows are reached.
class MainWindowBrowser : public QObject, public BrowserDocument, public BrowserHost {
    Q_OBJECT
    Q_INTERFACES(BrowserDocument BrowserHost)

public:
    explicit MainWindowBrowser(YomiraDocument& window);

    QWidget* webView() override;
    QWidget* openUrl(const QUrl& url) override;
    void openUrlString(const QString& address) override;
    bool reloadUrlIfExists(const QUrl& url) override;
    BrowserPane& browserPane() override;
    std::optional<bool> validateUserInterfaceItem(QAction* item) override;
    void openLocation() override;

private:
    YomiraDocument& mWindow;
};

// What the application's menus run in the window, and the state they follow.
class MainWindowMenuCommands : public QObject, public MainWindowCommands {
    Q_OBJECT
    Q_INTERFACES(MainWindowCommands)

public:
    explicit MainWindowMenuCommands(YomiraDocument& window);

    void newDict() override;
    void getInfo(const QString& ifoPath) override;
    void showEdictMarkings(const QString& tableHtml) override;
    void transliterate() override;
    void displayMenuActions(int tag) override;
    void toggleToolbarShown() override;
    bool canSave() const override;
    bool canSaveAs() const override;
    bool canPrint() const override;
    bool canFind() const override;
    std::optional<QString> informationFileShown() const override;
    std::optional<QString> starDictShown() const override;
    bool validateTransliteration(QAction& item) const override;
    bool hasPagesToolbar() const override;
    bool isPagesToolbarShown() const override;

private:
    YomiraDocument& mWindow;
};

// The frame's events the window takes before or after the focused widget.
class MainWindowKeys : public QObject, public YomiraWindowDelegate {
    Q_OBJECT
    Q_INTERFACES(YomiraWindowDelegate)

public:
    explicit MainWindowKeys(YomiraDocument& window);

    bool handleScroll(const QKeyEvent& event) override;
    bool keyRedirect(const QKeyEvent& event) override;
    void performFindPanelAction(int tag) override;
    void windowWillResize(QSize size) override;
    void windowDidResize() override;

private:
    YomiraDocument& mWindow;
};

