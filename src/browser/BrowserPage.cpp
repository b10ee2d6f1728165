#include "browser/BrowserPage.h"

#include <utility>

#include <QAudioOutput>
#include <QDesktopServices>
#include <QDir>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QPointer>
#include <QStringList>
#include <QWebEngineSettings>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "browser/BrowserNavigation.h"
#include "util/files/DataFolder.h"
#include "util/process/Defaults.h"

Q_LOGGING_CATEGORY(lcBrowserPage, "yomira.browser.page")

namespace {

// Constant-initialised: the scheme is registered before main, when a QString of this file may
// not be made yet.
constexpr QLatin1StringView kOwnScheme("yomira");
const QString kUseOneWindowKey = QStringLiteral("web:useOneWindow");

BrowserPage::OwnLinkHandler& ownLinkHandler()
{
    static BrowserPage::OwnLinkHandler handler;
    return handler;
}

bool pathEndsWith(const QUrl& url, QLatin1String suffix)
{
    return url.path().endsWith(suffix, Qt::CaseInsensitive);
}

// A page made only to learn where a page's new window would go: its first navigation is
// handed to the page that asked, and then it goes.
class RedirectingPage : public QWebEnginePage {
public:
    RedirectingPage(QWebEnginePage& target)
        : QWebEnginePage(target.profile(), &target)
        , mTarget(&target)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (mTarget && !url.isEmpty())
            mTarget->load(url);
        deleteLater();
        return false;
    }

private:
    QPointer<QWebEnginePage> mTarget;
};

// Serves nothing: the page handles the scheme's links before any request. Without a handler
// in its profile the engine blocks a registered scheme's links (about:blank#blocked) and never
// asks the page.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

void handleOwnScheme(QWebEngineProfile& profile)
{
    static RefusingSchemeHandler handler; // profiles live until the process ends
    const QByteArray scheme(kOwnScheme.data(), kOwnScheme.size());
    if (QWebEngineUrlScheme::schemeByName(scheme).name().isEmpty()
        || profile.urlSchemeHandler(scheme))
        return;
    profile.installUrlSchemeHandler(scheme, &handler);
}

} // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    handleOwnScheme(*this->profile());
    // PDF files are downloaded, not shown.
    settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
}

BrowserPage::~BrowserPage() = default;

void BrowserPage::setOwnLinkHandler(OwnLinkHandler handler)
{
    ownLinkHandler() = std::move(handler);
}

bool BrowserPage::isOwnPage(const QUrl& url)
{
    if (url.scheme() == kOwnScheme)
        return true;
    // The data folder is kept with a final slash.
    const QString dataFolder = QDir::cleanPath(QString::fromStdString(gDataFolder));
    return url.isLocalFile() && !gDataFolder.empty()
        && QDir::cleanPath(url.toLocalFile()).startsWith(dataFolder + u'/');
}

bool BrowserPage::isKnownOwnLink(const QUrl& link)
{
    static const QStringList kKnown = { QStringLiteral("yomira://edict"),
        QStringLiteral("yomira://xdxf"), QStringLiteral("yomira://stardict1"),
        QStringLiteral("yomira://stardict2"), QStringLiteral("yomira://stardict3") };
    return kKnown.contains(link.toString());
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (url.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return false;
    }
    if (url.scheme() == kOwnScheme) {
        // Any page could ask for downloads and writes through these links: ours only.
        auto* view = qobject_cast<QWebEngineView*>(QWebEngineView::forPage(this));
        if (isOwnPage(this->url()) && isKnownOwnLink(url) && ownLinkHandler())
            ownLinkHandler()(view, url.toString());
        else
            qCWarning(lcBrowserPage) << "ignored" << url.toString() << "from" << this->url();
        return false;
    }
    if (!mUnplayableSound.isEmpty() && url == std::exchange(mUnplayableSound, {}))
        return true;
    if (pathEndsWith(url, QLatin1String(".wav"))) {
        playSound(url);
        return false;
    }
    if (pathEndsWith(url, QLatin1String(".dz"))) {
        download(url);
        return false;
    }
    if (type == NavigationTypeLinkClicked && isMainFrame) {
        using BrowserNavigation::OpenAction;
        switch (BrowserNavigation::openActionForModifiers(takeClickModifiers())) {
        case OpenAction::NewWindow:
        case OpenAction::NewWindowShift:
            if (mOpenNewWindow) {
                mOpenNewWindow(url);
                return false;
            }
            break;
        case OpenAction::Download:
            download(url);
            return false;
        case OpenAction::ThisWindow:
            break;
        }
    }
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    using BrowserNavigation::OpenAction;
    const Qt::KeyboardModifiers held = takeClickModifiers();
    const OpenAction action = BrowserNavigation::openActionForModifiers(held);
    const bool newWindow = action == OpenAction::NewWindow || action == OpenAction::NewWindowShift;
    // A click with other keys held loads here; a page's own request follows the setting.
    const bool here = !newWindow
        && (held & (Qt::ShiftModifier | Qt::AltModifier) || defaultsBoolForKey(kUseOneWindowKey));
    if (here || !mOpenNewWindow)
        return new RedirectingPage(*this);
    return mOpenNewWindow(QUrl());
}

Qt::KeyboardModifiers BrowserPage::takeClickModifiers()
{
    // Only the click's own keys: the keys the application saw last may belong to a click in
    // another page, and a window opened by a click must not open another.
    return std::exchange(mClickModifiers, {});
}

void BrowserPage::playSound(const QUrl& url)
{
    if (!mPlayer) {
        mAudio = std::make_unique<QAudioOutput>();
        mPlayer = std::make_unique<QMediaPlayer>();
        mPlayer->setAudioOutput(mAudio.get());
        // What cannot be read as a sound is shown like any other page.
        connect(mPlayer.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status != QMediaPlayer::InvalidMedia)
                    return;
                mUnplayableSound = mPlayer->source();
                load(mUnplayableSound);
            });
    }
    mPlayer->setSource(url);
    mPlayer->play();
}

void registerBrowserSchemes()
{
    QWebEngineUrlScheme scheme(QByteArray(kOwnScheme.data(), kOwnScheme.size()));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local and never reachable from the network's pages.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}
