#pragma once

// The object that sequences the application's life: the main menu's set-up once the menus are
// built, the services started when launching has finished (the D-Bus service, the indexer, the
// clipboard monitor, the EDICT markings), the decision whether the application may quit and
// what is saved when it does. The windows and services of later parts plug in through hooks;
// the menu commands nothing is bound to stay disabled. Main thread only.
//
//   AppDelegate delegate(DictCenter::sharedInstance());
//   delegate.awakeFromNib();                    // menus ready
//   delegate.applicationDidFinishLaunching();   // services running
//   delegate.terminate();                       // Quit: asks, then ends the event loop

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include "app/DelayedSave.h"
#include "app/MainMenu.h"
#include "app/PluginRequest.h"
#include "app/YomiraBusService.h"
#include "japanese/EncodingTable.h"

class DictCenter;
class QSessionManager;

// What later parts of the application add; an unset hook does nothing (or answers yes).
struct AppHooks {
    std::function<QList<QObject*>()> documents; // the open documents, front first
    std::function<bool()> documentsMayClose; // every document agrees to quit
    std::function<void()> windowsWillClose; // the close work of every window
    std::function<void()> loadHistory; // when the menus are ready
    std::function<void()> loadDownloads;
    std::function<void()> loadIcons; // once launching has finished; reads on a worker
    // The update check: userAsked shows an "up to date" answer too; otherwise the checker runs
    // only when a check is due.
    std::function<void(bool userAsked)> checkForUpdate;
    std::function<int()> runningDownloads;
    std::function<void()> pauseDownloads;
    std::function<void()> saveDownloads;
    std::function<void()> saveHistory;
    std::function<void()> saveIcons;
    std::function<void(const QUrl& url)> openUrl; // in a browser window
    // The front browser's page in another web browser, named by its desktop entry.
    std::function<void(const QString& desktopFile)> openPageInBrowser;
    std::function<void(const QString& path, CFStringEncoding encoding)> openFile;
    std::function<void()> openUntitled;
    std::function<void()> showMainWindow; // reopen without a visible window
};

class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(DictCenter& center, QObject* parent = nullptr);
    ~AppDelegate() override;

    AppHooks& hooks() { return mHooks; }
    MainMenu& mainMenu() { return mMenu; }
    PluginRequestHandler& pluginRequests() { return mPlugin; }
    YomiraBusService& busService() { return mBus; }

    // The menus are built: the encodings and browsers menus are filled when they open, the
    // missing items added and the commands of this object connected.
    void awakeFromNib();
    // Starts the background services; the bus is the session bus unless another is given.
    void applicationDidFinishLaunching(std::optional<QDBusConnection> bus = {});
    // Whether the application may quit. Once it is certain, the windows' close work runs and
    // requests from outside stop; a cancel leaves everything running.
    bool applicationShouldTerminate();
    // What must survive to the next launch; runs when the event loop ends.
    void applicationWillTerminate();
    // Quit: ends the event loop when applicationShouldTerminate agrees.
    void terminate();
    // A signal's quit: no questions, the caller wants the process gone. What must survive is
    // saved on the way out.
    void terminateWithoutAsking();
    // Closing the last window is a quit like any other: a cancel shows a window again.
    void lastWindowClosed();
    // The session ends: the same question, a refusal cancels the logout.
    void commitData(QSessionManager& manager);

    // Every main window shown from now on gets the main menu in its menu bar.
    void installMenusInEveryWindow();

    void openFile(const QString& path);
    void openUrl(const QUrl& url);
    void reopen();

    // The preferences window's update check is running: the menu's check waits for it.
    void setChecking(bool checking);

    // Empty Cache asks first, then calls the remover (the browser's cache); none disables it.
    void setCacheRemover(std::function<void()> removeAllCache);

    // The web history changed: one save 60 s after the first change.
    void webHistoryItemsUpdated() { mHistorySave.noteChange(); }
    DelayedSave& historySave() { return mHistorySave; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCommands();
    void refillTextEncodingMenu();
    // The Window and Help menus' commands.
    void closeActiveWindow();
    void closeAllWindows();
    void minimizeActiveWindow();
    void zoomActiveWindow();
    void showWordList();
    void showEdictWordList(QAction* item);
    void openHomePage();
    void openDictionariesPage();
    void showAbout();
    void checkForUpdateNow();
    // The quit can no longer be cancelled: closes the windows and stops outside requests.
    void becomeCertain();

    AppHooks mHooks;
    MainMenu mMenu;
    PluginRequestHandler mPlugin;
    YomiraBusService mBus;
    DelayedSave mHistorySave;
    bool mTerminationCertain = false;
    bool mAskingToTerminate = false;
    bool mChecking = false;
};

// The address of the maker's pages the Help menu opens.
inline constexpr char kHomePageUrl[] = "https://yomirax.com/";
inline constexpr char kDictionariesPageUrl[] = "https://yomirax.com/dictionaries/";
