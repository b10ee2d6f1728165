/*
 * Builds and runs a browser pane: the toolbar, bookmarks bar, web view, find bar, status line and
 * look-up drawer of a document's window. The widgets are made first, then windowDidLoad fills
 * them; the web view itself is made by ensureWebView when a page is needed. The page's signals
 * drive loadingChanged, which keeps the loading count, spinner, time-out and reload button in
 * step. Opening, saving and menu validation work on that view and that count. Slow answers, such
 * as a saved page or its source, come back through callbacks.
 */
#include "browser/BrowserPane.h"

#include <chrono>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browser/BrowserNavigation.h"
#include "browser/BrowserPage.h"
#include "browser/BrowserProfile.h"
#include "browser/BulletinBoardTags.h"
#include "browser/SearchField.h"
#include "browser/ToolButtons.h"
#include "browser/URLComboBox.h"
#include "browser/WebBrowser.h"
#include "browser/WebViewEx.h"
#include "browser/bookmarks/BookmarksBarHairLine.h"
#include "browser/bookmarks/BookmarkIconDatabase.h"
#include "browser/bookmarks/WebHistory.h"
#include "dictset/SearchService.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "documents/TextDocument.h"
#include "documents/TextPane.h"
#include "engine/gui/ProgressBar.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "gui/core/WebErrors.h"
#include "japanese/gui/EncodingMenus.h"
#include "kanji/KvgIndexPage.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"
#include "util/process/Defaults.h"
#include "util/process/Timing.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcBrowser, "yomira.browser")

using namespace DocumentTypes;

namespace {

const QString kBookmarksBarVisibleKey = QStringLiteral("bookmarksBarVisible");
const QString kRecentURLsKey = QStringLiteral("web:recentURLs");
const QString kStartPageKey = QStringLiteral("web:startPage");
const QString kGeneralTimeoutKey = QStringLiteral("web:generalTimeout");
// The time-out that "web:generalTimeout" -1 stands for, in seconds.
constexpr qint64 kLongestTimeout = 99999;
constexpr int kMostVisibleURLs = BrowserNavigation::kMaxRecentURLs;

// Texts of the windows are in the context "Yomira".
// The menu the item is in, or null.
QMenu* menuOf(const QAction* item)
{
    // An action can sit in several widgets at once, a toolbar and a menu for example; the first
    // menu among them is taken.
    for (QObject* holder : item->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    }
    return nullptr;
}

bool isArchiveFileName(const QString& name)
{
    return name.endsWith(QLatin1String(".mhtml"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".mht"), Qt::CaseInsensitive);
}

// A file the web engine may write the page to before it replaces the target.
QString temporarySibling(const QString& path)
{
    // For "/d/page.html" the first candidate is "/d/.page.html.0.part", then ".1.part" and so on
    // until a name is free. Staying in the target's folder keeps the file on the same volume, so
    // it can take the target's place by a rename.
    const QFileInfo target(path);
    for (int attempt = 0;; ++attempt) {
        const QString candidate = target.dir().filePath(
            QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(attempt));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The loading error of the web engine as the error our alert texts know.
WebError webErrorOf(const QWebEngineLoadingInfo& info)
{
    // Certificate failures are sorted out first, by domain or by the range -200 to -299; the other
    // codes follow one by one. The range test in the default branch catches the remaining
    // connection codes: -102 becomes CannotConnectToHost, while a code such as -310 outside the
    // connection domain becomes Unknown.
    WebError error;
    error.failingURL = info.url().toString();
    const int code = info.errorCode();
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain
        || (code <= -200 && code > -300)) {
        // net::ERR_CERT_DATE_INVALID, net::ERR_CERT_AUTHORITY_INVALID, the others.
        error.code = code == -201 ? WebErrorCode::CertificateHasBadDate
            : code == -202        ? WebErrorCode::CertificateHasUnknownRoot
                                  : WebErrorCode::CertificateUntrusted;
        return error;
    }
    switch (code) {
    case -3: // aborted
        error.code = WebErrorCode::Cancelled;
        break;
    case -7: // timed out
    case -118:
        error.code = WebErrorCode::TimedOut;
        break;
    case -105: // name not resolved
    case -137:
        error.code = WebErrorCode::CannotFindHost;
        break;
    case -106: // internet disconnected
        error.code = WebErrorCode::NotConnectedToInternet;
        break;
    case -100: // connection closed
    case -101:
        error.code = WebErrorCode::NetworkConnectionLost;
        break;
    case -6: // file not found
        error.code = WebErrorCode::FileDoesNotExist;
        break;
    default:
        // Refused, reset, unreachable and the rest of the connection failures.
        error.code = info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain
                || (code <= -100 && code > -200)
            ? WebErrorCode::CannotConnectToHost
            : WebErrorCode::Unknown;
    }
    return error;
}

// Pages of our own resources never enter the recent addresses.
bool isOwnResource(const QUrl& url)
{
    // An empty resource folder is ruled out first, because every path starts with the empty string
    // and each local file would then count as our own.
    return url.isLocalFile() && !gResourceFolder.empty()
        && url.toLocalFile().startsWith(QString::fromStdString(gResourceFolder));
}

// The pages the recent addresses and the web history keep.
bool isVisitedPage(const QUrl& url)
{
    return !url.isEmpty() && !isOwnResource(url) && url.scheme() != QLatin1String("data");
}

// The profiler's mark of a page load; user names, passwords and queries stay out of the log.
void markLoadStart(const QUrl& url)
{
    // An empty address is logged as "NULL", so the mark still shows that a load began.
    const QByteArray address = url.isEmpty()
        ? QByteArrayLiteral("NULL")
        : url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    profileMark(("WebView::didStartProvisionalLoadForFrame: " + address).constData(), true);
}

BrowserPane::DownloadHook& downloadHook()
{
    // One hook serves all panes. It is made at the first call, so it can be set before any pane
    // exists; until then it is empty and routeDownloadsOf refuses downloads.
    static BrowserPane::DownloadHook hook;
    return hook;
}

// The profile's downloads reach the hook once each, whichever page began them. Not through
// the panes: a download the engine starts again after its page was closed has no page, and
// asking such a request for its page crashes the web engine.
void routeDownloadsOf(QWebEngineProfile& profile)
{
    static const char* const kRouted = "yomiraDownloadsRouted";
    if (profile.property(kRouted).toBool())
        return;
    // The mark sits on the profile itself, which many windows may share: the second pane to
    // connect finds it and adds no second connection. The profile is also the receiver, so the
    // routing outlives the pane that set it up.
    profile.setProperty(kRouted, true);
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
        [](QWebEngineDownloadRequest* request) {
            // A page's own saving belongs to the pane that asked for it.
            if (request->isSavePageDownload())
                return;
            if (const BrowserPane::DownloadHook& hook = downloadHook()) {
                hook(request);
                return;
            }
            qCWarning(lcBrowser).noquote()
                << "No download list: the download of" << request->url().toString() << "is refused";
            request->cancel();
        });
}

} // namespace

BrowserPane::BrowserPane(Document& document)
    : mDocument(document)
{
    // The timer fires once per start. updateLoadStatus restarts it at each sign of progress, so it
    // runs out only when a page has been silent for the whole time set by startLoadTimeout.
    mLoadTimeout.setSingleShot(true);
    connect(&mLoadTimeout, &QTimer::timeout, this, [this] {
        // The address is taken out before the stop, because stopping ends in finishLoad, which
        // clears mTimedURL; the alert shown later still needs to name it.
        const QUrl url = std::exchange(mTimedURL, {});
        if (fWebView)
            fWebView->stop();
        // After the timer's signal: the alert runs a loop of its own.
        QTimer::singleShot(0, this, [this, url] {
            showAlertWithError(
                { WebErrorDomain::UrlLoading, WebErrorCode::TimedOut, url.toString() });
        });
    });
}

BrowserPane::~BrowserPane() = default;

// --- Building ---

QWidget* BrowserPane::makePane(QWidget* parent)
{
    // Builds the pane from top to bottom: toolbar, hair line, bookmarks bar, the place for the
    // page, find bar. Only the page place has a stretch factor, so it takes the height the others
    // leave. No web view exists yet, which is why the handlers connected here test fWebView or go
    // through methods that do.
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* strip = new QWidget(pane);
    strip->setObjectName(QStringLiteral("browserToolbar"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    goBackButton
        = makeButton(strip, QStyle::SP_ArrowBack, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Back")));
    goForwardButton = makeButton(
        strip, QStyle::SP_ArrowForward, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Forward")));
    fReloadButton = makeButton(
        strip, QStyle::SP_BrowserReload, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Reload")));
    fReloadButton->setProperty("tag", kReloadTag);
    goHomeButton = makeButton(
        strip, QStyle::SP_DirHomeIcon, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Home")));
    fURLCombo = new URLComboBox(strip);
    fURLCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Opens the web translation of the page once that service is chosen; nothing until then.
    fGoogleTranslateButton = makeButton(strip, QStyle::SP_MessageBoxInformation,
        yomiraText(QT_TRANSLATE_NOOP("Yomira",
            "Translate the page with a web translator (web pages only: local files and addresses "
            "stay on this computer)")));
    fGoogleTranslateButton->setEnabled(false);
    fGoogleSearch = new SearchField(strip);
    fGoogleSearch->setMaximumWidth(220);
    for (QWidget* widget : std::initializer_list<QWidget*> { goBackButton, goForwardButton,
             fReloadButton, goHomeButton, fURLCombo, fGoogleTranslateButton, fGoogleSearch })
        row->addWidget(widget);
    layout->addWidget(strip);

    layout->addWidget(new NSHairLine(pane));
    fBookmarksBarView = new BookmarksBarView(pane);
    fBookmarksBarView->setFixedHeight(kBookmarksBarHeight);
    layout->addWidget(fBookmarksBarView);
    connect(fBookmarksBarView, &BookmarksBarView::bookmarkClicked, this,
        [this](const BookmarkPtr& bookmark) { openBookmark(*bookmark); });
    connect(fBookmarksBarView, &BookmarksBarView::menuItemChosen, this,
        &BrowserPane::openBookmarkAction);

    // The page view and the web engine behind it are made by ensureWebView, in this place.
    auto* place = new QWidget(pane);
    place->setObjectName(QStringLiteral("pagePlace"));
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place, 1);
    mPagePlace = place;
    auto* findBar = new FindPanelController(pane);
    findBar->hide();
    layout->addWidget(findBar);
    mFindBar = findBar;

    connect(goHomeButton, &QToolButton::clicked, this, &BrowserPane::goHome);
    connect(fReloadButton, &QToolButton::clicked, this, [this] {
        // One button does two jobs, told apart by the tag that setReloadButtonStops sets together
        // with the icon and the tool tip.
        if (fReloadButton->property("tag").toInt() == kReloadTag) {
            reloadPage();
        } else {
            // The count is cleared before the stop. The engine's stopped signal then runs
            // finishLoad, whose lower bound keeps the count at 0.
            fLoading = 0;
            if (fWebView)
                fWebView->stop();
        }
    });
    connect(fURLCombo->lineEdit(), &QLineEdit::returnPressed, this, &BrowserPane::clickURL);
    connect(fGoogleSearch, &SearchField::searchRequested, this, &BrowserPane::googleSearch);
    connect(fGoogleTranslateButton, &QToolButton::clicked, this, &BrowserPane::googleTranslate);
    return pane;
}

QWebEngineView* BrowserPane::ensureWebView()
{
    // Safe to call repeatedly: a second call returns the same view. Before makePane there is no
    // place to put a view, and the result is null, which callers have to test.
    if (fWebView || !mPagePlace)
        return fWebView;
    auto* view = new WebViewEx(mPagePlace);
    // Set before connectPage and updateGoButtons, as both work on fWebView; the page must be in
    // the view by then too, because connectPage takes the view's current page.
    fWebView = view;
    auto* page = new BrowserPage(&profileForNewWindow(), view);
    page->setNewWindowOpener([this](const QUrl& url) { return openInNewWindow(url); });
    view->setPage(page);
    mPagePlace->layout()->addWidget(view);
    if (mFindBar)
        view->setFindPanel(mFindBar);
    connectPage();
    connect(goBackButton, &QToolButton::clicked, view, &QWebEngineView::back);
    connect(goForwardButton, &QToolButton::clicked, view, &QWebEngineView::forward);
    updateGoButtons();
    restoreTextZoom();
    // Sent last, so listeners get a view that already has its page, its connections and its text
    // size.
    emit webViewCreated(*view);
    return view;
}

void BrowserPane::makeStatusLine(QMainWindow& window)
{
    QStatusBar* bar = window.statusBar();
    fStatus = new QLabel(bar);
    fStatus->setObjectName(QStringLiteral("status"));
    bar->addWidget(fStatus, 1);
    fSpin = new QProgressBar(bar);
    // The range 0 to 0 makes a progress bar run without a percentage: a load has no known length
    // at its start.
    fSpin->setRange(0, 0);
    fSpin->setMaximumWidth(48);
    fSpin->setTextVisible(false);
    fSpin->hide();
    bar->addPermanentWidget(fSpin);
    fProgress = new QProgressBar(bar);
    fProgress->setMaximumWidth(160);
    fProgress->setTextVisible(false);
    fProgress->hide();
    bar->addPermanentWidget(fProgress);
    fProgressCancel = new QToolButton(bar);
    fProgressCancel->setObjectName(QStringLiteral("progressCancel"));
    fProgressCancel->setText(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")));
    fProgressCancel->hide();
    bar->addPermanentWidget(fProgressCancel);
}

void BrowserPane::makeDrawer(QMainWindow& window)
{
    fDrawer = new QDockWidget(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Look-up")), &window);
    fDrawer->setObjectName(QStringLiteral("drawer"));
    auto* content = new QWidget(fDrawer);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    // The information label is made here only when none was set earlier; a label placed elsewhere
    // by the window is kept and used.
    if (!fInfo) {
        fInfo = new QLabel(content);
        layout->addWidget(fInfo);
    }
    fDrawerText = new MyTextView(content);
    fDrawerText->setReadOnly(true);
    layout->addWidget(fDrawerText, 1);
    fDrawer->setWidget(content);
    window.addDockWidget(Qt::RightDockWidgetArea, fDrawer);
    fDrawer->hide();
}

void BrowserPane::windowDidLoad()
{
    // Needs the widgets of makePane, makeStatusLine and makeDrawer: the search field, bookmarks
    // bar, status and information labels are used here without a test.
    updateSearchMenu(fGoogleSearch);
    fProgressHandler = std::make_unique<CProgressBar>();
    fProgressHandler->SetViews(fProgress, fStatus, fProgressCancel);
    fBookmarksBarView->showPreferredBar();
    // The bar starts hidden until the user has shown it.
    setBookmarksBarVisible(defaultsBoolForKey(kBookmarksBarVisibleKey));
    fStatus->clear();
    fInfo->clear();

    const QStringList recent = defaultsObjectForKey(kRecentURLsKey).toStringList();
    if (!recent.isEmpty()) {
        fURLCombo->clear();
        fURLCombo->addItems(recent);
        fURLCombo->setMaxVisibleItems(std::clamp(fURLCombo->count(), 0, kMostVisibleURLs));
        // The field shows the page the window loads: a blank window has no address.
        fURLCombo->setCurrentIndex(-1);
    }
}

bool BrowserPane::eventFilter(QObject* watched, QEvent* event)
{
    if (fWebView && watched == fWebView->focusProxy()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press cancels a look-up still waiting from an earlier double click. Qt sends the
            // double click as its own event after the first press, so the flag set below is not
            // undone by the click that set it.
            mDoubleClickLookUp = false;
            if (auto* page = qobject_cast<BrowserPage*>(fWebView->page()))
                page->noteClick(static_cast<QMouseEvent*>(event)->modifiers());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The engine selects the word later: the look-up waits for the selection.
            mDoubleClickLookUp = gSearchWebSelection
                && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseMove
            && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            // Not while a drag still changes the selection.
            lookUpHoveredSelection();
        }
    }
    // The filter only watches: the base class answers false, and the event goes on to the web
    // engine.
    return QObject::eventFilter(watched, event);
}

void BrowserPane::takeOffDuty()
{
    // Cuts the pane off from its view and page before stopping, so the stopped signal does not run
    // loadingChanged on a window that is closing. The time-out and a read still waiting are
    // dropped as well, as either could otherwise act later.
    if (fWebView) {
        fWebView->page()->disconnect(this);
        fWebView->disconnect(this);
        fWebView->stop();
    }
    mLoadTimeout.stop();
    mInitialURL.reset();
}

void BrowserPane::connectPage()
{
    // Connections are made to this page object, not to whatever page the view holds later: a view
    // given another page would need this call again.
    QWebEnginePage* page = fWebView->page();
    connect(page, &QWebEnginePage::loadingChanged, this, &BrowserPane::loadingChanged);
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        fWebTitle = title;
        emit titleChanged();
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        // While the user is typing in the field, a change of address must not overwrite the text.
        if (!fURLCombo->lineEdit()->hasFocus())
            fURLCombo->setEditText(url.toDisplayString());
        updateGoButtons();
        emit titleChanged();
    });
    connect(page, &QWebEnginePage::selectionChanged, this, [this] {
        // The first click's clearing of an old selection may come before the word's.
        if (mDoubleClickLookUp && !selectedString().isEmpty()) {
            mDoubleClickLookUp = false;
            lookUpSelection({});
        }
    });
    connect(page, &QWebEnginePage::printRequested, this, [this] { printShowingPrintPanel(true); });
    connect(fWebView, &QWebEngineView::printFinished, this, [this](bool printed) {
        if (!printed)
            qCInfo(lcBrowser) << "the page was not printed";
        // A printer held here marks printing as under way; letting go of it, after success or
        // failure, allows the next print.
        mPrinter.reset();
    });
    routeDownloadsOf(*page->profile());
    // Each pane on a shared profile hears each of its downloads. routeDownloadsOf deals with
    // ordinary ones, and pageSaveRequested picks out the saving of this pane's own page.
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this,
        &BrowserPane::pageSaveRequested);
    connect(page, &QWebEnginePage::iconChanged, this, [this](const QIcon& icon) {
        showFavicon(icon);
        registerPageIcon(icon);
    });
    connect(page, &QWebEnginePage::linkHovered, this, [this](const QUrl& link) {
        // A blank keeps the status line's height.
        setStatus(link.isEmpty() ? QStringLiteral(" ") : link.toString());
    });

    // The counter belongs to the page and goes with it. It counts requests as they begin, while
    // loadProgress gives only a percentage; together they supply the numbers for the status line.
    auto* counter = new RequestCounter(page);
    page->setUrlRequestInterceptor(counter);
    connect(counter, &RequestCounter::requestStarted, this, [this] {
        ++fResources.started;
        updateLoadStatus();
    });
    connect(page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        // Without a counted request there is nothing to relate the percentage to, for example when
        // finishLoad has just reset the numbers.
        if (fResources.started == 0)
            return;
        fResources.followProgress(percent);
        updateLoadStatus();
    });

    fWebView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        fWebView, &QWidget::customContextMenuRequested, this, &BrowserPane::showPageContextMenu);
}

void BrowserPane::loadingChanged(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    // Starting raises the loading count and turns the controls to their loading state; finishLoad
    // takes both back. The filter may be installed again at each start: Qt moves a filter that is
    // already there and does not call it twice.
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // The engine makes the view's input widget with the first page.
        if (QWidget* input = fWebView->focusProxy())
            input->installEventFilter(this);
        markLoadStart(info.url());
        ++fLoading;
        // The address is kept when the load starts, so one that fails later is still in the recent
        // list. The web history differs: recordVisit runs after success only.
        if (isVisitedPage(info.url())) {
            BrowserNavigation::insertRecentURL(*fURLCombo, info.url().toDisplayString());
            BrowserNavigation::saveRecentURLs(*fURLCombo, kRecentURLsKey);
        }
        setStatus(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Loading...")));
        // Takes away the previous page's icon at once; the new one arrives through iconChanged, if
        // the page has one.
        showFavicon({});
        updateGoButtons();
        setReloadButtonStops(true);
        fSpin->show();
        startLoadTimeout(info.url());
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        finishLoad();
        recordVisit(info.url());
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        finishLoad();
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        // The server's page came, with another status than 200: shown, with the sound.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            // For a page sent with status 404, say, the load counts as finished, and the buttons
            // and the count return to rest. It is not recorded as a visit, and no alert appears.
            finishLoad();
            emit errorStatusPageShown();
            return;
        }
        // Failures leave the loading count as it is: a failed page cannot be saved.
        startLoadTimeout({});
        fSpin->hide();
        setReloadButtonStops(false);
        const WebError error = webErrorOf(info);
        // After the engine's signal: the alert runs a loop of its own.
        QTimer::singleShot(0, this, [this, error] { showAlertWithError(error); });
        return;
    }
    }
}

void BrowserPane::finishLoad()
{
    startLoadTimeout({});
    fSpin->hide();
    // loadRequest and reloadPage set the count to 0 while an earlier load may still be running. If
    // that load's stopped signal then arrives, 0 - 1 would give -1, and the next start would bring
    // the count to 0 as if nothing were loading.
    fLoading = std::max(0, fLoading - 1);
    updateGoButtons();
    fGoogleTranslateButton->setEnabled(true);
    setStatus({});
    fResources = {};
    setReloadButtonStops(false);
}

bool BrowserPane::isPrivateWindow() const
{
    // Private windows get a profile of their own.
    return fWebView->page()->profile() != &browserProfile();
}

void BrowserPane::recordVisit(const QUrl& url)
{
    if (isPrivateWindow() || !isVisitedPage(url))
        return;
    WebHistory::sharedInstance().recordVisit(url.toString(), fWebView->title());
}

void BrowserPane::registerPageIcon(const QIcon& icon)
{
    const QUrl url = fWebView->url();
    if (icon.isNull() || isPrivateWindow() || !isVisitedPage(url))
        return;
    // The icon is stored under the page's address, not under its own, at the one size the database
    // uses.
    const int size = BookmarkIconDatabase::kIconSize;
    BookmarkIconDatabase::sharedInstance().registerIcon(icon.pixmap(size, size).toImage(), url.toString());
}

void BrowserPane::updateLoadStatus()
{
    // Each sign of progress gives the page its time again: the limit is on waiting.
    if (mLoadTimeout.isActive())
        mLoadTimeout.start();
    setStatus(loadStatusText(fResources.done, fResources.started).value_or(QString()));
    // Once the counted requests are complete the numbers start afresh, so what a page loads later
    // is counted as a new group and not added to the old total.
    if (fResources.isComplete())
        fResources = {};
}

void BrowserPane::startLoadTimeout(const QUrl& url)
{
    // Stops the old timer whatever follows, so an empty address means "no time-out from now on";
    // finishLoad and the failure branch use it that way.
    mLoadTimeout.stop();
    mTimedURL = url;
    if (url.isEmpty())
        return;
    // A setting of 30 allows 30 seconds without progress, and -1 stands for 99999 seconds. With 0
    // or any other negative number no timer starts, and updateLoadStatus then leaves it off
    // because it restarts only an active one.
    qint64 seconds = defaultsIntegerForKey(kGeneralTimeoutKey);
    if (seconds == -1)
        seconds = kLongestTimeout;
    // No time set: the engine's own patience.
    if (seconds > 0)
        mLoadTimeout.start(std::chrono::seconds(seconds));
}

void BrowserPane::showFavicon(const QIcon& icon)
{
    // A null icon shows the field's default icon.
    if (auto* field = qobject_cast<URLComboBox*>(fURLCombo.data()))
        field->setImage(icon);
}

void BrowserPane::showAlertWithError(const WebError& error)
{
    // Title and message must both be present for an alert. The status text is independent of them,
    // so an error may change the status line alone.
    const WebErrorTexts texts = webErrorTexts(error);
    if (texts.title && texts.message) {
        // Certificate errors too get one OK: going on is never offered here.
        runAlert({ AlertStyle::Warning, *texts.title + QStringLiteral("\n\n") + *texts.message,
            { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
        if (fURLCombo)
            fURLCombo->setFocus();
    }
    if (texts.status)
        setStatus(*texts.status);
}

void BrowserPane::updateGoButtons()
{
    // Called while the window is still being put together as well, when the view or the buttons
    // may be missing.
    if (!fWebView || !goBackButton || !goForwardButton)
        return;
    goBackButton->setEnabled(fWebView->history()->canGoBack());
    goForwardButton->setEnabled(fWebView->history()->canGoForward());
}

void BrowserPane::setReloadButtonStops(bool stops)
{
    // The tag decides what the next click does, in the handler made by makePane; icon and tool tip
    // must change with it, or the button would show one action and do the other.
    fReloadButton->setProperty("tag", stops ? kStopTag : kReloadTag);
    fReloadButton->setIcon(fReloadButton->style()->standardIcon(
        stops ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
    fReloadButton->setToolTip(stops ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Stop"))
                                    : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Reload")));
}

void BrowserPane::setStatus(const QString& status)
{
    // The status line is made by makeStatusLine, separately from the pane, so a status set without
    // it is dropped.
    if (fStatus)
        fStatus->setText(status);
}

void BrowserPane::setPrintBackground(bool print)
{
    if (fWebView)
        fWebView->page()->settings()->setAttribute(
            QWebEngineSettings::PrintElementBackgrounds, print);
}

// --- Opening ---

QWidget* BrowserPane::openUrl(const QUrl& url)
{
    loadURL(url);
    return fWebView;
}

void BrowserPane::openUrlString(const QString& address)
{
    mDocument.showWindows();
    if (fURLCombo)
        fURLCombo->setEditText(QUrl::fromPercentEncoding(address.toUtf8()));
    QString shown;
    const QUrl url = BrowserNavigation::stringToURL(address, &shown);
    if (url.isEmpty())
        return;
    loadRequest(url);
    fURLCombo->setEditText(shown);
}

bool BrowserPane::reloadUrlIfExists(const QUrl& url)
{
    // The addresses must be equal as a whole, query and fragment included. False means that
    // nothing was done, and the window was not brought forward.
    if (!fWebView || fWebView->url() != url)
        return false;
    fWebView->reload();
    mDocument.showWindows();
    return true;
}

bool BrowserPane::readFromURL(const QUrl& url, const QString& type)
{
    if (url.isEmpty() || type.isEmpty())
        return false;
    // Before makePane the read is only remembered, and the answer is true although nothing has
    // been loaded. The checks below run when loadPendingRead repeats the call. A second early read
    // replaces the first.
    if (!mPagePlace) {
        mInitialURL = std::make_pair(url, type);
        return true;
    }
    if (url.fileName().endsWith(QLatin1String(".webloc"), Qt::CaseInsensitive))
        return false;
    if (!writes(type))
        return false;
    if (type == kWebArchive)
        return loadArchive(url);
    loadURL(url);
    return true;
}

bool BrowserPane::readFromFile(const QString& path, const QString& type, QString* error)
{
    const bool read = readFromURL(QUrl::fromLocalFile(path), type);
    if (!read && error)
        *error = yomiraText(QT_TRANSLATE_NOOP("Yomira", "The file cannot be shown as a web page."));
    return read;
}

bool BrowserPane::loadPendingRead()
{
    // The pending read is taken out before it is tried, so it runs once. The answer tells that
    // there was one, not that its page could be loaded.
    const std::optional<std::pair<QUrl, QString>> pending = std::exchange(mInitialURL, {});
    if (pending)
        readFromURL(pending->first, pending->second);
    return pending.has_value();
}

bool BrowserPane::loadArchive(const QUrl& url)
{
    // The web engine knows an archive only by its file name's extension.
    if (!url.isLocalFile() || isArchiveFileName(url.fileName())) {
        loadURL(url);
        return true;
    }
    // One folder serves all the pane's archives and is deleted with the object that holds it. It
    // must outlast the load, because the engine reads the copy after this method has returned.
    if (!mArchiveNames)
        mArchiveNames = std::make_unique<QTemporaryDir>();
    // The running number gives each copy its own name, "archive0.mhtml", then "archive1.mhtml".
    // This is needed because QFile::copy refuses to write over an existing file.
    const QString name
        = mArchiveNames->filePath(QStringLiteral("archive%1.mhtml").arg(mLoadedArchives++));
    // A copy: the engine would read a link under its target's name.
    if (!QFile::copy(url.toLocalFile(), name)) {
        qCWarning(lcBrowser) << "cannot load the archive" << url.toLocalFile();
        return false;
    }
    loadURL(QUrl::fromLocalFile(name));
    fURLCombo->setEditText(url.toDisplayString());
    return true;
}

QWebEngineView* BrowserPane::loadRequest(const QUrl& url)
{
    // A new request starts from a count of 0, which also clears what a failed load left behind.
    // This happens even when the address is then refused.
    fLoading = 0;
    // The address itself, not any address that mentions it in its query.
    if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
        return nullptr;
    // The address was tested first, so an empty or blank one does not cause a view, and the web
    // engine behind it, to be made.
    QWebEngineView* view = ensureWebView();
    if (!view)
        return nullptr;
    fSpin->show();
    view->load(url);
    fURLCombo->setEditText(url.toDisplayString());
    return view;
}

void BrowserPane::clickURL()
{
    const QString text = fURLCombo->currentText();
    // The stroke-order pages come first: "kvg 12" has no dot, so stringToURL would give an empty
    // address and nothing would open.
    if (const std::optional<int> page = BrowserNavigation::kvgPageOfText(text)) {
        loadKvgPage(*page);
        return;
    }
    if (const QUrl url = BrowserNavigation::stringToURL(text); !url.isEmpty())
        loadURL(url);
}

void BrowserPane::loadKvgPage(int page)
{
    const QString html = makeKvgIndexPage(page);
    QWebEngineView* view = html.isEmpty() ? nullptr : ensureWebView();
    if (!view)
        return;
    // The base address ends in a slash, so relative names in the page are looked up inside the
    // index folder and not beside it.
    view->setHtml(html, QUrl::fromLocalFile(kvgIndexFolder() + u'/'));
}

WebBrowser* BrowserPane::child() const
{
    return fChild;
}

void BrowserPane::setDownloadHook(DownloadHook hook)
{
    // Replaces the hook for all panes at once, including those already connected, as the hook is
    // looked up anew at each download.
    downloadHook() = std::move(hook);
}

QWebEnginePage* BrowserPane::openInNewWindow(const QUrl& url)
{
    auto* opened = dynamic_cast<WebBrowser*>(
        DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(kHtml));
    // The new window's view has to be made here: its pane makes one only on demand, and an empty
    // address would not ask for it.
    if (!opened || !opened->browserPane().ensureWebView())
        return nullptr;
    fChild = opened;
    // An empty address comes from BrowserPage::createWindow. The engine then loads the new page
    // itself, so nothing is loaded here and the returned page is what it needs.
    if (!url.isEmpty())
        opened->browserPane().loadRequest(url);
    if (opened->window()) {
        opened->window()->raise();
        opened->window()->activateWindow();
    }
    return opened->browserPane().webEngineView()->page();
}

void BrowserPane::goHome()
{
    openUrlString(homePageURLString());
}

void BrowserPane::openLocation()
{
    if (!fURLCombo)
        return;
    mDocument.showWindows();
    fURLCombo->setFocus(Qt::ShortcutFocusReason);
    if (QLineEdit* field = fURLCombo->lineEdit())
        field->selectAll();
}

void BrowserPane::reloadPage()
{
    if (!fWebView)
        return;
    // Clears the count left by a failed load, so that a reload that succeeds brings it from 1 back
    // to 0 and the page can be saved.
    fLoading = 0;
    fWebView->reload();
}

void BrowserPane::loadStartPage()
{
    QString address;
    // 1 opens the home page and 2 the most recent address; with any other value, or no recent
    // address, the window stays blank. The second choice reads the top of the list, so
    // windowDidLoad must have filled it before.
    switch (defaultsIntegerForKey(kStartPageKey)) {
    case 1:
        address = homePageURLString();
        break;
    case 2:
        if (fURLCombo && fURLCombo->count() > 0)
            address = fURLCombo->itemText(0);
        break;
    default:
        break;
    }
    if (!address.isEmpty())
        openUrlString(address);
}

void BrowserPane::googleSearch(const QString& text)
{
    if (text.isEmpty())
        return;
    // Opened as built: reading escapes again would cut the text at '&' or '#'.
    loadRequest(BrowserNavigation::addressFromTemplate(BrowserNavigation::searchTemplate(), text));
}

void BrowserPane::googleTranslate()
{
    // Works from the text in the field, not from the page shown, so an address typed but not yet
    // opened is translated too.
    const QString address = fURLCombo ? fURLCombo->currentText().trimmed() : QString();
    if (address.isEmpty())
        return;
    // The web service would be told a local path or a private address, and could not read it.
    const std::optional<QUrl> translation = BrowserNavigation::webTranslationOf(address);
    if (!translation) {
        setStatus(yomiraText(QT_TRANSLATE_NOOP("Yomira",
            "Translation works on web pages: local files and addresses are not sent to a web "
            "service.")));
        return;
    }
    loadRequest(*translation);
}

bool BrowserPane::hasPage() const
{
    if (!fWebView)
        return false;
    // A view that has loaded nothing has an empty address, and a blank page counts as none:
    // neither can be saved, reloaded or shown as source.
    const QUrl url = fWebView->url();
    return url.isValid() && !url.isEmpty() && url != QUrl(QStringLiteral("about:blank"));
}

// --- Writing ---

QStringList BrowserPane::writableTypes()
{
    return { kHtml, kWebArchive };
}

bool BrowserPane::writes(const QString& type)
{
    return type == kHtml || type == kWebArchive;
}

void BrowserPane::savePage(const QString& path, const QString& type, SaveResult done)
{
    // Refused while a page loads, after a failed load, whose count stays above 0, and while
    // another saving runs, because there is room for one pending save. The refusal calls done
    // before this method returns; otherwise done is called later, when the engine has finished.
    if (!hasPage() || fLoading > 0 || mPendingSave) {
        done(false, yomiraText(QT_TRANSLATE_NOOP("Yomira", "The page is not ready to be saved.")));
        return;
    }
    // Stored before the engine is asked, because pageSaveRequested ignores a request for which no
    // saving is pending.
    mPendingSave = std::make_unique<PendingSave>(PendingSave { path, std::move(done) });
    // Written beside the target first, which it replaces only when complete.
    fWebView->page()->save(temporarySibling(path),
        type == kWebArchive ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                            : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

void BrowserPane::pageSaveRequested(QWebEngineDownloadRequest* request)
{
    // Only a saving this pane waits for has a page to ask for.
    if (!request->isSavePageDownload() || !mPendingSave || !fWebView
        || request->page() != fWebView->page())
        return;
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, request] {
        if (!request->isFinished() || !mPendingSave)
            return;
        // Taken out of the member first: a further finished signal finds nothing pending, and done
        // may start another saving straight away.
        const std::unique_ptr<PendingSave> save = std::move(mPendingSave);
        // The path is read back from the request, so it names the file the engine really wrote.
        const QString written
            = QDir(request->downloadDirectory()).filePath(request->downloadFileName());
        bool saved = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
        // This reason is reported when the engine did not complete the file. When it did, the text
        // is replaced by the outcome of moving the file into place.
        QString error = request->interruptReasonString();
        if (saved) {
            std::string failure;
            saved = ReplacementFile::MoveIntoPlace(QFile::encodeName(written).toStdString(),
                QFile::encodeName(save->path).toStdString(), &failure);
            error = QString::fromStdString(failure);
        }
        // Whether writing or moving failed, the partial file is removed so that no ".part" file
        // stays beside the target.
        if (!saved)
            QFile::remove(written);
        save->done(saved, error);
    });
    // The engine drops a request nobody accepts. Accepting comes after connecting, so the finished
    // signal cannot be missed.
    request->accept();
}

// --- Menus ---

std::optional<bool> BrowserPane::validateSave(QAction* item)
{
    if (!fWebView)
        return false;
    const QString action = item->objectName();
    if (action == QLatin1String("performFindPanelAction"))
        return true;
    if (action == QLatin1String("saveDocumentAs"))
        return hasPage() && fLoading == 0;
    return std::nullopt;
}

bool BrowserPane::answers(const QAction* item)
{
    static const QStringList kActions = { QStringLiteral("setEncoding"),
        QStringLiteral("printDocument"), QStringLiteral("saveDocumentAs"),
        QStringLiteral("performFindPanelAction"), QStringLiteral("hideBookmarksBar"),
        QStringLiteral("openHistoryItemAction"), QStringLiteral("openBookmarkAction"),
        QStringLiteral("makeTextSmaller"), QStringLiteral("makeTextLarger"),
        QStringLiteral("showSource"), QStringLiteral("reload") };
    static const QList<int> kTags = { 402, 601, 603, kStopItemTag, kReloadItemTag,
        kDefaultEncodingItemTag, kOtherBrowserItemTag, kBackItemTag, kForwardItemTag, 503, 530 };
    // An item is recognised by its object name or by the number it carries; one match is enough.
    return kActions.contains(item->objectName()) || kTags.contains(item->data().toInt());
}

std::optional<bool> BrowserPane::validateUserInterfaceItem(QAction* item)
{
    if (!answers(item))
        return std::nullopt;
    // Without a view on screen, each item the pane answers is disabled, whatever the tests below
    // would say.
    if (!fWebView || !fWebView->isVisibleTo(fWebView->window()))
        return false;
    const QString action = item->objectName();
    const int tag = item->data().toInt();
    // The "Default" item is looked at first: its check marks belong to the whole menu.
    if (QMenu* menu = menuOf(item); tag == kDefaultEncodingItemTag && menu) {
        // The chosen encoding is turned into the number the menu items carry. If there is none, or
        // its name is unknown, the "Default" item gets the check mark.
        const std::optional<CFStringEncoding> custom = mCustomTextEncodingName.isEmpty()
            ? std::nullopt
            : encodingFromIANAName(mCustomTextEncodingName);
        // One pass sets the marks of the whole menu, so exactly this item has to be validated for
        // them to be right. Separators are made uncheckable, and the "Default" item is kept out of
        // the number comparison in case its own number equals an encoding's.
        for (QAction* other : menu->actions()) {
            other->setCheckable(!other->isSeparator());
            const qlonglong otherTag = other->data().toLongLong();
            other->setChecked(
                custom ? otherTag == qlonglong(*custom) && other != item : other == item);
        }
        return true;
    }
    if (action == QLatin1String("setEncoding"))
        return true;
    if (action == QLatin1String("printDocument"))
        return !fReloadButton->isHidden();
    if (action == QLatin1String("saveDocumentAs"))
        return validateSave(item);
    if (tag == 402 || tag == 601 || tag == 603) {
        // The item's text is renewed here as well as in hideBookmarksBar, as the bar may have been
        // shown or hidden by other means since the menu was last open.
        item->setText(isBookmarksBarVisible()
                ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Hide Bookmarks Bar"))
                : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show Bookmarks Bar")));
        return true;
    }
    if (tag == kStopItemTag)
        return fLoading > 0;
    if (tag == kReloadItemTag || action == QLatin1String("reload"))
        return fLoading == 0 && hasPage();
    if (tag == kOtherBrowserItemTag)
        return hasPage();
    if (tag == kBackItemTag)
        return fWebView->history()->canGoBack();
    if (tag == kForwardItemTag)
        return fWebView->history()->canGoForward();
    if (tag == 503 || tag == 530)
        return true;
    if (action == QLatin1String("openHistoryItemAction")
        || action == QLatin1String("openBookmarkAction"))
        return true;
    if (action == QLatin1String("makeTextSmaller"))
        return canMakeTextSmaller();
    if (action == QLatin1String("makeTextLarger"))
        return canMakeTextLarger();
    if (action == QLatin1String("showSource"))
        return canViewSource();
    return std::nullopt;
}

// --- Bookmarks bar ---

bool BrowserPane::isBookmarksBarVisible() const
{
    // Asks whether the bar itself was hidden, not whether it is on screen: in a window not yet
    // shown isVisible would be false for a bar that is meant to appear.
    return fBookmarksBarView && !fBookmarksBarView->isHidden();
}

void BrowserPane::setBookmarksBarVisible(bool visible)
{
    // The layout gives the page what the bar takes or leaves.
    if (fBookmarksBarView)
        fBookmarksBarView->setHidden(!visible);
}

void BrowserPane::hideBookmarksBar(QAction* sender)
{
    // Switches the bar over, showing it when it is hidden, and stores the new state, which
    // windowDidLoad reads for the next window.
    const bool visible = !isBookmarksBarVisible();
    setBookmarksBarVisible(visible);
    defaultsSetBoolForKey(visible, kBookmarksBarVisibleKey);
    if (sender)
        sender->setText(visible ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Hide Bookmarks Bar"))
                                : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show Bookmarks Bar")));
}

// --- Printing, source, encodings ---

void BrowserPane::printShowingPrintPanel(bool showPanel)
{
    // One print at a time: mPrinter stays set until printFinished.
    if (!fWebView || mPrinter)
        return;
    // Kept in a local variable until the panel is accepted, so cancelling leaves mPrinter empty
    // and does not block the next print.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    TextPane::applyPrintLayout(*printer);
    if (showPanel) {
        QPrintDialog panel(printer.get(), fWebView->window());
        if (panel.exec() != QDialog::Accepted)
            return;
    }
    printWith(std::move(printer));
}

void BrowserPane::printWith(std::unique_ptr<QPrinter> printer)
{
    // The printer must live until the page has been printed.
    mPrinter = std::move(printer);
    // Returns before the page is printed; printFinished reports the end and releases the printer.
    fWebView->print(mPrinter.get());
}

bool BrowserPane::canViewSource() const
{
    return hasPage();
}

void BrowserPane::showSource()
{
    if (!canViewSource())
        return;
    // The address is read now and copied into the callback, as the view may show another page when
    // the source arrives. The callback does not use the pane, so it still works if the window has
    // closed meanwhile.
    const QString address = fWebView->url().toString();
    fWebView->page()->toHtml([address](const QString& source) {
        if (source.isNull())
            return;
        auto* text = dynamic_cast<TextDocument*>(
            DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(kUtf8, true));
        if (!text)
            return;
        text->setDisplayName(QStringLiteral("Source for ") + address);
        text->loadString(source);
    });
}

void BrowserPane::updateSearchMenu(SearchField* field)
{
    if (!field)
        return;
    field->setSearchMenuTemplate(SearchField::makeRecentsMenuTemplate(true));
}

void BrowserPane::setEncoding(QAction* item)
{
    if (!fWebView || !item)
        return;
    QWebEngineSettings* settings = fWebView->page()->settings();
    if (item->text() == yomiraText(QT_TRANSLATE_NOOP("Yomira", "Default"))
        || item->text() == QLatin1String("Default")) {
        mCustomTextEncodingName = browserProfile().settings()->defaultTextEncoding();
    } else {
        // A negative number means the name is not known. The encoding chosen before then stays in
        // mCustomTextEncodingName and is the one applied below.
        const int64_t encoding = encodingForName(item->text());
        const std::optional<QString> name = encoding < 0
            ? std::nullopt
            : ianaNameFromEncoding(static_cast<CFStringEncoding>(encoding));
        if (name)
            mCustomTextEncodingName = *name;
        if (QMenu* menu = menuOf(item)) {
            // The marks are exclusive, so the others are cleared before this item gets its own.
            for (QAction* other : menu->actions())
                other->setChecked(false);
        }
        item->setCheckable(true);
        item->setChecked(true);
    }
    // Pages have no encoding of their own: the page's default encoding, then a reload.
    settings->setDefaultTextEncoding(mCustomTextEncodingName);
    // The setting acts on pages as they are read, so the one on show has to be loaded again.
    if (hasPage())
        fWebView->reload();
}

void BrowserPane::parsedDataSource(std::function<void(std::optional<QString>)> answer) const
{
    // Without a view the answer comes at once, before this method returns; with one it comes
    // later, from the engine. A caller must be ready for both.
    if (!fWebView) {
        answer(std::nullopt);
        return;
    }
    // The callback owns the answer function, because the caller's copy may be gone when the source
    // arrives. A null source gives nothing; otherwise the converted text, if there is one, is
    // passed on.
    fWebView->page()->toHtml([answer = std::move(answer)](const QString& source) {
        answer(source.isNull() ? std::nullopt : convertBulletinBoardTags(source));
    });
}

CProgressT* BrowserPane::progressBar() const
{
    // Null until windowDidLoad has made the handler; the pane keeps ownership.
    return fProgressHandler.get();
}
