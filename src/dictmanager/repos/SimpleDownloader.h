#pragma once

// The update of one EDICT-family dictionary from the public EDICT archive: "NAME.gz" from the
// archive folder ("MonashURL", else our default) into a temporary folder while a status window
// titled "Dictionary Update" shows the megabytes, then unpacked and installed through the
// dictionary service as a job on the shared pool, then the temporary folder and the window
// removed. The download list does not see it. Main thread, except the unpacking and installing.
//
//   SimpleDownloader::startUpdate(DictCenter::sharedInstance(), makeStatusWindow(), "edict");
//   // http://.../edict.gz -> /tmp/Yomira_download-XXXXXX/edict.gz -> edict -> Dicts/edict

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include "engine/gui/ProgressBar.h"

class DictCenter;
class NetworkTransfer;
class PoolJob;
class QProgressBar;
struct WebError;

// The window an update shows its progress in: the application's download status window.
class UpdateStatusWindow {
public:
    virtual ~UpdateStatusWindow() = default;

    // Shown, with the title and one button (not the default) that runs the action.
    virtual void open(const QString& windowTitle, const QString& buttonTitle,
        std::function<void()> action) = 0;
    // The bold title and the maximum; the status line emptied.
    virtual void beginAction(const QString& title, double maximum) = 0;
    virtual void setMaxProgressValue(double maximum) = 0;
    virtual double maxProgressValue() const = 0;
    virtual void setProgress(double value, const QString& status) = 0;
    virtual void setButtonEnabled(bool enabled) = 0;
    // The bar an installer's reporter drives; its window is the status window.
    virtual QProgressBar* progressBar() const = 0;
    virtual void close() = 0;
};

class SimpleDownloader : public QObject {
    Q_OBJECT

public:
    // Destroying it while its installer runs cancels the installation and waits for its end
    // (an update from startUpdate is never destroyed before).
    SimpleDownloader(DictCenter& dictionaries, std::unique_ptr<UpdateStatusWindow> status,
        QObject* parent = nullptr);
    ~SimpleDownloader() override;

    // An update of the dictionary of that name that deletes itself after its clean-up.
    static SimpleDownloader* startUpdate(DictCenter& dictionaries,
        std::unique_ptr<UpdateStatusWindow> status, const QString& dictionaryName);

    // The archive folder of "MonashURL" (our default when unset) with "NAME.gz":
    // "edict" -> "https://ftp.edrdg.org/pub/Nihongo/edict.gz".
    static QUrl updateUrl(const QString& dictionaryName);
    // "%.1f MB of %.0f MB " while the length is known (above 0), else "%.1f MB", both counted
    // as the 32-bit floats the status window keeps: 1048576 of 5242880 -> "1.0 MB of 5 MB ".
    static QString progressText(double received, double expected);
    // The name the download is written under: the suggestion's base name without a final
    // ".txt"; nothing for "", "." and "..": "../edict.gz" -> "edict.gz".
    static std::optional<QString> destinationName(const QString& suggested);

    // Opens the status window and starts the transfer.
    void runDownloadThread(const QUrl& url);
    // The window's "Cancel" while the transfer runs: stops it and cleans up; nothing is
    // installed.
    void cancelDownload();

    QString temporaryFolder() const;
    QString downloadPath() const { return mDownloadPath; }

signals:
    // After the clean-up: whether a dictionary was handed to the installer.
    void finished(bool installed);

private:
    QString decideDestination(const QString& suggested);
    void responseReceived(int64_t expectedLength);
    void dataReceived(int64_t length);
    void downloadDidFinish();
    void downloadFailed(const WebError& error, const QString& description);
    // On the pool: unpacks the download and installs it; false when nothing was installed.
    bool handleEdict(const QString& path);
    void cleanUp();

    DictCenter& mDictionaries;
    std::unique_ptr<UpdateStatusWindow> mStatus;
    QNetworkAccessManager mNetwork;
    QPointer<NetworkTransfer> mTransfer;
    std::unique_ptr<QTemporaryDir> mTempDownloadDir;
    QString mDownloadPath;
    double mReceived = 0;
    CProgressBar mInstallProgress;
    std::unique_ptr<PoolJob> mInstaller;
    std::atomic<bool> mInstalled { false };
    bool mCleanedUp = false;
};
