#pragma once

// The update check and the update's download. A check fetches the version list (an XML
// property list keyed by the application's identifier, with "version" and "url"), compares
// the offered version with the running one and offers the download; "Ignore" or an answer of
// "up to date" schedules the next automatic check 1, 7 or 30 days ahead. The download lands in
// a private temporary folder and is then moved to the user's downloads folder: installing it
// is left to the user's package manager, nothing downloaded is ever run. Only https addresses
// are used (plain http only for the loopback host), certificate errors are never ignored.
// Main thread only; the network work is asynchronous.
//
//   VersionChecker::checkForUpdate(true);     // the menu's Check for Updates...
//   VersionChecker::checkForUpdate(false);    // at launch: only when due

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class DLStatusController;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;

struct VersionNumber {
    int major = 0;
    int minor = 0;
    int patch = 0;
    auto operator<=>(const VersionNumber&) const = default;
};

// "major.minor.patch"; missing parts and parts that are no number count as 0.
VersionNumber parseVersionNumber(const QString& text);

// Equal texts, or an offered version not above the running one (compared part by part); a
// held modifier key offers the update whatever the numbers say.
bool isUpToDate(const QString& running, const QString& offered, bool modifierHeld);

// https, or http to a loopback host.
bool isPermittedUpdateUrl(const QUrl& url);

// The server's suggested file name made safe to use in a folder: its base name without control
// characters and without a final ".txt"; "update.zip" for what is left empty, "." or "..".
QString updateArchiveFileName(const QString& suggested);

// The days of the check interval of the pop-up index: 1, 7, 30; 1 for any other index.
int updateCheckIntervalDays(int64_t index);

// The date texts of "app:nextCheckDate": "2026-12-10 19:10:00 +0000".
QString checkDateText(const QDateTime& date);
std::optional<QDateTime> parseCheckDate(const QString& text);

// The interval pop-up changed from one index to another: a stored next-check date moves by the
// difference of the intervals (none stored, none made) and the index is stored.
void moveNextCheckDate(int64_t newIndex);

// The address of the version list: "app:versionURL" when set, else the maker's.
QUrl versionListUrl();

class VersionChecker : public QObject {
    Q_OBJECT

public:
    explicit VersionChecker(QObject* parent = nullptr);
    ~VersionChecker() override;

    // The menu's and the preferences' check: a user's check always runs and reports "up to
    // date" and failures; another runs only when automatic checks are on and the next-check
    // date has passed (or none is stored), and stays silent. The checker deletes itself.
    static void checkForUpdate(bool userAsked);
    // Told when a check starts (true) and when it and any download are over (false).
    static void setCheckingObserver(std::function<void(bool)> observer);

    // Starts the check of the list at the address; doAlert reports "up to date" and failures.
    void checkVersion(const QUrl& listUrl, bool doAlert);

    // Where a finished download goes (the user's downloads folder by default) and how it is
    // shown there (the file manager by default).
    void setDownloadsFolder(const QString& folder) { mDownloadsFolder = folder; }
    void setReveal(std::function<void(const QString& path)> reveal) { mReveal = std::move(reveal); }

    // The status window while a download runs; null otherwise.
    DLStatusController* statusController() const { return mStatus.get(); }
    // The temporary folder of the running download; empty otherwise.
    QString temporaryFolder() const;
    // The Cancel button: stops the download and removes what it wrote.
    void cancelDownload();

signals:
    // The check, and the download it started, are over.
    void finished();
    // A part of the update arrived; the status window shows the new figures.
    void downloadProgressed(double received, double expected);

private:
    void listArrived();
    void compareVersions(const QVariantMap& list);
    void versionCheckUnsuccessful();
    void scheduleNextCheck();
    void runUpdater(const QUrl& archiveUrl);
    void openArchive(const QNetworkReply& reply);
    void receiveArchiveData();
    void downloadFinished();
    void downloadFailed(const QString& reason);
    // The running request, if any, aborted and forgotten.
    void stopReply();
    void cleanUp();
    void setUpdateState(bool checking);
    QNetworkReply* get(const QUrl& url);

    std::unique_ptr<QNetworkAccessManager> mNetwork;
    QPointer<QNetworkReply> mReply;
    bool mDoAlert = false;
    bool mChecking = false;
    std::unique_ptr<DLStatusController> mStatus;
    std::unique_ptr<QTemporaryDir> mTempDownloadDir;
    std::unique_ptr<QFile> mArchive;
    double mReceived = 0;
    QString mDownloadsFolder;
    std::function<void(const QString&)> mReveal;
};
