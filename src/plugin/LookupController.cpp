/*
 * Looks up a word through the application on the D-Bus session it is given, starting the
 * application when nobody owns its service name, and shows the returned HTML in a popup. request()
 * stores the word under a fresh token, send() passes it to the name's owner, and receive() takes
 * only the answer to the current token. mLaunching and mGaveUp decide whether an application that
 * appears later still gets the word. The exit code is kept in mExitCode while the popup is open,
 * and finished is emitted once at most.
 */
#include "plugin/LookupController.h"

#include <unistd.h>

#include <utility>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>
#include <QUuid>

// Its debug lines (lengths, never the words) are off unless asked for.
Q_LOGGING_CATEGORY(lcLookup, "yomira.lookup", QtInfoMsg)

namespace {

// A search through many dictionaries may take a while on a cold start.
constexpr int kSearchTimeoutMs = 60000;

} // namespace

LookupController::LookupController(QDBusConnection bus, LookupOptions options, QObject* parent)
    : QObject(parent)
    , mBus(std::move(bus))
    , mOptions(std::move(options))
    , mLaunchTimer(new QTimer(this))
{
    mLaunchTimer->setSingleShot(true);
    connect(mLaunchTimer, &QTimer::timeout, this, &LookupController::launchFailed);
    // Closing the popup ends the look-up, so mExitCode has to be set before the popup is shown or
    // closed.
    connect(&mPopup, &ResultsPopup::closed, this, [this] { finish(mExitCode); });
    connect(&mPopup, &ResultsPopup::linkActivated, this, &LookupController::openLink);
}

LookupController::~LookupController() = default;

std::optional<uint> LookupController::connectionUser(const QString& uniqueName) const
{
    // A function given in the options replaces the question to the bus entirely.
    if (mOptions.connectionUser)
        return mOptions.connectionUser(uniqueName);
    const QDBusReply<uint> user = mBus.interface()->serviceUid(uniqueName);
    if (!user.isValid())
        return std::nullopt;
    return user.value();
}

bool LookupController::isOurs(const QString& uniqueName) const
{
    const std::optional<uint> user = connectionUser(uniqueName);
    // A user that cannot be determined counts as a foreign one.
    return user && *user == ::getuid();
}

void LookupController::request(const QString& word)
{
    mWord = word;
    mToken = QUuid::createUuid().toString(QUuid::WithoutBraces);
    qCDebug(lcLookup) << "request of" << word.size() << "units";
    // While a launch is under way no second one starts: the new word has replaced the old one and
    // goes out when the application appears.
    if (!send() && !mLaunching)
        launch();
}

bool LookupController::send()
{
    // Both the watcher and the application's signal can lead here for one launch; the token keeps
    // a word from being sent twice. True means settled, whether sent or refused; false means that
    // the name has no owner.
    if (mSentToken == mToken)
        return true;
    const QDBusReply<QString> owner
        = mBus.interface()->serviceOwner(QLatin1String(kApplicationService));
    if (!owner.isValid())
        return false; // Not there (yet).
    mLaunching = false;
    // Otherwise the time-out would still fire and put the failure message over the results.
    mLaunchTimer->stop();
    if (!isOurs(owner.value())) {
        qCWarning(lcLookup) << kApplicationService
                            << "is owned by a program of another user: no request sent";
        finishUnlessShown(1);
        // True although nothing was sent, so that request() does not go on to launch.
        return true;
    }
    // Addressed to the unique name that was just checked, not to the service name, which could
    // pass to another program in between.
    QDBusMessage call
        = QDBusMessage::createMethodCall(owner.value(), QLatin1String(kApplicationPath),
            QLatin1String(kApplicationInterface), QStringLiteral("searchInYomira"));
    call.setArguments({ QLatin1String(kRequestObject),
        QVariantMap { { QLatin1String(kRequestWordKey), mWord },
            { QLatin1String(kRequestTokenKey), mToken } } });
    mSentToken = mToken;
    auto* watcher = new QDBusPendingCallWatcher(mBus.asyncCall(call, kSearchTimeoutMs), this);
    // The token is copied at sending, so receive() can tell this call from later ones.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, token = mToken](QDBusPendingCallWatcher* call) { receive(call, token); });
    return true;
}

void LookupController::receive(QDBusPendingCallWatcher* call, const QString& token)
{
    // Comes before any return so every path frees the watcher; deferred because its own signal is
    // still running.
    call->deleteLater();
    if (token != mToken)
        return; // The answer to a word that a newer one replaced.
    const QDBusMessage reply = call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcLookup) << "the look-up failed:" << reply.errorName();
        finishUnlessShown(1);
        return;
    }
    const QVariantMap results
        = qdbus_cast<QVariantMap>(reply.arguments().constFirst().value<QDBusArgument>());
    const QVariant replyToken = results.value(QLatin1String(kRequestTokenKey));
    // A reply without a token is accepted; only a differing one is dropped.
    if (replyToken.isValid() && replyToken.toString() != token)
        return;
    const QString html = results.value(QLatin1String(kReplyResultsKey)).toString();
    if (html.isEmpty()) {
        // Nothing found, or the application shows the results itself; the message that it did
        // not start no longer holds.
        if (std::exchange(mGaveUp, false)) {
            // Set before closing, since the popup's closed signal reports this value in place of
            // the earlier failure.
            mExitCode = 0;
            mPopup.close();
        }
        finishUnlessShown(0);
        return;
    }
    // Counted in UTF-8 bytes, not in QString units: two kanji are 2 units but usually 6 bytes.
    // Exactly the limit still passes.
    if (const qsizetype bytes = html.toUtf8().size(); bytes > kMaxResultsBytes) {
        qCWarning(lcLookup) << "refused results of" << bytes << "bytes";
        finishUnlessShown(1);
        return;
    }
    mExitCode = 0;
    mGaveUp = false;
    mPopup.showResults(mWord, html);
}

void LookupController::applicationAppeared()
{
    // Past the time-out the word still goes to a program that starts late, as long as the
    // popup saying that it did not start is open.
    if (mLaunching || (mGaveUp && !mFinished))
        send();
}

void LookupController::launch()
{
    mLaunching = true;
    mSentToken.clear();
    // Subscribed once and before the program starts, so its registration is not missed and later
    // launches add no duplicate connections.
    if (!mWatcher) {
        mWatcher = std::make_unique<QDBusServiceWatcher>(
            QLatin1String(kApplicationService), mBus, QDBusServiceWatcher::WatchForRegistration);
        connect(mWatcher.get(), &QDBusServiceWatcher::serviceRegistered, this,
            &LookupController::applicationAppeared);
        // Any sender may say so; send() asks the bus who owns the name before it trusts anyone.
        mBus.connect(QString(), QLatin1String(kApplicationPath),
            QLatin1String(kApplicationInterface), QStringLiteral("yomiraIsLaunched"), this,
            SLOT(applicationAppeared()));
    }
    mLaunchTimer->start(mOptions.launchTimeout);
    if (mOptions.applicationProgram.isEmpty()
        || !QProcess::startDetached(mOptions.applicationProgram, {})) {
        qCWarning(lcLookup) << "cannot start" << mOptions.applicationProgram;
        // Reports at once instead of waiting for the timer, which launchFailed() stops.
        launchFailed();
        return;
    }
    // Started before the watcher saw it: the name may be there already.
    send();
}

void LookupController::launchFailed()
{
    mLaunching = false;
    mGaveUp = true;
    mLaunchTimer->stop();
    // The code reported if the user closes the message; results arriving later set it back to 0.
    mExitCode = 1;
    mPopup.showMessage(mWord, QCoreApplication::translate("YomiraLookup", "Yomira did not start."));
}

void LookupController::openLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // Asked again at each click, because the owner may have changed or quit since the results
    // came. Without an owner of the same user the popup stays open.
    const QDBusReply<QString> owner
        = mBus.interface()->serviceOwner(QLatin1String(kApplicationService));
    if (!owner.isValid() || !isOurs(owner.value()))
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(owner.value(), QLatin1String(kApplicationPath),
            QLatin1String(kApplicationInterface), QStringLiteral("openURL"));
    call.setArguments({ url.toString() });
    mBus.send(call);
    mPopup.close();
}

void LookupController::finishUnlessShown(int exitCode)
{
    // A visible popup keeps the look-up alive; its closing then calls finish() with mExitCode, and
    // the code passed here is dropped.
    if (mPopup.isVisible())
        return;
    finish(exitCode);
}

void LookupController::finish(int exitCode)
{
    if (mFinished)
        return;
    mFinished = true;
    emit finished(exitCode);
}
