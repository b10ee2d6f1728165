/*
 * Fetches a list of versions, compares the offered one with the running one and, when the user
 * agrees, downloads the archive into the downloads folder. Control runs through network signals:
 * checkVersion leads to listArrived and compareVersions, runUpdater to receiveArchiveData and
 * downloadFinished. mReply holds the request in progress, and the last two do nothing once it is
 * null. A failed check ends in versionCheckUnsuccessful, the other outcomes in cleanUp; both emit
 * finished, on which a checker made by checkForUpdate is deleted.
 */
#include "app/VersionChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "app/DLStatusController.h"
#include "util/files/PropertyList.h"
#include "gui/core/Downloads.h"
#include "gui/core/FileManagerReveal.h"
#include "util/process/Defaults.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcUpdate, "yomira.app.update")

namespace {

constexpr char kVersionListUrl[] = "https://yomirax.com/yomira/version";
constexpr char kBundleIdentifier[] = "com.yomirax";
const QString kNextCheckDateKey = QStringLiteral("app:nextCheckDate");
const QString kIntervalKey = QStringLiteral("app:updateCheckInterval");
// A version list is a few hundred bytes; more is no version list.
constexpr qint64 kMaxListBytes = 1 << 20;
constexpr int kSecondsPerDay = 86400;
// An index into the table of updateCheckIntervalDays, not a number of days: index 1 stands for 7.
constexpr int kDefaultInterval = 1; // weekly

std::function<void(bool)>& checkingObserver()
{
    static std::function<void(bool)> observer;
    return observer;
}

int alert(const QString& message, const QString& informative, const QStringList& buttons)
{
    return runAlert({ AlertStyle::Warning, message + QStringLiteral("\n\n") + informative, buttons });
}

QString text(const char* english)
{
    return yomiraText(english);
}

// "name.zip", else "name 1.zip", "name 2.zip", ... in the folder.
QString freePathIn(const QDir& folder, const QString& fileName)
{
    const QFileInfo info(fileName);
    // completeBaseName cuts just the last suffix, so a taken "a.tar.gz" becomes "a.tar 1.gz"; a
    // name without a suffix gets no trailing dot.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString path = folder.filePath(fileName);
    for (int n = 1; QFileInfo::exists(path) && n < 1000000; ++n)
        path = folder.filePath(QStringLiteral("%1 %2%3").arg(base).arg(n).arg(suffix));
    return path;
}

// The name of Content-Disposition, else the address's last path part.
QString suggestedFileName(const QNetworkReply& reply)
{
    const QString disposition
        = QString::fromLatin1(reply.rawHeader(QByteArrayLiteral("Content-Disposition")));
    // Takes the plain and the extended form of the parameter, up to a quote or semicolon:
    // filename*=UTF-8''Yomira%202.zip captures "Yomira%202.zip", which is then decoded to "Yomira
    // 2.zip". Decoding can bring slashes into the name, so the result still has to pass through
    // updateArchiveFileName.
    static const QRegularExpression name(
        QStringLiteral(R"re(filename\*?\s*=\s*(?:UTF-8'[^']*')?"?([^";]*)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(disposition);
    if (match.hasMatch())
        return QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    return reply.url().fileName();
}

} // namespace

VersionNumber parseVersionNumber(const QString& text)
{
    // Like scanning "%d.%d.%d": each part is the leading digits of its field.
    VersionNumber number;
    int* const parts[] = { &number.major, &number.minor, &number.patch };
    const QStringList fields = text.trimmed().split(u'.');
    for (qsizetype i = 0; i < fields.size() && i < 3; ++i) {
        // Nine digits at most keep the value within an int. "1.12b.3" gives 1, 12 and 3, while
        // "2.x.5" stops at the x and gives 2.0.0.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,9}"));
        const QRegularExpressionMatch match = digits.match(fields[i]);
        if (!match.hasMatch())
            break;
        *parts[i] = match.captured().toInt();
    }
    return number;
}

bool isUpToDate(const QString& running, const QString& offered, bool modifierHeld)
{
    if (modifierHeld)
        return false;
    if (running == offered)
        return true;
    // Two empty texts were equal above; with just one empty there is nothing to compare, and the
    // offer counts as new.
    if (running.isEmpty() || offered.isEmpty())
        return false;
    // Parts compare as numbers: an offered "2.10" is 2.10.0 and above a running 2.9.1, though as
    // text it would sort below.
    return parseVersionNumber(offered) <= parseVersionNumber(running);
}

bool isPermittedUpdateUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    const QString host = url.host().toLower();
    // A host that is no numeric address makes a null QHostAddress, which is not loopback, so
    // localhost is the only name that passes with http.
    return scheme == u"http" && (host == u"localhost" || QHostAddress(host).isLoopback());
}

QString updateArchiveFileName(const QString& suggested)
{
    // Both separators are cut whatever the platform: "a/b\Yomira.zip.txt" becomes "Yomira.zip.txt"
    // here and "Yomira.zip" below.
    QString name = suggested.section(u'/', -1).section(u'\\', -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    name = name.trimmed();
    if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        name.chop(4);
    // Tested last, because the steps above can produce these names: ".txt" ends up empty and
    // "..txt" as ".".
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("update.zip");
    return name;
}

int updateCheckIntervalDays(int64_t index)
{
    constexpr int kDays[] = { 1, 7, 30 };
    return index >= 0 && index < 3 ? kDays[index] : kDays[0];
}

QString checkDateText(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

std::optional<QDateTime> parseCheckDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}) ([+-])(\d{2})(\d{2})\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid())
        return std::nullopt;
    // fromString reads the digits as local time; setting the zone relabels them as UTC without
    // moving the clock. The offset is then taken out: 19:10:00 +0900 has an offset of 32400
    // seconds and becomes 10:10:00 UTC.
    date.setTimeZone(QTimeZone::utc());
    const int offset = (match.captured(3).toInt() * 60 + match.captured(4).toInt()) * 60;
    return date.addSecs(match.captured(2) == u"+" ? -offset : offset);
}

void moveNextCheckDate(int64_t newIndex)
{
    // Read before the new index is stored, or the difference below would be 0.
    const int64_t oldIndex = storedOrDefaultInteger(kIntervalKey, kDefaultInterval);
    const std::optional<QDateTime> stored
        = parseCheckDate(defaultsObjectForKey(kNextCheckDateKey).toString());
    defaultsSetIntegerForKey(static_cast<int32_t>(newIndex), kIntervalKey);
    if (!stored)
        return;
    // From weekly to monthly the date moves 30 - 7 = 23 days later; from monthly to daily it moves
    // 29 days earlier, which may put it in the past and make a check due.
    const int days = updateCheckIntervalDays(newIndex) - updateCheckIntervalDays(oldIndex);
    defaultsSetObjectForKey(checkDateText(stored->addDays(days)), kNextCheckDateKey);
}

QUrl versionListUrl()
{
    const QString stored = defaultsObjectForKey(QStringLiteral("app:versionURL")).toString();
    return QUrl(stored.isEmpty() ? QString::fromLatin1(kVersionListUrl) : stored);
}

VersionChecker::VersionChecker(QObject* parent)
    : QObject(parent)
    , mNetwork(std::make_unique<QNetworkAccessManager>())
    , mReveal([](const QString& path) { revealInFinder(path); })
{
}

VersionChecker::~VersionChecker()
{
    if (mReply)
        mReply->abort();
    // A checker destroyed in mid-check still owes the observer its closing false.
    if (mChecking)
        setUpdateState(false);
}

void VersionChecker::checkForUpdate(bool userAsked)
{
    if (!userAsked) {
        if (!defaultsBoolForKey(QStringLiteral("app:autoUpdate")))
            return;
        const std::optional<QDateTime> next
            = parseCheckDate(defaultsObjectForKey(kNextCheckDateKey).toString());
        // A date that is missing or unreadable counts as due.
        if (next && *next > QDateTime::currentDateTimeUtc())
            return;
    }
    auto* checker = new VersionChecker(qApp);
    // Connected before the check starts, since a refused address emits finished before
    // checkVersion returns. Deletion is deferred because finished is emitted from the checker's
    // own methods.
    connect(checker, &VersionChecker::finished, checker, &QObject::deleteLater);
    checker->checkVersion(versionListUrl(), userAsked);
}

void VersionChecker::setCheckingObserver(std::function<void(bool)> observer)
{
    checkingObserver() = std::move(observer);
}

void VersionChecker::setUpdateState(bool checking)
{
    mChecking = checking;
    if (checkingObserver())
        checkingObserver()(checking);
}

QNetworkReply* VersionChecker::get(const QUrl& url)
{
    QNetworkRequest request(url);
    // Every redirect is checked against the same rule as the first address.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = mNetwork->get(request);
    // With this policy Qt follows a redirect only after redirectAllowed; abort ends the reply with
    // an error, which its finished handler reports like any other failure.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isPermittedUpdateUrl(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

void VersionChecker::checkVersion(const QUrl& listUrl, bool doAlert)
{
    mDoAlert = doAlert;
    // Announced before the address is tested, because versionCheckUnsuccessful announces the end
    // and the two must pair.
    setUpdateState(true);
    if (!isPermittedUpdateUrl(listUrl)) {
        qCWarning(lcUpdate) << "the version list's address is not https:" << listUrl;
        versionCheckUnsuccessful();
        return;
    }
    mReply = get(listUrl);
    connect(mReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // The size is watched while data arrives, as a server need not announce it; abort leads to
        // listArrived, which sees the error.
        if (received > kMaxListBytes)
            mReply->abort();
    });
    connect(mReply, &QNetworkReply::finished, this, &VersionChecker::listArrived);
}

void VersionChecker::listArrived()
{
    // mReply is emptied early so that runUpdater, called further down this path, can put the
    // download's request there. The reply is deleted later, as this runs inside its own signal.
    QNetworkReply* reply = mReply;
    reply->deleteLater();
    mReply.clear();
    if (reply->error() != QNetworkReply::NoError) {
        qCInfo(lcUpdate) << "version check failed:" << reply->errorString();
        versionCheckUnsuccessful();
        return;
    }
    QString error;
    const std::optional<QVariant> list = readPropertyList(reply->readAll(), &error);
    if (!list || list->typeId() != QMetaType::QVariantMap) {
        qCInfo(lcUpdate) << "the version list is unreadable:" << (list ? QStringLiteral("no dictionary") : error);
        versionCheckUnsuccessful();
        return;
    }
    compareVersions(list->toMap());
}

// The next check date stays as it was, so an automatic check that failed remains due. Without
// mDoAlert the failure shows only in the log.
void VersionChecker::versionCheckUnsuccessful()
{
    if (mDoAlert)
        alert(text(QT_TRANSLATE_NOOP("Yomira", "The version check was unsuccessful.")),
            text(QT_TRANSLATE_NOOP("Yomira",
                "This is probably a result of one of the following:\nYour internet connection is "
                "not currently available.\nThe server containing the version data is not "
                "accessible at this time.\n\nCheck your internet connection and/or try again "
                "later.")),
            { text(QT_TRANSLATE_NOOP("Yomira", "OK")) });
    setUpdateState(false);
    emit finished();
}

void VersionChecker::compareVersions(const QVariantMap& list)
{
    const QVariantMap entry = list.value(QString::fromLatin1(kBundleIdentifier)).toMap();
    const QString offered = entry.value(QStringLiteral("version")).toString();
    const QUrl address(entry.value(QStringLiteral("url")).toString());
    // Read when the list has arrived, not when the check was asked for. The keypad flag only tells
    // where a key sits, so it does not count as a held modifier.
    const bool modifierHeld
        = (QGuiApplication::queryKeyboardModifiers() & ~Qt::KeypadModifier) != Qt::NoModifier;
    const bool upToDate
        = isUpToDate(QCoreApplication::applicationVersion(), offered, modifierHeld);

    // Without an address there is nothing to download, so such an entry ends like an up-to-date
    // one.
    if (!upToDate && !address.isEmpty()) {
        if (!isPermittedUpdateUrl(address)) {
            qCWarning(lcUpdate) << "the offered update is not https:" << address;
            versionCheckUnsuccessful();
            return;
        }
        const int answer = alert(text(QT_TRANSLATE_NOOP("Yomira", "A new version of Yomira is available!")),
            text(QT_TRANSLATE_NOOP("Yomira", "Would you like to download Yomira %1 now?")).arg(offered),
            { text(QT_TRANSLATE_NOOP("Yomira", "Ignore")),
                text(QT_TRANSLATE_NOOP("Yomira", "Download")) });
        // Ignore falls through to scheduleNextCheck; Download returns before it and leaves the
        // stored date alone.
        if (answer == kAlertSecondButton) {
            QUrl archive = address;
            const QString path = archive.path();
            const QFileInfo info(path);
            // The path's last suffix is exchanged for ".zip": "/files/Yomira-2.1.dmg" has 21
            // characters, and the first 21 - 3 - 1 = 17 are "/files/Yomira-2.1". A query in the
            // address is kept.
            const QString stem = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
            archive.setPath(stem + QStringLiteral(".zip"));
            runUpdater(archive);
            return;
        }
    } else if (mDoAlert) {
        alert(text(QT_TRANSLATE_NOOP("Yomira", "Version Update Check")),
            text(QT_TRANSLATE_NOOP("Yomira", "Current version of Yomira is up to date.")),
            { text(QT_TRANSLATE_NOOP("Yomira", "OK")) });
    }
    scheduleNextCheck();
    cleanUp();
}

void VersionChecker::scheduleNextCheck()
{
    const int days = updateCheckIntervalDays(storedOrDefaultInteger(kIntervalKey, kDefaultInterval));
    defaultsSetObjectForKey(
        checkDateText(QDateTime::currentDateTimeUtc().addSecs(qint64(days) * kSecondsPerDay)),
        kNextCheckDateKey);
}

QString VersionChecker::temporaryFolder() const
{
    return mTempDownloadDir ? mTempDownloadDir->path() : QString();
}

void VersionChecker::runUpdater(const QUrl& archiveUrl)
{
    // The X's are replaced to make a unique name, and the folder is deleted with this object, so
    // cleanUp need only reset the pointer.
    mTempDownloadDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("Yomira_Update-XXXXXX")));
    if (!mTempDownloadDir->isValid()) {
        downloadFailed(text(QT_TRANSLATE_NOOP("Yomira",
            "Can't make a temporary directory for the update download at %1."))
                           .arg(QDir::tempPath()));
        return;
    }
    // The window is made before the request, because the reply's handlers write their figures into
    // it.
    mStatus = std::make_unique<DLStatusController>();
    mStatus->setButtonTitle(
        text(QT_TRANSLATE_NOOP("Yomira", "Cancel")), [this] { cancelDownload(); }, false);
    mStatus->show();
    mStatus->beginActionWithTitle(text(QT_TRANSLATE_NOOP("Yomira", "Downloading update...")), 0, {});
    mReceived = 0;

    mReply = get(archiveUrl);
    connect(mReply, &QNetworkReply::metaDataChanged, this, [this] {
        // The length is known only once the headers are in; without one the maximum is set to 0.
        const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
        mStatus->setMaxProgressValue(length.isValid() ? length.toDouble() : 0);
    });
    connect(mReply, &QNetworkReply::readyRead, this, &VersionChecker::receiveArchiveData);
    connect(mReply, &QNetworkReply::finished, this, &VersionChecker::downloadFinished);
}

void VersionChecker::openArchive(const QNetworkReply& reply)
{
    // Called when the first data is there and not in runUpdater, because the file's name comes
    // from the reply's headers. A failure to open ends in cleanUp, which resets mArchive; the
    // callers test that.
    const QString name = updateArchiveFileName(suggestedFileName(reply));
    mArchive = std::make_unique<QFile>(QDir(mTempDownloadDir->path()).filePath(name));
    if (!mArchive->open(QIODevice::WriteOnly | QIODevice::Truncate))
        downloadFailed(mArchive->errorString());
}

void VersionChecker::receiveArchiveData()
{
    if (!mReply)
        return;
    if (!mArchive)
        openArchive(*mReply);
    if (!mArchive || !mReply)
        return;
    const QByteArray data = mReply->readAll();
    // A short write counts as a failure too. After it cleanUp has run, so the download's members
    // are gone.
    if (mArchive->write(data) != data.size()) {
        downloadFailed(mArchive->errorString());
        return;
    }
    mReceived += data.size();
    constexpr double kMegabyte = 1024.0 * 1024.0;
    mStatus->setProgressValue(mReceived);
    mStatus->setStatusText(QString::asprintf(
        "%.1f MB of %.0f MB ", mReceived / kMegabyte, mStatus->maxProgressValue() / kMegabyte));
    emit downloadProgressed(mReceived, mStatus->maxProgressValue());
}

void VersionChecker::downloadFinished()
{
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        downloadFailed(reply->errorString());
        return;
    }
    // Takes what arrived after the last readyRead. A failed write in there has already run
    // cleanUp, which shows as a missing temporary folder.
    receiveArchiveData();
    if (!mTempDownloadDir) // writing failed and was reported
        return;
    mReply.clear();
    if (!mArchive) // an empty answer still makes its file
        openArchive(*reply);
    if (!mArchive)
        return;
    // QFile buffers its writes, so a full disk may show only here.
    if (!mArchive->flush()) {
        downloadFailed(mArchive->errorString());
        return;
    }
    mArchive->close();

    const QString folder = mDownloadsFolder.isEmpty() ? downloadsFolder() : mDownloadsFolder;
    const QString target = freePathIn(QDir(folder), QFileInfo(mArchive->fileName()).fileName());
    // Neither call overwrites an existing file. A copy is enough, as cleanUp removes the temporary
    // folder with the original.
    if (!QFile::rename(mArchive->fileName(), target) && !QFile::copy(mArchive->fileName(), target)) {
        QFile::remove(target);
        downloadFailed(text(QT_TRANSLATE_NOOP("Yomira", "Couldn't copy %1 to %2."))
                           .arg(mArchive->fileName(), target));
        return;
    }
    if (mStatus)
        mStatus->close();
    mReveal(target);
    alert(text(QT_TRANSLATE_NOOP("Yomira", "Please find new Yomira in your download folder")),
        target, { text(QT_TRANSLATE_NOOP("Yomira", "OK")) });
    cleanUp();
}

void VersionChecker::stopReply()
{
    if (mReply) {
        QNetworkReply* reply = mReply;
        // The member is emptied and the signals are cut before abort, which itself emits finished
        // and would otherwise lead back into downloadFinished.
        mReply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void VersionChecker::downloadFailed(const QString& reason)
{
    // The request is stopped before the alert, so no more data is handled while the user reads it.
    // The temporary files go afterwards, in cleanUp.
    stopReply();
    if (mStatus)
        mStatus->close();
    qCWarning(lcUpdate) << "update download failed:" << reason;
    alert(text(QT_TRANSLATE_NOOP("Yomira", "Download did fail with error.")), reason,
        { text(QT_TRANSLATE_NOOP("Yomira", "OK")) });
    cleanUp();
}

void VersionChecker::cancelDownload()
{
    stopReply();
    cleanUp();
}

void VersionChecker::cleanUp()
{
    // The file object goes first, which closes the file before its folder is removed.
    mArchive.reset();
    mTempDownloadDir.reset(); // removes the folder with what is left in it
    if (mStatus) {
        mStatus->close();
        mStatus.reset();
    }
    if (mChecking)
        setUpdateState(false);
    // Emitted last, when everything is reset, since a receiver may dispose of the checker.
    emit finished();
}
