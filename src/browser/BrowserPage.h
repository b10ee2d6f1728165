#pragma once

// The page of a browser view and its decisions: mail links go to the mail program, "yomira"
// links to the dictionary download pages (only the known ones, and only from our own pages),
// modifier clicks choose a new window or a download, pages asking for a window get one (or
// this one with "web:useOneWindow"), ".wav" links play (or show when they are no sound), PDF
// and ".dz" files are downloaded. Main thread only.

#include <functional>
#include <memory>

#include <QUrl>
#include <QWebEnginePage>

class QAudioOutput;
class QMediaPlayer;
class QWebEngineView;

class BrowserPage : public QWebEnginePage {
    Q_OBJECT

public:
    // Opens a new browser window, loads the address there when it is not empty, and answers
    // the new window's page (null when none was made).
    using NewWindowOpener = std::function<QWebEnginePage*(const QUrl&)>;
    // Handles a "yomira" link for the view; the key is the link's whole address.
    using OwnLinkHandler = std::function<void(QWebEngineView*, const QString& key)>;

    explicit BrowserPage(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~BrowserPage() override;

    void setNewWindowOpener(NewWindowOpener opener) { mOpenNewWindow = std::move(opener); }
    // The one handler of "yomira" links (the dictionary download pages set it).
    static void setOwnLinkHandler(OwnLinkHandler handler);
    // Whether "yomira" links of the page at this address are honoured: our generated pages
    // only (the "yomira" scheme itself, and pages in the data folder).
    static bool isOwnPage(const QUrl& url);
    // Whether the link is one of the dictionary pages our pages link to: "yomira://edict",
    // "yomira://xdxf", "yomira://stardict1" to "yomira://stardict3".
    static bool isKnownOwnLink(const QUrl& link);

    // The keys held at the last click in the view: the engine tells the page of the click's
    // navigation later, when the keys may be up.
    void noteClick(Qt::KeyboardModifiers modifiers) { mClickModifiers = modifiers; }

    // The player of the last ".wav" link, or null.
    QMediaPlayer* soundPlayer() const { return mPlayer.get(); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void playSound(const QUrl& url);
    // The keys of the click that led here, once.
    Qt::KeyboardModifiers takeClickModifiers();

    NewWindowOpener mOpenNewWindow;
    Qt::KeyboardModifiers mClickModifiers;
    // A ".wav" address that is no sound, to be shown as a page.
    QUrl mUnplayableSound;
    std::unique_ptr<QAudioOutput> mAudio;
    std::unique_ptr<QMediaPlayer> mPlayer;
};

// Registers the "yomira" scheme with the web engine; before the application object exists.
void registerBrowserSchemes();
