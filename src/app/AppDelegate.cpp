/*
 * Runs the application's life from menu set-up through launch to quit, calling out through a table
 * of optional hooks. Set the hooks before awakeFromNib, which calls the loading ones once and
 * decides from the update hook whether that command is bound. The menu's quit, the closing of the
 * last window and an interactive session end share one decision, applicationShouldTerminate;
 * terminateWithoutAsking goes round its questions. Two flags tie these routes together: one says a
 * question is up, the other that the quit can no longer be cancelled. Requests from the bus arrive
 * through the same openUrl, openFile and reopen that serve the rest of the application.
 */
#include "app/AppDelegate.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QWidget>

#include "app/BrowserMenu.h"
#include "app/ClipboardController.h"
#include "app/PrefController.h"
#include "app/TranscodeCommand.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "dictset/KanjiDictOfSet.h"
#include "engine/index/EdictWordLists.h"
#include "handwriting/imaging/gui/HWView.h"
#include "handwriting/imaging/gui/StrokeAnanlyzer.h"
#include "japanese/EdictMarkings.h"
#include "japanese/gui/EncodingMenus.h"
#include "kanji/gui/StrokeViewer.h"
#include "study/UserDictModel.h"
#include "study/gui/WordList.h"
#include "util/process/LogFile.h"
#include "util/process/Timing.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcApp, "yomira.app")

namespace {

constexpr std::chrono::seconds kHistorySaveDelay(60);
// Serves two ends: openFile passes it on as the encoding, and refillTextEncodingMenu drops the
// menu item that carries it as data.
constexpr CFStringEncoding kDetectEncoding = 0xF000;

QWidget* activeWindow()
{
    return QApplication::activeWindow();
}

} // namespace

// The callbacks look up their hook when they run, not here, so hooks filled in after construction
// still take effect. The bus service is given mPlugin, so mPlugin must stay declared before mBus
// in the class.
AppDelegate::AppDelegate(DictCenter& center, QObject* parent)
    : QObject(parent)
    , mPlugin(center)
    , mBus(AppRequests {
               [this](const QUrl& url) { openUrl(url); },
               [this](const QString& path) { openFile(path); },
               [this] { reopen(); },
               [this](const QString& text) {
                   if (mPlugin.showInMainWindow)
                       mPlugin.showInMainWindow(text);
               },
           },
          mPlugin)
    , mHistorySave(kHistorySaveDelay, [this] {
        if (mHooks.saveHistory)
            mHooks.saveHistory();
    })
{
    profileMark("App::init done", false);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::awakeFromNib()
{
    qCDebug(lcApp) << "App::awake in";
    profileMark("App::awakeFromNib in", false);
    if (QMenu* encodings = mMenu.textEncodingMenu()) {
        // Filled once now and again on each opening, so the menu already has its items before it
        // is first shown.
        refillTextEncodingMenu();
        connect(encodings, &QMenu::aboutToShow, this, &AppDelegate::refillTextEncodingMenu);
    }
    if (QMenu* browsers = mMenu.browserMenu()) {
        // Unlike the encodings, this menu is filled only as it opens. The hook is tested when a
        // browser is chosen, so with none set the choice does nothing.
        connect(browsers, &QMenu::aboutToShow, this, [this, browsers] {
            updateBrowserMenu(browsers, [this](const QString& desktopFile) {
                if (mHooks.openPageInBrowser)
                    mHooks.openPageInBrowser(desktopFile);
            });
        });
    }
    mMenu.addMissingItems();
    if (mHooks.loadDownloads)
        mHooks.loadDownloads();
    if (mHooks.loadHistory)
        mHooks.loadHistory();
    connectCommands();
    QStringList titles;
    for (const std::unique_ptr<QMenu>& menu : mMenu.menus())
        titles << menu->title();
    qCDebug(lcApp).noquote() << "App::awake out, menus:" << titles.join(QLatin1Char(' '));
    profileMark("App::awake out", true);
}

void AppDelegate::connectCommands()
{
    // Quit goes through terminate, so the menu asks the same questions as the other interactive
    // routes.
    mMenu.bind(MenuCommand::Terminate, this, &AppDelegate::terminate);
    mMenu.bind(MenuCommand::Transcode, this, [](QAction*) { runTranscodeCommand(activeWindow()); });
    mMenu.bind(MenuCommand::PerformClose, this, &AppDelegate::closeActiveWindow);
    mMenu.bind(MenuCommand::CloseAllWindows, this, &AppDelegate::closeAllWindows);
    mMenu.bind(MenuCommand::PerformMiniaturize, this, &AppDelegate::minimizeActiveWindow);
    mMenu.bind(MenuCommand::PerformZoom, this, &AppDelegate::zoomActiveWindow);
    mMenu.bind(MenuCommand::ShowWordList, this, &AppDelegate::showWordList);
    mMenu.bind(MenuCommand::ShowEdictList, this, &AppDelegate::showEdictWordList);
    // The dictionary set in use is looked up on each click, so the window gets the kanji
    // dictionary of the set current at that moment.
    mMenu.bind(MenuCommand::ShowStrokeColors, this, [](QAction*) {
        showStrokeColorWindow(kanjiDictOf(DictSetInUse::current()->center()));
    });
    mMenu.bind(MenuCommand::ShowHWView, this, [](QAction*) { HWView::createInstance(); });
    mMenu.bind(
        MenuCommand::ShowStrokeAnalyser, this, [](QAction*) { StrokeAnanlyzer::showWindow(); });
    mMenu.bind(MenuCommand::ShowHelp, this, &AppDelegate::openHomePage);
    mMenu.bind(MenuCommand::YomiraWeb, this, &AppDelegate::openHomePage);
    mMenu.bind(MenuCommand::Dictionaries, this, &AppDelegate::openDictionariesPage);
    mMenu.bind(MenuCommand::OrderFrontStandardAboutPanel, this, &AppDelegate::showAbout);
    // Tested once, while the commands are connected: a hook set later leaves the command unbound.
    if (mHooks.checkForUpdate) {
        mMenu.bind(MenuCommand::CheckForUpdate, this, &AppDelegate::checkForUpdateNow);
        // A check the preferences window started keeps the menu's waiting.
        mMenu.validateWith(MenuCommand::CheckForUpdate, [this](QAction&) { return !mChecking; });
    }
}

void AppDelegate::closeActiveWindow()
{
    if (QWidget* window = activeWindow())
        window->close();
}

void AppDelegate::closeAllWindows()
{
    // Dialogs and tool windows have no close box of their own to answer to.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            window->close();
    }
}

void AppDelegate::minimizeActiveWindow()
{
    if (QWidget* window = activeWindow())
        window->showMinimized();
}

void AppDelegate::zoomActiveWindow()
{
    if (QWidget* window = activeWindow())
        window->isMaximized() ? window->showNormal() : window->showMaximized();
}

void AppDelegate::showWordList()
{
    // Until a main window answers it, the menu's word list is the shared one, showing the list
    // chosen in its list menu.
    WordList* list = WordList::sharedList();
    // An edited list shows as it is: reading its file again would ask to leave it.
    if (list->model().isDirty()) {
        list->bringToFront();
        return;
    }
    // A list that cannot be read still shows, with the reason in its status field.
    if (list->loadFile({}, Encoding::DetectAutomatically) == 0 && !list->isVisible()) {
        list->show();
        list->raise();
    }
}

// The menu item's text is what selects the list, so changing an item's title changes what
// showEdictList is asked for. Override cursors stack in Qt, so the set and the restore must stay
// paired on every path.
void AppDelegate::showEdictWordList(QAction* item)
{
    // Building a list reads the whole EDICT, as the dictionary's searches do, on this thread
    // that owns it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showEdictList(item->text());
    QApplication::restoreOverrideCursor();
}

void AppDelegate::openHomePage()
{
    openUrl(QUrl(QString::fromLatin1(kHomePageUrl)));
}

void AppDelegate::openDictionariesPage()
{
    openUrl(QUrl(QString::fromLatin1(kDictionariesPageUrl)));
}

void AppDelegate::checkForUpdateNow()
{
    // Called without a test because the command is bound only when the hook is set; the hook must
    // therefore not be cleared after awakeFromNib.
    mHooks.checkForUpdate(true);
}

void AppDelegate::setChecking(bool checking)
{
    // The flag serves the menu's validator later, while the lines below change the item at once,
    // for a menu already showing. The isBound test keeps the item disabled when a check ends but
    // no update hook was there to bind.
    mChecking = checking;
    if (QAction* check = mMenu.item(MenuCommand::CheckForUpdate))
        check->setEnabled(!checking && mMenu.isBound(MenuCommand::CheckForUpdate));
}

void AppDelegate::refillTextEncodingMenu()
{
    QMenu* menu = mMenu.textEncodingMenu();
    // Emptied first: a refill on each opening must not pile the items up.
    menu->clear();
    for (QAction* item : Encodings::createTextEncodingMenuItems(menu)) {
        // Detection is no choice for a text already open, nor is the separator after it.
        const bool leadingSeparator = item->isSeparator() && menu->actions().isEmpty();
        // The menu stays empty until a first item is kept, which is how a leading separator is
        // recognised. For a list of detection, separator, UTF-8: the first is deleted by its data,
        // the second because the menu is still empty, and UTF-8 is added. Later separators stay.
        if (leadingSeparator || item->data().toLongLong() == kDetectEncoding) {
            delete item;
            continue;
        }
        menu->addAction(item);
    }
}

void AppDelegate::setCacheRemover(std::function<void()> removeAllCache)
{
    if (!removeAllCache) {
        mMenu.unbind(MenuCommand::EmptyCache);
        return;
    }
    // The lambda keeps its own copy of the remover, since the parameter is gone by the time the
    // command is chosen.
    mMenu.bind(MenuCommand::EmptyCache, this, [removeAllCache](QAction*) {
        const QString message
            = yomiraText(QT_TRANSLATE_NOOP("Yomira", "Are you sure you want to empty the cache?"))
            + QStringLiteral("\n\n")
            + yomiraText(QT_TRANSLATE_NOOP("Yomira",
                "Yomira saves the contents of web pages you open in a cache so that "
                "it’s faster to visit them again."));
        // Escape and Alt+C answer Cancel.
        if (runAlert({ AlertStyle::Warning, message,
                { yomiraText(QT_TRANSLATE_NOOP("Yomira", "Empty")),
                    withMnemonic(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")), u'C') },
                1 })
            == kAlertFirstButton)
            removeAllCache();
    });
}

void AppDelegate::showAbout()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("5.0");
    QMessageBox::about(
        activeWindow(), yomiraText("About Yomira"), QStringLiteral("Yomira %1").arg(version));
}

void AppDelegate::applicationDidFinishLaunching(std::optional<QDBusConnection> bus)
{
    profileMark("App::applicationDidFinishLaunching in", true);
    // False marks a check nobody asked for, in contrast to the menu command's true.
    if (mHooks.checkForUpdate)
        mHooks.checkForUpdate(false);
    // The launch signal goes out only if registration succeeded.
    if (mBus.registerOn(bus.value_or(QDBusConnection::sessionBus())))
        emit mBus.yomiraIsLaunched();
    // The dictionary service was started with the set's loading: its indexer already runs.
    ClipboardController& clipboard = ClipboardController::sharedInstance();
    // The hook is read on each request, so the monitor sees the documents open at that moment, or
    // an empty list while no hook is set.
    clipboard.setDocuments(
        [this] { return mHooks.documents ? mHooks.documents() : QList<QObject*>(); });
    clipboard.start();
    gEdictMarkings.Load();
    profileMark("App::loadIcons thread started", true);
    if (mHooks.loadIcons)
        mHooks.loadIcons();
    profileMark("App::applicationDidFinishLaunching out", true);
}

// Asks in turn about documents, word lists, the user dictionary and downloads; the first refusal
// ends the round with false. Nothing is closed for good until every answer is yes, when
// becomeCertain runs. After that, further calls return true without asking.
bool AppDelegate::applicationShouldTerminate()
{
    profileMark("App::applicationShouldTerminate in", true);
    if (mTerminationCertain)
        return true;
    // One round of questions at a time: the boxes are windows whose closing is heard too.
    if (mAskingToTerminate)
        return false;
    // Puts the flag back on every return, refusals included. It also still holds while
    // becomeCertain closes the windows below, so a lastWindowClosed arriving then returns at once
    // instead of starting a second round.
    const QScopedValueRollback asking(mAskingToTerminate, true);
    if (mHooks.documentsMayClose && !mHooks.documentsMayClose())
        return false;
    if (!WordList::askToSaveEveryList())
        return false;
    if (!UserDictModel::sharedInstance()->shouldClose())
        return false;
    const int downloads = mHooks.runningDownloads ? mHooks.runningDownloads() : 0;
    if (downloads > 0) {
        const QString message
            = yomiraText(QT_TRANSLATE_NOOP("Yomira", "Downloads are in progress."))
            + QStringLiteral("\n\n")
            + yomiraText(
                QT_TRANSLATE_NOOP("Yomira",
                    "Yomira is currently downloading %1 files. Are you sure you want to quit?"))
                  .arg(downloads);
        // Any answer but the first button, such as dismissing the box, counts as a refusal.
        if (runAlert({ AlertStyle::Warning, message,
                { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")),
                    yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) } })
            != kAlertFirstButton)
            return false;
        // Downloads are the last question, so no later refusal can leave them paused in an
        // application that goes on running.
        if (mHooks.pauseDownloads)
            mHooks.pauseDownloads();
    }
    becomeCertain();
    return true;
}

void AppDelegate::becomeCertain()
{
    // Nobody can cancel any more: now the windows close, changes the answers let go with them,
    // and requests from outside stop.
    mTerminationCertain = true;
    // The flag is set before this hook runs, so a window that asks applicationShouldTerminate
    // while closing gets yes and no new question.
    if (mHooks.windowsWillClose)
        mHooks.windowsWillClose();
    WordList::closeEveryList();
    mBus.unregister();
}

void AppDelegate::terminate()
{
    if (applicationShouldTerminate())
        QCoreApplication::quit();
}

void AppDelegate::terminateWithoutAsking()
{
    if (!mTerminationCertain)
        becomeCertain();
    // Not quit(), which lets each window ask again; this also ends a question that is up.
    QCoreApplication::exit(0);
}

void AppDelegate::lastWindowClosed()
{
    // A question box may itself be the last window to close; its answer belongs to the round in
    // progress.
    if (mAskingToTerminate)
        return;
    if (applicationShouldTerminate())
        QCoreApplication::quit();
    else
        reopen();
}

void AppDelegate::commitData(QSessionManager& manager)
{
    // Where the session manager allows no interaction, no question is put and the logout is not
    // cancelled.
    if (manager.allowsInteraction() && !applicationShouldTerminate())
        manager.cancel();
}

// The clipboard monitor and the bus stop before anything is saved, so neither brings in new work
// during the saves.
void AppDelegate::applicationWillTerminate()
{
    if (const LogStream log = openLogStream())
        std::fputs("Yomira app normal termination\n", log.get());
    ClipboardController::sharedInstance().stop();
    // Repeats what becomeCertain did, for an event loop that ended without passing through it.
    mBus.unregister();
    if (mHooks.saveDownloads)
        mHooks.saveDownloads();
    // The pending delayed save is dropped because history is written right below, whether or not a
    // change was waiting.
    mHistorySave.cancel();
    if (mHooks.saveHistory)
        mHooks.saveHistory();
    if (mHooks.saveIcons)
        mHooks.saveIcons();
    // The dictionary set's state is saved by the dictionary service as it stops.
    PrefController::sharedController().saveGlobals();
}

// The filter catches windows shown later. Those already visible will send no new Show event, so
// they are handed to eventFilter directly, with a null event standing for Show.
void AppDelegate::installMenusInEveryWindow()
{
    qApp->installEventFilter(this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            eventFilter(window, nullptr);
    }
}

// Installed on the application, this sees the events of its objects on the main thread, so the
// cheap type test comes first. A property on the window records that the menu is in, so hiding and
// showing it again adds nothing twice. A main window embedded in another widget is passed over.
// The result is false throughout, so events go on to their receivers.
bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    static constexpr char kInstalled[] = "yomiraMainMenu";
    if (event && event->type() != QEvent::Show)
        return false;
    auto* window = qobject_cast<QMainWindow*>(watched);
    if (window && window->isWindow() && !window->property(kInstalled).toBool()) {
        window->setProperty(kInstalled, true);
        mMenu.installIn(window->menuBar());
    }
    return false;
}

void AppDelegate::openFile(const QString& path)
{
    if (mHooks.openFile)
        mHooks.openFile(path, kDetectEncoding);
    else
        qCWarning(lcApp) << "no document type opens" << path << "yet";
}

void AppDelegate::openUrl(const QUrl& url)
{
    // The test stands before both routes, so the hook and the desktop's own handler receive only
    // addresses that pass it. The log gets the scheme alone, not the whole address.
    if (!isOpenableUrl(url)) {
        qCWarning(lcApp) << "refused to open a non-web address" << url.scheme();
        return;
    }
    if (mHooks.openUrl)
        mHooks.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void AppDelegate::reopen()
{
    // Raises the first visible ordinary window and stops; dialogs and tool windows do not count.
    // With none, showMainWindow is preferred, and openUntitled runs only when that hook is unset.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
    if (mHooks.showMainWindow)
        mHooks.showMainWindow();
    else if (mHooks.openUntitled)
        mHooks.openUntitled();
}
