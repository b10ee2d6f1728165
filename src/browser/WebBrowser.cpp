#include "browser/WebBrowser.h"

#include <filesystem>
#include <system_error>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMoveEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browser/BrowserPlacement.h"
#include "browser/BrowserProfile.h"
#include "browser/BulletinBoardTags.h"
#include "browser/SearchField.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MyTextView.h"
#include "engine/gui/ProgressBar.h"
#include "japanese/gui/EncodingMenus.h"
#include "util/process/Defaults.h"

Q_LOGGING_CATEGORY(lcBrowser, "yomira.browser")

using namespace DocumentTypes;

namespace {

const QString kBookmarksBarVisibleKey = QStringLiteral("bookmarksBarVisible");
const QString kRecentURLsKey = QStringLiteral("web:recentURLs");
const QString kHomePageKey = QStringLiteral("web:homePage");
constexpr int kMostVisibleURLs = 20;

// Texts of the windows are in the context "Yomira".
QString yomiraText(const char* text)
{
    return QCoreApplication::translate("Yomira", text);
}

// The menu the item is in, or null.
QMenu* menuOf(const QAction* item)
{
    for (QObject* holder : item->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    }
    return nullptr;
}

QToolButton* makeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

bool isArchiveFileName(const QString& name)
{
    return name.endsWith(QLatin1String(".mhtml"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".mht"), Qt::CaseInsensitive);
}

// A file the web engine may write the page to before it replaces the target.
QString temporarySibling(const QString& path)
{
    const QFileInfo target(path);
    for (int attempt = 0;; ++attempt) {
        const QString candidate = target.dir().filePath(
            QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(attempt));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

struct WebBrowser::PendingSave {
    QString path;
    QString type;
    SaveOperation operation;
    SaveCompletion completion;
};

WebBrowser::WebBrowser(QString typeName)
    : TextDocument(std::move(typeName))
{
}

WebBrowser::~WebBrowser() = default;

// --- Window ---

std::unique_ptr<DocumentWindow> WebBrowser::createWindow()
{
    mLoadingNib = true;
    auto window = std::make_unique<DocumentWindow>();
    window->setCentralWidget(makeBrowserPane(window.get()));
    makeStatusLine(*window);
    makeDrawer(*window);
    window->resize(960, 720);
    return window;
}

QWidget* WebBrowser::makeBrowserPane(QWidget* parent)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* strip = new QWidget(pane);
    strip->setObjectName(QStringLiteral("browserToolbar"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    goBackButton = makeButton(strip, QStyle::SP_ArrowBack, yomiraText("Back"));
    goForwardButton = makeButton(strip, QStyle::SP_ArrowForward, yomiraText("Forward"));
    fReloadButton = makeButton(strip, QStyle::SP_BrowserReload, yomiraText("Reload"));
    fReloadButton->setProperty("tag", kReloadTag);
    goHomeButton = makeButton(strip, QStyle::SP_DirHomeIcon, yomiraText("Home"));
    fURLCombo = new QComboBox(strip);
    fURLCombo->setEditable(true);
    fURLCombo->setInsertPolicy(QComboBox::NoInsert);
    fURLCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Opens the web translation of the page once that service is chosen; nothing until then.
    fGoogleTranslateButton
        = makeButton(strip, QStyle::SP_MessageBoxInformation, yomiraText("Translate"));
    fGoogleTranslateButton->setEnabled(false);
    fGoogleSearch = new SearchField(strip);
    fGoogleSearch->setMaximumWidth(220);
    for (QWidget* widget : std::initializer_list<QWidget*> { goBackButton, goForwardButton,
             fReloadButton, goHomeButton, fURLCombo, fGoogleTranslateButton, fGoogleSearch })
        row->addWidget(widget);
    layout->addWidget(strip);

    fBookmarksBarView = new QWidget(pane);
    fBookmarksBarView->setObjectName(QStringLiteral("bookmarksBar"));
    fBookmarksBarView->setFixedHeight(kBookmarksBarHeight);
    layout->addWidget(fBookmarksBarView);

    fWebView = new QWebEngineView(pane);
    fWebView->setPage(new QWebEnginePage(&browserProfile(), fWebView));
    layout->addWidget(fWebView, 1);
    connectPage();

    connect(goBackButton, &QToolButton::clicked, fWebView, &QWebEngineView::back);
    connect(goForwardButton, &QToolButton::clicked, fWebView, &QWebEngineView::forward);
    connect(goHomeButton, &QToolButton::clicked, this, &WebBrowser::loadStartPage);
    connect(fReloadButton, &QToolButton::clicked, this, [this] {
        if (fReloadButton->property("tag").toInt() == kStopTag)
            fWebView->stop();
        else
            fWebView->reload();
    });
    connect(fURLCombo->lineEdit(), &QLineEdit::returnPressed, this,
        [this] { openUrlString(fURLCombo->currentText()); });
    return pane;
}

void WebBrowser::makeStatusLine(QMainWindow& window)
{
    QStatusBar* bar = window.statusBar();
    fStatus = new QLabel(bar);
    fStatus->setObjectName(QStringLiteral("status"));
    bar->addWidget(fStatus, 1);
    fSpin = new QProgressBar(bar);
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
}

void WebBrowser::makeDrawer(QMainWindow& window)
{
    fDrawer = new QDockWidget(yomiraText("Look-up"), &window);
    fDrawer->setObjectName(QStringLiteral("drawer"));
    auto* content = new QWidget(fDrawer);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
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

void WebBrowser::windowDidLoad()
{
    TextDocument::windowDidLoad();
    window()->installEventFilter(this);
    updateSearchMenu(fGoogleSearch);
    fProgressHandler = std::make_unique<CProgressBar>();
    fProgressHandler->SetViews(fProgress, fStatus);
    // The bar starts hidden until the user has shown it.
    setBookmarksBarVisible(defaultsBoolForKey(kBookmarksBarVisibleKey));
    fStatus->clear();
    fInfo->clear();

    const QStringList recent = defaultsObjectForKey(kRecentURLsKey).toStringList();
    if (!recent.isEmpty()) {
        fURLCombo->clear();
        fURLCombo->addItems(recent);
        fURLCombo->setMaxVisibleItems(std::clamp(fURLCombo->count(), 0, kMostVisibleURLs));
        fURLCombo->setCurrentIndex(0);
    }

    if (isPlainBrowser()) {
        window()->setFrameAutosaveName(kWindowAutosaveName);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen)
            window()->setGeometry(
                BrowserPlacement::place(window()->geometry(), screen->geometry()));
        loadStartPage();
    }
    if (const std::optional<std::pair<QUrl, QString>> pending = std::exchange(mInitialURL, {}))
        readFromURL(pending->first, pending->second);
    mLoadingNib = false;
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Only plain windows lead the next one; the frames set while placing are no move.
    if (watched == window() && isPlainBrowser() && !mLoadingNib && window()->isVisible()) {
        if (event->type() == QEvent::Move)
            BrowserPlacement::windowDidMove(window()->geometry().topLeft());
        else if (event->type() == QEvent::Resize)
            BrowserPlacement::windowDidResize(window()->geometry().size());
    }
    return TextDocument::eventFilter(watched, event);
}

void WebBrowser::close()
{
    if (isPlainBrowser() && window() && !mLoadingNib)
        BrowserPlacement::windowDidClose(window()->geometry());
    takeOfDuty();
    TextDocument::close();
}

void WebBrowser::takeOfDuty()
{
    if (fWebView) {
        fWebView->page()->disconnect(this);
        fWebView->disconnect(this);
        fWebView->stop();
    }
    mInitialURL.reset();
}

void WebBrowser::connectPage()
{
    QWebEnginePage* page = fWebView->page();
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        fLoading = 1;
        setReloadButtonStops(true);
        fSpin->show();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool) {
        fLoading = 0;
        setReloadButtonStops(false);
        fSpin->hide();
    });
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        fWebTitle = title;
        updateTitle();
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (!fURLCombo->lineEdit()->hasFocus())
            fURLCombo->setEditText(url.toDisplayString());
        updateTitle();
    });
    connect(page, &QWebEnginePage::printRequested, this, [this] { printShowingPrintPanel(true); });
    connect(fWebView, &QWebEngineView::printFinished, this, [this](bool printed) {
        if (!printed)
            qCInfo(lcBrowser) << "the page was not printed";
        mPrinter.reset();
    });
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this,
        &WebBrowser::downloadRequested);
}

void WebBrowser::setReloadButtonStops(bool stops)
{
    fReloadButton->setProperty("tag", stops ? kStopTag : kReloadTag);
    fReloadButton->setIcon(fReloadButton->style()->standardIcon(
        stops ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
    fReloadButton->setToolTip(stops ? yomiraText("Stop") : yomiraText("Reload"));
}

void WebBrowser::updateTitle()
{
    if (!fWebTitle.isEmpty())
        setDisplayName(fWebTitle);
    else if (hasPage())
        setDisplayName(fWebView->url().fileName());
}

void WebBrowser::setStatus(const QString& status)
{
    if (fStatus)
        fStatus->setText(status);
}

void WebBrowser::setPrintBackground(bool print)
{
    if (fWebView)
        fWebView->page()->settings()->setAttribute(
            QWebEngineSettings::PrintElementBackgrounds, print);
}

// --- BrowserDocument ---

QWidget* WebBrowser::webView()
{
    return fWebView;
}

QWidget* WebBrowser::openUrl(const QUrl& url)
{
    loadURL(url);
    return fWebView;
}

void WebBrowser::openUrlString(const QString& address)
{
    showWindows();
    loadURL(QUrl::fromUserInput(address.trimmed()));
}

bool WebBrowser::reloadUrlIfExists(const QUrl& url)
{
    if (!fWebView || fWebView->url() != url)
        return false;
    fWebView->reload();
    showWindows();
    return true;
}

// --- Reading ---

bool WebBrowser::readFromURL(const QUrl& url, const QString& type)
{
    if (url.isEmpty() || type.isEmpty())
        return false;
    if (!fWebView) {
        mInitialURL = std::make_pair(url, type);
        return true;
    }
    if (url.fileName().endsWith(QLatin1String(".webloc"), Qt::CaseInsensitive))
        return false;
    if (type != kHtml && type != kWebArchive)
        return false;
    if (type == kWebArchive && url.isLocalFile() && !isArchiveFileName(url.fileName()))
        return loadArchiveUnderArchiveName(url);
    loadURL(url);
    return true;
}

bool WebBrowser::loadArchiveUnderArchiveName(const QUrl& url)
{
    // The web engine knows an archive only by its file name's extension.
    if (!mArchiveNames)
        mArchiveNames = std::make_unique<QTemporaryDir>();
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

bool WebBrowser::readFromFile(const QString& path, const QString& type, QString* error)
{
    const bool read = readFromURL(QUrl::fromLocalFile(path), type);
    if (!read && error)
        *error = yomiraText("The file cannot be shown as a web page.");
    return read;
}

void WebBrowser::loadURL(const QUrl& url)
{
    if (!fWebView || url.isEmpty())
        return;
    fURLCombo->setEditText(url.toDisplayString());
    fWebView->load(url);
}

void WebBrowser::loadStartPage()
{
    const QString home = defaultsObjectForKey(kHomePageKey).toString().trimmed();
    loadURL(home.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromUserInput(home));
}

bool WebBrowser::hasPage() const
{
    if (!fWebView)
        return false;
    const QUrl url = fWebView->url();
    return url.isValid() && !url.isEmpty() && url != QUrl(QStringLiteral("about:blank"));
}

// --- Writing ---

QStringList WebBrowser::writableTypes() const
{
    return { kHtml, kWebArchive };
}

void WebBrowser::saveToFile(const QString& path, const QString& type, SaveOperation operation,
    const SaveCompletion& completion)
{
    if (type != kHtml && type != kWebArchive) {
        TextDocument::saveToFile(path, type, operation, completion);
        return;
    }
    if (!hasPage() || fLoading > 0 || mPendingSave) {
        finishSave(path, type, operation, false, yomiraText("The page is not ready to be saved."),
            completion);
        return;
    }
    mPendingSave = std::make_unique<PendingSave>(PendingSave { path, type, operation, completion });
    // Written beside the target first, which it replaces only when complete.
    fWebView->page()->save(temporarySibling(path),
        type == kWebArchive ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                            : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

void WebBrowser::downloadRequested(QWebEngineDownloadRequest* request)
{
    if (!fWebView || request->page() != fWebView->page())
        return;
    if (!request->isSavePageDownload() || !mPendingSave) {
        request->cancel();
        setStatus(
            yomiraText("Downloads are not available yet: %1").arg(request->downloadFileName()));
        return;
    }
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, request] {
        if (!request->isFinished() || !mPendingSave)
            return;
        const std::unique_ptr<PendingSave> save = std::move(mPendingSave);
        const QString written
            = QDir(request->downloadDirectory()).filePath(request->downloadFileName());
        bool saved = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
        QString error = request->interruptReasonString();
        if (saved) {
            std::error_code failure;
            std::filesystem::rename(written.toStdString(), save->path.toStdString(), failure);
            saved = !failure;
            error = QString::fromStdString(failure.message());
        }
        if (!saved)
            QFile::remove(written);
        finishSave(save->path, save->type, save->operation, saved, error, save->completion);
        if (saved)
            updateTitle();
    });
    request->accept();
}

// --- Menus ---

std::optional<bool> WebBrowser::validateSave(QAction* item)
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

bool WebBrowser::answers(const QAction* item)
{
    static const QStringList kActions
        = { QStringLiteral("setEncoding"), QStringLiteral("printDocument"),
              QStringLiteral("saveDocumentAs"), QStringLiteral("performFindPanelAction"),
              QStringLiteral("hideBookmarksBar"), QStringLiteral("openHistoryItemAction"),
              QStringLiteral("openBookmarkAction"), QStringLiteral("makeTextSmaller"),
              QStringLiteral("makeTextLarger"), QStringLiteral("showSource") };
    static const QList<int> kTags = { 402, 601, 603, kStopItemTag, kReloadItemTag,
        kDefaultEncodingItemTag, kOtherBrowserItemTag, kBackItemTag, kForwardItemTag, 503, 530 };
    return kActions.contains(item->objectName()) || kTags.contains(item->data().toInt());
}

std::optional<bool> WebBrowser::validateUserInterfaceItem(QAction* item)
{
    if (!answers(item))
        return std::nullopt;
    if (!fWebView || !window() || !fWebView->isVisibleTo(window()))
        return false;
    const QString action = item->objectName();
    const int tag = item->data().toInt();
    // The "Default" item is looked at first: its check marks belong to the whole menu.
    if (QMenu* menu = menuOf(item); tag == kDefaultEncodingItemTag && menu) {
        const std::optional<CFStringEncoding> custom = mCustomTextEncodingName.isEmpty()
            ? std::nullopt
            : encodingFromIANAName(mCustomTextEncodingName);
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
        item->setText(isBookmarksBarVisible() ? yomiraText("Hide Bookmarks Bar")
                                              : yomiraText("Show Bookmarks Bar"));
        return true;
    }
    if (tag == kStopItemTag)
        return fLoading > 0;
    if (tag == kReloadItemTag)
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
        return fWebView->zoomFactor() > 0.25;
    if (action == QLatin1String("makeTextLarger"))
        return fWebView->zoomFactor() < 5.0;
    if (action == QLatin1String("showSource"))
        return canViewSource();
    return std::nullopt;
}

void WebBrowser::validateMenu(QMenu& menu)
{
    for (QAction* item : menu.actions()) {
        if (item->isSeparator())
            continue;
        if (const std::optional<bool> enabled = validateUserInterfaceItem(item))
            item->setEnabled(*enabled);
    }
}

// --- Bookmarks bar ---

bool WebBrowser::isBookmarksBarVisible() const
{
    return fBookmarksBarView && !fBookmarksBarView->isHidden();
}

void WebBrowser::setBookmarksBarVisible(bool visible)
{
    // The layout gives the page what the bar takes or leaves.
    if (fBookmarksBarView)
        fBookmarksBarView->setHidden(!visible);
}

void WebBrowser::hideBookmarksBar(QAction* sender)
{
    const bool visible = !isBookmarksBarVisible();
    setBookmarksBarVisible(visible);
    defaultsSetBoolForKey(visible, kBookmarksBarVisibleKey);
    if (sender)
        sender->setText(
            visible ? yomiraText("Hide Bookmarks Bar") : yomiraText("Show Bookmarks Bar"));
}

// --- Printing, source, encodings ---

void WebBrowser::printShowingPrintPanel(bool showPanel)
{
    if (!fWebView || mPrinter)
        return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applyPrintLayout(*printer);
    if (showPanel) {
        QPrintDialog panel(printer.get(), window());
        if (panel.exec() != QDialog::Accepted)
            return;
    }
    printWith(std::move(printer));
}

void WebBrowser::printWith(std::unique_ptr<QPrinter> printer)
{
    // The printer must live until the page has been printed.
    mPrinter = std::move(printer);
    fWebView->print(mPrinter.get());
}

bool WebBrowser::print(bool)
{
    printShowingPrintPanel(true);
    return true;
}

bool WebBrowser::canViewSource() const
{
    return hasPage();
}

void WebBrowser::showSource()
{
    if (!canViewSource())
        return;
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

void WebBrowser::updateSearchMenu(SearchField* field)
{
    if (!field)
        return;
    auto menu = std::make_unique<QMenu>(yomiraText("Search Menu"));
    menu->addAction(yomiraText("Recent Searches:"))->setData(SearchField::kRecentsTitleTag);
    menu->addAction(yomiraText("Recents"))->setData(SearchField::kRecentsTag);
    menu->addSeparator()->setData(SearchField::kClearRecentsTag);
    menu->addAction(yomiraText("Clear"))->setData(SearchField::kClearRecentsTag);
    field->setSearchMenuTemplate(std::move(menu));
}

void WebBrowser::setEncoding(QAction* item)
{
    if (!fWebView || !item)
        return;
    QWebEngineSettings* settings = fWebView->page()->settings();
    if (item->text() == yomiraText("Default") || item->text() == QLatin1String("Default")) {
        mCustomTextEncodingName = browserProfile().settings()->defaultTextEncoding();
    } else {
        const int64_t encoding = encodingForName(item->text());
        const std::optional<QString> name = encoding < 0
            ? std::nullopt
            : ianaNameFromEncoding(static_cast<CFStringEncoding>(encoding));
        if (name)
            mCustomTextEncodingName = *name;
        if (QMenu* menu = menuOf(item)) {
            for (QAction* other : menu->actions())
                other->setChecked(false);
        }
        item->setCheckable(true);
        item->setChecked(true);
    }
    // Pages have no encoding of their own: the page's default encoding, then a reload.
    settings->setDefaultTextEncoding(mCustomTextEncodingName);
    if (hasPage())
        fWebView->reload();
}

void WebBrowser::parsedDataSource(std::function<void(std::optional<QString>)> answer) const
{
    if (!fWebView) {
        answer(std::nullopt);
        return;
    }
    fWebView->page()->toHtml([answer = std::move(answer)](const QString& source) {
        answer(source.isNull() ? std::nullopt : convertBulletinBoardTags(source));
    });
}

CProgressT* WebBrowser::progressBar() const
{
    return fProgressHandler.get();
}
