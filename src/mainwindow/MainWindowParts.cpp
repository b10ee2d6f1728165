/*
 * Passes calls made through the application's interfaces on to the main window, its web page and
 * browser pane, or a helper. Three adapters, for browsing, menu commands and frame events, each
 * hold a reference to a window and no state of their own, so nothing is cached and each query asks
 * anew. The window must outlive them, since a reference cannot be reset or tested.
 */
#include "mainwindow/MainWindowParts.h"

#include "documents/DocumentWindow.h"
#include "mainwindow/DictRowCommands.h"
#include "mainwindow/FocusedTransliteration.h"
#include "mainwindow/YomiraDocument.h"

MainWindowBrowser::MainWindowBrowser(YomiraDocument& window)
    : mWindow(window)
{
}

QWidget* MainWindowBrowser::webView()
{
    return mWindow.webView();
}

// A QUrl goes to the web page object, whose widget is returned; an address string goes to the
// browser pane instead and returns nothing.
QWidget* MainWindowBrowser::openUrl(const QUrl& url)
{
    return mWindow.webBrowserPage().openUrl(url);
}

void MainWindowBrowser::openUrlString(const QString& address)
{
    mWindow.browserPane().openUrlString(address);
}

bool MainWindowBrowser::reloadUrlIfExists(const QUrl& url)
{
    return mWindow.browserPane().reloadUrlIfExists(url);
}

BrowserPane& MainWindowBrowser::browserPane()
{
    return mWindow.browserPane();
}

// An empty result is passed on as it is, so the caller can tell "no answer" from "disabled".
std::optional<bool> MainWindowBrowser::validateUserInterfaceItem(QAction* item)
{
    return mWindow.validateUserInterfaceItem(item);
}

void MainWindowBrowser::openLocation()
{
    mWindow.webBrowserPage().openLocation();
}

MainWindowMenuCommands::MainWindowMenuCommands(YomiraDocument& window)
    : mWindow(window)
{
}

void MainWindowMenuCommands::newDict()
{
    mWindow.dictInstallPanel().newDict(mWindow.window());
}

// The path alone is handed on; the window plays no part, so the caller must pick the right
// dictionary's file first.
void MainWindowMenuCommands::getInfo(const QString& ifoPath)
{
    DictRowCommands::getInfo(ifoPath);
}

void MainWindowMenuCommands::showEdictMarkings(const QString& tableHtml)
{
    mWindow.showEdictMarkings(tableHtml);
}

void MainWindowMenuCommands::transliterate()
{
    // Validation of this item passes the same window(), so enabling and running it start from the
    // same place.
    transliterateFocusedSelection(mWindow.window());
}

void MainWindowMenuCommands::displayMenuActions(int tag)
{
    mWindow.displayMenuActions(tag);
}

void MainWindowMenuCommands::toggleToolbarShown()
{
    mWindow.toggleToolbarShown();
}

// Const here covers only the reference, not the window behind it: the compiler would not stop
// these queries from calling something that changes the window.
bool MainWindowMenuCommands::canSave() const
{
    return mWindow.canSave();
}

bool MainWindowMenuCommands::canSaveAs() const
{
    return mWindow.canSaveAs();
}

bool MainWindowMenuCommands::canPrint() const
{
    return mWindow.canPrint();
}

bool MainWindowMenuCommands::canFind() const
{
    return mWindow.canFind();
}

std::optional<QString> MainWindowMenuCommands::informationFileShown() const
{
    return mWindow.informationFileShown();
}

std::optional<QString> MainWindowMenuCommands::starDictShown() const
{
    return mWindow.starDictShown();
}

bool MainWindowMenuCommands::validateTransliteration(QAction& item) const
{
    // The leading :: is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function.
    return ::validateTransliteration(item, mWindow.window());
}

bool MainWindowMenuCommands::hasPagesToolbar() const
{
    return mWindow.hasPagesToolbar();
}

bool MainWindowMenuCommands::isPagesToolbarShown() const
{
    return mWindow.isPagesToolbarShown();
}

MainWindowKeys::MainWindowKeys(YomiraDocument& window)
    : mWindow(window)
{
}

// The result goes back unchanged here and in keyRedirect, so whether a key counts as taken is
// decided in the window.
bool MainWindowKeys::handleScroll(const QKeyEvent& event)
{
    return mWindow.handleScroll(event);
}

bool MainWindowKeys::keyRedirect(const QKeyEvent& event)
{
    return mWindow.keyRedirect(event);
}

void MainWindowKeys::performFindPanelAction(int tag)
{
    mWindow.performFindPanelAction(tag);
}

// Carries a size, while windowDidResize has none, so code reacting to the latter must get the size
// elsewhere.
void MainWindowKeys::windowWillResize(QSize size)
{
    mWindow.windowWillResize(size);
}

void MainWindowKeys::windowDidResize()
{
    mWindow.windowDidResize();
}
