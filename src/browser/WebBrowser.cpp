/*
 * Puts a browser pane into a document window: page work goes straight to the pane, while
 * placement, title and save results are handled here. createWindow builds the window and raises a
 * loading flag; windowDidLoad places the window, starts the first loads and lowers the flag.
 * Between the two, moves and resizes are not recorded for later windows. The pane's signals lead
 * back here to update the title or to beep.
 */
#include "browser/WebBrowser.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "browser/BrowserPlacement.h"
#include "documents/DocumentWindow.h"

WebBrowser::WebBrowser(QString typeName)
    : TextDocument(std::move(typeName))
    , mPane(*this)
{
    connect(&mPane, &BrowserPane::titleChanged, this, &WebBrowser::updateTitle);
    connect(&mPane, &BrowserPane::errorStatusPageShown, this, &WebBrowser::beep);
}

WebBrowser::~WebBrowser() = default;

// --- Window ---

std::unique_ptr<DocumentWindow> WebBrowser::createWindow()
{
    mLoadingNib = true;
    auto window = std::make_unique<DocumentWindow>();
    window->setCentralWidget(mPane.makePane(window.get()));
    // A browser window is there to show a page.
    mPane.ensureWebView();
    mPane.makeStatusLine(*window);
    mPane.makeDrawer(*window);
    window->resize(960, 720);
    return window;
}

void WebBrowser::windowDidLoad()
{
    TextDocument::windowDidLoad();
    window()->installEventFilter(this);
    mPane.windowDidLoad();
    window()->setFrameAutosaveName(kWindowAutosaveName);
    mPane.restoreTextZoom();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window()->setGeometry(BrowserPlacement::place(window()->geometry(), screen->geometry()));
    // The read that waited for the window comes after the start page, so the start page is not
    // requested on top of it.
    mPane.loadStartPage();
    mPane.loadPendingRead();
    mLoadingNib = false;
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Browser windows lead the next one; the frames set while placing are no move.
    if (watched == window() && !mLoadingNib && window()->isVisible()) {
        if (event->type() == QEvent::Move)
            BrowserPlacement::windowDidMove(window()->geometry().topLeft());
        else if (event->type() == QEvent::Resize)
            BrowserPlacement::windowDidResize(window()->geometry().size());
    }
    return TextDocument::eventFilter(watched, event);
}

void WebBrowser::close()
{
    // The geometry is taken before the base class closes the document. Without a window, or while
    // one is still loading, nothing is recorded.
    if (window() && !mLoadingNib)
        BrowserPlacement::windowDidClose(window()->geometry());
    mPane.takeOffDuty();
    TextDocument::close();
}

// The page's title wins; an untitled page is named by the last part of its address, so
// /docs/notes.html shows as notes.html. With neither title nor page the name stays as it was.
void WebBrowser::updateTitle()
{
    if (!mPane.webTitle().isEmpty())
        setDisplayName(mPane.webTitle());
    else if (mPane.hasPage())
        setDisplayName(mPane.webEngineView()->url().fileName());
}

void WebBrowser::beep()
{
    QApplication::beep();
}

// --- BrowserDocument ---

QWidget* WebBrowser::webView()
{
    return mPane.webEngineView();
}

QWidget* WebBrowser::openUrl(const QUrl& url)
{
    return mPane.openUrl(url);
}

void WebBrowser::openUrlString(const QString& address)
{
    mPane.openUrlString(address);
}

bool WebBrowser::reloadUrlIfExists(const QUrl& url)
{
    return mPane.reloadUrlIfExists(url);
}

// --- Reading ---

bool WebBrowser::readFromFile(const QString& path, const QString& type, QString* error)
{
    return mPane.readFromFile(path, type, error);
}

// --- Writing ---

QStringList WebBrowser::writableTypes() const
{
    return BrowserPane::writableTypes();
}

void WebBrowser::saveToFile(const QString& path, const QString& type, SaveOperation operation,
    const SaveCompletion& completion)
{
    if (!BrowserPane::writes(type)) {
        TextDocument::saveToFile(path, type, operation, completion);
        return;
    }
    // The callback holds copies of its arguments, since it may run after this method has returned.
    // The title is refreshed after finishSave, and only when the save worked.
    mPane.savePage(
        path, type, [this, path, type, operation, completion](bool saved, const QString& error) {
            finishSave(path, type, operation, saved, error, completion);
            if (saved)
                updateTitle();
        });
}

// --- Menus, printing ---

std::optional<bool> WebBrowser::validateUserInterfaceItem(QAction* item)
{
    return mPane.validateUserInterfaceItem(item);
}

void WebBrowser::openLocation()
{
    mPane.openLocation();
}

// The argument is ignored, and true is returned whatever comes of the printing.
bool WebBrowser::print(bool)
{
    mPane.printShowingPrintPanel(true);
    return true;
}
