#pragma once

// The web page of a window, as a part the window's document holds: the page view with the URL
// field, the back, forward, home, reload and translate buttons, the web search field, the
// bookmarks bar and the find bar; the status line with a progress bar and a spinner; and a
// drawer in which words of the page are looked up. It loads, navigates, prints, and saves the
// page ("HTML document" as one HTML file, "Web archive" as MHTML). The browser window holds
// one, and so does the main window for its web page. Main thread only.
//
//   BrowserPane pane(document);                  // the document whose window shows it
//   layout->addWidget(pane.makePane(&parent));
//   pane.makeStatusLine(window);
//   pane.makeDrawer(window);
//   pane.windowDidLoad();
//   pane.loadURL(url);                           // the web engine starts with the first view

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include "browser/PageLookup.h"
#include "browser/RequestCounter.h"
#include "browser/SearchField.h"
#include "browser/bookmarks/BookmarksBarView.h"
#include "documents/MyTextView.h"

struct WebError;
class Bookmark;
class CProgressBar;
class CProgressT;
class CStyleTextHandler;
class Document;
class FindPanelController;
class QAction;
class QIcon;
class QMainWindow;
class QMenu;
class QPoint;
class QPrinter;
class QTemporaryDir;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class SearchService;
class WebBrowser;

class BrowserPane : public QObject {
    Q_OBJECT

public:
    // The reload button's tag while it reloads, and while it stops a load.
    static constexpr int kReloadTag = 1;
    static constexpr int kStopTag = 2;
    // Menu item tags the browser answers (402, 601 and 603 toggle the bookmarks bar).
    static constexpr int kStopItemTag = 420;
    static constexpr int kReloadItemTag = 421;
    static constexpr int kDefaultEncodingItemTag = 441;
    static constexpr int kOtherBrowserItemTag = 451;
    static constexpr int kBackItemTag = 501;
    static constexpr int kForwardItemTag = 502;
    // Height of the bookmarks bar.
    static constexpr int kBookmarksBarHeight = 23;

    // The document whose window shows the pane; it outlives the pane.
    explicit BrowserPane(Document& document);
    ~BrowserPane() override;

    // --- Building ---
    // The URL field, buttons, web search field, bookmarks bar, find bar and the page's place
    // in one pane; the page view goes there with ensureWebView.
    QWidget* makePane(QWidget* parent);
    // The status line in the window's status bar.
    void makeStatusLine(QMainWindow& window);
    // The look-up drawer; the info field goes there unless the window placed one already
    // (setInfoField).
    void makeDrawer(QMainWindow& window);
    void setInfoField(QLabel* info) { fInfo = info; }
    // Once the window is made: the search menu, the progress bar, the bookmarks bar as stored,
    // the recent addresses.
    void windowDidLoad();
    // The page view; null until the page is first shown or loaded (the web engine starts with
    // the first view).
    QWebEngineView* webEngineView() const { return fWebView; }
    // The page view, made with its page when the pane exists and it does not; null before the
    // pane is made.
    QWebEngineView* ensureWebView();
    bool hasPane() const { return mPagePlace != nullptr; }
    // Detaches from the view and stops loading before the document goes.
    void takeOffDuty();

    // Where downloads other than the page's own saving go (the download centre sets it), once
    // each, also when their page is gone; without it they are refused.
    using DownloadHook = std::function<void(QWebEngineDownloadRequest*)>;
    static void setDownloadHook(DownloadHook hook);
    // The window opened last for a page's or a click's new-window request.
    WebBrowser* child() const;

    // --- Navigation ---
    void loadURL(const QUrl& url) { loadRequest(url); }
    // Loads the address here: the view, or null when nothing was loaded (an empty address or
    // about:blank itself).
    QWebEngineView* loadRequest(const QUrl& url);
    // Loads the address and answers the view.
    QWidget* openUrl(const QUrl& url);
    // Shows the window and loads the address typed or linked.
    void openUrlString(const QString& address);
    // True, after reloading and showing the window, when the view already shows the address.
    bool reloadUrlIfExists(const QUrl& url);
    // "HTML document" and "Web archive" pages load into the view; before the pane is made the
    // read waits (loadPendingRead) and answers true. Empty addresses, ".webloc" files and other
    // types: false.
    bool readFromURL(const QUrl& url, const QString& type);
    // The file as readFromURL reads it; a message when it is not read.
    bool readFromFile(const QString& path, const QString& type, QString* error);
    // The read waiting for the pane, if any.
    std::optional<std::pair<QUrl, QString>> pendingRead() const { return mInitialURL; }
    // Once the pane is made: the read that waited, if any (true when there was one).
    bool loadPendingRead();
    // The URL field's Return: a "kvg" page of the stroke-order index, else the typed address.
    void clickURL();
    // "web:homePage" when it is set.
    void goHome();
    // The URL field takes the keyboard with its text selected, for a new address.
    void openLocation();
    // Loads the page again.
    void reloadPage();
    // By "web:startPage": 1 the home page, 2 the URL field's selected address, else nothing.
    void loadStartPage();
    // The web search of the text, and the web translation of the URL field's address.
    void googleSearch(const QString& text);
    void googleTranslate();
    // The alert of a failed load of the page; the status line shows the error's status.
    void showAlertWithError(const WebError& error);
    // Loads started and not yet finished.
    int loadingCount() const { return fLoading; }
    // The title of the page, empty when it has none.
    QString webTitle() const { return fWebTitle; }
    // Whether the view shows a page that can be saved or printed.
    bool hasPage() const;
    // A leaf bookmark opens its address here; folders open nothing (false).
    bool openBookmark(const Bookmark& bookmark);
    // The bookmark the item carries (its data: a Bookmark's information dictionary), unless
    // it is a folder.
    void openBookmarkAction(const QAction* item);
    // The item's address (its data: a QUrl): reached through the back and forward list when
    // the view has been there, else opened anew.
    void openHistoryItemAction(const QAction* item);
    // Opens the page's address with the web browser the item names (its "representedObject":
    // the path of the browser's desktop entry).
    void openURLWithAction(const QAction* item);
    void openURLWithDesktopEntry(const QString& desktopFile);
    // The requests the page started, and how many of them are done, since the last finish.
    ResourceCounts resourceCounts() const { return fResources; }

    // --- Page look-up into the drawer ---
    // Starts looking the text up in every active dictionary, off the window's thread; a newer
    // look-up cancels it. The progress bar runs meanwhile; when it is done the drawer opens with
    // the entries, and the info line tells the entries, the time and the size (an empty drawer
    // when nothing was found).
    void searchString(const QString& text);
    // The page's selected text, empty when none.
    QString selectedString() const;
    void toggleDrawer();
    // The menu for the engine's last context-menu request: our items first, one separator,
    // then the engine's own; null when there was no request.
    std::unique_ptr<QMenu> pageContextMenu();
    void contextMenuSelected(const PageLookup::MenuItem& item);
    // The page's text a step smaller or larger, within what the menus allow. The zoom is
    // stored for the kind of window (under "web:textZoom " and its frame autosave name), so
    // the next window of the kind opens at it.
    void makeSmaller();
    void makeBigger();
    bool canMakeTextSmaller() const;
    bool canMakeTextLarger() const;
    // The zoom stored for this kind of window applied to the page; nothing while the window
    // has no frame autosave name or nothing is stored.
    void restoreTextZoom();

    // --- Saving: the page itself, written by the web engine ---
    static QStringList writableTypes();
    static bool writes(const QString& type);
    // Called once with whether the page was written, and the failure's text.
    using SaveResult = std::function<void(bool saved, const QString& error)>;
    // Writes the page beside the path and replaces the path with it when complete; fails at
    // once while there is no page, it loads, or another save is under way.
    void savePage(const QString& path, const QString& type, SaveResult done);

    // --- Menus ---
    // Whether the item (its command's name, its tag as data) is one the browser acts on.
    static bool answers(const QAction* item);
    // Whether such an item is enabled now; nothing for the items the browser leaves alone.
    std::optional<bool> validateUserInterfaceItem(QAction* item);
    std::optional<bool> validateSave(QAction* item);

    // --- Bookmarks bar: the folder "web:bookmarksBar" names; its bookmarks open here ---
    bool isBookmarksBarVisible() const;
    void setBookmarksBarVisible(bool visible);
    // Toggles the bar, stores "bookmarksBarVisible" and retitles the sender.
    void hideBookmarksBar(QAction* sender);

    // --- Printing, source, encodings ---
    // Prints the page with the document margins; the panel first when asked.
    void printShowingPrintPanel(bool showPanel);
    bool canViewSource() const;
    // Opens the page's source in a text window titled "Source for <address>".
    void showSource();
    // The web search field's menu: recent searches and Clear.
    void updateSearchMenu(SearchField* field);
    // A text-encoding menu item was chosen: "Default" takes the preferences' default encoding
    // name, any other item its encoding and the check mark.
    void setEncoding(QAction* item);
    QString customTextEncodingName() const { return mCustomTextEncodingName; }
    // The page source with bulletin-board tags turned into HTML, or nothing; the answer comes
    // when the source has been read from the page.
    void parsedDataSource(std::function<void(std::optional<QString>)> answer) const;

    // --- Views ---
    // The status line's text.
    void setStatus(const QString& status);
    // Whether printing includes the page's backgrounds.
    void setPrintBackground(bool print);
    CProgressT* progressBar() const;
    QComboBox* urlField() const { return fURLCombo; }
    SearchField* webSearchField() const { return fGoogleSearch; }
    QLabel* statusField() const { return fStatus; }
    QLabel* infoField() const { return fInfo; }
    QProgressBar* progressView() const { return fProgress; }
    // Beside the progress bar while a job runs: it cancels what the bar shows.
    QToolButton* progressCancelButton() const { return fProgressCancel; }
    // The status line's spinner, which turns while something loads or searches.
    QProgressBar* spinner() const { return fSpin; }
    QDockWidget* drawer() const { return fDrawer; }
    MyTextView* drawerText() const { return fDrawerText; }
    BookmarksBarView* bookmarksBar() const { return fBookmarksBarView; }
    QToolButton* reloadButton() const { return fReloadButton; }
    QToolButton* translateButton() const { return fGoogleTranslateButton; }

signals:
    // The page view was just made (once per pane).
    void webViewCreated(QWebEngineView& view);
    // The page's title or address changed: the window's title may follow.
    void titleChanged();
    // A page came with another status than 200 and is shown.
    void errorStatusPageShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Document& mDocument;

    QPointer<QComboBox> fURLCombo;
    QPointer<QToolButton> goHomeButton;
    QPointer<QToolButton> goBackButton;
    QPointer<QToolButton> goForwardButton;
    QPointer<QToolButton> fReloadButton;
    QPointer<QLabel> fInfo;
    QPointer<QLabel> fStatus;
    QPointer<QProgressBar> fProgress;
    QPointer<QToolButton> fProgressCancel;
    QPointer<QProgressBar> fSpin;
    QPointer<QToolButton> fGoogleTranslateButton;
    QPointer<BookmarksBarView> fBookmarksBarView;
    QPointer<SearchField> fGoogleSearch;
    QPointer<QDockWidget> fDrawer;
    QPointer<MyTextView> fDrawerText;
    QString fWebTitle;
    QString fSelectedString;
    int fLoading = 0;
    ResourceCounts fResources;
    std::unique_ptr<CProgressBar> fProgressHandler;
    QPointer<QWebEngineView> fWebView;
    QPointer<WebBrowser> fChild;
    // Where ensureWebView puts the page view, and the find bar the view answers to.
    QPointer<QWidget> mPagePlace;
    QPointer<FindPanelController> mFindBar;

    // The look-up's entries into the drawer, which opens.
    void showLookup(int64_t entries, const CStyleTextHandler& text);
    // The drawer's look-ups, made at the first.
    std::unique_ptr<SearchService> fLookups;
    double fLookupStarted = 0;
    // The newest text asked for while the dictionary set still loads.
    QString fWaitingLookup;
    // The key the zoom of this kind of window is stored under; empty without a window name.
    QString textZoomKey() const;
    // The zoom within the bounds, stored under textZoomKey.
    void setTextZoom(qreal factor);
    void connectPage();
    void pageSaveRequested(QWebEngineDownloadRequest* request);
    void setReloadButtonStops(bool stops);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    // A load that ended with the page shown.
    void finishLoad();
    // "Loaded <done> of <started>" while requests are under way.
    void updateLoadStatus();
    // Starts the time the page may go without progress ("web:generalTimeout"), or stops it.
    void startLoadTimeout(const QUrl& url);
    void showFavicon(const QIcon& icon);
    // The finished page joins the web history and its icon the icon table, except in private
    // windows.
    bool isPrivateWindow() const;
    void recordVisit(const QUrl& url);
    void registerPageIcon(const QIcon& icon);
    // Looks up the page's selection as the mouse moves over it, once per word.
    void lookUpHoveredSelection();
    // Looks up the page's selection unless its word is lastWord; it becomes the last word.
    void lookUpSelection(const QString& lastWord);
    // A double click on the page waits for the word it selects, to look it up.
    bool mDoubleClickLookUp = false;
    void showPageContextMenu(const QPoint& position);
    void updateGoButtons();
    // Loads the "kvg" page of the stroke-order index.
    void loadKvgPage(int page);
    QWebEnginePage* openInNewWindow(const QUrl& url);
    // Loads an archive; a local one whose name has another extension than ".mhtml" through a
    // copy so named. False when that copy cannot be made.
    bool loadArchive(const QUrl& url);
    void printWith(std::unique_ptr<QPrinter> printer);

    struct PendingSave {
        QString path;
        SaveResult done;
    };
    std::unique_ptr<PendingSave> mPendingSave;
    std::optional<std::pair<QUrl, QString>> mInitialURL;
    std::unique_ptr<QPrinter> mPrinter;
    std::unique_ptr<QTemporaryDir> mArchiveNames;
    QTimer mLoadTimeout;
    // The address whose load the time-out watches.
    QUrl mTimedURL;
    int mLoadedArchives = 0;
    QString mCustomTextEncodingName;
};
